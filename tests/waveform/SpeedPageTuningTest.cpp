// The tuning commands on the speed page: the driver's auto tuning and the
// semi-automatic gain test, whose motion the page's capture records.
#include "SpeedPageTestSupport.h"

#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "waveform/RvSpeedView.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/SGainThurnDlg.h"
#include "waveform/SpeedPageTuning.h"

#include <gtest/gtest.h>

namespace {

// The commands sent from the first one that starts with the text on.
QStringList From(const QStringList& transcript, const QString& first)
{
    for (qsizetype i = 0; i < transcript.size(); ++i)
        if (transcript[i].startsWith(first))
            return transcript.mid(i);
    return {};
}

} // namespace

TEST_F(SpeedPageTest, AutoTuningIdentifiesTheDriverOnThePageFirst)
{
    Connect(RvType::RP, SimLink::Port::Closed);
    link->boxes().Answer(IDOK);   // message 3000: reconnect
    script.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnCancel(); });
    Speed().m_nTuneResultView = 1;
    CSpeedPageTuning::OnAutoTuning(*page, page->capture, &link->dlg());

    EXPECT_EQ(link->BoxIds(), std::vector<int>({3000}));
    EXPECT_EQ(page->reconnects, 1);
    const QStringList t = link->Transcript();
    // The page's identity step (with the reconnect's own), then the readings.
    EXPECT_EQ(t.count(QStringLiteral("L88\r\n")), 2);
    EXPECT_EQ(From(t, QStringLiteral("L9 80")).size(), 8);
    EXPECT_EQ(page->texts[1002].endsWith(QStringLiteral("[RP type]")), true);
    EXPECT_EQ(Speed().m_nTuneResultView, 0);
    EXPECT_EQ(Speed().m_autoTunePrm[7], link->engine().MParam(87));
    EXPECT_EQ(script.Count(QStringLiteral("CAutoThurnRPTypeDlg")), 1);
}

TEST_F(SpeedPageTest, SemiAutomaticTestCapturesItsMotion)
{
    Connect(RvType::NV);
    link->engine().SetParam(83, QStringLiteral("12"));
    link->engine().SetParam(101, QStringLiteral("0"));
    link->engine().SetParam(102, QStringLiteral("0"));
    link->engine().SetMode(1);
    ChooseGraph(4);
    script.On<CSGainThurnDlg>([](CSGainThurnDlg& d) {
        d.SetDlgItemText(1171, QStringLiteral("30"));
        d.SetDlgItemText(1172, QStringLiteral("0.5"));
        d.OnOK();
    });
    int receiving = 0;
    link->boxes().OnBox([&](const MessageBoxRecord& r) {
        if (r.id != 3004)
            return;
        ++receiving;
        // While the box is up the page's timers run: a second brings both passes in.
        Wait(1000);
        Wait(1000);
    });
    CSpeedPageTuning::OnSemiAutoTuning(*page, page->capture, &link->dlg());

    EXPECT_EQ(receiving, 1);
    EXPECT_EQ(page->endings, std::vector<int>{CSpeedCapture::Received});
    const QStringList moves = From(link->Transcript(), QStringLiteral("S3"));
    ASSERT_GE(moves.size(), 4);
    EXPECT_EQ(moves.mid(0, 3), QStringList({QStringLiteral("S3 G91.1G105G11A-30f0.5\r\n"),
                                            QStringLiteral("S3 G91.1G105G11A30f0.5\r\n"), QStringLiteral("M1\r\n")}));
    // Then the page's monitor start with its identity step and the two passes.
    EXPECT_TRUE(moves.contains(QStringLiteral("L80 66\r\n")));
    EXPECT_TRUE(moves.contains(QStringLiteral("L80 67\r\n")));
    EXPECT_EQ(Speed().m_nGraph1, 4);
    const auto maxAbs = [](const CRvSpeedDoc::Trace& t) {
        double m = 0;
        for (double v : t)
            m = std::max(m, std::fabs(v));
        return m;
    };
    // The recording holds the back move: the rotor moved.
    EXPECT_GT(maxAbs(Speed().m_trace1Second), 0.0);
    EXPECT_EQ(link->BoxIds().back(), 3005);
    QFile::remove(Speed().GetWaveFilePath(4));
}

TEST_F(SpeedPageTest, SemiAutomaticTestStopsWaitingForACaptureThatEnded)
{
    Connect(RvType::RP);
    link->engine().SetParam(83, QStringLiteral("12"));
    link->engine().SetMode(1);
    ChooseGraph(1);
    script.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnOK(); });
    int receiving = 0;
    link->boxes().OnBox([&](const MessageBoxRecord& r) {
        // The page is left while the box is up.
        if (r.id == 3004 && ++receiving == 1)
            page->capture.OnStopMonitor(0);
    });
    CSpeedPageTuning::OnSemiAutoTuning(*page, page->capture, &link->dlg());
    EXPECT_EQ(receiving, 1);

    // A graph number that was cancelled shows no box at all.
    Connect(RvType::RP);
    link->engine().SetParam(83, QStringLiteral("12"));
    link->engine().SetMode(1);
    receiving = 0;
    link->boxes().OnBox([&](const MessageBoxRecord& r) { receiving += r.id == 3004; });
    script.On<CRvSpdGraphNumDlg>([](CRvSpdGraphNumDlg& d) { d.OnCancel(); });
    script.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnOK(); });
    CSpeedPageTuning::OnSemiAutoTuning(*page, page->capture, &link->dlg());
    EXPECT_EQ(receiving, 0);
    EXPECT_EQ(link->BoxIds(), std::vector<int>({3005}));
}

TEST_F(SpeedPageTest, TheSpeedViewCarriesBothTuningCommandsOut)
{
    Connect(RvType::YP);
    link->engine().SetParam(83, QStringLiteral("12"));   // tuned before
    CRvSpeedView view;
    view.SetDocument(settings.get());
    script.On<CAutoThurnRPTypeDlg>([](CAutoThurnRPTypeDlg& d) { d.OnCancel(); });
    EXPECT_TRUE(view.ExecuteCommand(IDM_SPD_AUTO_THURN));
    EXPECT_EQ(script.Count(QStringLiteral("CAutoThurnRPTypeDlg")), 1);

    script.On<CSGainThurnDlg>([](CSGainThurnDlg& d) { d.OnCancel(); });
    EXPECT_TRUE(view.ExecuteCommand(IDM_SGAIN_THURN));
    EXPECT_EQ(script.Count(QStringLiteral("CSGainThurnDlg")), 1);
    for (UINT id : {IDM_SPD_AUTO_THURN, IDM_SGAIN_THURN}) {
        CCmdUI ui(id);
        view.UpdateCommand(ui);
        EXPECT_TRUE(ui.m_bEnabled) << id;
    }
    view.SetDocument(nullptr);
}
