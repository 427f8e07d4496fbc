// The resolver check page as a form: its data exchange, a stored result on
// opening, the display options, the page-leave notice, what acts during a
// sweep, the window held open while a state of the sweep exchanges, and its
// registration.
#include "RChkRecordSupport.h"
#include "RChkTestSupport.h"

#include "iocheck/RvRChkDispSetDlg.h"
#include "iocheck/RvRChkView.h"
#include "iocheck/ResolverCheckRegistration.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "shell/PageViews.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"
#include "support/VirtualTimers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <optional>

namespace {

// A settings document whose resolver check is the real one.
class ViewTest : public ::testing::Test {
protected:
    // Swaps in a resolver-check factory so the suite document's resolver-check sub-document is a
    // real CRvRChkDoc, which Doc() relies on when it casts. The factories saved here are restored
    // in TearDown, so other tests keep theirs.
    void SetUp() override
    {
        m_saved = CSubDocSet::GetFactories();
        CSubDocSet::Factories f = m_saved;
        f.resolverCheck = [] { return new CRvRChkDoc; };
        CSubDocSet::SetFactories(f);
        AfxGetRvSuiteApp().SetCodePage(1252);
        GetRvDocManager()->SetDriverTypeText(QString());
        m_suite = std::make_unique<CRvSuiteDoc>();
        m_suite->OnNewDocument();
    }
    void TearDown() override
    {
        // The view goes first because the timer callbacks hold a pointer to it and it was given
        // the suite document. The timers go before the suite, and the factories are put back only
        // after every object built from them is gone.
        m_view.reset();
        m_timers.reset();
        m_suite.reset();
        CSubDocSet::SetFactories(m_saved);
    }
    CRvRChkDoc& Doc() { return *dynamic_cast<CRvRChkDoc*>(m_suite->m_subDocs.ResolverCheck()); }
    // Replaces any earlier view, since assigning to the unique_ptr destroys the old one. A loop
    // can therefore call this once per case while every view shares the one suite document.
    CRvRChkView& MakeView()
    {
        m_view = std::make_unique<CRvRChkView>();
        m_view->SetDocument(m_suite.get());
        m_view->OnInitialUpdate();
        return *m_view;
    }
    // The view's timers tick on link's virtual clock.
    void VirtualTimersOn(SimLink& link)
    {
        // Must follow MakeView, because it reads m_view. Each tick of a timer the view sets is
        // forwarded to its page's OnTimer, so the sweep runs only as far as the link's clock is
        // advanced.
        m_timers = std::make_unique<VirtualTimers>(link.clock());
        CRvRChkView* view = m_view.get();
        m_view->UseTimers(
            [this, view](quintptr id, UINT ms) {
                m_timers->Set(static_cast<UINT>(id), ms, [view](UINT tick) { view->Page().OnTimer(tick); });
            },
            [this](quintptr id) { m_timers->Kill(static_cast<UINT>(id)); });
    }
    // Gives up silently after 10000 slices of 100 ms, which is 1,000,000 ms of virtual time.
    // Callers that need the condition check it again with an ASSERT.
    static void AdvanceUntil(SimLink& link, const std::function<bool()>& done)
    {
        for (int i = 0; i < 10000 && !done(); ++i)
            link.Advance(100);
    }
    QString Text(int id) const { return ControlText(FindDlgItem(m_view.get(), id)); }
    void SetText(int id, const QString& text) { SetControlText(FindDlgItem(m_view.get(), id), text); }
    bool Visible(int id) const { return FindDlgItem(m_view.get(), id)->isVisibleTo(m_view.get()); }

    CSubDocSet::Factories m_saved;
    std::unique_ptr<CRvSuiteDoc> m_suite;
    std::unique_ptr<CRvRChkView> m_view;
    std::unique_ptr<VirtualTimers> m_timers;
};

} // namespace

TEST_F(ViewTest, OutOfRangeSettingsStopTheStartBeforeTheActuatorMoves)
{
    const struct {
        int id;
        const char* text;
        int box;
    } cases[] = {
        {1074, "0.05", AFX_IDP_PARSE_REAL_RANGE},
        {1074, "361", AFX_IDP_PARSE_REAL_RANGE},
        {1071, "-360.5", AFX_IDP_PARSE_REAL_RANGE},
        {1073, "1.2.3", 3092},
        {1162, "50", AFX_IDP_PARSE_INT_RANGE},
        {1162, "1.5", 3092},
    };
    // Each case gets a fresh link and view, but all cases share one suite document. For example,
    // the third case types "-360.5" into 1071, and the fourth case still expects "-180" there, so
    // a rejected text is not kept.
    for (const auto& c : cases) {
        SimLink link(RvType::P);
        ScopedCommDlg comm(&link.dlg());
        CRvRChkView& view = MakeView();
        EXPECT_EQ(Text(1071), QStringLiteral("-180"));
        EXPECT_EQ(Text(1162), QStringLiteral("100"));
        SetText(c.id, QString::fromLatin1(c.text));
        // Clearing the transcript first means the check on "M3" sees only what this start sent,
        // not what opening the view sent.
        link.ClearTranscript();
        view.OnStart();
        // Exactly one box is expected, the one listed for the case, so a bad setting is reported
        // once and nothing else is raised.
        EXPECT_EQ(link.BoxIds(), std::vector<int>{c.box}) << c.text;
        EXPECT_FALSE(link.Transcript().contains(QStringLiteral("M3\r\n"))) << c.text;
        EXPECT_FALSE(view.IsTimerActive());
    }
}

TEST_F(ViewTest, StartRunsTheTimerAndThePageLeaveNoticeJudges)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    EXPECT_EQ(Text(1002), QStringLiteral("RV3116[P type]"));
    SetText(1071, QStringLiteral("10"));
    SetText(1073, QStringLiteral("20"));
    // Set before OnStart, so the timer that the start sets lands in m_timers and the test can
    // check it and drive it.
    VirtualTimersOn(link);
    view.OnStart();
    EXPECT_EQ(view.Page().m_dStart, 10.0);
    // Waits until one row is recorded and its step is over. This leaves the sweep idle between
    // steps when the page-leave notice arrives.
    AdvanceUntil(link, [&] { return Doc().m_nRowCount == 1 && !view.Page().IsInStep(); });
    ASSERT_EQ(Doc().m_nRowCount, 1);
    EXPECT_TRUE(m_timers->IsSet(CRvRChkPage::kTimerId));
    EXPECT_FALSE(FindDlgItem(&view, 1074)->isEnabled());

    // Leaving the page ends the sweep at once. It kills the steps' timer, enables the edits again
    // and judges the rows so far, so one "Good !" box appears and the row stays.
    view.OnPageLeave(0, 0);
    EXPECT_FALSE(view.Page().IsSweeping());
    EXPECT_FALSE(m_timers->IsSet(CRvRChkPage::kTimerId));
    EXPECT_TRUE(FindDlgItem(&view, 1074)->isEnabled());
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, QStringLiteral("Good !"));
    EXPECT_EQ(Doc().m_nRowCount, 1);
}

// While a step is under way the sweep's edits stay disabled; STOP, the
// display settings and the movement option act at once.
TEST_F(ViewTest, DuringAStepStopAndTheDisplayOptionsAct)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    VirtualTimersOn(link);
    SetText(1071, QStringLiteral("10"));
    SetText(1073, QStringLiteral("20"));
    view.OnStart();
    // The test takes the appearance of "M5" as its sign that a step is under way.
    AdvanceUntil(link, [&] { return link.Transcript().contains(QStringLiteral("M5\r\n")); });
    ASSERT_TRUE(view.Page().IsInStep());
    for (int id : {1071, 1073, 1074, 1162})
        EXPECT_FALSE(FindDlgItem(&view, id)->isEnabled()) << id;

    ScriptedDialogs script;
    // Checking 2114 and pressing OK makes the wait edit 1162 visible, even though the sweep is
    // running.
    script.On<CRvRChkDispSetDlg>([](CRvRChkDispSetDlg& d) {
        d.CheckDlgButton(2114, 1);
        d.OnOK();
    });
    qobject_cast<QPushButton*>(FindDlgItem(&view, 2112))->click();
    EXPECT_TRUE(Visible(1162));
    // The flag starts at 0, so this toggle turns it on and control 1000 appears. Being visible
    // does not make 1162 usable: it stays disabled until the sweep ends.
    ASSERT_TRUE(view.ExecuteCommand(CRvRChkView::ID_RCHK_COGGING));
    EXPECT_TRUE(Visible(1000));
    EXPECT_FALSE(FindDlgItem(&view, 1162)->isEnabled());

    // STOP is expected to send nothing of its own. It only marks the sweep as stopping, so the
    // step under way completes and is still judged.
    const qsizetype sent = link.Transcript().size();
    qobject_cast<QPushButton*>(FindDlgItem(&view, 1093))->click();
    EXPECT_EQ(link.Transcript().size(), sent);
    EXPECT_EQ(Text(1001), LoadStringId(CRvRChkPage::IDS_STOPPING));
    AdvanceUntil(link, [&] { return !view.Page().IsSweeping(); });
    EXPECT_EQ(Doc().m_nRowCount, 1);
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, QStringLiteral("Good !"));
    EXPECT_TRUE(Text(1001).isEmpty());
    EXPECT_TRUE(FindDlgItem(&view, 1162)->isEnabled());
}

TEST_F(ViewTest, StartIsHeldWhileAScoreTableHoldsTheProgram)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    link.ClearTranscript();
    // QAbstractButton::click does nothing on a disabled button, so an empty transcript shows that
    // the held start cannot be triggered from the button.
    view.OnDriverHold(TRUE);
    EXPECT_FALSE(FindDlgItem(&view, 1075)->isEnabled());
    qobject_cast<QPushButton*>(FindDlgItem(&view, 1075))->click();
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_FALSE(view.IsTimerActive());
    // STOP, the display settings and the sweep's settings stay.
    for (int id : {1093, 2112, 1071, 1073, 1074})
        EXPECT_TRUE(FindDlgItem(&view, id)->isEnabled()) << id;

    view.OnDriverHold(FALSE);
    EXPECT_TRUE(FindDlgItem(&view, 1075)->isEnabled());
}

TEST_F(ViewTest, StoredKindThreeResultIsShownWithoutAskingTheDriver)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    // The fixture is loaded before the view exists, so OnInitialUpdate must show the stored
    // result. The empty transcript below shows it does this without any exchange with the driver.
    LoadSection(Doc(), LoadRChkFixture(QStringLiteral("record-v14.hex")));
    MakeView();
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_EQ(Text(1002), QStringLiteral("RV7124R[RP type]"));
    EXPECT_EQ(Text(1021), QStringLiteral("SNRP-0001"));
    EXPECT_EQ(Text(1043), QStringLiteral("Fri Jan  2 03:04:05 2026"));
    EXPECT_EQ(Text(1044), QStringLiteral("Fri Jan  2 03:04:07 2026"));
    EXPECT_EQ(Text(1088), QStringLiteral("-1"));
    EXPECT_EQ(Text(1089), QStringLiteral("0"));
    EXPECT_EQ(Text(1092), QStringLiteral("ALM1 "));
    EXPECT_EQ(Text(1090), QStringLiteral("0.000"));
    EXPECT_EQ(Text(1129), QStringLiteral("-1.000"));
    EXPECT_EQ(Text(1130), QStringLiteral("1.000"));
    EXPECT_EQ(Text(1076), QStringLiteral("1"));
    EXPECT_EQ(Text(1094), QStringLiteral("0"));
    // The 32 counts of the stored histogram text.
    EXPECT_EQ(Text(1102), QStringLiteral("1"));
    EXPECT_EQ(Text(1104), QStringLiteral("1"));
    EXPECT_EQ(Text(1117), QStringLiteral("1"));
    EXPECT_EQ(Text(1119), QStringLiteral("1"));
    EXPECT_EQ(Text(1126), QStringLiteral("0"));
    EXPECT_TRUE(Visible(1127));
    EXPECT_FALSE(Visible(1131));
}

TEST_F(ViewTest, WaitDisplayFillsTheEditThatTheNextStartReads)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    EXPECT_FALSE(Visible(1162));
    // The same CCmdUI is reused: its m_nCheck reads 0 before the wait display is turned on and 1
    // after.
    CCmdUI ui(CRvRChkView::ID_RCHK_WAIT);
    view.UpdateCommand(ui);
    EXPECT_EQ(ui.m_nCheck, 0);

    ASSERT_TRUE(view.ExecuteCommand(CRvRChkView::ID_RCHK_WAIT));
    EXPECT_TRUE(Visible(1162));
    EXPECT_TRUE(Visible(1163));
    EXPECT_EQ(Text(1162), QStringLiteral("100"));
    view.UpdateCommand(ui);
    EXPECT_EQ(ui.m_nCheck, 1);

    SetText(1162, QStringLiteral("250"));
    SetText(1071, QStringLiteral("10"));
    // OnStart reads 1162 into m_nWait: the 250 typed here replaces the default of 100. OnStop
    // follows, since this test sets up no virtual timers to run the sweep.
    view.OnStart();
    EXPECT_EQ(view.Page().m_nWait, 250);
    view.OnStop();

    ASSERT_TRUE(view.ExecuteCommand(CRvRChkView::ID_RCHK_WAIT));
    EXPECT_FALSE(Visible(1162));
}

TEST_F(ViewTest, DisplaySettingsAndTheMovementCommand)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    ScriptedDialogs script;
    script.On<CRvRChkDispSetDlg>([](CRvRChkDispSetDlg& d) {
        // The first dialog opens with both boxes unchecked because the new document's display
        // flags are off. The second dialog's check on 2113 shows that OK stored the choice.
        EXPECT_EQ(d.IsDlgButtonChecked(2113), 0u);
        EXPECT_EQ(d.IsDlgButtonChecked(2114), 0u);
        d.CheckDlgButton(2113, 1);
        d.CheckDlgButton(2114, 1);
        d.OnOK();
    });
    view.OnDisplaySettings();
    EXPECT_EQ(Doc().m_nShowServoOffMove, 1);
    for (int id : {1000, 1155, 1156, 1157, 1158, 1162, 1163})
        EXPECT_TRUE(Visible(id)) << id;

    // Cancel changes nothing.
    script.On<CRvRChkDispSetDlg>([](CRvRChkDispSetDlg& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(2113), 1u);
        d.CheckDlgButton(2113, 0);
        d.OnCancel();
    });
    view.OnDisplaySettings();
    EXPECT_TRUE(Visible(1000));

    // The movement command toggles the same flag.
    CCmdUI ui(CRvRChkView::ID_RCHK_COGGING);
    view.UpdateCommand(ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    ASSERT_TRUE(view.ExecuteCommand(CRvRChkView::ID_RCHK_COGGING));
    EXPECT_EQ(Doc().m_nShowServoOffMove, 0);
    EXPECT_FALSE(Visible(1000));
    // Two dialogs only: the movement command toggles the flag without opening the dialog.
    EXPECT_EQ(script.Count(QStringLiteral("CRvRChkDispSetDlg")), 2);
}

// A close that comes while a state of the sweep exchanges (from a pump
// inside its exchange) waits: the window stays. Between the states the
// close goes through.
TEST_F(ViewTest, WindowStaysOpenWhileAStateOfTheSweepExchanges)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    QWidget frame;
    CRvRChkView& view = MakeView();
    VirtualTimersOn(link);
    // The close event goes to the parent frame, which should refuse it because a child view is in
    // an exchange. The handler sends it only on the first "M5", while that exchange is in
    // progress.
    view.setParent(&frame);
    SetText(1071, QStringLiteral("10"));
    view.OnStart();
    std::optional<bool> acceptedDuringState;
    link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"M5" && !acceptedDuringState) {
            QCloseEvent close;
            QCoreApplication::sendEvent(&frame, &close);
            acceptedDuringState = close.isAccepted();
        }
        return std::nullopt;
    });
    AdvanceUntil(link, [&] { return acceptedDuringState.has_value(); });
    link.engine().SetHandler({});
    // The optional separates "never asked", which would be empty, from "refused", which would be
    // false.
    EXPECT_EQ(acceptedDuringState, std::optional<bool>(false));

    ASSERT_TRUE(view.Page().IsInStep());
    QCloseEvent after;
    QCoreApplication::sendEvent(&frame, &after);
    EXPECT_TRUE(after.isAccepted());
    // Detached so that the stack frame, which is destroyed first at scope end, does not delete the
    // view that m_view still owns.
    view.setParent(nullptr);
}

TEST(RChkRegistration, InstallsTheDocumentAndThePageView)
{
    // Registration changes global factories and the page table. They are saved here and put back,
    // and page 7, pane 0 is unregistered, so later tests start clean.
    const CSubDocSet::Factories saved = CSubDocSet::GetFactories();
    RegisterResolverCheck();
    {
        // A set created after registration gets the resolver document from the new factory and
        // accepts section record 5.
        CSubDocSet set;
        EXPECT_NE(dynamic_cast<CRvRChkDoc*>(set.ResolverCheck()), nullptr);
        EXPECT_TRUE(set.HasSectionRecord(5));
    }
    std::unique_ptr<CView> view(PageViews::Create(7, 0));
    EXPECT_NE(dynamic_cast<CRvRChkView*>(view.get()), nullptr);
    PageViews::Unregister(7, 0);
    CSubDocSet::SetFactories(saved);
}
