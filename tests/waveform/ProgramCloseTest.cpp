// Closing the program, or one document window, with the speed and FFT pages
// on a simulated RP driver: a close refused while a command runs, a run's
// score table closed and the driver given its values back before any window
// goes, and the program's event loop ending once the main window has closed.
#include "ProgramWindowsTestSupport.h"

#include "support/WindowSystemInput.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/AIFilterTuner.h"
#include "waveform/AIGainCommand.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/RvSpdGraphNumDlg.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <memory>

namespace {

using ProgramCloseTest = ProgramWindowsTest;

TEST_F(ProgramCloseTest, TheCloseIsRefusedWhileTheScoreTableHoldsTheWindowOrACommandRuns)
{
    // The table just shown disables the main window.
    Run();
    QPointer<CChildFrame> window(child);
    EXPECT_FALSE(main->close());
    RunDeferredDeletes();
    EXPECT_TRUE(window);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(Table().isVisible());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Writes().isEmpty());
    Table().OnBnClickedCancel();
    ASSERT_TRUE(main->isEnabled());

    // A close that reaches the window while a driver exchange dispatches events.
    bool closed = true;
    QMetaObject::invokeMethod(main.get(), [&] { closed = main->close(); }, Qt::QueuedConnection);
    QString reply = QStringLiteral("L21\r\n");
    link->dlg().QueryInPlace(reply);
    EXPECT_FALSE(closed);
    RunDeferredDeletes();
    EXPECT_TRUE(window);
    EXPECT_TRUE(main->isVisible());
}

TEST_F(ProgramCloseTest, TheCloseIsRefusedWhileAIFilterTuningRunsAndTheTuningEndsAsItWould)
{
    CRvFFTWinView& view = PageView<CRvFFTWinView>(kPageFFT);
    QPointer<CRvFFTWinView> page(&view);
    dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
    // The window manager's close arrives while the first trial runs.
    int attempts = 0;
    bool closed = false;
    link->clock().AddSleepHook([&](DWORD) {
        if (attempts == 0 && page && page->GetProgressDlg() && page->GetProgressDlg()->isVisible()) {
            ++attempts;
            QMetaObject::invokeMethod(main.get(), [&] { closed = main->close(); }, Qt::QueuedConnection);
        }
    });
    view.OnAIFilterStart();
    RunDeferredDeletes();
    ASSERT_EQ(attempts, 1);
    EXPECT_FALSE(closed);
    ASSERT_TRUE(page);
    EXPECT_TRUE(main->isVisible());
    CAIFilterProgressDlg* box = view.GetProgressDlg();
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->GetDlgItem(IDOK)->isVisible());
    box->OnBnClickedOk();
    EXPECT_TRUE(main->isEnabled());
}

// The program's close asked during a trial of AI filter tuning ends the run
// after that trial, as its Stop does: before the last trial no other trial
// follows and the filters from before the run go back; in the last trial its
// result is stored, and no box waits for OK. Then the program closes.
TEST_F(ProgramCloseTest, ACloseDuringAnAIFilterTrialEndsTheRunAfterItThenTheProgramCloses)
{
    const struct {
        const char* name;
        int trial;
        bool stored;
    } cases[] = {
        {"the first trial", 1, false},
        {"the trial before the last", 2, false},
        // Low-pass 2, notch 1, then nothing stands out.
        {"the last trial", 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDriver();
        link->engine().SetResonanceHz(300);
        const QString stored = link->engine().Param(66);
        const QString working = link->engine().MParam(66);
        CRvFFTWinView& view = PageView<CRvFFTWinView>(kPageFFT);
        CAIFilterTuner& tuner = view.GetFFTDoc()->GetTuner();
        dialogs.On<CAIFilterSettingDlg>([](CAIFilterSettingDlg& d) { d.OnOK(); });
        // The window manager's close arrives while the trial runs.
        bool asked = false;
        const auto during = std::make_shared<std::function<void()>>([&] {
            if (!asked && tuner.GetTrialCounter() == c.trial && view.GetProgressDlg()->isVisible()) {
                asked = true;
                QueueClose(main.get());
            }
        });
        link->clock().AddSleepHook([during](DWORD) {
            if (*during)
                (*during)();
        });
        link->ClearTranscript();
        view.OnAIFilterStart();
        *during = nullptr;

        ASSERT_TRUE(asked);
        const QStringList sent = link->Transcript();
        EXPECT_EQ(sent.count(QStringLiteral("S8\r\n")), c.trial);
        if (c.stored) {
            EXPECT_EQ(link->engine().Param(66), QStringLiteral("7"));
        } else {
            EXPECT_EQ(link->engine().Param(66), stored);
            EXPECT_EQ(link->engine().MParam(66), working);
        }
        EXPECT_FALSE(view.GetProgressDlg()->isVisible());
        EXPECT_TRUE(main->isEnabled());
        // The close is carried out once the command has returned.
        EXPECT_TRUE(main->isVisible());
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        EXPECT_TRUE(EventLoopEnds([] {}));
        EXPECT_FALSE(main->isVisible());
        RunDeferredDeletes();
        NewProgram();
        NewWindow();
    }
}

TEST_F(ProgramCloseTest, ClosingTheProgramAfterShowWaveformGivesTheDriverItsValuesBackAndEnds)
{
    const QStringList before = DriverValues();
    Run();
    ASSERT_NE(DriverValues(), before);
    Table().OnBnClickedShowWave();
    ASSERT_TRUE(main->isEnabled());
    ASSERT_TRUE(main->IsCommandLocked());

    QPointer<CChildFrame> window(child);
    EXPECT_TRUE(EventLoopEnds([this] { main->close(); }));
    RunDeferredDeletes();
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(window);
    EXPECT_EQ(DriverValues(), before);
    EXPECT_TRUE(TestProgramsGone());
    EXPECT_TRUE(Boxes().empty());
}

// The program closed while the driver still sends a speed capture, with the
// capture running or its page left: the close waits until the driver has sent
// it all before the port goes, so whoever opens the port next reads none of it.
TEST_F(ProgramCloseTest, TheCloseWaitsUntilTheDriverHasSentTheCapture)
{
    dialogs.OnEvery<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnOK(); });
    const struct {
        const char* name;
        DWORD into;        // the driver records for 2 s, then sends
        bool pageLeft;
    } cases[] = {
        {"capturing while the driver records", 500, false},
        {"capturing while the driver sends", 4000, false},
        {"the page left while the driver sends", 4000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDriver();
        // Every line of the stream takes 10 ms.
        link->backend().SetLinePacing(10);
        CRvSpeedView& speed = SpeedView();
        speed.OnMonitorStart();
        link->Advance(c.into);
        ASSERT_TRUE(speed.Capture().IsCapturing());
        if (c.pageLeft) {
            child->SwitchPage(kPageFFT);
            ASSERT_FALSE(link->dlg().HasOperations());
        }
        ASSERT_TRUE(link->dlg().IsOwed());
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        link->boxes().Clear();
        link->ClearTranscript();

        EXPECT_TRUE(EventLoopEnds([this] { main->close(); }));
        EXPECT_FALSE(main->isVisible());
        EXPECT_FALSE(link->dlg().IsOwed());
        EXPECT_FALSE(link->backend().HasUnreadOutput());
        EXPECT_TRUE(link->Transcript().isEmpty());
        EXPECT_TRUE(Boxes().empty());
        RunDeferredDeletes();
        NewProgram();
        NewWindow();
    }
}

TEST_F(ProgramCloseTest, BoxesLeftOpenDoNotKeepTheProgramRunning)
{
    Run();
    Table().OnBnClickedShowWave();
    CAIFilterProgressDlg filterBox(nullptr);
    filterBox.show();
    EXPECT_FALSE(Table().testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(filterBox.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_TRUE(EventLoopEnds([this] { main->close(); }));
    EXPECT_FALSE(main->isVisible());
}

TEST_F(ProgramCloseTest, ValuesStillOwedAreGivenBackOrReportedWhenTheirWindowCloses)
{
    enum class Who { Tuned, Other, PortClosed };
    const struct {
        const char* name;
        Who who;
        bool program;   // the program's close, else the document window's own
        std::vector<int> boxes;
    } cases[] = {
        {"tuned driver, document window", Who::Tuned, false, {}},
        {"another driver, document window", Who::Other, false, {CAIGainCommand::IDS_OTHER_DRIVER}},
        {"port left closed, closed anyway", Who::PortClosed, false,
         {3000, CAIGainCommand::IDS_END_UNPAID, CAIGainCommand::IDS_VALUES_KEPT}},
        {"tuned driver, program", Who::Tuned, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDriver();
        const QStringList before = DriverValues();
        Run();
        // Owed: the port was closed when the table closed and not opened again.
        link->dlg().DisConnect();
        link->boxes().Answer(IDCANCEL);
        Table().OnBnClickedCancel();
        ASSERT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));
        ASSERT_NE(DriverValues(), before);
        const QStringList held = DriverValues();

        if (c.who == Who::PortClosed) {
            link->boxes().Answer(IDCANCEL);
            link->boxes().Answer(IDYES);
        } else
            link->dlg().Reset();
        if (c.who == Who::Other)
            link->engine().SetSerial(QStringLiteral("SNRP-0002"));
        link->boxes().Clear();
        link->ClearTranscript();
        QPointer<CChildFrame> window(child);
        if (c.program)
            EXPECT_TRUE(main->close());
        else
            main->Commands().Execute(ID_FILE_CLOSE);
        RunDeferredDeletes();
        EXPECT_FALSE(window);
        EXPECT_EQ(Boxes(), c.boxes);
        if (c.who == Who::Tuned) {
            EXPECT_EQ(DriverValues(), before);
            EXPECT_TRUE(TestProgramsGone());
        } else {
            EXPECT_TRUE(Writes().isEmpty());
            EXPECT_EQ(DriverValues(), held);
        }
        if (!c.program)
            NewWindow();
    }
}

} // namespace

namespace {

// A close that meets values owed over a port that cannot be used asks first
// whether to end anyway or keep the program to connect the driver again.
TEST_F(ProgramCloseTest, ACloseThatCannotGiveBackMayKeepTheProgram)
{
    using V = std::vector<int>;
    constexpr int kEndUnpaid = CAIGainCommand::IDS_END_UNPAID;
    constexpr int kKept = CAIGainCommand::IDS_VALUES_KEPT;
    const struct {
        const char* name;
        bool tableOpen;   // the table after Show waveform, else a debt that outlived it
        bool openFails;   // OK at 3000 cannot open the port
        bool silent;      // the port open, the driver silent at the give-back
    } cases[] = {
        {"the table open", true, false, false},
        {"a debt that outlived its table", false, false, false},
        {"a port that cannot be opened", true, true, false},
        {"the driver silent", true, false, true},
        {"the driver silent, a debt that outlived its table", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDriver();
        if (!child)
            NewWindow();
        Run();
        Table().OnBnClickedShowWave();
        link->dlg().DisConnect();
        if (!c.tableOpen) {
            link->boxes().Answer(IDCANCEL);
            Table().OnBnClickedCancel();
            ASSERT_EQ(Boxes(), V({3000, kKept}));
            link->boxes().Clear();
        }
        const QStringList held = DriverValues();
        link->backend().SetOpenFails(c.openFails);
        if (c.silent) {
            link->dlg().Reset();
            link->engine().SetSilent(true);
        }

        // Keep: nothing closes, the table and the debt stay.
        if (c.openFails)
            link->boxes().Answer(IDOK);
        link->boxes().Answer(c.silent ? IDOK : IDCANCEL);
        link->boxes().Answer(IDNO);
        QPointer<CChildFrame> window(child);
        EXPECT_FALSE(main->close());
        RunDeferredDeletes();
        EXPECT_EQ(Boxes(), c.silent      ? V({3018, kEndUnpaid})
                           : c.openFails ? V({3000, 3000, kEndUnpaid})
                                         : V({3000, kEndUnpaid}));
        // Return keeps the program: the question's default is No.
        const MessageBoxRecord& question = link->boxes().Records().back();
        ASSERT_EQ(question.id, kEndUnpaid);
        const std::unique_ptr<QMessageBox> box(NewMessageBox(nullptr, question));
        EXPECT_EQ(box->standardButton(box->defaultButton()), QMessageBox::No);
        EXPECT_TRUE(window);
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(Table().isVisible(), c.tableOpen);
        EXPECT_TRUE(Speed().GetTuner().IsRestoreDue());

        // The driver connected again, the debt would be paid; ended anyway,
        // the program goes as before and the driver keeps the run's values.
        link->boxes().Clear();
        if (c.openFails)
            link->boxes().Answer(IDOK);
        link->boxes().Answer(IDCANCEL);
        link->boxes().Answer(IDYES);
        link->ClearTranscript();
        EXPECT_TRUE(EventLoopEnds([this] { main->close(); }));
        RunDeferredDeletes();
        EXPECT_FALSE(window);
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(Boxes(), c.openFails ? V({3000, 3000, kEndUnpaid, kKept}) : V({3000, kEndUnpaid, kKept}));
        EXPECT_TRUE(Writes().isEmpty());
        EXPECT_EQ(DriverValues(), held);

        link->backend().SetOpenFails(false);
        link->engine().SetSilent(false);
        NewProgram();
    }
}

} // namespace
