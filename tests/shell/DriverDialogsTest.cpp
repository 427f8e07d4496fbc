// The main window's three driver dialogs on their commands: opening them over
// the main window's link, bringing them back, the polls stopping when the
// main window's activation changes, and the operation panel's questions
// answered by the real dialogs.
#include "MainWindowFixture.h"

#include "driver/BrekiDlg.h"
#include "driver/DriverHold.h"
#include "driver/DModeDlg.h"
#include "driver/IohyoujiDlg.h"
#include "driver/LinkOperation.h"
#include "driver/MSCommDlg.h"
#include "driver/PollingDialog.h"
#include "driver/PrgSelectDlg.h"
#include "driver/SetonDlg.h"
#include "driver/SetonRules.h"
#include "driver/TermDlg.h"
#include "driver/TermSession.h"
#include "shell/CommandIds.h"
#include "shell/DriverDialogRegistration.h"
#include "support/SimLink.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

class DriverDialogsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The main window's own link talks to the simulator; it starts closed.
        auto backend = std::make_unique<sim::SimSerialBackend>(sim.engine());
        sim::SimSerialBackend* b = backend.get();
        link()->Comm().SetBackend(std::move(backend));
        sim.clock().AddSleepHook([b](DWORD) { b->Tick(); });
        link()->Connect(3);
        RegisterDriverDialogs();
        main->UpdateCommands();
    }

    void TearDown() override
    {
        for (UINT id : {IDM_TERM, IDM_SETON, IDM_IOHYOUJI})
            CMainFrame::SetDriverDialogFactory(id, {});
        MainWindowTest::TearDown();
    }

    CMSCommDlg* link() { return main->GetCommDlg(); }

    // Delivers queued events, window activation among them.
    static void Pump()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }

    // Opens the dialog of a command with the link already open.
    template <class T> T* Open(UINT command)
    {
        if (!link()->IsPortOpen())
            link()->Reset();
        main->Commands().Execute(command);
        return dynamic_cast<T*>(main->DriverDialog(command));
    }

    void Activate(QWidget* window)
    {
        window->activateWindow();
        Pump();
        ASSERT_EQ(QApplication::activeWindow(), window);
    }

    SimLink sim{RvType::RP, SimLink::Port::Closed};
};

bool IsPolling(QWidget* dialog)
{
    if (auto* panel = qobject_cast<CSetonDlg*>(dialog))
        return panel->IsPolling();
    if (auto* display = qobject_cast<CIohyoujiDlg*>(dialog))
        return display->IsPolling();
    return false;
}

TEST_F(DriverDialogsTest, EachCommandOpensItsDialogOnceTheLinkCanExchangeData)
{
    const struct {
        UINT command;
        int templateId;
        bool polls;
        QString firstDetection;   // the dialog's first command after the link check
    } cases[] = {
        {IDM_TERM, 135, false, {}},
        {IDM_SETON, 174, true, "L88\r\n"},
        {IDM_IOHYOUJI, 160, true, "L88\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(Enabled(c.command));
        if (link()->IsPortOpen())
            link()->DisConnect();
        sim.boxes().Clear();
        sim.ClearTranscript();

        // Cancel to the question opens nothing and sends nothing.
        sim.boxes().Answer(IDCANCEL);
        main->Commands().Execute(c.command);
        EXPECT_EQ(main->DriverDialog(c.command), nullptr);
        EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000}));
        EXPECT_TRUE(sim.Transcript().isEmpty());

        // OK opens the link, checks it with "L21" and then opens the dialog.
        sim.boxes().Answer(IDOK);
        main->Commands().Execute(c.command);
        auto* dialog = dynamic_cast<CDialog*>(main->DriverDialog(c.command));
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GetTemplateId(), c.templateId);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        EXPECT_EQ(IsPolling(dialog), c.polls);
        const QStringList sent = sim.Transcript();
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_EQ(sent.first(), "L21\r\n");
        if (!c.firstDetection.isEmpty()) {
            ASSERT_GE(sent.size(), 2);
            EXPECT_EQ(sent.at(1), c.firstDetection);
        }
        EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000, 3000}));
    }
}

TEST_F(DriverDialogsTest, TerminalTakesTheWindowsFontAndTalksOverItsLink)
{
    auto* term = Open<CTermDlg>(IDM_TERM);
    ASSERT_TRUE(term);
    ASSERT_TRUE(main->GetFixedFont());
    EXPECT_EQ(term->m_lstCodes->font(), *main->GetFixedFont());
    sim.engine().SetMode(3);
    sim.ClearTranscript();
    term->m_cmbInput->setEditText("L21");
    term->OnOK();
    EXPECT_EQ(sim.Transcript(), QStringList({"L21\r\n"}));
    EXPECT_EQ(term->GetDlgItemText(CTermSession::IDC_REPLY), "M3");
}

TEST_F(DriverDialogsTest, ASecondCommandBringsTheVisibleDialogBackAndAHiddenOneIsReplaced)
{
    for (UINT command : {IDM_TERM, IDM_SETON, IDM_IOHYOUJI}) {
        SCOPED_TRACE(command);
        QPointer<CDialog> first = Open<CDialog>(command);
        ASSERT_TRUE(first);
        if (auto* polling = dynamic_cast<CPollingDialog*>(first.data()))
            polling->StopPolling();
        first->showMinimized();

        main->Commands().Execute(command);
        EXPECT_EQ(main->DriverDialog(command), first.data());
        EXPECT_TRUE(first->isVisible());
        EXPECT_FALSE(first->isMinimized());
        EXPECT_EQ(IsPolling(first), command != IDM_TERM);

        // Close hides the dialog (the terminal asks first); the next command makes a new one.
        sim.boxes().Answer(IDOK);
        first->OnCancel();
        ASSERT_FALSE(first->isVisible());
        main->Commands().Execute(command);
        EXPECT_TRUE(first.isNull());
        QWidget* second = main->DriverDialog(command);
        ASSERT_TRUE(second);
        EXPECT_TRUE(second->isVisible());
        EXPECT_EQ(IsPolling(second), command != IDM_TERM);
    }
}

TEST_F(DriverDialogsTest, TheMainWindowsActivationChangesStopBothPolls)
{
    main->show();
    Activate(main.get());

    // The panel takes the activation when it opens and polls on.
    auto* panel = Open<CSetonDlg>(IDM_SETON);
    ASSERT_TRUE(panel);
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), panel);
    EXPECT_TRUE(panel->IsPolling());

    // Back to the main window: the panel stops.
    Activate(main.get());
    EXPECT_FALSE(panel->IsPolling());

    // The I/O display opens from the ribbon while the panel polls again: the
    // main window loses the activation, the panel stops, the display polls.
    panel->StartPollTimer();
    auto* display = Open<CIohyoujiDlg>(IDM_IOHYOUJI);
    ASSERT_TRUE(display);
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), display);
    EXPECT_FALSE(panel->IsPolling());
    EXPECT_TRUE(display->IsPolling());

    // Activation of the main window stops both.
    panel->StartPollTimer();
    Activate(main.get());
    EXPECT_FALSE(panel->IsPolling());
    EXPECT_FALSE(display->IsPolling());

    // And so does its deactivation to any other window.
    QWidget other;
    other.show();
    Activate(main.get());
    panel->StartPollTimer();
    display->StartPolling();
    Activate(&other);
    EXPECT_FALSE(panel->IsPolling());
    EXPECT_FALSE(display->IsPolling());
}

// The driver dialogs are kept above the main window by the window system,
// yet are none of its children: a box or a table that disables the main
// window leaves them enabled.
TEST_F(DriverDialogsTest, TheDialogsStayAboveTheMainWindowAndEnabledWhileItIsHeld)
{
    main->show();
    for (UINT command : {IDM_TERM, IDM_SETON, IDM_IOHYOUJI}) {
        SCOPED_TRACE(command);
        QWidget* dialog = Open<QWidget>(command);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->parentWidget(), nullptr);
        ASSERT_TRUE(dialog->windowHandle());
        ASSERT_TRUE(main->windowHandle());
        EXPECT_EQ(dialog->windowHandle()->transientParent(), main->windowHandle());
    }

    const int box = 0;
    QWidget table;
    const struct {
        const char* name;
        std::function<void(BOOL)> hold;
    } holds[] = {
        {"a box", [&](BOOL on) { main->SetBusyHold(&box, on); }},
        {"a table", [&](BOOL on) { main->SetWindowHold(&table, on, FALSE); }},
    };
    for (const auto& h : holds) {
        SCOPED_TRACE(h.name);
        h.hold(TRUE);
        ASSERT_FALSE(main->isEnabled());
        for (UINT command : {IDM_TERM, IDM_SETON, IDM_IOHYOUJI})
            EXPECT_TRUE(main->DriverDialog(command)->isEnabled()) << command;
        auto* panel = dynamic_cast<CSetonDlg*>(main->DriverDialog(IDM_SETON));
        ASSERT_TRUE(panel);
        EXPECT_TRUE(panel->GetDlgItem(CSetonRules::IDC_ALARM_RESET)->isEnabled());
        h.hold(FALSE);
    }
}

// Opening a dialog talks to the driver: while a run keeps it, nothing opens
// (the operation panel's I/O Display button reaches the main window's command).
TEST_F(DriverDialogsTest, WhileARunHoldsTheDriverNoDialogOpens)
{
    main->show();
    auto* panel = Open<CSetonDlg>(IDM_SETON);
    ASSERT_TRUE(panel);
    panel->m_tab->setCurrentIndex(1);
    sim.boxes().Clear();
    sim.ClearTranscript();
    {
        CDriverHold run;
        run.Set(CDriverHold::Kind::Run);
        panel->GetDlgItemAs<QAbstractButton>(CSetonRules::IDC_IO_DISPLAY)->click();
        EXPECT_EQ(main->DriverDialog(IDM_IOHYOUJI), nullptr);
        EXPECT_EQ(sim.BoxIds(), std::vector<int>({CDriverHold::IDS_RUN_HOLDS}));
        EXPECT_TRUE(sim.Transcript().isEmpty());
    }
    panel->GetDlgItemAs<QAbstractButton>(CSetonRules::IDC_IO_DISPLAY)->click();
    EXPECT_NE(main->DriverDialog(IDM_IOHYOUJI), nullptr);
}

// While a document window's operation (a recording, a sweep) has the link,
// the operation panel and the I/O display, which read the driver as they
// open, do not open; the terminal opens, sending nothing, and refuses its
// commands itself.
TEST_F(DriverDialogsTest, WhileAWindowsOperationHasTheLinkOnlyTheTerminalOpens)
{
    main->show();
    link()->Reset();
    CChildFrame* window = NewDocument();
    ASSERT_TRUE(window);
    CLinkOperation recording;
    recording.Begin(link(), window, [] { return QStringLiteral("RvSuite9"); }, {});
    sim.boxes().Clear();
    sim.ClearTranscript();
    for (UINT id : {IDM_SETON, IDM_IOHYOUJI}) {
        main->Commands().Execute(id);
        EXPECT_EQ(main->DriverDialog(id), nullptr) << id;
    }
    EXPECT_EQ(sim.BoxIds(), std::vector<int>(2, CDriverHold::IDS_LINK_ELSEWHERE));
    sim.boxes().Clear();
    auto* terminal = Open<CTermDlg>(IDM_TERM);
    ASSERT_TRUE(terminal);
    EXPECT_TRUE(terminal->isVisible());
    EXPECT_TRUE(sim.BoxIds().empty());
    EXPECT_TRUE(sim.Transcript().isEmpty());
}

TEST_F(DriverDialogsTest, PanelSelectsAProgramAndStartsItThroughItsDialogs)
{
    sim.engine().ClearPrograms();
    sim.engine().SetProgram(5, "O5;G91A45F10;M30;");
    sim.engine().SetProgram(12, "O12;G91A90F10;M30;");
    sim.engine().SetMode(3);
    auto* panel = Open<CSetonDlg>(IDM_SETON);
    ASSERT_TRUE(panel);
    auto click = [panel](int id) {
        auto* button = qobject_cast<QAbstractButton*>(panel->GetDlgItem(id));
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        button->click();
    };

    ScriptedDialogs dialogs;
    QStringList offered;
    dialogs.On<CPrgSelectDlg>([&](CPrgSelectDlg& d) {
        for (int i = 0; i < d.m_cbPrg->count(); ++i)
            offered << d.m_cbPrg->itemText(i);
        d.m_cbPrg->setCurrentIndex(1);
        d.OnOK();
    });
    dialogs.Reply<CPrgSelectDlg>(IDCANCEL);
    sim.ClearTranscript();
    click(CSetonRules::IDC_SELECT_PROGRAM);
    EXPECT_EQ(offered, QStringList({"5", "12"}));
    EXPECT_EQ(sim.Transcript(), QStringList({"L13\r\n", "L16 12\r\n"}));
    EXPECT_EQ(sim.engine().SelectedProgram(), 12);
    EXPECT_TRUE(panel->IsPolling());
    // Cancel selects nothing.
    sim.ClearTranscript();
    click(CSetonRules::IDC_SELECT_PROGRAM);
    EXPECT_EQ(sim.Transcript(), QStringList({"L13\r\n"}));

    // Start runs it; a poll once the move is over shows where the actuator is.
    click(CSetonRules::IDC_AUTO_START);
    sim.Advance(5000);
    panel->OnTimer(CSetonDlg::kPollTimerId);
    EXPECT_EQ(panel->GetDlgItemText(CSetonRules::IDC_POS_DEGREE), "90.000");
    EXPECT_EQ(panel->GetDlgItemText(CSetonRules::IDC_PROGRAM), "12");
}

TEST_F(DriverDialogsTest, PanelServoAndBrakeChoicesThroughTheirDialogs)
{
    auto* panel = Open<CSetonDlg>(IDM_SETON);
    ASSERT_TRUE(panel);
    ScriptedDialogs dialogs;

    // The servo dialog starts on the driver's state; the choice is sent.
    sim.engine().SetMode(5);
    UINT offChecked = 0;
    dialogs.On<CDModeDlg>([&](CDModeDlg& d) {
        offChecked = d.IsDlgButtonChecked(1118);
        d.CheckDlgButton(1118, 0);
        d.CheckDlgButton(1122, 1);
        d.OnOK();
    });
    sim.ClearTranscript();
    panel->OnBnClickedServoOnOff();
    EXPECT_EQ(offChecked, 1u);
    EXPECT_EQ(sim.Transcript(), QStringList({"L21\r\n", "M1\r\n"}));

    // The brake dialog: "OFF" chosen releases the brake, then the mode returns.
    UINT onChecked = 0;
    dialogs.On<CBrekiDlg>([&](CBrekiDlg& d) {
        onChecked = d.IsDlgButtonChecked(1002);
        d.CheckDlgButton(1002, 0);
        d.CheckDlgButton(1004, 1);
        d.OnOK();
    });
    sim.ClearTranscript();
    panel->OnBnClickedBrake();
    EXPECT_EQ(onChecked, 1u);
    EXPECT_EQ(sim.Transcript(), QStringList({"L21\r\n", "L2 5FFFFC0\r\n", "M3\r\n", "S3 M69\r\n", "M1\r\n"}));
}

TEST_F(DriverDialogsTest, PanelsIoDisplayButtonOpensTheIoDisplay)
{
    auto* panel = Open<CSetonDlg>(IDM_SETON);
    ASSERT_TRUE(panel);
    panel->m_tab->setCurrentIndex(1);
    auto* button = qobject_cast<QAbstractButton*>(panel->GetDlgItem(CSetonRules::IDC_IO_DISPLAY));
    ASSERT_TRUE(button && button->isEnabled());
    button->click();
    auto* display = dynamic_cast<CIohyoujiDlg*>(main->DriverDialog(IDM_IOHYOUJI));
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->isVisible());
    EXPECT_TRUE(display->IsPolling());
}

} // namespace

namespace {

TEST_F(DriverDialogsTest, ClosingTheMainWindowEndsTheProgramWhileDriverDialogsAreOpen)
{
    main->show();
    ASSERT_TRUE(Open<CSetonDlg>(IDM_SETON));
    ASSERT_TRUE(Open<CTermDlg>(IDM_TERM));
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    // The program's event loop ends when the main window closes; the guard
    // only fires when it does not.
    bool ended = true;
    QTimer::singleShot(0, main.get(), [this] { main->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ended = false;
        QApplication::quit();
    });
    guard.start(5000);
    QApplication::exec();
    EXPECT_TRUE(ended);
}

TEST_F(DriverDialogsTest, TheTerminalAsksBeforeAnyWindowOfTheProgramCloses)
{
    main->show();
    QPointer<CChildFrame> window(NewDocument());
    ASSERT_TRUE(window);
    QPointer<CTermDlg> terminal(Open<CTermDlg>(IDM_TERM));
    ASSERT_TRUE(terminal);
    // Every window is still up when the question comes.
    bool allUp = false;
    sim.boxes().OnBox([&](const MessageBoxRecord&) {
        allUp = main->isVisible() && window && window->isVisible() && terminal && terminal->isVisible();
    });

    // Cancel keeps the program, once asked.
    sim.boxes().Answer(IDCANCEL);
    EXPECT_FALSE(main->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3024}));
    EXPECT_TRUE(allUp);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(window);
    EXPECT_TRUE(terminal && terminal->isVisible());

    // OK ends the terminal, then the program.
    sim.boxes().Clear();
    sim.boxes().Answer(IDOK);
    EXPECT_TRUE(main->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3024}));
    EXPECT_TRUE(allUp);
    EXPECT_FALSE(main->isVisible());
    EXPECT_FALSE(window);
    EXPECT_FALSE(terminal && terminal->isVisible());
}

} // namespace
