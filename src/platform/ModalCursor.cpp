/*
 * Pushes the arrow only while an override cursor is set, and pops on destruction exactly what it
 * pushed.
 */
#include "platform/ModalCursor.h"

#include <QApplication>
#include <QCursor>

CModalCursor::CModalCursor()
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
        m_bPushed = true;
    }
}

CModalCursor::~CModalCursor()
{
    if (m_bPushed)
        QApplication::restoreOverrideCursor();
}
