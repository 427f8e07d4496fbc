/*
 * Watches the application's focus changes; when the focus lands on this edit or on a child of it,
 * OnSetFocus hands the focus straight back to the widget that had it, unless that widget was null
 * or part of this edit.
 */
#include "editdata/NotFocusEdit.h"

#include <QApplication>

CNotFocusEdit::CNotFocusEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTabChangesFocus(true);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == this || (now && isAncestorOf(now)))
            OnSetFocus(old);
    });
}

CNotFocusEdit::~CNotFocusEdit() = default;

void CNotFocusEdit::OnSetFocus(QWidget* oldFocus)
{
    if (oldFocus && oldFocus != this && !isAncestorOf(oldFocus))
        oldFocus->setFocus(Qt::OtherFocusReason);
}
