#pragma once
// Shared pieces of the resolver check tests: a page wired to the in-process
// simulator on the virtual clock, with a record of control texts in place of
// the form and its timers on the virtual clock.
#include "driver/CommDlgAccess.h"
#include "driver/ControlTextMap.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "platform/Clock.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "support/SimLink.h"
#include "support/VirtualTimers.h"

#include <QStringList>
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Every pause of a sweep and its timer's period are multiples of this: the
// clock moved on by it lands on each tick.
constexpr DWORD kSweepSliceMs = 100;

// A page (CRvRChkPage or a test's own) and its document on a simulated
// driver; its timers tick as the virtual clock moves on.
template <class Page> struct BasicSweepRig {
    explicit BasicSweepRig(std::int16_t type, SimLink::Port port = SimLink::Port::Open)
        : link(type, port), comm(&link.dlg()), page(doc, controls), timers(link.clock())
    {
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        doc.OnNewDocument();
        CRvRChkPage::Hooks hooks;
        hooks.takeSettings = [this] { return settingsAccepted; };
        hooks.setTimer = [this](quintptr id, UINT ms) {
            timers.Set(static_cast<UINT>(id), ms, [this](UINT tick) { page.OnTimer(tick); });
            if (id == CRvRChkPage::kTimerId) {
                timerRunning = true;
                timerMs = ms;
                timerSetAt = GetTickCount();
            }
        };
        hooks.killTimer = [this](quintptr id) {
            timers.Kill(static_cast<UINT>(id));
            if (id == CRvRChkPage::kTimerId)
                timerRunning = false;
        };
        hooks.updateViews = [this] { ++viewUpdates; };
        page.SetHooks(std::move(hooks));
    }

    void Range(double start, double stop, double step)
    {
        page.m_dStart = start;
        page.m_dStop = stop;
        page.m_dStep = step;
    }
    // Moves the clock on until done (true), or until limitMs have passed.
    bool AdvanceUntil(const std::function<bool()>& done, DWORD limitMs = 3600000)
    {
        for (DWORD passed = 0; !done(); passed += kSweepSliceMs) {
            if (passed >= limitMs)
                return false;
            link.Advance(kSweepSliceMs);
        }
        return true;
    }
    void Advance(DWORD ms)
    {
        for (DWORD passed = 0; passed < ms; passed += kSweepSliceMs)
            link.Advance(kSweepSliceMs);
    }
    // The start's move has arrived and the steps' timer runs.
    bool Started()
    {
        return AdvanceUntil([this] { return page.m_nTimerId != 0 || !page.IsSweeping(); }) && page.m_nTimerId != 0;
    }
    // Runs the sweep on to its end.
    void Finish() { AdvanceUntil([this] { return !page.IsSweeping(); }); }
    // Starts a sweep and runs it to its end; the number of steps begun.
    int Run(double start, double stop, double step)
    {
        Range(start, stop, step);
        page.OnStart();
        Finish();
        // The start sends "M3" once, each step once.
        return static_cast<int>(link.Transcript().count(QStringLiteral("M3\r\n"))) - 1;
    }
    // The next step, from its first command to its end: its commands, and
    // when each reached the driver (the virtual clock).
    QStringList Step(std::vector<DWORD>* times = nullptr)
    {
        Started();
        link.ClearTranscript();
        std::vector<DWORD> at;
        link.engine().SetHandler([&at](const QString&) -> std::optional<QByteArray> {
            at.push_back(GetTickCount());
            return std::nullopt;
        });
        AdvanceUntil([this] { return page.IsInStep() || !page.IsSweeping(); });
        AdvanceUntil([this] { return !page.IsInStep(); });
        link.engine().SetHandler({});
        if (times)
            *times = at;
        return link.Transcript();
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
    Page page;
    VirtualTimers timers;
    BOOL settingsAccepted = TRUE;
    bool timerRunning = false;
    UINT timerMs = 0;
    DWORD timerSetAt = 0;
    int viewUpdates = 0;
};

using SweepRig = BasicSweepRig<CRvRChkPage>;
