#pragma once
// While a message box or a modal dialog is up, the pointer is the ordinary
// arrow, even when the command that opened it shows the wait cursor: the user
// is asked something and the program is not busy. The wait cursor comes back
// when the box or dialog closes.
class CModalCursor {
public:
    CModalCursor();
    ~CModalCursor();
    CModalCursor(const CModalCursor&) = delete;
    CModalCursor& operator=(const CModalCursor&) = delete;

private:
    bool m_bPushed = false;
};
