// The driver stays guarded on every path of a run and its score table: the
// table's close never runs inside the driver's work, input made during an
// Apply is dropped, and while a run runs or its table still owes the driver
// its values nothing else writes to the driver, whatever window it is in.
#include "ScoreTableTestSupport.h"

#include "driver/DriverHold.h"
#include "driver/SetonDlg.h"
#include "driver/TermDlg.h"
#include "support/ModalWatch.h"
#include "support/TerminalInput.h"
#include "support/WindowSystemInput.h"
#include "platform/Clock.h"
#include "platform/QueuedInput.h"
#include "platform/StringTable.h"
#include "waveform/AIGainCommand.h"
#include "waveform/AIGainTuner.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <optional>

namespace {

// A click and the Escape key as the window system would have queued them.
void PostClickAndEscape(QWidget* button)
{
    const quint64 stamp = CQueuedInput::InputClock();
    const QPointF at = QRectF(button->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto* e = new QMouseEvent(type, at, button->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(button, e);
    }
    auto* key = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    key->setTimestamp(stamp);
    QCoreApplication::postEvent(button->window(), key);
}

class ScoreTableGuardTest : public ScoreTableLockTest {
protected:
    void TearDown() override
    {
        link->engine().SetHandler({});
        ScoreTableLockTest::TearDown();
    }
    // Runs once, when the driver receives the first command that starts
    // with prefix: the moment the driver works for the step under test.
    // From here on every command is kept in sent, with the time it came.
    void OnFirstCommand(const QString& prefix, std::function<void()> act)
    {
        auto pending = std::make_shared<std::function<void()>>(std::move(act));
        link->engine().SetHandler([this, prefix, pending](const QString& command) -> std::optional<QByteArray> {
            sent.emplace_back(command.trimmed(), GetTickCount());
            if (*pending && command.startsWith(prefix)) {
                // Queued: it happens at the next pump of the work under way.
                QMetaObject::invokeMethod(qApp, *pending, Qt::QueuedConnection);
                *pending = nullptr;
            }
            return std::nullopt;
        });
    }
    bool Owes() { return Speed().GetTuner().IsRestoreDue() != FALSE; }
    std::unique_ptr<CTermDlg> Terminal() { return MakeTerminal(link->dlg()); }
    static void Send(CTermDlg& terminal, const QString& code) { SendToTerminal(terminal, code); }
    // The working values of the parameters a run changes.
    QStringList WorkingValues() const
    {
        QStringList out;
        for (int n : {16, 19, 47, 80, 81, 82, 83})
            out << QStringLiteral("%1:%2").arg(n).arg(link->engine().MParam(n));
        return out;
    }

    std::vector<std::pair<QString, DWORD>> sent;
};

TEST_F(ScoreTableGuardTest, TheTablesCloseDuringItsReacquireIsRefused)
{
    const QStringList before = DriverValues();
    for (bool showWave : {false, true}) {
        SCOPED_TRACE(showWave ? "after Show waveform" : "just shown");
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& table = Table();
        if (showWave)
            table.OnBnClickedShowWave();
        const QStringList run = DriverValues();
        // The window system's close and Escape while the cell is measured.
        std::optional<bool> closed;
        OnFirstCommand(QStringLiteral("L7M 67"), [&] {
            PostClickAndEscape(table.GetDlgItem(IDCANCEL));
            closed = table.close();
        });
        table.OnReacquire();
        Settle();
        ASSERT_TRUE(closed.has_value());
        EXPECT_FALSE(*closed);
        EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION,
                                             CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}));
        EXPECT_TRUE(table.isVisible());
        EXPECT_TRUE(table.isEnabled());
        EXPECT_TRUE(Owes());
        EXPECT_EQ(DriverValues(), run);
        if (showWave)
            ExpectLocked();
        else
            ExpectDisabled();

        // Idle again, its own Cancel gives the values back.
        link->boxes().Clear();
        table.OnBnClickedCancel();
        EXPECT_FALSE(table.isVisible());
        EXPECT_EQ(DriverValues(), before);
        EXPECT_TRUE(TestProgramsGone());
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(main->IsCommandLocked());
    }
}

// The give-back waits on the driver too, whether the table's Cancel or the
// program's close runs it: a close of the table meanwhile would give back a
// second time inside the first.
TEST_F(ScoreTableGuardTest, TheTablesCloseDuringItsGiveBackIsRefused)
{
    for (bool program : {false, true}) {
        SCOPED_TRACE(program ? "the program's close" : "the table's Cancel");
        NewDriver();
        const QStringList before = DriverValues();
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& table = Table();
        table.OnBnClickedShowWave();
        link->ClearTranscript();
        std::optional<bool> closed;
        OnFirstCommand(QStringLiteral("L89"), [&] { closed = table.close(); });
        if (program)
            EXPECT_TRUE(main->close());
        else
            table.OnBnClickedCancel();
        ASSERT_TRUE(closed.has_value());
        EXPECT_FALSE(*closed);
        EXPECT_EQ(Boxes(), std::vector<int>{});
        EXPECT_EQ(DriverValues(), before);
        EXPECT_TRUE(TestProgramsGone());
        // Given back once: no write went out twice.
        QStringList writes = Writes();
        EXPECT_EQ(writes.removeDuplicates(), 0) << Writes().join(u' ').toStdString();
        if (program) {
            RunDeferredDeletes();
            NewProgram();
            NewWindow();
        }
    }
}

TEST_F(ScoreTableGuardTest, InputMadeDuringAnApplysWaitIsDropped)
{
    const struct {
        const char* name;
        bool otherDriver;   // the Apply does not write
        std::vector<int> boxes;
    } cases[] = {
        {"applied", false, {CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_APPLIED}},
        {"another driver answers", true, {CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_OTHER_DRIVER}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NewDriver();
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& table = Table();
        const QStringList run = DriverValues();
        if (c.otherDriver)
            link->engine().SetSerial(QStringLiteral("SNRP-0002"));
        // The Apply's exchanges take no user input: what the user does
        // meanwhile waits in the window system's queue for the table.
        std::optional<bool> closed;
        OnFirstCommand(QStringLiteral("L88"), [&] {
            QueueClick(table.GetDlgItem(IDCANCEL));
            QueueClick(table.GetDlgItem(IDOK));
            QueueKey(&table, Qt::Key_Escape);
            QueueClose(&table);
            closed = table.close();
        });
        table.OnBnClickedApply();
        Settle();
        ASSERT_TRUE(closed.has_value());
        EXPECT_FALSE(*closed);
        // Nothing was cancelled, nothing asked again.
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(table.isVisible(), c.otherDriver);
        if (c.otherDriver) {
            EXPECT_TRUE(table.isEnabled());
            EXPECT_EQ(DriverValues(), run);
            EXPECT_TRUE(Owes());
            link->engine().SetSerial(QStringLiteral("SNRP-0001"));
            link->boxes().Clear();
            table.OnBnClickedCancel();
        } else {
            EXPECT_FALSE(Owes());
            EXPECT_FALSE(TestProgramsGone() && DriverValues() == run);
        }
        EXPECT_FALSE(CDriverHold::IsHeld());
    }
}

// Another window's table that owes another driver its values closes only
// after an Apply: given back inside the Apply's exchange, its give-back
// would find the Apply's driver on the port.
TEST_F(ScoreTableGuardTest, AnotherWindowsTableStaysWhileAnApplyWrites)
{
    const QString driverA = QStringLiteral("SNRP-0001");
    const QString driverB = QStringLiteral("SNRP-0002");
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    CAIGainTuner& tunerB = Speed().GetTuner();
    // B tunes driver B, whose table opens again owing it while A's table
    // owes driver A.
    link->engine().SetSerial(driverB);
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& tableB = Table();
    tableB.OnBnClickedCancel();
    Front(a);
    link->engine().SetSerial(driverA);
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& tableA = Table();
    tableA.OnBnClickedShowWave();
    Front(b);
    link->engine().SetSerial(driverB);
    ASSERT_NO_FATAL_FAILURE(ScoreTableCommand());
    ASSERT_TRUE(tunerB.IsRestoreDue());
    const QStringList owedB = WorkingValues();

    // A's Apply on driver A; B's table is closed while it writes.
    Front(a);
    link->engine().SetSerial(driverA);
    link->boxes().Clear();
    std::optional<bool> closed;
    OnFirstCommand(QStringLiteral("L88"), [&] {
        QueueClose(&tableB);
        closed = tableB.close();
    });
    tableA.OnBnClickedApply();
    Settle();
    ASSERT_TRUE(closed.has_value());
    EXPECT_FALSE(*closed);
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_APPLIED}));
    EXPECT_FALSE(tableA.isVisible());
    EXPECT_TRUE(tableB.isVisible());
    EXPECT_TRUE(tunerB.IsRestoreDue());

    // Driver B back on the port, B's Cancel gives it its values.
    Front(b);
    link->engine().SetSerial(driverB);
    link->boxes().Clear();
    tableB.OnBnClickedCancel();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(tableB.isVisible());
    EXPECT_FALSE(tunerB.IsRestoreDue());
    EXPECT_EQ(WorkingValues(), owedB);
    EXPECT_FALSE(CDriverHold::IsHeld());
}

TEST_F(ScoreTableGuardTest, AnApplyThatDidNotWriteKeepsEveryOtherWriterOut)
{
    enum class Why { PortDeclined, OtherDriver, Silent };
    const struct {
        const char* name;
        Why why;
        std::vector<int> boxes;
    } cases[] = {
        {"the port closed, 3000 declined", Why::PortDeclined, {CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, 3000}},
        {"another driver answers", Why::OtherDriver,
         {CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, CAIGainCommand::IDS_OTHER_DRIVER}},
        {"the driver falls silent", Why::Silent,
         {CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, 3018, CAIGainCommand::IDS_VALUES_KEPT}},
    };
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    CRvSpeedView& speedB = SpeedView();
    const std::unique_ptr<CTermDlg> terminal = Terminal();
    CSetonDlg panel(&link->dlg());
    panel.Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Front(a);
        const QStringList before = DriverValues();
        ASSERT_NO_FATAL_FAILURE(Run());
        CAIGainScoreMatrixDlg& table = Table();
        const QStringList run = DriverValues();
        if (c.why == Why::PortDeclined) {
            link->dlg().DisConnect();
            link->boxes().Answer(IDYES);
            link->boxes().Answer(IDCANCEL);
        } else if (c.why == Why::OtherDriver) {
            link->engine().SetSerial(QStringLiteral("SNRP-0002"));
        } else {
            link->engine().SetSilent(true);
        }
        table.OnBnClickedApply();
        EXPECT_EQ(Boxes(), c.boxes);
        ASSERT_TRUE(table.isVisible());
        // The main window is free again, the driver is not.
        EXPECT_TRUE(main->isEnabled());
        EXPECT_FALSE(main->IsCommandLocked());
        link->engine().SetSilent(false);
        link->engine().SetSerial(QStringLiteral("SNRP-0001"));
        if (!link->dlg().IsPortOpen())
            link->dlg().Reset();
        link->ClearTranscript();
        link->boxes().Clear();

        for (UINT id : {IDC_RIBBON_BTN_SRV_ONOFF, IDC_RIBBON_BTN_ALM_RESET, IDC_RIBBON_BTN_FFT_AISTART,
                        IDC_RIBBON_BTN_GAIN_AISTART, IDM_SPD_AUTO_THURN}) {
            EXPECT_FALSE(Enabled(id)) << id;
            main->Commands().Execute(id);
        }
        Send(*terminal, QStringLiteral("M5"));
        panel.OnBnClickedServoOnOff();
        Front(b);
        for (int id : {CRvSpeedView::IDC_MONITOR_START, CRvSpeedView::IDC_FETCH_WAVEFORM}) {
            auto* button = qobject_cast<QPushButton*>(FindDlgItem(&speedB, id));
            ASSERT_TRUE(button);
            EXPECT_FALSE(button->isEnabled());
            button->click();
        }
        EXPECT_TRUE(link->Transcript().isEmpty());
        EXPECT_EQ(Boxes(), std::vector<int>(7, 62431));
        EXPECT_EQ(DriverValues(), run);

        // The table's Cancel gives the values back and frees the driver.
        Front(a);
        link->boxes().Clear();
        table.OnBnClickedCancel();
        EXPECT_EQ(DriverValues(), before);
        EXPECT_TRUE(TestProgramsGone());
        EXPECT_TRUE(Enabled(IDC_RIBBON_BTN_SRV_ONOFF));
        EXPECT_TRUE(FindDlgItem(&speedB, CRvSpeedView::IDC_MONITOR_START)->isEnabled());
    }
}

TEST_F(ScoreTableGuardTest, DuringARunTheTerminalAndTheOperationPanelSendNothing)
{
    const std::unique_ptr<CTermDlg> terminal = Terminal();
    CSetonDlg panel(&link->dlg());
    panel.Create();
    panel.StartPollTimer();
    std::vector<int> boxesDuringRun;
    QStringList sentDuringRun;
    bool reached = false;
    // In the middle of the run, between its own exchanges.
    OnFirstCommand(QStringLiteral("L16"), [&] {
        reached = true;
        const size_t shown = Boxes().size();
        const qsizetype sent = link->Transcript().size();
        Send(*terminal, QStringLiteral("L7M 19 5000"));
        panel.OnBnClickedAlarmReset();
        panel.OnTimer(CSetonDlg::kPollTimerId);
        sentDuringRun = link->Transcript().mid(sent);
        const std::vector<int> all = Boxes();
        boxesDuringRun.assign(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
    });
    ASSERT_NO_FATAL_FAILURE(Run());
    ASSERT_TRUE(reached);
    EXPECT_TRUE(sentDuringRun.isEmpty()) << sentDuringRun.join(u' ').toStdString();
    EXPECT_EQ(boxesDuringRun, std::vector<int>(2, CDriverHold::IDS_RUN_HOLDS));
    EXPECT_NE(link->engine().MParam(19), "5000");
    Table().OnBnClickedCancel();
    EXPECT_FALSE(CDriverHold::IsHeld());
}

// A refusal during a run does not wait for its answer: while it stays up on
// the screen, the run's exchanges come as they would without it.
TEST_F(ScoreTableGuardTest, ARefusalDuringARunDoesNotDelayTheRun)
{
    // The commands after the run's first L16, each with its time from it.
    auto timedRun = [this](bool terminalSends, QStringList& out, QPointer<QMessageBox>& refusal) {
        NewDriver();
        link->boxes().ShowOnScreen(CDriverHold::IDS_RUN_HOLDS);
        const std::unique_ptr<CTermDlg> terminal = Terminal();
        sent.clear();
        OnFirstCommand(QStringLiteral("L16"), [&] {
            if (!terminalSends)
                return;
            Send(*terminal, QStringLiteral("L7M 19 5000"));
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    refusal = box;
        });
        const ModalWatch watch;
        ASSERT_NO_FATAL_FAILURE(Run());
        EXPECT_EQ(watch.Seen(), 0);
        const auto first = std::find_if(sent.begin(), sent.end(), [](const auto& c) { return c.first.startsWith(u"L16"); });
        ASSERT_NE(first, sent.end());
        for (auto it = first; it != sent.end(); ++it)
            out << QStringLiteral("%1 at %2").arg(it->first).arg(it->second - first->second);
        Table().OnBnClickedCancel();
    };
    QStringList alone, refused;
    QPointer<QMessageBox> none, refusal;
    ASSERT_NO_FATAL_FAILURE(timedRun(false, alone, none));
    ASSERT_NO_FATAL_FAILURE(timedRun(true, refused, refusal));
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->text(), LoadStringId(CDriverHold::IDS_RUN_HOLDS));
    // Up through the whole run.
    EXPECT_TRUE(refusal->isVisible());
    EXPECT_EQ(refused, alone);
    refusal->close();
}

// The terminal's close question during a run does not wait either, and asked
// again meanwhile it is the one box up, whose answer closes the terminal.
TEST_F(ScoreTableGuardTest, TheTerminalsCloseQuestionDuringARunIsOneBox)
{
    const QString question = LoadStringId(3024);
    link->boxes().ShowOnScreen(3024);
    const std::unique_ptr<CTermDlg> terminal = Terminal();
    std::vector<QMessageBox*> boxes;
    OnFirstCommand(QStringLiteral("L16"), [&] {
        terminal->OnCancel();
        terminal->OnCancel();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == question)
                boxes.push_back(box);
    });
    const ModalWatch watch;
    ASSERT_NO_FATAL_FAILURE(Run());
    EXPECT_EQ(watch.Seen(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes.front()->isVisible());
    boxes.front()->button(QMessageBox::Ok)->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(terminal->isVisible());
    Table().OnBnClickedCancel();
}

TEST_F(ScoreTableGuardTest, TheTablesOwnExchangesAreNeverRefused)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& table = Table();
    // The identity read corrects the NC program output: a write of the table's own.
    link->engine().SetParam(26, QStringLiteral("2"));
    table.OnReacquire();
    EXPECT_EQ(Boxes(), std::vector<int>({CAIGainScoreMatrixDlg::IDS_ACQUIRE_QUESTION, 3001,
                                         CAIGainScoreMatrixDlg::IDS_GOT_SPEED_DATA}));
    EXPECT_EQ(link->engine().Param(26), "1");
    // Over a closed port, the reconnect's identity read is the table's too.
    link->boxes().Clear();
    link->engine().SetParam(26, QStringLiteral("2"));
    link->dlg().DisConnect();
    table.OnBnClickedApply();
    EXPECT_EQ(Boxes(),
              std::vector<int>({CAIGainScoreMatrixDlg::IDS_APPLY_QUESTION, 3000, 3001, CAIGainCommand::IDS_APPLIED}));
    EXPECT_FALSE(table.isVisible());

    // A table that can only be looked at owes nothing: after its Show
    // waveform the terminal talks to the driver.
    CChildFrame* b = nullptr;
    ASSERT_NO_FATAL_FAILURE(RunAndOpenTheResultInAnotherWindow(b));
    ScoreTableCommand();
    Table().OnBnClickedShowWave();
    ASSERT_TRUE(main->IsCommandLocked());
    link->boxes().Clear();
    link->ClearTranscript();
    const std::unique_ptr<CTermDlg> terminal = Terminal();
    Send(*terminal, QStringLiteral("L1"));
    EXPECT_EQ(link->Transcript(), QStringList({"L1\r\n"}));
    EXPECT_TRUE(Boxes().empty());
    Table().OnBnClickedCancel();
}

} // namespace

namespace {

TEST_F(ScoreTableGuardTest, TheTableThatHoldsTheProgramIsAlwaysInReach)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& table = Table();
    // Minimised, a click on the grey main window brings it back.
    table.showMinimized();
    Settle();
    ASSERT_TRUE(table.isMinimized());
    main->activateWindow();
    Settle();
    EXPECT_FALSE(table.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &table);

    // Show waveform with the main window minimised shows it as it was.
    main->showMaximized();
    main->showMinimized();
    Settle();
    table.OnBnClickedShowWave();
    Settle();
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(QApplication::activeWindow(), main.get());

    // Behind the main window and minimised, the score table command brings it back.
    table.showMinimized();
    Settle();
    ScoreTableCommand();
    Settle();
    EXPECT_FALSE(table.isMinimized());
    EXPECT_EQ(QApplication::activeWindow(), &table);
    table.OnBnClickedCancel();
}

TEST_F(ScoreTableGuardTest, AReusedTableOpensWithReturnOnApply)
{
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& table = Table();
    EXPECT_EQ(table.focusWidget(), table.GetDlgItem(IDOK));
    // Left with the focus on Cancel, the table is shown again by the next run.
    table.GetDlgItem(IDCANCEL)->setFocus();
    table.OnBnClickedCancel();
    ASSERT_NO_FATAL_FAILURE(Run());
    ASSERT_EQ(&Table(), &table);
    EXPECT_EQ(table.focusWidget(), table.GetDlgItem(IDOK));
    table.OnBnClickedCancel();
}

} // namespace
