// The I/O check page beside AI gain tuning in another document window, on
// one simulated driver: while a score table holds the program no page starts
// a recording, and giving owed values back ends a recording as its Stop does.
#include "IOCheckWindowsTestSupport.h"

#include "iocheck/RvIOChkDoc.h"
#include "waveform/AIGainCommand.h"

#include <QPointer>
#include <QPushButton>

namespace {

class IOCheckHoldTest : public IOCheckWindowsTest {
protected:
    static QPushButton* Button(CRvIOChkView* form, int id) { return qobject_cast<QPushButton*>(form->GetDlgItem(id)); }
};

TEST_F(IOCheckHoldTest, AScoreTableHoldsTheMonitorStartOfEveryOtherWindow)
{
    CChildFrame* a = child;
    NewWindow();
    CChildFrame* b = child;
    NewWindow();
    CChildFrame* c = child;
    // B's page was made before the run, C's is made while A's table holds.
    const QPointer<CRvIOChkView> madeBefore = IOPage(b);
    Front(a);
    ASSERT_NO_FATAL_FAILURE(Run());
    CAIGainScoreMatrixDlg& table = Table();
    const QPointer<CRvIOChkView> madeWhileHeld = IOPage(c);
    ASSERT_TRUE(madeBefore && madeWhileHeld);

    auto expectHeld = [&] {
        link->ClearTranscript();
        for (CRvIOChkView* form : {madeBefore.data(), madeWhileHeld.data()}) {
            EXPECT_FALSE(Button(form, 1030)->isEnabledTo(main.get()));
            EXPECT_TRUE(Button(form, 1031)->isEnabledTo(main.get()));
            EXPECT_TRUE(Button(form, 1033)->isEnabledTo(main.get()));
            Button(form, 1030)->click();
            EXPECT_FALSE(form->Monitor().IsMonitoring());
        }
        EXPECT_TRUE(link->Transcript().isEmpty());
        EXPECT_EQ(link->dlg().GetRecvMode(), 0);
    };
    {
        SCOPED_TRACE("table just shown");
        expectHeld();
    }
    table.OnBnClickedShowWave();
    ASSERT_TRUE(main->isEnabled());
    {
        SCOPED_TRACE("after Show waveform");
        expectHeld();
    }

    table.OnBnClickedCancel();
    ASSERT_TRUE(main->isEnabled());
    for (CRvIOChkView* form : {madeBefore.data(), madeWhileHeld.data()})
        EXPECT_TRUE(Button(form, 1030)->isEnabled());
}

TEST_F(IOCheckHoldTest, GivingOwedValuesBackEndsAnotherWindowsRecordingAsItsStopDoes)
{
    const QStringList before = DriverValues();
    CChildFrame* a = child;
    ASSERT_NO_FATAL_FAILURE(Run());
    // Owed: the port was closed when the table closed.
    link->dlg().DisConnect();
    link->boxes().Answer(IDCANCEL);
    Table().OnBnClickedCancel();
    ASSERT_EQ(Boxes(), std::vector<int>({3000, CAIGainCommand::IDS_VALUES_KEPT}));
    ASSERT_NE(DriverValues(), before);

    // The port is open again and B records.
    link->dlg().Reset();
    NewWindow();
    const QPointer<CRvIOChkView> recording = IOPage(child);
    ASSERT_TRUE(recording);
    Button(recording, 1030)->click();
    link->Advance(1000);
    recording->Monitor().OnTimer(CIOMonitor::kTimerId);
    ASSERT_TRUE(recording->Monitor().IsMonitoring());
    ASSERT_EQ(link->dlg().GetRecvMode(), 2);
    const CRvIOChkDoc* io = recording->GetIOChkDoc();
    ASSERT_TRUE(io->m_strStopTime.isEmpty());
    link->boxes().Clear();
    link->ClearTranscript();

    const QPointer<CChildFrame> window(a);
    Front(a);
    main->Commands().Execute(ID_FILE_CLOSE);
    RunDeferredDeletes();
    EXPECT_FALSE(window);
    EXPECT_EQ(DriverValues(), before);
    EXPECT_TRUE(TestProgramsGone());
    EXPECT_EQ(Boxes(), std::vector<int>{});

    // The recording ended before the driver was asked who it is.
    ASSERT_FALSE(link->Transcript().isEmpty());
    EXPECT_EQ(link->Transcript().front(), QStringLiteral("L80 0\r\n"));
    EXPECT_EQ(link->dlg().GetRecvMode(), 0);
    EXPECT_FALSE(link->engine().IoMonitorOn());
    ASSERT_TRUE(recording);
    EXPECT_FALSE(recording->Monitor().IsMonitoring());
    EXPECT_FALSE(recording->IsTimerActive());
    EXPECT_FALSE(io->m_strStopTime.isEmpty());
    EXPECT_EQ(recording->GetDlgItemText(1044), io->m_strStopTime);
    EXPECT_EQ(recording->GetDlgItemText(1001), QString());
}

} // namespace
