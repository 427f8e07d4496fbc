#pragma once
// GetCommDlg: the one way every part of the program reaches the serial link.
// The main window owns the link and installs itself as the source; tests
// install their own link. The result is used at once, never kept.
#include <functional>

class CMSCommDlg;
class QWidget;

// The program's link; null while there is none.
CMSCommDlg* GetCommDlg();
// Installs the source (an empty function: no link).
void SetCommDlgSource(std::function<CMSCommDlg*()> source);

// Whether a box that owes the driver its values holds the program (a score
// table of AI gain tuning): then only that box writes to the driver, and the
// driver dialogs refuse their commands. False without a source.
bool IsDriverHeld();
// Installs the source of IsDriverHeld (an empty function: never held).
void SetDriverHeldSource(std::function<bool()> source);
// Tells the user that a command was not sent because the driver is held
// (message 62431, owned by owner).
void TellDriverHeld(QWidget* owner);

// Installs a fixed link for the lifetime of the object (tests); nests.
class ScopedCommDlg {
public:
    explicit ScopedCommDlg(CMSCommDlg* link);
    ~ScopedCommDlg();
    ScopedCommDlg(const ScopedCommDlg&) = delete;
    ScopedCommDlg& operator=(const ScopedCommDlg&) = delete;

private:
    std::function<CMSCommDlg*()> m_previous;
};
