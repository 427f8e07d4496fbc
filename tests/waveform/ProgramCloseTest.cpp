// Closing the program, or one document window, with the speed and FFT pages
// on a simulated RP driver: a close refused while a command runs, a run's
// score table closed and the driver given its values back before any window
// goes, and the program's event loop ending once the main window has closed.
#include "WaveformTestSupport.h"

#include "driver/CommDlgAccess.h"
#include "driver/RvTypeCodes.h"
#include "platform/DialogRunner.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RvAppCommands.h"
#include "shell/RvDocManager.h"
#include "shell/RvDocTemplate.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/SimLink.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/AIGainCommand.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/FFTRegistration.h"
#include "waveform/RvFFTWinView.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"
#include "waveform/SpeedPageRegistration.h"
#include "waveform/WaveformRegistration.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace {

class ProgramCloseTest : public WaveformTest {
protected:
    void SetUp() override
    {
        WaveformTest::SetUp();
        m_factories = CSubDocSet::GetFactories();
        RegisterSpeedDocClass();
        RegisterSpeedPageViews();
        RegisterFFTPage();
        GetRvDocManager()->SetDriverTypeText(QString());
        NewDriver();
        AddDocTemplate(&m_template);
        main = std::make_unique<CMainFrame>();
        ASSERT_TRUE(main->Create(QStringLiteral(RV_SOURCE_DIR "/resources/english/ribbon/ribbon.xml")));
        main->SetApplicationTarget(&TheAppCommands());
        // The pages talk to the simulator, not to the main window's own link.
        SetCommDlgSource([this] { return &link->dlg(); });
        main->show();
        NewWindow();
    }
    void TearDown() override
    {
        main.reset();
        RemoveDocTemplate(&m_template);
        for (int page : {kPageSpeed, kPageFFT})
            for (int pane : {0, 1})
                PageViews::Unregister(page, pane);
        CSubDocSet::SetFactories(m_factories);
        link.reset();
        GetRvDocManager()->SetDriverTypeText(QString());
        GetRvDocManager()->SetOfflineFlag(1);
        WaveformTest::TearDown();
    }

    // A simulated RP driver at its defaults.
    void NewDriver()
    {
        link.reset();
        link = std::make_unique<SimLink>(RvType::RP);
        link->engine().SetModel(QStringLiteral("RV7124"));   // read as RV7124R
    }
    void NewWindow()
    {
        ASSERT_TRUE(m_template.OpenDocumentFile(QString()));
        child = main->MDIGetActive();
        ASSERT_TRUE(child);
    }
    template <class V> V& PageView(int page)
    {
        child->SwitchPage(page);
        return *dynamic_cast<V*>(CChildFrame::CollectViews(child->GetPageWindow(page)).front());
    }
    CRvSpeedView& SpeedView() { return PageView<CRvSpeedView>(kPageSpeed); }
    CRvSpeedDoc& Speed() { return *dynamic_cast<CRvSpeedDoc*>(child->GetActiveDocument()->m_subDocs.Speed()); }
    CAIGainScoreMatrixDlg& Table() { return SpeedView().ScoreDlg(); }

    // A run over three cells of a chosen area, ending in its score table.
    void Run()
    {
        for (auto [g1, g2] : {std::pair{8, 6}, {9, 6}, {9, 7}})
            Speed().m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
        dialogs.On<CAIGainTuneDlg>([](CAIGainTuneDlg& d) {
            d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
            d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
            d.OnOK();
        });
        SpeedView().OnAIGainTuning();
        ASSERT_TRUE(Table().isVisible());
        // Nothing of the run is left to save.
        child->GetActiveDocument()->SetModifiedFlag(FALSE);
        link->ClearTranscript();
        link->boxes().Clear();
    }
    // What a run changes in the driver, stored and working values.
    QStringList DriverValues() const
    {
        QStringList out;
        for (int n : {16, 19, 47, 80, 81, 82, 83})
            out << QStringLiteral("%1:%2/%3").arg(n).arg(link->engine().Param(n), link->engine().MParam(n));
        return out;
    }
    bool TestProgramsGone() const { return !link->engine().HasProgram(998) && !link->engine().HasProgram(999); }
    QStringList Writes() const
    {
        QStringList out;
        for (const QString& c : link->Transcript())
            for (const char* w : {"L7", "L11", "L16", "L17", "M", "S"})
                if (c.startsWith(QLatin1String(w))) {
                    out << c.trimmed();
                    break;
                }
        return out;
    }
    std::vector<int> Boxes() const { return link->BoxIds(); }
    // Windows closed are deleted once the event loop gets back to them.
    static void RunDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Runs the program's event loop with the first step queued; false when
    // the loop had not ended after the guard's time.
    static bool EventLoopEnds(const std::function<void()>& first)
    {
        bool ended = true;
        QTimer::singleShot(0, first);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [&ended] {
            ended = false;
            QCoreApplication::exit(1);
        });
        guard.start(20000);
        QApplication::exec();
        return ended;
    }

    std::unique_ptr<SimLink> link;
    std::unique_ptr<CMainFrame> main;
    CChildFrame* child = nullptr;
    ScriptedDialogs dialogs;

private:
    CSubDocSet::Factories m_factories;
    CRvDocTemplate m_template;
};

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
        {"port left closed, document window", Who::PortClosed, false, {3000, CAIGainCommand::IDS_VALUES_KEPT}},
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

        if (c.who == Who::PortClosed)
            link->boxes().Answer(IDCANCEL);
        else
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
