// A command that waits on the driver in place keeps its window alive: what
// is posted during the wait is dispatched in it, before the next exchange;
// another window's command meanwhile is refused naming the waiting window and
// sends nothing; a close of the main window asked meanwhile ends the command
// at its next step that may end and is carried out once the command has
// returned. (The resolver check waits in no place: SweepWindowsTest.)
#include "IOCheckWindowsTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/DriverWait.h"
#include "driver/LinkOperation.h"
#include "editdata/SBookCommandIds.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "support/EventLoopEnds.h"
#include "support/WindowSystemInput.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/SGainThurnDlg.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

// Readable texts in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// How far into a wait the test acts: every wait below is longer.
constexpr DWORD kIntoTheWait = 200;

class DriverWaitsTest : public AllPagesWindowsTest {
protected:
    void SetUp() override
    {
        AllPagesWindowsTest::SetUp();
        // Gains tuned before and the gain switch at 0-0, for the tuning commands.
        link->engine().SetGainSwitch(QStringLiteral("00"));
        link->engine().SetParam(83, QStringLiteral("12"));
        link->clock().AddSleepHook([this](DWORD tick) {
            if (m_act && tick >= triggerTick + kIntoTheWait) {
                std::function<void()> act = std::move(m_act);
                m_act = nullptr;
                act();
            }
        });
    }

    // Once the driver has received the first command that starts with
    // trigger, act runs inside the wait that follows it (from a sleep of
    // the program's clock, as the window system would queue something).
    // triggerAt: the transcript's length with the trigger; ticks: when each
    // command from now on reached the driver.
    void DuringTheWaitAfter(const QString& trigger, std::function<void()> act)
    {
        link->engine().SetHandler([this, trigger, act](const QString& command) -> std::optional<QByteArray> {
            ticks.push_back(GetTickCount());
            if (!m_armed && command.startsWith(trigger)) {
                m_armed = true;
                triggerAt = link->Transcript().size();
                triggerTick = GetTickCount();
                m_act = act;
            }
            return std::nullopt;
        });
        m_armed = false;
        m_act = nullptr;
        triggerAt = -1;
        ticks.clear();
    }
    // The commands after the trigger, without line ends.
    QStringList AfterTrigger() const
    {
        QStringList out;
        for (const QString& c : link->Transcript().mid(triggerAt))
            out << QString(c).remove(QStringLiteral("\r\n"));
        return out;
    }
    static QString Status(CView* page) { return ControlText(FindDlgItem(page, 1001)); }

    qsizetype triggerAt = -1;
    DWORD triggerTick = 0;
    std::vector<DWORD> ticks;

private:
    bool m_armed = false;
    std::function<void()> m_act;
};

// A command that waits, on a page of window A.
struct Wait {
    const char* name;
    int page;
    std::function<void(CView*)> prepare;   // before the command, on its page
    std::function<void(CView*)> command;
    QString trigger;     // the command the wait follows
    qsizetype between;   // commands sent between the trigger and the wait
    UINT what;           // the operation named in refusals (0: a run holds the driver)
    QString status;      // what the page shows while it waits (empty: not looked at)
    // The command ended at its next step after a close: checked on the
    // commands sent from the trigger on and the time since the trigger.
    std::function<void(CView*, const QStringList&, DWORD)> endedByClose;
};

std::vector<Wait> Waits(ScriptedDialogs& dialogs, SimLink& link)
{
    const auto speed = [](CView* v) { return dynamic_cast<CRvSpeedView*>(v); };
    const auto fft = [](CView* v) { return dynamic_cast<CRvFFTWinView*>(v); };
    const auto waiting = [](UINT what) {
        return Format(LoadStringId(CDriverWait::IDS_WAITING_FOR), LoadStringId(what));
    };
    const auto none = [](const QStringList& sent, const char* prefix) {
        for (const QString& c : sent)
            EXPECT_FALSE(c.startsWith(QLatin1String(prefix))) << c.toStdString();
    };
    return {
        {"Acquire Waveform", kPageSpeed, {}, [speed](CView* v) { speed(v)->FetchWaveform(); }, "L23", 0,
         CLinkOperation::IDS_ACQUIRING, LoadStringId(CSpeedCapture::IDS_ACQUIRING),
         [&link](CView* v, const QStringList&, DWORD elapsed) {
             // Over at once, not when the driver's 2 s recording is complete,
             // and no failure is reported.
             EXPECT_LT(elapsed, 2000u);
             EXPECT_TRUE(link.boxes().Records().empty());
             EXPECT_TRUE(ControlText(FindDlgItem(v, 1001)).isEmpty());
         }},
        {"auto tuning's Start", kPageSpeed,
         [&dialogs](CView*) {
             dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnOK(); });
             dialogs.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnCancel(); });
         },
         [speed](CView* v) { speed(v)->OnAutoTuning(); }, "L7 83", 0, CLinkOperation::IDS_AUTO_TUNING,
         waiting(CLinkOperation::IDS_AUTO_TUNING),
         [none](CView*, const QStringList& sent, DWORD) {
             // No motion wait, no alarm read, no result.
             none(sent, "L6");
             none(sent, "L1");
         }},
        {"the semi-automatic test's moves", kPageSpeed,
         [&dialogs, &link](CView*) {
             link.engine().SetMode(1);
             dialogs.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnOK(); });
             // The page's capture of the motion comes in while "Receiving..." is up.
             link.boxes().OnBox([&link](const MessageBoxRecord& r) {
                 if (r.id == 3004)
                     for (int i = 0; i < 3; ++i)
                         link.Advance(1000);
             });
         },
         [speed](CView* v) { speed(v)->OnSemiAutoTuning(); }, "S3 G91.1", 0, CLinkOperation::IDS_SEMI_AUTO,
         waiting(CLinkOperation::IDS_SEMI_AUTO),
         [none, speed](CView* v, const QStringList& sent, DWORD) {
             // The move back and the mode's return are one with the move;
             // the capture is not started.
             EXPECT_EQ(sent, QStringList({"S3 G91.1G105G11A90f0.5", "M1"}));
             EXPECT_FALSE(speed(v)->Capture().IsCapturing());
         }},
        {"FFT Test Mode's start", kPageFFT, {}, [fft](CView* v) { fft(v)->OnTestMode(); }, "S8", 0,
         CLinkOperation::IDS_TEST_MODE, waiting(CLinkOperation::IDS_TEST_MODE),
         [none, fft](CView* v, const QStringList& sent, DWORD) {
             none(sent, "L15");
             EXPECT_EQ(fft(v)->GetTimerId(), 0);
         }},
        {"an AI filter round", kPageFFT,
         [&dialogs](CView*) { dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); }); },
         [fft](CView* v) {
             fft(v)->OnAIFilterStart();
             if (CAIFilterProgressDlg* box = fft(v)->GetProgressDlg(); box && box->isVisible())
                 box->OnBnClickedOk();
         },
         "S8", 0, 0, {},
         [none, fft, &link](CView* v, const QStringList& sent, DWORD) {
             // As after its Stop: the trial under way completes, no other
             // follows, the values from before the run go back.
             none(sent, "S8");
             EXPECT_TRUE(sent.contains(QStringLiteral("L15")));
             EXPECT_TRUE(sent.contains(QStringLiteral("L7M 19 ") + link.engine().MParam(19)));
             EXPECT_FALSE(fft(v)->GetProgressDlg()->isVisible());
         }},
    };
}

TEST_F(DriverWaitsTest, WhatComesDuringAWaitIsDispatchedInItAndAnotherWindowsReadAllIsRefused)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    Page<CView>(b, kPageListing);
    Front(a);
    for (const Wait& w : Waits(dialogs, *link)) {
        SCOPED_TRACE(w.name);
        CView* page = Page<CView>(a, w.page);
        if (w.prepare)
            w.prepare(page);
        Clear();
        bool inCommand = false;
        struct {
            std::optional<qsizetype> sent;   // transcript length
            DWORD tick = 0;
            bool inCommand = false;
            QString status;
            qsizetype readAllSent = -1;
        } at;
        DuringTheWaitAfter(w.trigger, [&] {
            QMetaObject::invokeMethod(
                qApp,
                [&] {
                    at.sent = link->Transcript().size();
                    at.tick = GetTickCount();
                    at.inCommand = inCommand;
                    at.status = Status(page);
                    const qsizetype before = link->Transcript().size();
                    Front(b);
                    main->Commands().Execute(SBookCmd::IDM_RRVXPGPR);
                    at.readAllSent = link->Transcript().size() - before;
                    Front(a);
                },
                Qt::QueuedConnection);
        });
        inCommand = true;
        w.command(page);
        inCommand = false;
        const DWORD returned = GetTickCount();
        link->boxes().OnBox({});
        link->engine().SetHandler({});
        link->Pump();

        ASSERT_GE(triggerAt, 0);
        ASSERT_TRUE(at.sent.has_value());
        EXPECT_TRUE(at.inCommand);
        // In the wait: no exchange since the one it follows, and before the
        // next exchange (or the command's end).
        EXPECT_EQ(*at.sent, triggerAt + w.between);
        const size_t next = static_cast<size_t>(triggerAt + w.between);
        EXPECT_LT(at.tick, next < ticks.size() ? ticks[next] : returned);
        if (!w.status.isEmpty()) {
            EXPECT_EQ(at.status, w.status);
        }
        EXPECT_EQ(at.readAllSent, 0);
        const UINT refusal = w.what ? CDriverHold::IDS_LINK_ELSEWHERE : CDriverHold::IDS_RUN_HOLDS;
        const QString text =
            w.what ? Format(LoadStringId(refusal), Title(a), LoadStringId(w.what),
                            LoadStringId(CLinkOperation::HowToEndId(w.what)))
                   : LoadStringId(refusal);
        int refusals = 0;
        for (const MessageBoxRecord& r : link->boxes().Records())
            if (r.id == static_cast<int>(refusal)) {
                ++refusals;
                EXPECT_EQ(r.text, text);
            }
        EXPECT_EQ(refusals, 1);
        // Whatever the page still runs ends with the page.
        child->SwitchPage(kPageListing);
        EXPECT_FALSE(link->dlg().HasOperations());
    }
}

// The program's close asked during a wait: the window stays while the
// command waits, the command ends at its next step that may end, and the
// close is carried out once it has returned.
TEST_F(DriverWaitsTest, AQueuedCloseOfTheMainWindowIsCarriedOutOnceTheWaitingCommandHasReturned)
{
    for (const Wait& w : Waits(dialogs, *link)) {
        if (!w.endedByClose)
            continue;
        SCOPED_TRACE(w.name);
        CView* page = Page<CView>(child, w.page);
        if (w.prepare)
            w.prepare(page);
        Clear();
        DuringTheWaitAfter(w.trigger, [this] { QueueClose(main.get()); });
        w.command(page);
        link->boxes().OnBox({});
        link->engine().SetHandler({});

        ASSERT_GE(triggerAt, 0);
        EXPECT_TRUE(main->isVisible());
        w.endedByClose(page, AfterTrigger(), GetTickCount() - triggerTick);
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        EXPECT_TRUE(EventLoopEnds([] {}));
        EXPECT_FALSE(main->isVisible());
        RunDeferredDeletes();
        NewProgram();
        NewWindow();
    }
}

} // namespace
