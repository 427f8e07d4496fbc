// AI gain tuning's start, detail and area dialogs and the score table, on a
// speed document of an RP driver.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "waveform/AIGainScoreMatrixDlg.h"
#include "waveform/AIGainSettingDlg.h"
#include "waveform/AIGainTuneAreaSelDlg.h"
#include "waveform/AIGainTuneDlg.h"
#include "waveform/RvSpeedDoc.h"

namespace {

// One speed document serves every maker in this file. The immediately-run lambda that initialises
// ready fills it only on the first call.
CRvSpeedDoc& Doc()
{
    static CRvSpeedDoc doc;
    static const bool ready = [] {
        doc.OnNewDocument();
        doc.m_strDriverType = QStringLiteral("RP type");
        doc.RefreshTypeMng();
        doc.m_strModel = QStringLiteral("RV7124R");
        // Marks the three cells (8,6), (8,7) and (9,6).
        for (const auto& [g1, g2] : {std::pair{8, 6}, std::pair{8, 7}, std::pair{9, 6}})
            doc.m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
        // A run's result: a few scored cells around the best one, an alarm.
        CAIGainScoreMatrixTable& t = doc.GetTuner().Table();
        t.SetFileIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        t.SetTunedIdentity(QStringLiteral("100000"), QStringLiteral("1.0"));
        const struct {
            int g1, g2, score;
        } cells[] = {{6, 5, 48}, {6, 6, 66}, {7, 5, 70}, {7, 6, 84}, {8, 5, 78}, {8, 6, 93}, {9, 5, 81}, {9, 6, 88},
                     {10, 5, 74}, {6, 7, -1}};
        for (const auto& c : cells) {
            CAIGainSpeedRecord r;
            r.m_nG1 = c.g1;
            r.m_nG2 = c.g2;
            r.m_nScore = c.score;
            r.m_nMeasured = 1;
            r.m_dP = 301.2345;
            r.m_dI = 12.5;
            r.m_dD = 3.0625;
            if (c.score < 0)
                r.m_strAlarm = QStringLiteral("11 ");
            t.StoreRecord(r);
        }
        t.SetAdoptedCell(8, 6);
        return true;
    }();
    (void)ready;
    return doc;
}

QWidget* ScoreTable(GalleryScene& s)
{
    auto* dlg = new CAIGainScoreMatrixDlg(nullptr);
    // The dialog is initialised before its documents are set, so ShowResult fills an already-built
    // dialog.
    s.Dialog(dlg);
    dlg->SetTuningRunFlag(1);
    dlg->SetDocuments(&Doc(), &Doc().GetTuner().Table());
    dlg->ShowResult(QStringLiteral("RP type"), QStringLiteral("RV7124R"), QStringLiteral("R0123456"), 1);
    return dlg;
}

} // namespace

// Each shot makes a new dialog, but all of them read the same shared Doc().
RV_GALLERY("CAIGainTuneDlg", [](GalleryScene& s) { return s.Dialog(new CAIGainTuneDlg(nullptr, &Doc(), 1)); });
RV_GALLERY("CAIGainSettingDlg", [](GalleryScene& s) { return s.Dialog(new CAIGainSettingDlg(nullptr, &Doc())); });
RV_GALLERY("CAIGainTuneAreaSelDlg", [](GalleryScene& s) {
    auto* dlg = new CAIGainTuneAreaSelDlg;
    dlg->SetDocument(&Doc());
    return s.Dialog(dlg);
});
RV_GALLERY("CAIGainScoreMatrixDlg", ScoreTable);
