// The speed page's side of AI gain tuning: a cell measured through the real
// control strip on the simulated driver.
#include "SpeedPageTestSupport.h"

#include "driver/RvTypeCodes.h"
#include "platform/Dialog.h"
#include "waveform/AIGainSearch.h"
#include "waveform/RvSpeedView.h"

#include <QPushButton>

namespace {

class AIGainViewTest : public SpeedPageTest {
protected:
    void SetUp() override
    {
        SpeedPageTest::SetUp();
        Connect(RvType::RP);
        link->engine().SetModel(QStringLiteral("RV7124"));   // read as RV7124R
        view = std::make_unique<CRvSpeedView>();
        view->SetDocument(settings.get());
        view->OnInitialUpdate();
        // The transcript is cleared so each test sees only the commands it causes.
        link->ClearTranscript();
    }
    void TearDown() override
    {
        view.reset();
        SpeedPageTest::TearDown();
    }
    QString Label(int id) const { return ControlText(FindDlgItem(view.get(), id)); }

    std::unique_ptr<CRvSpeedView> view;
};

TEST_F(AIGainViewTest, AMeasuredCellSetsThePagesScalesAndCaption)
{
    CRvSpeedDoc& doc = Speed();
    CAIGainTuner& tuner = doc.GetTuner();
    ASSERT_EQ(doc.m_strModel, QStringLiteral("RV7124R"));
    ASSERT_EQ(view->ResetTuneCondition(), 1);
    ASSERT_TRUE(tuner.BackupParameters(&link->dlg()));
    link->ClearTranscript();
    // Parameters are backed up first, and the transcript is cleared so the last command seen is
    // the preparation's write of parameter 67.
    ASSERT_EQ(view->PrepareTuningDrive(), 1);
    EXPECT_EQ(link->Transcript().last(), QStringLiteral("L7M 67 100000\r\n"));
    ASSERT_EQ(tuner.Condition().CreatePidTable(doc.m_strModel, RvType::RP), 1);
    tuner.InitResultTable(&doc);
    ASSERT_TRUE(tuner.StoreProgram(&link->dlg(), &doc));
    ASSERT_TRUE(tuner.StoreCheckProgram(&link->dlg(), &doc));

    // The view itself serves as the search's page, so the measured cell's results land in its
    // controls and in the document's scales.
    CAIGainSearch search(doc, &link->dlg(), *view);
    tuner.ResetRecord(9, 6);
    ASSERT_EQ(search.MeasureCell(), CAIGainSearch::kMeasured);
    const CAIGainSpeedRecord* r = tuner.Table().GetCellRecord(9, 6);
    EXPECT_EQ(Label(CRvSpeedView::IDC_CAPTION), r->m_strCaption);
    EXPECT_EQ(Label(CRvSpeedView::IDC_TIME_EDIT), QStringLiteral("1"));
    EXPECT_EQ(Label(CRvSpeedView::IDC_PULSE_EDIT), QStringLiteral("-1"));
    EXPECT_EQ(Label(CRvSpeedView::IDC_RPM_EDIT), QStringLiteral("3"));
    EXPECT_EQ(doc.m_dTimeScale, 1.0);
    EXPECT_EQ(doc.m_dPulseScale, 0.25);
    EXPECT_EQ(doc.m_dRpmScale, 2.5);
    EXPECT_EQ(tuner.Record().m_nG1, 1);   // reset once stored
}

TEST_F(AIGainViewTest, TheProgressBoxKeepsTheViewsAbortFlag)
{
    CRvSpeedDoc& doc = Speed();
    view->SetAbortFlag(1);
    doc.m_nTuneResultView = 3;
    view->ShowProgress(&doc);
    CAIGainProgressDlg& box = view->ProgressDlg();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(view->GetAbortFlag(), 0);   // showing the box clears it
    // Cancelling asks for confirmation. Answering OK makes the next pump report the abort and
    // disables the cancel button.
    link->boxes().Answer(IDOK);
    box.OnBnClickedCancel();
    EXPECT_EQ(view->PumpMessages(), 1);
    EXPECT_EQ(view->GetAbortFlag(), 1);
    EXPECT_FALSE(box.GetDlgItemAs<QPushButton>(IDCANCEL)->isEnabled());
    // Hiding the box clears the abort flag again.
    view->HideProgress();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(view->GetAbortFlag(), 0);
}

} // namespace
