#pragma once
// A read-only edit that shows a text (an explanation line) but never keeps
// the keyboard focus: whoever had the focus gets it back at once.
#include <QPlainTextEdit>

class CNotFocusEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CNotFocusEdit(QWidget* parent = nullptr);
    ~CNotFocusEdit() override;

    // Called when the edit received the focus from another widget (or null).
    void OnSetFocus(QWidget* oldFocus);
};
