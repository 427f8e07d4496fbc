/*
 * Sets the application-wide wait cursor for the object's lifetime, only when a QApplication
 * exists; m_bActive makes Restore and the destructor undo it once.
 */
#include "driver/WaitCursor.h"

#include <QApplication>
#include <QCursor>

CWaitCursor::CWaitCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_bActive = true;
    }
}

CWaitCursor::~CWaitCursor() { Restore(); }

void CWaitCursor::Restore()
{
    if (m_bActive) {
        QApplication::restoreOverrideCursor();
        m_bActive = false;
    }
}
