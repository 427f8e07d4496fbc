#pragma once
// Shared pieces of the resolver check tests: a page wired to the in-process
// simulator on the virtual clock, with a record of control texts in place of
// the form.
#include "driver/CommDlgAccess.h"
#include "driver/ControlTextMap.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "support/SimLink.h"

#include <QStringList>
#include <ostream>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A page and its document on a simulated driver. The timer is the test's:
// Run ticks until the sweep has ended.
struct SweepRig {
    explicit SweepRig(std::int16_t type, SimLink::Port port = SimLink::Port::Open)
        : link(type, port), comm(&link.dlg()), page(doc, controls)
    {
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        doc.OnNewDocument();
        CRvRChkPage::Hooks hooks;
        hooks.takeSettings = [this] { return settingsAccepted; };
        hooks.startTimer = [this](UINT ms) {
            timerRunning = true;
            timerMs = ms;
        };
        hooks.stopTimer = [this] { timerRunning = false; };
        hooks.updateViews = [this] { ++viewUpdates; };
        page.SetHooks(std::move(hooks));
    }

    void Range(double start, double stop, double step)
    {
        page.m_dStart = start;
        page.m_dStop = stop;
        page.m_dStep = step;
    }
    // Ticks until the sweep ends (or the limit); the number of ticks.
    int Tick(int limit = 100000)
    {
        int ticks = 0;
        while (page.m_nTimerId != 0 && ticks < limit) {
            page.OnTimer(CRvRChkPage::kTimerId);
            ++ticks;
        }
        return ticks;
    }
    int Run(double start, double stop, double step)
    {
        Range(start, stop, step);
        page.OnStart();
        return Tick();
    }
    QStringList BoxTexts()
    {
        QStringList texts;
        for (const MessageBoxRecord& r : link.boxes().Records())
            texts << r.text;
        return texts;
    }

    SimLink link;
    ScopedCommDlg comm;
    CRvRChkDoc doc;
    ControlTextMap controls;
    CRvRChkPage page;
    BOOL settingsAccepted = TRUE;
    bool timerRunning = false;
    UINT timerMs = 0;
    int viewUpdates = 0;
};
