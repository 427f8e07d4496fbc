// AI gain tuning from the speed page on the simulated actuator: whole runs
// from the ribbon command to the score table, Cancel in the progress box,
// alarms, refused writes, applying a cell and measuring one again.
#include "SpeedPageTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/Dialog.h"
#include "platform/Format.h"
#include "platform/VSFlexGrid.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "waveform/AIGainCommand.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/RvSpeedView.h"

#include <QComboBox>
#include <QDir>
#include <QMap>
#include <QMetaObject>
#include <QPushButton>

namespace {

class AIGainCommandTest : public SpeedPageTest {
protected:
    void SetUp() override
    {
        SpeedPageTest::SetUp();
        Connect(RvType::RP);
        link->engine().SetModel(QStringLiteral("RV7124"));   // read as RV7124R
        view = std::make_unique<CRvSpeedView>();
        view->SetDocument(settings.get());
        view->OnInitialUpdate();
        link->ClearTranscript();
    }
    void TearDown() override
    {
        view.reset();
        SpeedPageTest::TearDown();
    }
    // The start dialog is confirmed with the area choice (and its cells
    // marked), and the graph the run stores its waves as when one is given.
    void StartWith(int area, std::initializer_list<std::pair<int, int>> cells = {}, int graph = 0)
    {
        for (const auto& [g1, g2] : cells)
            Speed().m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
        script.On<CAIGainTuneDlg>([area, graph](CAIGainTuneDlg& d) {
            d.CheckDlgButton(area ? CAIGainTuneDlg::IDC_AREA : CAIGainTuneDlg::IDC_NO_AREA, 1);
            d.CheckDlgButton(area ? CAIGainTuneDlg::IDC_NO_AREA : CAIGainTuneDlg::IDC_AREA, 0);
            if (graph)
                SetComboSelData(d.GetDlgItemAs<QComboBox>(CAIGainTuneDlg::IDC_GRAPH), graph);
            d.OnOK();
        });
    }
    // Stop is pressed in the progress box (and confirmed) as the run's first
    // test move starts; asked tells whether it was.
    void StopAtFirstTestMove(bool& asked)
    {
        asked = false;
        link->engine().SetHandler([this, &asked](const QString& c) -> std::optional<QByteArray> {
            if (!asked && c.startsWith(u"S1")) {
                asked = true;
                CAIGainProgressDlg* box = &view->ProgressDlg();
                QMetaObject::invokeMethod(box, [box] { box->OnBnClickedCancel(); }, Qt::QueuedConnection);
            }
            return std::nullopt;
        });
    }
    // A quick run over a few cells, ending in the score table.
    void RunOverArea()
    {
        StartWith(1, {{8, 6}, {9, 6}, {9, 7}});
        view->OnAIGainTuning();
        ASSERT_TRUE(view->ScoreDlg().isVisible());
        link->ClearTranscript();
        link->boxes().Clear();
    }
    // Commands that start with one of the words, in order.
    QStringList Sent(const QStringList& words) const
    {
        QStringList out;
        for (const QString& c : link->Transcript())
            for (const QString& w : words)
                if (c.startsWith(w)) {
                    out << c.trimmed();
                    break;
                }
        return out;
    }
    // A run from the driver's own auto tuning over one cell, ending in the
    // score table: it changes the stored gains and response level too.
    void RunWithAutoTuning()
    {
        script.On<CAIGainTuneDlg>([this](CAIGainTuneDlg& d) {
            d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
            d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
            d.OnOK();
            Speed().GetTuner().Condition().m_bAutoTuning = 1;
        });
        Speed().m_cellMarks[8][6] = 1;
        view->OnAIGainTuning();
        ASSERT_TRUE(view->ScoreDlg().isVisible());
    }
    // The stored and working values of what a run changes: the motion
    // parameters and the gains with the response level.
    QStringList DriverValues() const
    {
        QStringList out;
        for (int n : {16, 19, 47, 80, 81, 82, 83})
            out << QStringLiteral("%1:%2/%3").arg(n).arg(link->engine().Param(n), link->engine().MParam(n));
        return out;
    }
    // The table closes with the port closed and the user does not open it:
    // the run's values stay owed to the driver.
    void CloseTableWithPortLeftClosed()
    {
        link->dlg().DisConnect();
        link->boxes().Answer(IDCANCEL);
        view->ScoreDlg().OnBnClickedCancel();
    }
    // The port open again, the table shown and closed: what is owed goes back.
    void ShowAndCloseTheTable()
    {
        link->dlg().Reset();
        link->boxes().Clear();
        view->OnScoreTable();
        ASSERT_TRUE(view->ScoreDlg().isVisible());
        view->ScoreDlg().OnBnClickedCancel();
    }
    // Commands that change the driver.
    static QStringList Writes() { return {"L7", "L11", "L16", "L17", "M", "S"}; }
    CAIGainScoreMatrixTable& Table() { return Speed().GetTuner().Table(); }
    std::vector<int> Boxes() const { return link->BoxIds(); }

    std::unique_ptr<CRvSpeedView> view;
};

TEST_F(AIGainCommandTest, ACompleteRunFindsAGoodCellInsideTheGridAndOpensTheScoreTable)
{
    StartWith(0);
    view->ExecuteCommand(IDC_RIBBON_BTN_GAIN_AISTART);

    const QStringList t = link->Transcript();
    ASSERT_GE(t.size(), 20);
    // Identity and serial number, the gain switch, servo off, alarm, backup.
    EXPECT_EQ(t.first(), QStringLiteral("L88\r\n"));
    EXPECT_TRUE(t.contains(QStringLiteral("L89\r\n")));
    const qsizetype backup = t.indexOf(QStringLiteral("L9M 1\r\n"));
    ASSERT_GT(backup, t.indexOf(QStringLiteral("L9M 1015\r\n")));
    EXPECT_LT(t.indexOf(QStringLiteral("L1\r\n")), backup);
    // The start dialog asks for an alarm once more, then the drive is prepared.
    EXPECT_GT(t.indexOf(QStringLiteral("L1\r\n"), backup), backup);
    EXPECT_GT(t.indexOf(QStringLiteral("L7M 67 100000\r\n")), backup);
    EXPECT_TRUE(t.contains(QStringLiteral("L16 999\r\n")));   // alarm-check moves
    EXPECT_TRUE(t.contains(QStringLiteral("L16 998\r\n")));   // test moves
    // The servo is left off.
    EXPECT_TRUE(t.last() == u"L21\r\n" || t.last() == u"M5\r\n") << t.last().toStdString();

    const int g1 = Table().GetAdoptedG1();
    const int g2 = Table().GetAdoptedG2();
    EXPECT_TRUE(g1 > 0 && g1 < 15 && g2 > 0 && g2 < 15) << g1 << "," << g2;
    EXPECT_GE(Table().GetScore(g1, g2), 50);
    EXPECT_TRUE(QFile::exists(Table().GetFilePath()));
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START}));

    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.GetTuningRunFlag(), 1);
    EXPECT_EQ(dlg.Grid()->Row(), g1 + 2);
    EXPECT_EQ(dlg.Grid()->Col(), g2 + 2);
    EXPECT_EQ(dlg.Grid()->Cell(CVSFlexGrid::CellBackColour, g1 + 2, g2 + 2).toUInt(), CAIGainScoreBrowser::kAdopted);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
    EXPECT_NE(Speed().m_nTuneResultView, 0);   // the graph pane shows the cells' records
    // The programs stay in the driver for re-measuring until the table closes.
    EXPECT_FALSE(Sent({"L17 "}).contains(QStringLiteral("L17 998")));
}

TEST_F(AIGainCommandTest, CancelInTheProgressBoxDuringTheScanRestoresAndShowsNoTable)
{
    StartWith(0);
    bool asked = false;
    StopAtFirstTestMove(asked);
    const QString p81 = link->engine().MParam(81);
    view->OnAIGainTuning();

    EXPECT_TRUE(asked);
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, 6031}));
    EXPECT_FALSE(view->ScoreDlg().isVisible());
    EXPECT_FALSE(view->ProgressDlg().isVisible());
    EXPECT_EQ(Speed().m_nTuneResultView, 0);
    // Restored, then the check program (the only one stored yet) deleted.
    const QStringList writes = Sent({"L7M 81 ", "L17 "});
    ASSERT_GE(writes.size(), 2);
    EXPECT_EQ(writes.mid(writes.size() - 2), QStringList({"L7M 81 " + p81, "L17 999"}));
    EXPECT_EQ(link->engine().MParam(81), p81);
}

// Cancel while the driver sends a trace: the run stops taking samples, and the
// values it gives back go out once the driver has sent the rest, so each
// write gets its own answer.
TEST_F(AIGainCommandTest, CancelDuringATraceGivesTheValuesBackOnceTheDriverHasSentIt)
{
    StartWith(0);
    link->backend().SetLinePacing(10);
    const QStringList before = DriverValues();
    bool asked = false;
    QStringList late;
    link->engine().SetHandler([&](const QString& c) -> std::optional<QByteArray> {
        if (asked && link->backend().HasUnreadOutput())
            late << c;
        if (!asked && c == u"L80 66") {
            asked = true;
            CAIGainProgressDlg* box = &view->ProgressDlg();
            QMetaObject::invokeMethod(box, [box] { box->OnBnClickedCancel(); }, Qt::QueuedConnection);
        }
        return std::nullopt;
    });
    view->OnAIGainTuning();
    link->engine().SetHandler(nullptr);

    ASSERT_TRUE(asked);
    EXPECT_TRUE(late.isEmpty()) << late.join(u',').toStdString();
    EXPECT_EQ(DriverValues(), before);
    EXPECT_FALSE(link->dlg().IsOwed());
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, 6031}));
}

TEST_F(AIGainCommandTest, AlarmsBeforeTheRunAreResetOnceOrStopIt)
{
    struct Case {
        const char* name;
        bool refuseReset;
        bool alarmAtStartDialog;
        std::vector<int> boxes;
    };
    const Case cases[] = {
        {"reset accepted", false, false, {CAIGainTuneDlg::IDS_CONFIRM_START}},
        {"reset refused", true, false, {CAIGainCommand::IDS_ALARM_NOT_RESET}},
        {"alarm again at the start dialog", false, true,
         {CAIGainTuneDlg::IDS_CONFIRM_START, CAIGainTuneDlg::IDS_ALARM_PRESENT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        link->ClearTranscript();
        link->boxes().Clear();
        link->engine().SetAlarms({QStringLiteral("11")});
        if (c.refuseReset)
            link->engine().ForceRefusal(QStringLiteral("S7"));
        if (c.alarmAtStartDialog)
            link->engine().SetHandler([this](const QString& cmd) -> std::optional<QByteArray> {
                if (cmd.startsWith(u"L9M 47"))   // the last read of the backup
                    link->engine().SetAlarms({QStringLiteral("12")});
                return std::nullopt;
            });
        // Confirmed, the start dialog checks once more; the run itself is not
        // the point here, so without an alarm the confirmation is declined.
        if (!c.alarmAtStartDialog)
            link->boxes().Answer(IDCANCEL);
        script.On<CAIGainTuneDlg>([](CAIGainTuneDlg& d) {
            d.OnOK();
            if (!d.IsEnded())
                d.EndDialog(IDCANCEL);
        });
        view->OnAIGainTuning();
        link->engine().SetHandler(nullptr);
        script.Clear();

        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Sent({"S7"}).size(), 1);
        const QStringList t = link->Transcript();
        const qsizetype reset = t.indexOf(QStringLiteral("S7\r\n"));
        // No second alarm query between the reset and the backup.
        if (!c.refuseReset) {
            const qsizetype nextAlarmQuery = t.indexOf(QStringLiteral("L1\r\n"), reset);
            EXPECT_TRUE(nextAlarmQuery < 0 || nextAlarmQuery > t.indexOf(QStringLiteral("L9M 47\r\n")));
            EXPECT_GT(t.indexOf(QStringLiteral("L9M 1\r\n")), reset);
        } else {
            EXPECT_FALSE(t.contains(QStringLiteral("L9M 1\r\n")));
        }
        // Nothing was written to the driver.
        EXPECT_TRUE(Sent({"L7"}).isEmpty());
        EXPECT_FALSE(view->ScoreDlg().isVisible());
        link->engine().SetAlarms({});
    }
}

TEST_F(AIGainCommandTest, TheTypeAndTheGainSwitchAreCheckedBeforeAnythingIsRead)
{
    struct Case {
        const char* name;
        std::int16_t type;
        std::vector<int> boxes;
        QStringList writes;
        int startDialogs;
    };
    const Case cases[] = {
        {"P type", RvType::P, {3116}, {}, 0},
        {"RK type, switch 3-1", RvType::RK, {CAIGainCommand::IDS_NOT_ZERO}, {}, 0},
        {"NV type, switch 3-1", RvType::NV, {}, {"L7 101 0", "L7 102 0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connect(c.type);
        if (c.type == RvType::NV) {
            link->engine().SetParam(101, QStringLiteral("3"));
            link->engine().SetParam(102, QStringLiteral("1"));
        } else {
            link->engine().SetGainSwitch(QStringLiteral("31"));
        }
        script.Clear();
        script.Reply<CAIGainTuneDlg>(IDCANCEL);
        view->OnAIGainTuning();
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(Sent({"L7"}), c.writes);
        EXPECT_EQ(Sent({"L9M 1\r"}).size(), c.startDialogs);   // the backup
        EXPECT_EQ(script.Count(QStringLiteral("CAIGainTuneDlg")), c.startDialogs);
    }
}

TEST_F(AIGainCommandTest, ApplyWritesTheChosenCellsGainsThenRestoresTheMotionAndDeletesThePrograms)
{
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    const int g1 = Table().GetAdoptedG1();
    const int g2 = Table().GetAdoptedG2();
    const CAIGainTuneCondition& c = Speed().GetTuner().Condition();
    SetComboSelData(dlg.GetDlgItemAs<QComboBox>(CAIGainScoreMatrixDlg::IDC_GRAPH), 4);
    // Channel 1 last showed a wave taken at another interval, the page the
    // time of the run's last cell.
    Speed().m_dInterval1 = 7.0;
    view->ShowCellCaption(QStringLiteral("last cell"));
    ASSERT_NE(c.GetMonitorInterval(), 7);

    dlg.OnBnClickedApply();

    const QString p = Format(QStringLiteral("%.4f"), Table().GetP(g1, g2));
    const QString i = Format(QStringLiteral("%.4f"), Table().GetI(g1, g2));
    const QString d = Format(QStringLiteral("%.4f"), Table().GetD(g1, g2));
    EXPECT_EQ(Sent({"L7 ", "L7M ", "L17 "}),
              QStringList({"L7 67 100000", "L7 72 1.0", "L7 81 " + p, "L7 80 " + i, "L7 82 " + d,
                           "L7M 1 " + c.GetBackup(0), "L7M 16 " + c.GetBackup(1), "L7M 17 " + c.GetBackup(2),
                           "L7M 19 " + c.GetBackup(3), "L7M 89 " + c.GetBackup(8), "L17 998", "L17 999"}));
    EXPECT_EQ(link->engine().Param(81), p);
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_APPLIED}));
    EXPECT_TRUE(link->boxes().Records().back().text.contains(Format(QStringLiteral("[G1:%d G2:%d]"), g1, g2)));
    EXPECT_FALSE(dlg.isVisible());
    // The cell's waves went to channel 1 as graph 4, at the tuning's interval.
    EXPECT_EQ(Speed().m_nGraph1, 4);
    EXPECT_EQ(Speed().m_dInterval1, c.GetMonitorInterval());
    EXPECT_EQ(Speed().m_trace1First, Table().GetCellRecord(g1, g2)->m_first);
    // The page's time field tells when the wave shown was taken.
    EXPECT_EQ(ControlText(FindDlgItem(view.get(), CRvSpeedView::IDC_CAPTION)), Table().GetCellRecord(g1, g2)->m_strCaption);
    EXPECT_EQ(Speed().m_nTuneResultView, 0);
    CRvSpeedDoc stored;
    stored.SetWorkFolder(Work());
    ASSERT_TRUE(stored.LoadWaveFile(Speed().GetWaveFilePath(4), 1));
    EXPECT_EQ(stored.m_dInterval1, c.GetMonitorInterval());
}

TEST_F(AIGainCommandTest, ARefusedWriteWhileApplyingIsAFailureAndTheTableStays)
{
    RunOverArea();
    link->engine().ForceRefusal(QStringLiteral("L7 81 *"));
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    dlg.OnBnClickedApply();

    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_COMMAND_FAILED}));
    EXPECT_TRUE(link->boxes().Records().back().text.contains(QStringLiteral("L7 81 ")));
    EXPECT_EQ(Sent({"L7 ", "L7M ", "L17 "}).size(), 3);   // 67, 72 and the refused 81
    EXPECT_TRUE(dlg.isVisible());
    // Closing it afterwards gives the driver its parameters back.
    link->ClearTranscript();
    dlg.OnBnClickedCancel();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(Sent({"L17 "}), QStringList({"L17 998", "L17 999"}));
    EXPECT_EQ(link->engine().MParam(67), Speed().GetTuner().Condition().GetBackup(4));
}

TEST_F(AIGainCommandTest, ReMeasuringPreparesTheDriverOnceThenOnlyMovesTheCell)
{
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    // A run leaves the driver ready; a table shown again is not.
    ASSERT_EQ(dlg.GetPreparedFlag(), 1);
    Table().GetCellRecord(9, 7)->m_nScore = 3;
    int prepared = 0;
    Speed().GetTuner().ResetRecord(9, 7);
    EXPECT_EQ(view->ReacquireCell(Speed().m_strDriverType, Speed().m_strModel, prepared), CAIGainCommand::kMeasured);
    EXPECT_EQ(prepared, 1);
    const QStringList first = Sent({"L7M ", "L11 ", "L17 ", "S1"});
    EXPECT_EQ(first.value(0), QStringLiteral("L7M 67 100000"));
    EXPECT_TRUE(first.contains(QStringLiteral("L7M 1 1")));
    EXPECT_EQ(Sent({"L11 "}).size(), 2);
    EXPECT_NE(Table().GetScore(9, 7), 3);

    link->ClearTranscript();
    Speed().GetTuner().ResetRecord(9, 7);
    EXPECT_EQ(view->ReacquireCell(Speed().m_strDriverType, Speed().m_strModel, prepared), CAIGainCommand::kMeasured);
    EXPECT_TRUE(Sent({"L11 ", "L7M 1 ", "L7M 16 "}).isEmpty());
    EXPECT_EQ(Sent({"L7M 67"}), QStringList({"L7M 67 100000"}));
    EXPECT_EQ(Sent({"S1"}).size(), 2);   // check move and test move

    // Another model answering: nothing is written, the box is not shown.
    link->ClearTranscript();
    EXPECT_EQ(view->ReacquireCell(Speed().m_strDriverType, QStringLiteral("RV7116R"), prepared), CAIGainCommand::kFailed);
    EXPECT_EQ(Boxes().back(), CAIGainCommand::IDS_OTHER_MODEL);
    EXPECT_TRUE(Sent({"L7"}).isEmpty());
}

TEST_F(AIGainCommandTest, ReMeasureFromTheTableAsksThenRefreshesTheCellAndSavesTheTable)
{
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    dlg.OnReacquire();   // the chosen cell: the adopted one of the run
    const int g1 = Table().GetAdoptedG1(), g2 = Table().GetAdoptedG2();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}));
    EXPECT_EQ(dlg.Grid()->TextMatrix(g1 + 2, g2 + 2), QString::number(Table().GetScore(g1, g2)));
    EXPECT_TRUE(dlg.isEnabled());
    EXPECT_EQ(Speed().m_nTuneResultView, 8);

    // A refused integral limiter is not measured under the wrong value.
    link->boxes().Clear();
    link->ClearTranscript();
    link->engine().ForceRefusal(QStringLiteral("L7M 67 *"));
    dlg.OnReacquire();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, CAIGainCommand::IDS_COMMAND_FAILED}));
    EXPECT_TRUE(Sent({"S1"}).isEmpty());
}

TEST_F(AIGainCommandTest, ScoreTableCommandShowsAStoredResultForLookingOnly)
{
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    dlg.OnBnClickedCancel();
    // A second window of the same document: its table only knows the stored files.
    CRvSpeedView other;
    other.SetDocument(settings.get());
    const int score = Table().GetScore(9, 6);
    Table().Reset();
    link->ClearTranscript();
    other.OnScoreTable();
    CAIGainScoreMatrixDlg& stored = other.ScoreDlg();
    EXPECT_TRUE(stored.isVisible());
    EXPECT_EQ(stored.GetTuningRunFlag(), 0);
    EXPECT_EQ(stored.GetPreparedFlag(), 0);
    EXPECT_EQ(stored.Grid()->TextMatrix(9 + 2, 6 + 2), QString::number(score));
    EXPECT_FALSE(stored.GetDlgItem(IDOK)->isEnabled());
    EXPECT_FALSE(stored.GetDlgItem(CAIGainScoreMatrixDlg::IDC_REACQUIRE)->isEnabled());
    EXPECT_TRUE(stored.GetDlgItem(CAIGainScoreMatrixDlg::IDC_CLOSE)->isVisibleTo(&stored));
    EXPECT_FALSE(stored.GetDlgItem(IDCANCEL)->isVisibleTo(&stored));
    EXPECT_TRUE(link->Transcript().isEmpty());   // nothing to back up for a stored table
    // Asked again while it is up: it comes to the front and nothing else happens.
    other.OnScoreTable();
    EXPECT_TRUE(link->Transcript().isEmpty());
    stored.OnBnClickedCancel();
    EXPECT_TRUE(link->Transcript().isEmpty());   // closing a stored table writes nothing
}

TEST_F(AIGainCommandTest, ShowingARunsTableAgainBacksUpTheParametersAndSwitchesToSingleScope)
{
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    dlg.OnBnClickedCancel();
    Speed().m_bDoubleScope = 1;
    link->ClearTranscript();
    view->OnScoreTable();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(Sent({"L9M "}).contains(QStringLiteral("L9M 1")));
    EXPECT_EQ(Speed().m_bDoubleScope, 0);
    EXPECT_EQ(Speed().m_nTuneResultView, 1);
    EXPECT_TRUE(dlg.GetDlgItem(IDOK)->isEnabled());
}

TEST_F(AIGainCommandTest, ADriverThatRefusesToTellItsSerialNumberIsTheDriverItAnswersAs)
{
    link->engine().SetSerial(QStringLiteral("*"));
    const QStringList before = DriverValues();
    RunOverArea();
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    EXPECT_EQ(dlg.GetDlgItemText(CAIGainScoreMatrixDlg::IDC_SERIAL), QStringLiteral("*"));
    ASSERT_NE(DriverValues(), before);

    // Re-acquire and close write to it as to any driver.
    Speed().GetTuner().ResetRecord(9, 7);
    int prepared = 1;
    EXPECT_EQ(view->ReacquireCell(Speed().m_strDriverType, Speed().m_strModel, prepared), CAIGainCommand::kMeasured);
    dlg.OnBnClickedCancel();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DriverValues(), before);

    // So does apply, after another run.
    RunOverArea();
    dlg.OnBnClickedApply();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_APPLIED}));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(AIGainCommandTest, ValuesOwedAfterADeclinedCloseGoBackAtTheNextCloseOnTheTunedDriver)
{
    const struct {
        const char* name;
        bool runBetween;   // a new run on the same driver before the table closes again
    } cases[] = {{"table shown again", false}, {"a new run between", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList before = DriverValues();
        RunWithAutoTuning();
        ASSERT_NE(DriverValues(), before);
        link->ClearTranscript();
        link->boxes().Clear();
        // The port is closed when the table closes, and the user does not open it.
        link->dlg().DisConnect();
        link->boxes().Answer(IDCANCEL);
        view->ScoreDlg().OnBnClickedCancel();
        EXPECT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));
        EXPECT_TRUE(Sent(Writes()).isEmpty());

        // The same driver back on the port: the run's values are not taken
        // for its own, neither by the table shown again nor by a new run.
        link->dlg().Reset();
        link->boxes().Clear();
        link->ClearTranscript();
        if (c.runBetween) {
            RunWithAutoTuning();
        } else {
            view->OnScoreTable();
            ASSERT_TRUE(view->ScoreDlg().isVisible());
            EXPECT_TRUE(Boxes().empty());
        }
        EXPECT_TRUE(Sent({"L9M 1\r"}).isEmpty());
        link->boxes().Clear();
        view->ScoreDlg().OnBnClickedCancel();
        EXPECT_EQ(DriverValues(), before);
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(AIGainCommandTest, ADriverSilentWhenTheTableClosesIsNotTakenForAnotherAndIsStillOwedItsValues)
{
    const QStringList before = DriverValues();
    RunOverArea();
    link->engine().ForceSilence(QStringLiteral("L88"));
    view->ScoreDlg().OnBnClickedCancel();
    EXPECT_EQ(Boxes(), std::vector<int>({3018, CAIGainCommand::IDS_VALUES_KEPT}));
    EXPECT_TRUE(Sent(Writes()).isEmpty());

    ShowAndCloseTheTable();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DriverValues(), before);
}

TEST_F(AIGainCommandTest, WithAnotherDriverOnThePortTheTableOnlyShows)
{
    const QString tuned = link->engine().Serial();
    const QString other = QStringLiteral("SNRP-0002");
    const QStringList before = DriverValues();
    const struct {
        const char* name;
        bool owed;   // the run's values are still owed to the tuned driver
    } cases[] = {{"nothing owed", false}, {"a restore owed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->engine().SetSerial(tuned);
        RunOverArea();
        CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
        if (c.owed)
            link->engine().SetSerial(other);
        dlg.OnBnClickedCancel();
        EXPECT_EQ(Boxes(), c.owed ? std::vector<int>{CAIGainCommand::IDS_OTHER_DRIVER} : std::vector<int>{});
        link->engine().SetSerial(other);
        link->boxes().Clear();
        link->ClearTranscript();

        // Shown without a backup of the other driver, which a later restore
        // would write into the tuned one.
        view->OnScoreTable();
        ASSERT_TRUE(dlg.isVisible());
        EXPECT_FALSE(Sent({"L9M "}).contains(QStringLiteral("L9M 1")));
        EXPECT_TRUE(Boxes().empty());
        dlg.OnBnClickedApply();
        int prepared = 1;
        EXPECT_EQ(view->ReacquireCell(Speed().m_strDriverType, Speed().m_strModel, prepared), CAIGainCommand::kFailed);
        EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_OTHER_DRIVER,
                                             CAIGainCommand::IDS_OTHER_DRIVER}));
        EXPECT_TRUE(dlg.isVisible());
        link->boxes().Clear();
        dlg.OnBnClickedCancel();
        EXPECT_FALSE(dlg.isVisible());
        // Only a restore owed has something to say.
        EXPECT_EQ(Boxes(), c.owed ? std::vector<int>{CAIGainCommand::IDS_OTHER_DRIVER} : std::vector<int>{});
        EXPECT_TRUE(Sent(Writes()).isEmpty());
        link->boxes().Clear();

        // The tuned driver back: what it is owed goes back when the table closes.
        link->engine().SetSerial(tuned);
        view->OnScoreTable();
        dlg.OnBnClickedCancel();
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(DriverValues(), before);
    }
}

TEST_F(AIGainCommandTest, ANewRunOnAnotherDriverAsksBeforeItGivesUpTheValuesOwed)
{
    const QString tuned = link->engine().Serial();
    const QStringList before = DriverValues();
    RunOverArea();
    link->engine().SetSerial(QStringLiteral("SNRP-0002"));
    view->ScoreDlg().OnBnClickedCancel();
    ASSERT_EQ(Boxes(), std::vector<int>({CAIGainCommand::IDS_OTHER_DRIVER}));

    // No: nothing is read or written, no start dialog.
    link->boxes().Clear();
    link->ClearTranscript();
    link->boxes().Answer(IDNO);
    const int starts = script.Count(QStringLiteral("CAIGainTuneDlg"));
    StartWith(1, {{8, 6}});
    view->OnAIGainTuning();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainCommand::IDS_GIVE_UP_OWED}));
    EXPECT_EQ(script.Count(QStringLiteral("CAIGainTuneDlg")), starts);
    EXPECT_TRUE(Sent(Writes()).isEmpty());
    EXPECT_TRUE(Sent({"L9M 1\r"}).isEmpty());
    // The tuned driver still gets its values back.
    link->engine().SetSerial(tuned);
    view->OnScoreTable();
    view->ScoreDlg().OnBnClickedCancel();
    EXPECT_EQ(DriverValues(), before);

    // Yes: the run starts on the other driver, from its own values, which
    // its table's close gives back.
    RunOverArea();
    link->engine().SetSerial(QStringLiteral("SNRP-0002"));
    view->ScoreDlg().OnBnClickedCancel();
    const QStringList others = DriverValues();
    link->boxes().Clear();
    link->boxes().Answer(IDYES);
    StartWith(1, {{8, 6}});
    view->OnAIGainTuning();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainCommand::IDS_GIVE_UP_OWED, CAIGainTuneDlg::IDS_CONFIRM_START}));
    ASSERT_TRUE(view->ScoreDlg().isVisible());
    EXPECT_TRUE(Sent({"L9M 1\r"}).contains(QStringLiteral("L9M 1")));
    link->boxes().Clear();
    view->ScoreDlg().OnBnClickedCancel();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DriverValues(), others);
}

TEST_F(AIGainCommandTest, ADriverSilentAtARunsStartEndsTheCommandAndIsStillOwedItsValues)
{
    const QStringList before = DriverValues();
    RunOverArea();
    CloseTableWithPortLeftClosed();
    ASSERT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));

    // The driver falls silent as the next run asks its serial number: the
    // link's time-out is all that is said; it is not taken for another driver.
    link->dlg().Reset();
    link->boxes().Clear();
    link->ClearTranscript();
    link->engine().ForceSilence(QStringLiteral("L89"));
    const int starts = script.Count(QStringLiteral("CAIGainTuneDlg"));
    const QString serial = view->GetSpeedDoc()->m_strSerialNo;
    ASSERT_FALSE(serial.isEmpty());
    StartWith(1, {{8, 6}});
    view->OnAIGainTuning();
    EXPECT_EQ(Boxes(), std::vector<int>({3018}));
    EXPECT_EQ(script.Count(QStringLiteral("CAIGainTuneDlg")), starts);
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L89\r\n"));
    // No answer is no serial number: the last one stays, shown and stored.
    EXPECT_EQ(view->GetSpeedDoc()->m_strSerialNo, serial);
    EXPECT_EQ(ControlText(FindDlgItem(view.get(), CRvSpeedView::IDC_SERIAL)), serial);

    // Still owed: back on the port, the table's close gives the values back.
    ShowAndCloseTheTable();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DriverValues(), before);
}

TEST_F(AIGainCommandTest, TwoWindowsOnOneDriverKeepOneRecordOfWhatItIsOwed)
{
    // A second window with its own speed page and work folder.
    auto settings2 = std::make_unique<CRvSuiteDoc>();
    ASSERT_TRUE(settings2->OnNewDocument());
    settings2->SetWorkFolder(Work() + QStringLiteral("/second"));
    auto view2 = std::make_unique<CRvSpeedView>();
    view2->SetDocument(settings2.get());
    view2->OnInitialUpdate();
    auto* speed2 = dynamic_cast<CRvSpeedDoc*>(settings2->m_subDocs.Speed());
    ASSERT_TRUE(speed2);
    const QString tuned = link->engine().Serial();
    const QStringList before = DriverValues();

    // The second window tunes the driver and gives its values back.
    speed2->m_cellMarks[8][6] = 1;
    StartWith(1);
    view2->OnAIGainTuning();
    ASSERT_TRUE(view2->ScoreDlg().isVisible());
    view2->ScoreDlg().OnBnClickedCancel();
    ASSERT_EQ(DriverValues(), before);

    // The first window runs on it, and the values are not given back yet.
    RunOverArea();
    CloseTableWithPortLeftClosed();
    link->dlg().Reset();
    link->boxes().Clear();
    link->ClearTranscript();

    // The second window takes no backup of the run's values: not for a run,
    // not for its score table, not for an apply.
    const int starts = script.Count(QStringLiteral("CAIGainTuneDlg"));
    view2->OnAIGainTuning();
    view2->OnScoreTable();
    EXPECT_FALSE(view2->ScoreDlg().isVisible());
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainCommand::IDS_OWED_ELSEWHERE, CAIGainCommand::IDS_OWED_ELSEWHERE}));
    EXPECT_EQ(script.Count(QStringLiteral("CAIGainTuneDlg")), starts);
    // Its table shown while another driver answers, then an apply on this one.
    link->engine().SetSerial(QStringLiteral("SNRP-0002"));
    view2->OnScoreTable();
    ASSERT_TRUE(view2->ScoreDlg().isVisible());
    link->engine().SetSerial(tuned);
    link->boxes().Clear();
    view2->ScoreDlg().OnBnClickedApply();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_OWED_ELSEWHERE}));
    EXPECT_TRUE(view2->ScoreDlg().isVisible());
    EXPECT_TRUE(Sent({"L9M 1\r"}).isEmpty());
    EXPECT_TRUE(Sent(Writes()).isEmpty());
    link->boxes().Clear();
    view2->ScoreDlg().OnBnClickedCancel();
    EXPECT_TRUE(Boxes().empty());

    // The window that owes them gives the driver its own values back.
    ShowAndCloseTheTable();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(DriverValues(), before);
    view2.reset();
    settings2.reset();
}

TEST_F(AIGainCommandTest, AnApplyThatCannotWriteLeavesThePageAndTheDocumentAsTheyWere)
{
    const struct {
        const char* name;
        bool portClosed;   // the port is closed and the user does not open it; else another driver answers
    } cases[] = {{"another driver", false}, {"port left closed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunOverArea();
        CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
        SetComboSelData(dlg.GetDlgItemAs<QComboBox>(CAIGainScoreMatrixDlg::IDC_GRAPH), 6);
        settings->SetModifiedFlag(FALSE);
        const int graph = Speed().m_nGraph1;
        const int selected = view->GetSelectedGraph();
        const auto trace = Speed().m_trace1First;
        const QString serial = link->engine().Serial();
        ASSERT_NE(graph, 6);
        if (c.portClosed) {
            link->dlg().DisConnect();
            link->boxes().Answer(IDYES);     // the apply question
            link->boxes().Answer(IDCANCEL);  // not opened
        } else {
            link->engine().SetSerial(QStringLiteral("SNRP-0002"));
        }
        dlg.OnBnClickedApply();
        EXPECT_EQ(Boxes().back(), c.portClosed ? 3000 : int(CAIGainCommand::IDS_OTHER_DRIVER));
        EXPECT_EQ(Speed().m_nGraph1, graph);
        EXPECT_EQ(view->GetSelectedGraph(), selected);
        EXPECT_EQ(Speed().m_trace1First, trace);
        EXPECT_FALSE(settings->IsModified());
        EXPECT_FALSE(QFile::exists(Speed().GetWaveFilePath(6)));
        EXPECT_TRUE(dlg.isVisible());

        // Back on the tuned driver for the next case.
        if (c.portClosed)
            link->dlg().Reset();
        link->engine().SetSerial(serial);
        dlg.OnBnClickedCancel();
    }
}

TEST_F(AIGainCommandTest, TheScoreTableAsksForThePortOnlyWhenItNeedsTheDriver)
{
    RunOverArea();
    view->ScoreDlg().OnBnClickedCancel();
    link->dlg().DisConnect();

    // A backup is needed: opening the port is asked first; declined, no table.
    link->boxes().Answer(IDCANCEL);
    view->OnScoreTable();
    EXPECT_EQ(Boxes(), std::vector<int>({3000}));
    EXPECT_FALSE(view->ScoreDlg().isVisible());
    // Opened: the backup, then the table.
    link->boxes().Clear();
    link->boxes().Answer(IDOK);
    view->OnScoreTable();
    EXPECT_EQ(Boxes(), std::vector<int>({3000}));
    EXPECT_TRUE(view->ScoreDlg().isVisible());
    EXPECT_TRUE(Sent({"L9M "}).contains(QStringLiteral("L9M 1")));

    // A restore owed needs no backup: nothing is asked.
    link->dlg().DisConnect();
    link->boxes().Clear();
    link->boxes().Answer(IDCANCEL);
    view->ScoreDlg().OnBnClickedCancel();
    ASSERT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));
    link->boxes().Clear();
    view->OnScoreTable();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(view->ScoreDlg().isVisible());
}

TEST_F(AIGainCommandTest, ARunWhoseFilesCannotReplaceTheStoredOnesKeepsTheResultBeforeIt)
{
    RunOverArea();
    view->ScoreDlg().OnBnClickedCancel();
    const int score = Table().GetScore(9, 6);
    const QString file = Table().GetFilePath();
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray bytes = stored.readAll();
    stored.close();
    // The run's files cannot be moved in beside the stored ones.
    Speed().GetTuner().SetFileMove([](const QString&, const QString&) { return false; });

    link->boxes().Clear();
    StartWith(1, {{5, 5}});
    view->OnAIGainTuning();
    EXPECT_FALSE(view->ScoreDlg().isVisible());
    EXPECT_EQ(link->boxes().Records().back().text, QStringLiteral("Tmp file I/O failure"));
    EXPECT_EQ(Table().GetScore(9, 6), score);
    EXPECT_FALSE(Table().IsMeasured(5, 5));
    EXPECT_EQ(Table().GetFilePath(), file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), bytes);
}

TEST_F(AIGainCommandTest, AFailedRunLeavesTheResultBeforeItAndItsFilesAsTheyWere)
{
    link->engine().SetSerial(QStringLiteral("S0012345"));
    RunOverArea();
    view->ScoreDlg().OnBnClickedApply();
    ASSERT_FALSE(view->ScoreDlg().isVisible());
    const int score = Table().GetScore(9, 6);
    const int g1 = Table().GetAdoptedG1(), g2 = Table().GetAdoptedG2();
    const QString file = Table().GetFilePath();
    ASSERT_TRUE(QFile::exists(file));

    // The next run loses the link at its first test move.
    link->engine().ForceSilence(QStringLiteral("S1"));
    StartWith(1, {{5, 5}});
    view->OnAIGainTuning();
    EXPECT_FALSE(view->ScoreDlg().isVisible());
    EXPECT_EQ(Table().GetScore(9, 6), score);
    EXPECT_FALSE(Table().IsMeasured(5, 5));
    EXPECT_EQ(Table().GetAdoptedG1(), g1);
    EXPECT_EQ(Table().GetAdoptedG2(), g2);
    EXPECT_EQ(Table().GetFilePath(), file);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(QDir(Work() + QStringLiteral("/AIGainRun")).exists());

    // Saved and opened in another window: the table of the first run, with the driver it was taken on.
    ASSERT_TRUE(settings->OnSaveDocument(Path(QStringLiteral("tuned.rva"))));
    const QString otherWork = Path(QStringLiteral("other"));
    QDir().mkpath(otherWork);
    CRvSuiteDoc reopened;
    reopened.SetWorkFolder(otherWork);
    ASSERT_TRUE(reopened.OnOpenDocument(Path(QStringLiteral("tuned.rva"))));
    CRvSpeedView other;
    other.SetDocument(&reopened);
    other.OnScoreTable();
    CAIGainScoreMatrixDlg& stored = other.ScoreDlg();
    EXPECT_EQ(stored.Grid()->TextMatrix(9 + 2, 6 + 2), QString::number(score));
    const struct {
        int id;
        const char* text;
    } labels[] = {{CAIGainScoreMatrixDlg::IDC_TYPE, "RP type"},
                  {CAIGainScoreMatrixDlg::IDC_MODEL, "RV7124R"},
                  {CAIGainScoreMatrixDlg::IDC_SERIAL, "S0012345"}};
    for (const auto& l : labels) {
        EXPECT_TRUE(stored.GetDlgItem(l.id)->isVisibleTo(&stored)) << l.id;
        EXPECT_EQ(stored.GetDlgItemText(l.id), QString::fromLatin1(l.text));
    }
    stored.OnBnClickedCancel();
}

TEST_F(AIGainCommandTest, ALinkLostDuringTheRunIsOpenedAgainToGiveTheDriverItsGainsBack)
{
    const int params[] = {80, 81, 82, 83};
    auto readings = [&] {
        QStringList out;
        for (int n : params)
            out << link->engine().Param(n) + u'/' + link->engine().MParam(n);
        return out;
    };
    const QStringList before = readings();
    // The runs start from the driver's own auto tuning, which stores its gains.
    script.OnEvery<CAIGainTuneDlg>([this](CAIGainTuneDlg& d) {
        Speed().GetTuner().Condition().m_bAutoTuning = 1;
        d.CheckDlgButton(CAIGainTuneDlg::IDC_AREA, 1);
        d.CheckDlgButton(CAIGainTuneDlg::IDC_NO_AREA, 0);
        d.OnOK();
        Speed().GetTuner().Condition().m_bAutoTuning = 1;
    });
    Speed().m_cellMarks[8][6] = 1;
    link->engine().ForceSilence(QStringLiteral("S1"));
    view->OnAIGainTuning();

    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, 3010, 3018, 3000, 6043}));
    EXPECT_TRUE(link->dlg().IsPortOpen());
    EXPECT_EQ(readings(), before);
    EXPECT_FALSE(view->ScoreDlg().isVisible());

    // Not opened again: nothing is tried on the closed port, and the user is told that the driver keeps the run's values.
    link->ClearTranscript();
    link->boxes().Clear();
    link->boxes().Answer(IDOK);       // the start
    link->boxes().Answer(IDOK);       // the auto tuning's warning
    link->boxes().Answer(IDOK);       // the link's own message
    link->boxes().Answer(IDCANCEL);   // not opened again
    link->engine().ForceSilence(QStringLiteral("S1"));
    view->OnAIGainTuning();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainTuneDlg::IDS_CONFIRM_START, 3010, 3018, 3000,
                                         CAIGainCommand::IDS_VALUES_KEPT}));
    EXPECT_FALSE(link->dlg().IsPortOpen());
}

TEST_F(AIGainCommandTest, WhenTheTuningNoLongerShowsCellsChannel1ShowsItsGraphWithItsOwnCaption)
{
    // Channel 1 shows graph 1; the run stores its waves as graph 2.
    Speed().SetCaption(1, QStringLiteral("before"));
    ASSERT_TRUE(Speed().StoreWave(1, 1));
    const struct {
        const char* name;
        bool abort;   // Cancel confirmed in the progress box during the run, else the score table cancelled
    } cases[] = {{"aborted", true}, {"score table cancelled", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Speed().m_nGraph1 = 1;
        ASSERT_TRUE(Speed().RestoreWave(Speed().GetWaveFilePath(1), 1));
        StartWith(1, {{8, 6}, {9, 6}}, 2);
        bool asked = false;
        if (c.abort)
            StopAtFirstTestMove(asked);
        view->OnAIGainTuning();
        EXPECT_EQ(asked, c.abort);
        link->engine().SetHandler(nullptr);
        if (!c.abort) {
            ASSERT_TRUE(view->ScoreDlg().isVisible());
            view->ScoreDlg().OnBnClickedCancel();
        }
        EXPECT_EQ(Speed().m_nTuneResultView, 0);
        // Graph 2 was never stored: the sample wave, without a caption.
        EXPECT_EQ(Speed().m_nGraph1, 2);
        EXPECT_EQ(Speed().MakeGraphTitle(1), QStringLiteral("No.2"));
        EXPECT_EQ(Speed().m_dInterval1, 2.0);
        EXPECT_EQ(ControlText(FindDlgItem(view.get(), CRvSpeedView::IDC_CAPTION)), QString());
        CRvSpeedDoc sample;
        sample.MakeSampleWave(1);
        EXPECT_EQ(Speed().m_trace1First, sample.m_trace1First);
    }
}

} // namespace

namespace {

TEST_F(AIGainCommandTest, ScoreTableControlStatesForAResultAndForLookingOnly)
{
    CAIGainScoreMatrixDlg& dlg = view->ScoreDlg();
    // enabled / shown of each control: view only, result 1, result 0; -1 = left as it was.
    const struct {
        int id;
        bool visible;   // whether the row is about showing (else enabling)
        int viewOnly, result, noResult;
    } rows[] = {
        {CAIGainScoreMatrixDlg::IDC_REACQUIRE, false, 0, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_GRAPH, false, 0, 1, 0},
        {IDOK, false, 0, 1, 0},
        {IDCANCEL, true, 0, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_CLOSE, true, 1, 0, 1},
        {CAIGainScoreMatrixDlg::IDC_CLOSE, false, 1, 0, 1},
        {CAIGainScoreMatrixDlg::IDC_NOTE_NO_RUN, true, 1, 0, 0},
        {CAIGainScoreMatrixDlg::IDC_NOTE_APPLY, true, 0, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_PRM67_SPIN, false, -1, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_PRM72, false, -1, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_SHOW_WAVE, false, -1, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_SERIAL, true, -1, 1, 0},
        {CAIGainScoreMatrixDlg::IDC_G2, true, -1, 1, 0},
    };
    auto state = [&dlg](int id, bool visible) {
        QWidget* w = dlg.GetDlgItem(id);
        return visible ? w->isVisibleTo(&dlg) : w->isEnabled();
    };
    view->SetScoreDlgResult(1);
    for (const auto& r : rows)
        EXPECT_EQ(state(r.id, r.visible), r.result == 1) << "result " << r.id;
    view->SetScoreDlgResult(0);
    for (const auto& r : rows)
        EXPECT_EQ(state(r.id, r.visible), r.noResult == 1) << "no result " << r.id;
    view->SetScoreDlgResult(1);
    view->SetScoreDlgViewOnly();
    for (const auto& r : rows)
        EXPECT_EQ(state(r.id, r.visible), r.viewOnly < 0 ? true : r.viewOnly == 1) << "view only " << r.id;
}

TEST_F(AIGainCommandTest, ClosingThePageWhileTheTableIsUpReleasesTheMainWindow)
{
    CMainFrame main;
    ASSERT_TRUE(main.Create());
    // The main window installs its own link; the run stays on the simulated one.
    ScopedCommDlg simulated(&link->dlg());
    RunOverArea();
    EXPECT_FALSE(main.isEnabled());
    view->ScoreDlg().OnBnClickedShowWave();
    ASSERT_TRUE(main.IsCommandLocked());
    view.reset();
    EXPECT_FALSE(main.IsCommandLocked());
    EXPECT_TRUE(main.isEnabled());
}

} // namespace

// A link lost during a run, or while re-measuring a cell, is opened again by
// the user; what answers then decides what is written.
enum class LostIn { FirstStage, SecondStage, Reacquire };
enum class Answers { SameDriver, OtherSeries, OtherModel, OtherSerial, PortLeftClosed };

struct LostLinkCase {
    const char* name;
    LostIn where;
    Answers who;
};
void PrintTo(const LostLinkCase& c, std::ostream* os) { *os << c.name; }

class AIGainLostLinkTest : public AIGainCommandTest, public ::testing::WithParamInterface<LostLinkCase> {
protected:
    // Silences the driver at the first test move of the stage, and at the
    // reopen question puts the driver of the case on the port.
    void LoseLinkAndReopen(LostIn where, Answers who)
    {
        link->engine().SetHandler([this, where](const QString& c) -> std::optional<QByteArray> {
            const bool stage = where != LostIn::SecondStage || Speed().m_nTuneResultView == Step::kSpeedSearch2;
            if (!m_silenced && stage && c.startsWith(u"S1")) {
                m_silenced = true;
                return QByteArray();
            }
            return std::nullopt;
        });
        link->boxes().OnBox([this, who](const MessageBoxRecord& r) {
            if (r.id != 3000)
                return;
            m_atQuestion = link->Transcript().size();
            m_boxesAtQuestion = Boxes().size();
            sim::SimEngine& e = link->engine();
            switch (who) {
            case Answers::OtherSeries:
                e.SetRomVersion(QStringLiteral("Ver6.00.00NV"));
                e.SetModel(QStringLiteral("RV8101"));
                break;
            case Answers::OtherModel: e.SetModel(QStringLiteral("RV7152")); break;
            case Answers::OtherSerial: e.SetSerial(QStringLiteral("SNRP-0002")); break;
            case Answers::PortLeftClosed: link->boxes().Answer(IDCANCEL); break;
            case Answers::SameDriver: break;
            }
        });
    }
    // Everything sent after the reopen question that changes the driver.
    QStringList WritesAfterQuestion() const
    {
        QStringList out;
        const QStringList t = link->Transcript();
        for (qsizetype i = m_atQuestion; i < t.size(); ++i)
            for (const char* w : {"L7", "L11", "L16", "L17", "M", "S"})
                if (t[i].startsWith(QLatin1String(w)))
                    out << t[i].trimmed();
        return out;
    }
    std::vector<int> BoxesAfterQuestion() const
    {
        const std::vector<int> all = Boxes();
        return std::vector<int>(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_boxesAtQuestion, all.size())),
                                all.end());
    }
    QStringList Readings() const
    {
        QStringList out;
        for (int n : {80, 81, 82, 83})
            out << link->engine().Param(n) + u'/' + link->engine().MParam(n);
        return out;
    }
    // The AI gain folder's files with their contents.
    QMap<QString, QByteArray> StoredResult()
    {
        QMap<QString, QByteArray> out;
        const QDir dir(Speed().GetAIGainFolder());
        for (const QString& name : dir.entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out[name] = f.readAll();
        }
        return out;
    }

    using Step = CAIGainViewServices::ProgressStep;
    bool m_silenced = false;
    qsizetype m_atQuestion = 0;
    size_t m_boxesAtQuestion = 0;
};

TEST_P(AIGainLostLinkTest, OnlyTheTunedDriverIsWrittenToAfterTheLinkIsOpenedAgain)
{
    const LostLinkCase& c = GetParam();
    const QStringList before = Readings();
    const bool other = c.who != Answers::SameDriver && c.who != Answers::PortLeftClosed;
    int status = -1;
    QMap<QString, QByteArray> stored;
    if (c.where == LostIn::Reacquire) {
        RunOverArea();
        stored = StoredResult();
        Speed().GetTuner().ResetRecord(9, 7);
    }
    LoseLinkAndReopen(c.where, c.who);
    if (c.where == LostIn::Reacquire) {
        int prepared = 1;
        status = view->ReacquireCell(Speed().m_strDriverType, Speed().m_strModel, prepared);
        EXPECT_EQ(prepared, 0);
    } else {
        StartWith(c.where == LostIn::FirstStage ? 1 : 0, {{8, 6}, {9, 6}, {9, 7}});
        stored = StoredResult();
        view->OnAIGainTuning();
    }
    ASSERT_TRUE(m_silenced);
    const std::vector<int> boxes = Boxes();
    ASSERT_NE(std::find(boxes.begin(), boxes.end(), 3000), boxes.end());

    switch (c.who) {
    case Answers::SameDriver:
        // The driver gets its own parameters back.
        EXPECT_TRUE(link->dlg().IsPortOpen());
        EXPECT_FALSE(WritesAfterQuestion().isEmpty());
        EXPECT_EQ(Readings(), before);
        break;
    case Answers::PortLeftClosed:
        EXPECT_FALSE(link->dlg().IsPortOpen());
        EXPECT_EQ(BoxesAfterQuestion(), std::vector<int>({CAIGainCommand::IDS_VALUES_KEPT}));
        EXPECT_TRUE(WritesAfterQuestion().isEmpty());
        break;
    default:
        // Nothing reaches the other driver; one message says why.
        EXPECT_TRUE(link->dlg().IsPortOpen());
        EXPECT_EQ(BoxesAfterQuestion(), std::vector<int>({CAIGainCommand::IDS_OTHER_DRIVER}));
        EXPECT_EQ(WritesAfterQuestion(), QStringList());
        break;
    }
    if (c.where == LostIn::Reacquire) {
        EXPECT_EQ(status, CAIGainCommand::kFailed);
        return;
    }
    // A run that another driver answers ends with no result: the table and
    // files before it stay.
    if (other || c.where == LostIn::FirstStage) {
        EXPECT_FALSE(view->ScoreDlg().isVisible());
        EXPECT_EQ(StoredResult(), stored);
        EXPECT_EQ(Speed().m_nTuneResultView, 0);
    } else {
        EXPECT_TRUE(view->ScoreDlg().isVisible());
    }
    EXPECT_FALSE(QDir(Work() + QStringLiteral("/AIGainRun")).exists());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AIGainLostLinkTest,
    ::testing::Values(LostLinkCase{"FirstStageSameDriver", LostIn::FirstStage, Answers::SameDriver},
                      LostLinkCase{"FirstStageOtherSeries", LostIn::FirstStage, Answers::OtherSeries},
                      LostLinkCase{"FirstStageOtherSerial", LostIn::FirstStage, Answers::OtherSerial},
                      LostLinkCase{"FirstStagePortLeftClosed", LostIn::FirstStage, Answers::PortLeftClosed},
                      LostLinkCase{"SecondStageSameDriver", LostIn::SecondStage, Answers::SameDriver},
                      LostLinkCase{"SecondStageOtherModel", LostIn::SecondStage, Answers::OtherModel},
                      LostLinkCase{"SecondStageOtherSerial", LostIn::SecondStage, Answers::OtherSerial},
                      LostLinkCase{"SecondStagePortLeftClosed", LostIn::SecondStage, Answers::PortLeftClosed},
                      LostLinkCase{"ReacquireSameDriver", LostIn::Reacquire, Answers::SameDriver},
                      LostLinkCase{"ReacquireOtherModel", LostIn::Reacquire, Answers::OtherModel},
                      LostLinkCase{"ReacquirePortLeftClosed", LostIn::Reacquire, Answers::PortLeftClosed}),
    [](const ::testing::TestParamInfo<LostLinkCase>& info) { return std::string(info.param.name); });
