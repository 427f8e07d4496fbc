#pragma once
// GetCommDlg: the one way every part of the program reaches the serial link.
// The main window owns the link and installs itself as the source; tests
// install their own link. The result is used at once, never kept.
#include <functional>

class CMSCommDlg;

// The program's link; null while there is none.
CMSCommDlg* GetCommDlg();
// Installs the source (an empty function: no link).
void SetCommDlgSource(std::function<CMSCommDlg*()> source);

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
