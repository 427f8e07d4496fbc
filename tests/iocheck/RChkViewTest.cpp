// The resolver check page as a form: its data exchange, a stored result on
// opening, the display options, the page-leave notice, the window held open
// under a running step, and its registration.
#include "RChkRecordSupport.h"
#include "RChkTestSupport.h"

#include "iocheck/RvRChkDispSetDlg.h"
#include "iocheck/RvRChkView.h"
#include "iocheck/ResolverCheckRegistration.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "shell/PageViews.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// A settings document whose resolver check is the real one.
class ViewTest : public ::testing::Test {
protected:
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
        m_view.reset();
        m_suite.reset();
        CSubDocSet::SetFactories(m_saved);
    }
    CRvRChkDoc& Doc() { return *dynamic_cast<CRvRChkDoc*>(m_suite->m_subDocs.ResolverCheck()); }
    CRvRChkView& MakeView()
    {
        m_view = std::make_unique<CRvRChkView>();
        m_view->SetDocument(m_suite.get());
        m_view->OnInitialUpdate();
        return *m_view;
    }
    QString Text(int id) const { return ControlText(FindDlgItem(m_view.get(), id)); }
    void SetText(int id, const QString& text) { SetControlText(FindDlgItem(m_view.get(), id), text); }
    bool Visible(int id) const { return FindDlgItem(m_view.get(), id)->isVisibleTo(m_view.get()); }

    CSubDocSet::Factories m_saved;
    std::unique_ptr<CRvSuiteDoc> m_suite;
    std::unique_ptr<CRvRChkView> m_view;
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
    for (const auto& c : cases) {
        SimLink link(RvType::P);
        ScopedCommDlg comm(&link.dlg());
        CRvRChkView& view = MakeView();
        EXPECT_EQ(Text(1071), QStringLiteral("-180"));
        EXPECT_EQ(Text(1162), QStringLiteral("100"));
        SetText(c.id, QString::fromLatin1(c.text));
        link.ClearTranscript();
        view.OnStart();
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
    view.OnStart();
    ASSERT_TRUE(view.IsTimerActive());
    EXPECT_FALSE(FindDlgItem(&view, 1074)->isEnabled());
    EXPECT_EQ(view.Page().m_dStart, 10.0);
    view.Page().OnTimer(CRvRChkPage::kTimerId);

    view.OnPageLeave(0, 0);
    EXPECT_FALSE(view.IsTimerActive());
    EXPECT_TRUE(FindDlgItem(&view, 1074)->isEnabled());
    ASSERT_EQ(link.boxes().Records().size(), 1u);
    EXPECT_EQ(link.boxes().Records()[0].text, QStringLiteral("Good !"));
    EXPECT_EQ(Doc().m_nRowCount, 1);
}

TEST_F(ViewTest, StartIsHeldWhileAScoreTableHoldsTheProgram)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    CRvRChkView& view = MakeView();
    link.ClearTranscript();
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
    EXPECT_EQ(script.Count(QStringLiteral("CRvRChkDispSetDlg")), 2);
}

TEST_F(ViewTest, WindowStaysOpenWhileAStepRuns)
{
    SimLink link(RvType::P);
    ScopedCommDlg comm(&link.dlg());
    QWidget frame;
    CRvRChkView& view = MakeView();
    view.setParent(&frame);
    SetText(1071, QStringLiteral("10"));
    view.OnStart();
    bool acceptedDuringStep = true;
    link.engine().SetHandler([&](const QString& command) -> std::optional<QByteArray> {
        if (command == u"M5") {
            QCloseEvent close;
            QCoreApplication::sendEvent(&frame, &close);
            acceptedDuringStep = close.isAccepted();
        }
        return std::nullopt;
    });
    view.Page().OnTimer(CRvRChkPage::kTimerId);
    EXPECT_FALSE(acceptedDuringStep);

    QCloseEvent after;
    QCoreApplication::sendEvent(&frame, &after);
    EXPECT_TRUE(after.isAccepted());
    view.setParent(nullptr);
}

TEST(RChkRegistration, InstallsTheDocumentAndThePageView)
{
    const CSubDocSet::Factories saved = CSubDocSet::GetFactories();
    RegisterResolverCheck();
    {
        CSubDocSet set;
        EXPECT_NE(dynamic_cast<CRvRChkDoc*>(set.ResolverCheck()), nullptr);
        EXPECT_TRUE(set.HasSectionRecord(5));
    }
    std::unique_ptr<CView> view(PageViews::Create(7, 0));
    EXPECT_NE(dynamic_cast<CRvRChkView*>(view.get()), nullptr);
    PageViews::Unregister(7, 0);
    CSubDocSet::SetFactories(saved);
}
