/*
 * Resolves each id with FindDlgItem on every call, so no control is cached; Enable, Show and
 * FocusAndSelect do nothing for an id with no control.
 */
#include "driver/DialogControlView.h"

#include "platform/Dialog.h"

#include <QLineEdit>
#include <QWidget>

QString DialogControlView::GetText(int id) const { return ControlText(FindDlgItem(m_dialog, id)); }

void DialogControlView::SetText(int id, const QString& text) { SetControlText(FindDlgItem(m_dialog, id), text); }

void DialogControlView::Enable(int id, bool enable)
{
    if (QWidget* w = FindDlgItem(m_dialog, id))
        w->setEnabled(enable);
}

void DialogControlView::Show(int id, bool show)
{
    if (QWidget* w = FindDlgItem(m_dialog, id))
        w->setVisible(show);
}

void DialogControlView::FocusAndSelect(int id)
{
    QWidget* w = FindDlgItem(m_dialog, id);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    // Only a line edit has its text selected; any other control just receives the focus.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}
