#pragma once
// Document windows on one simulated RP driver with the speed, FFT and I/O
// check pages registered: for the tests of what one window's recording and
// another window's run or score table do to each other. Monitor Start's
// repeat dialog is answered with 999 (until stopped).
#include "waveform/ProgramWindowsTestSupport.h"

#include "iocheck/IOCheckRegistration.h"
#include "iocheck/RvIOChkView.h"
#include "iocheck/SetIORepeatDlg.h"

class IOCheckWindowsTest : public ProgramWindowsTest {
protected:
    void SetUp() override
    {
        // Registered first, so that every window's document has its I/O check.
        m_savedFactories = CSubDocSet::GetFactories();
        RegisterIOCheck();
        ProgramWindowsTest::SetUp();
        dialogs.OnEvery<CSetIORepeatDlg>([](CSetIORepeatDlg& d) {
            d.SetDlgItemText(CSetIORepeatDlg::IDC_REPEAT, QStringLiteral("999"));
            d.OnOK();
        });
    }
    void TearDown() override
    {
        ProgramWindowsTest::TearDown();
        PageViews::Unregister(kPageIOCheck, 0);
        PageViews::Unregister(kPageIOCheck, 1);
        CSubDocSet::SetFactories(m_savedFactories);
    }
    template <class V> static V* Page(CChildFrame* window, int page)
    {
        window->SwitchPage(page);
        return dynamic_cast<V*>(CChildFrame::CollectViews(window->GetPageWindow(page)).front());
    }
    static CRvIOChkView* IOPage(CChildFrame* window) { return Page<CRvIOChkView>(window, kPageIOCheck); }
    // Ctrl+Tab to the window.
    void Front(CChildFrame* window)
    {
        main->MDIActivate(window);
        child = window;
    }

private:
    CSubDocSet::Factories m_savedFactories;
};
