/*
 * Runs the driver-information command through the main window against a simulated link.
 * ScriptedDialogs answers CRvInfoDlg, the save-file request and CMemoDlg in turn. The checks cover
 * the dialog's texts, the link transcript, the file request and the saved file's bytes. The other
 * tests cover a closed port answered with cancel, the work-folder getters, and the counted enable
 * of the main window.
 */
#include "MainWindowFixture.h"

#include "driver/OfflineState.h"
#include "shell/FrameUtilities.h"
#include "shell/MemoDlg.h"
#include "shell/RvInfoDlg.h"
#include "shell/RvSettingView.h"
#include "shell/RvSuiteApp.h"
#include "support/SimLink.h"

#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

using DriverInformationTest = MainWindowTest;

// Order matters here. The CRvInfoDlg script calls OnSaveText, which asks for a file (answered by
// ReplyFile) and then opens CMemoDlg, whose script fills in the memo before OnOK.
TEST_F(DriverInformationTest, ReadsTheDriverShowsTheTextsAndSavesThemWithTheMemo)
{
    ASSERT_TRUE(NewDocument());
    SimLink sim(RvType::RP);
    ScopedCommDlg scoped(&sim.dlg());
    sim.engine().SetAlarms({QStringLiteral("11"), QStringLiteral("F1")});
    sim.engine().SetGainSwitch(QStringLiteral("35"));
    ASSERT_TRUE(main->ActivateCategory(2));
    // Clears earlier traffic so the transcript holds only what the command sends.
    sim.ClearTranscript();

    const QString path = m_dir.filePath(QStringLiteral("info.txt"));
    CRvSuiteApp& app = AfxGetRvSuiteApp();
    // Saved so the shared application's code page can be restored before the file is read back.
    const int codePage = app.GetCodePage();
    app.SetCodePage(1252);   // the file's text is in the UI code page
    QString model;
    QString gain;
    QString alarms;
    ScriptedDialogs dialogs;
    dialogs.On<CRvInfoDlg>([&](CRvInfoDlg& d) {
        model = d.GetDlgItemText(1173);
        gain = d.GetDlgItemText(1184);
        alarms = d.GetDlgItemText(1422);
        EXPECT_EQ(d.GetDlgItem(1021)->toolTip(), QStringLiteral("Serial No. : [ L9M 1005 ]"));
        d.OnSaveText();
        d.OnOK();
    });
    dialogs.ReplyFile(path);
    dialogs.On<CMemoDlg>([](CMemoDlg& d) {
        d.SetDlgItemText(1039, QStringLiteral("line one"));
        d.OnOK();
    });
    EXPECT_TRUE(main->Commands().Execute(32794));

    EXPECT_EQ(sim.Transcript().first(), QStringLiteral("L88\r\n"));
    EXPECT_TRUE(sim.Transcript().contains(QStringLiteral("L22\r\n")));
    EXPECT_EQ(sim.Transcript().last(), QStringLiteral("L91\r\n"));
    EXPECT_TRUE(model.startsWith(sim.engine().Model())) << model.toStdString();
    // A gain switch set as 35 is shown as 3-5.
    EXPECT_EQ(gain, QStringLiteral("3-5"));
    // Two alarms give two lines, each ending in CRLF, starting with the first code.
    EXPECT_EQ(alarms.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(alarms.startsWith(QStringLiteral("11 :")));
    ASSERT_EQ(dialogs.FileRequests().size(), 1u);
    EXPECT_EQ(dialogs.FileRequests()[0].filter, QStringLiteral("RvInfo(*.txt)|*.txt||"));
    EXPECT_EQ(dialogs.FileRequests()[0].fileName, QStringLiteral("NoName"));

    app.SetCodePage(codePage);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The memo line follows the heading lines, with CRLF endings.
    EXPECT_TRUE(text.contains("\r\nROTIVEN\r\n\r\nMemo:\r\nline one\r\n")) << text.size() << " [" << text.toStdString() << "]";
}

// With the port closed and offline set, the command shows box 3000. Answering cancel sends no
// query and opens no CRvInfoDlg.
TEST_F(DriverInformationTest, ClosedPortAndCancelReadsNothing)
{
    ASSERT_TRUE(NewDocument());
    SimLink sim(RvType::RP, SimLink::Port::Closed);
    ScopedCommDlg scoped(&sim.dlg());
    TheOfflineState().SetOffline(1);   // as after the port closed
    ASSERT_TRUE(main->ActivateCategory(2));
    sim.boxes().Answer(IDCANCEL);
    ScriptedDialogs dialogs;
    main->Commands().Execute(32794);
    EXPECT_EQ(sim.BoxIds(), std::vector<int>({3000}));
    EXPECT_TRUE(sim.Transcript().isEmpty());
    EXPECT_EQ(dialogs.Count(QStringLiteral("CRvInfoDlg")), 0);
}

// With 0, a getter follows the active MDI child (first); with 1, it follows the last one made
// (second). With no documents, the folder is empty.
TEST_F(DriverInformationTest, WorkFolderGettersFollowTheActiveWindowOrTheLastMade)
{
    EXPECT_TRUE(GetSpeedWaveFolder(0).isEmpty());
    CChildFrame* first = NewDocument();
    CChildFrame* second = NewDocument();
    ASSERT_TRUE(first && second);
    main->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(GetSpeedWaveFolder(0), first->GetSpeedWaveFolder());
    EXPECT_EQ(GetFFTWaveFolder(1), second->GetFFTWaveFolder());
    EXPECT_EQ(GetAIGainFolder(0), first->GetWorkFolder() + QStringLiteral("/AIGain/"));

    // Two boxes' holds: the window is enabled once both have let go.
    int box1 = 0, box2 = 0;
    // EnableMainWindow keeps one hold per key pointer. The first FALSE returns 0 and disables the
    // window, later calls return non-zero, and the window is enabled again only after both keys
    // release.
    EXPECT_EQ(EnableMainWindow(&box1, FALSE), 0);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_NE(EnableMainWindow(&box2, FALSE), 0);
    EXPECT_NE(EnableMainWindow(&box1, TRUE), 0);
    EXPECT_FALSE(main->isEnabled());
    EXPECT_NE(EnableMainWindow(&box2, TRUE), 0);
    EXPECT_TRUE(main->isEnabled());

    // Without a work folder (no local data folder) there is no subfolder
    // either, never one at the root.
    const QString work = AfxGetRvSuiteApp().GetWorkFolder();
    AfxGetRvSuiteApp().SetWorkFolder(QString());
    // An empty work folder gives an empty subfolder path, never a bare "/AIGain/".
    EXPECT_TRUE(GetAIGainFolder(1).isEmpty());
    AfxGetRvSuiteApp().SetWorkFolder(work);
}

} // namespace
