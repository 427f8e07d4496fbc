#pragma once
// Document windows on one simulated RP driver with the speed, FFT and I/O
// check pages registered: for the tests of what one window's recording and
// another window's run or score table do to each other. Monitor Start's
// repeat dialog is answered with 999 (until stopped).
#include "waveform/ProgramWindowsTestSupport.h"

#include "editdata/EditDataRegistration.h"
#include "editdata/ListingViewRegistration.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/ResolverCheckRegistration.h"
#include "iocheck/RvIOChkView.h"
#include "iocheck/RvRChkPage.h"
#include "iocheck/RvRChkView.h"
#include "iocheck/SetIORepeatDlg.h"
#include "platform/Dialog.h"
#include "shell/DriverDialogRegistration.h"
#include "support/VirtualTimers.h"
#include "waveform/RvSpdGraphNumDlg.h"
#include "waveform/TestModeDlg.h"
#include "waveform/TuningRegistration.h"

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <utility>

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

// The same windows with every page a window can show, the listing, the
// tuning status and the resolver check among them. Monitor Start's graph
// number and Test Mode's dialog are answered with OK.
class AllPagesWindowsTest : public IOCheckWindowsTest {
protected:
    void SetUp() override
    {
        // Registered before the first window.
        m_saved = CSubDocSet::GetFactories();
        RegisterEditDataClass();
        RegisterListingView();
        RegisterTuningClasses();
        RegisterResolverCheck();
        RegisterDriverDialogs();
        IOCheckWindowsTest::SetUp();
        dialogs.OnEvery<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnOK(); });
        dialogs.OnEvery<CTestModeDlg>([](CTestModeDlg& d) { d.OnOK(); });
    }
    void TearDown() override
    {
        link->engine().SetHandler({});
        IOCheckWindowsTest::TearDown();
        m_sweepTimers.clear();
        for (int page : {kPageTuning, kPageListing, kPageResolverCheck})
            for (int pane : {0, 1})
                PageViews::Unregister(page, pane);
        CSubDocSet::SetFactories(m_saved);
    }

    static QString Title(CChildFrame* window) { return window->GetActiveDocument()->GetTitle(); }
    void Clear()
    {
        link->boxes().Clear();
        link->ClearTranscript();
    }
    // The window's resolver check page, set to sweep from 0 to 2 degrees;
    // its timers tick as the driver's virtual clock moves on.
    CRvRChkView* ResolverPage(CChildFrame* window)
    {
        CRvRChkView* page = Page<CRvRChkView>(window, kPageResolverCheck);
        for (auto [id, text] : {std::pair{1071, "0"}, {1073, "2"}, {1074, "1"}})
            SetControlText(FindDlgItem(page, id), QString::fromLatin1(text));
        const QPointer<CRvRChkView> view(page);
        page->UseTimers(
            [this, view](quintptr id, UINT ms) {
                SweepTimers(view).Set(static_cast<UINT>(id), ms, [view](UINT tick) {
                    if (view)
                        view->Page().OnTimer(tick);
                });
            },
            [this, view](quintptr id) { SweepTimers(view).Kill(static_cast<UINT>(id)); });
        return page;
    }
    // A driver of its own: the pages' timers tick on its clock.
    void NewDriver()
    {
        m_sweepTimers.clear();
        IOCheckWindowsTest::NewDriver();
    }
    // Moves the driver's clock on 100 ms at a time until done (true), or
    // until limitMs have passed.
    bool AdvanceUntil(const std::function<bool()>& done, DWORD limitMs = 600000)
    {
        for (DWORD passed = 0; !done(); passed += 100) {
            if (passed >= limitMs)
                return false;
            link->Advance(100);
        }
        return true;
    }

private:
    VirtualTimers& SweepTimers(const CRvRChkView* view)
    {
        std::unique_ptr<VirtualTimers>& timers = m_sweepTimers[view];
        if (!timers)
            timers = std::make_unique<VirtualTimers>(link->clock());
        return *timers;
    }

    CSubDocSet::Factories m_saved;
    std::map<const CRvRChkView*, std::unique_ptr<VirtualTimers>> m_sweepTimers;
};
