// Converting the edit data to another driver series: every pair of series,
// the result grid, the status pane, the pages that follow the new type, and
// the ways the conversion does nothing.
#include "driver/RvTypeSBookMng.h"
#include "editdata/ParamChgDlg.h"
#include "params/ChgDrvTypeDlg.h"
#include "params/DriverSettingsFixture.h"
#include "params/SeriesConversion.h"
#include "platform/VSFlexGrid.h"
#include "shell/RvSettingDoc.h"
#include "shell/TuningSubDoc.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <map>

namespace {

// Eight series, converted pairwise in both directions: 56 conversions.
const std::int16_t kSeries[] = {RvType::K, RvType::QK, RvType::P, RvType::QP,
                                RvType::RK, RvType::RP, RvType::NV, RvType::YP};

// Column 0 of a grid row holds the parameter number ("PRM" and the number), and column 2 its
// outcome.
struct GridRow {
    QString number;
    QString result;
};

// Runs the command choosing target in the type dialog; the grid's rows when
// it was shown.
std::vector<GridRow> Convert(SettingsRoad& r, std::int16_t target, bool* gridShown = nullptr)
{
    r.dialogs.On<CChgDrvTypeDlg>([target](CChgDrvTypeDlg& d) {
        d.m_cbType->setCurrentIndex(d.m_cbType->findData(static_cast<int>(target)));
        d.OnOK();
    });
    std::vector<GridRow> rows;
    bool shown = false;
    r.dialogs.On<CParamChgDlg>([&](CParamChgDlg& d) {
        shown = true;
        for (int row = 1; row < d.m_grid->Rows(); ++row)
            rows.push_back({d.m_grid->TextMatrix(row, 0), d.m_grid->TextMatrix(row, 2)});
        d.OnOK();
    });
    CSeriesConversion(r.Edit(), r.view, r.settings.get()).OnChgDrvType();
    if (gridShown)
        *gridShown = shown;
    return rows;
}

// An edit data of one series, read from a driver of another.
void Prepare(SettingsRoad& r, std::int16_t type)
{
    CSBookWinDoc& doc = r.Edit();
    doc.m_typeMng.SetEditType(type);
    doc.m_typeMng.CreatePrmInfo();
    for (int n = 1; n <= 120; ++n) {
        doc.m_typeMng.FillDefaultIfEmpty(doc.m_strParam[n], n);
        doc.m_nStoreFlag[n] = 1;
    }
    doc.m_strDriverType = QStringLiteral("QP type");
    doc.m_strModel = QStringLiteral("RV7124");
    doc.m_strSerial = QStringLiteral("S123");
    doc.m_nMaxSpeed = 300;
}

TEST(SeriesConversion, EveryPairOfSeriesConvertsAndReportsEachParameter)
{
    for (std::int16_t from : kSeries)
        for (std::int16_t to : kSeries) {
            if (from == to)
                continue;
            // A new road for each pair, so one conversion's effects never carry over into the
            // next.
            SettingsRoad r(RvType::RP);
            SCOPED_TRACE(CRvTypeMng::TypeNameFromCode(from).toStdString() + " -> "
                         + CRvTypeMng::TypeNameFromCode(to).toStdString());
            Prepare(r, from);
            const std::vector<GridRow> rows = Convert(r, to);
            CSBookWinDoc& doc = r.Edit();

            EXPECT_EQ(doc.m_typeMng.GetEditType(), to);
            // Converted data no longer describes a real driver: the model becomes "RV Series", the
            // serial is emptied and the maximum speed becomes 100.
            EXPECT_EQ(doc.m_strModel, QStringLiteral("RV Series"));
            EXPECT_TRUE(doc.m_strSerial.isEmpty());
            EXPECT_EQ(doc.m_nMaxSpeed, 100);
            // The pane keeps the type of the driver the data came from.
            EXPECT_EQ(r.view.pane, QStringLiteral("QP type"));
            EXPECT_EQ(r.view.listings, 1);
            EXPECT_TRUE(r.settings->IsModified());

            // The information and tuning pages follow, with parameter information.
            auto* setting = dynamic_cast<CRvTypeSBookMng*>(&r.settings->m_subDocs.Setting()->GetTypeMng());
            auto* tuning = dynamic_cast<CRvTypeSBookMng*>(&r.settings->m_subDocs.Tuning()->GetTypeMng());
            for (CRvTypeSBookMng* page : {setting, tuning}) {
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page->GetEditType(), to);
                // GetFlagB(1) is 1 only when the page's type manager has parameter information for
                // the new series.
                EXPECT_EQ(page->GetFlagB(1), 1);
            }

            // One row per parameter the new series stores, each with its outcome.
            CRvTypeSBookMng target;
            target.SetEditType(to);
            target.CreatePrmInfo();
            std::vector<QString> expectedRows;
            for (int n = 1; n <= 120; ++n)
                if (target.GetFlagB(n) == 1)
                    expectedRows.push_back(QStringLiteral("PRM%1").arg(n));
            std::vector<QString> numbers;
            std::map<int, QString> result;
            for (const GridRow& row : rows) {
                numbers.push_back(row.number);
                // mid(3) drops the "PRM" prefix, so each outcome is looked up by its parameter
                // number.
                result[row.number.mid(3).toInt()] = row.result;
            }
            EXPECT_EQ(numbers, expectedRows);
            for (const auto& [n, outcome] : result) {
                SCOPED_TRACE(n);
                // Parameters 52 to 60 are I/O functions and are always reported "OK". Elsewhere,
                // "OK" means kept with its flag set, "NG" means emptied and unflagged, and
                // anything else must be "N/A" with the flag cleared. The N/A text is not checked,
                // because it may hold the new default (see PRM16 below).
                const bool io = n >= 52 && n <= 60;
                if (io) {
                    // An I/O function is kept or reset to the new default, never reported.
                    EXPECT_EQ(outcome, QStringLiteral("OK"));
                    EXPECT_FALSE(doc.m_strParam[n].isEmpty());
                } else if (outcome == u"OK") {
                    EXPECT_FALSE(doc.m_strParam[n].isEmpty());
                    EXPECT_EQ(doc.m_nStoreFlag[n], 1);
                } else if (outcome == u"NG") {
                    EXPECT_TRUE(doc.m_strParam[n].isEmpty());
                    EXPECT_EQ(doc.m_nStoreFlag[n], 0);
                } else {
                    EXPECT_EQ(outcome, QStringLiteral("N/A"));
                    EXPECT_EQ(doc.m_nStoreFlag[n], 0);
                }
            }
        }
}

TEST(SeriesConversion, PToYPKeepsSetsDefaultsAndEmptiesByTheNewLimits)
{
    SettingsRoad r(RvType::P);
    Prepare(r, RvType::P);
    CSBookWinDoc& doc = r.Edit();
    doc.m_strParam[16] = QStringLiteral("100");   // pulses, not carried over to YP
    doc.m_strParam[5] = QStringLiteral("50");     // rpm: 1..100 in P, 1..20 in YP
    doc.m_strParam[22] = QStringLiteral("1500");  // msec: 0..2000 in both
    std::map<QString, QString> result;
    for (const GridRow& row : Convert(r, RvType::YP))
        result[row.number] = row.result;

    EXPECT_EQ(result["PRM16"], QStringLiteral("N/A"));
    // A value that is not carried over takes the YP default, which begins with 15000.
    EXPECT_TRUE(doc.m_strParam[16].startsWith(QStringLiteral("15000"))) << doc.m_strParam[16].toStdString();
    // 50 rpm fits P's range of 1 to 100 but not YP's 1 to 20, so it is emptied and reported "NG".
    EXPECT_EQ(result["PRM5"], QStringLiteral("NG"));
    EXPECT_TRUE(doc.m_strParam[5].isEmpty());
    EXPECT_EQ(result["PRM22"], QStringLiteral("OK"));
    // Kept values take the new series' display form.
    EXPECT_EQ(doc.m_strParam[22], QStringLiteral("1500 msec"));
}

TEST(SeriesConversion, NothingChangesWithoutAConfirmedNewType)
{
    // Choosing the current type again, cancelling the question that follows the choice, and
    // cancelling the type dialog itself.
    enum Way { SameType, CancelQuestion, CancelDialog };
    for (Way way : {SameType, CancelQuestion, CancelDialog}) {
        SettingsRoad r(RvType::RP);
        Prepare(r, RvType::RP);
        CSBookWinDoc& doc = r.Edit();
        const QString before = doc.m_strParam[5];
        // Starts true, so each way must prove the grid never appeared.
        bool gridShown = true;
        if (way == CancelQuestion) {
            r.link.boxes().Answer(IDCANCEL);
            Convert(r, RvType::YP, &gridShown);
        } else if (way == CancelDialog) {
            // Convert would script OK on the type dialog, so this way runs the command directly
            // with the dialog answering cancel.
            r.dialogs.Reply<CChgDrvTypeDlg>(IDCANCEL);
            CSeriesConversion(doc, r.view, r.settings.get()).OnChgDrvType();
            gridShown = r.dialogs.Count(QStringLiteral("CParamChgDlg")) > 0;
        } else {
            Convert(r, RvType::RP, &gridShown);
        }
        EXPECT_FALSE(gridShown) << way;
        EXPECT_EQ(doc.m_typeMng.GetEditType(), RvType::RP) << way;
        EXPECT_EQ(doc.m_strModel, QStringLiteral("RV7124")) << way;
        EXPECT_EQ(doc.m_strSerial, QStringLiteral("S123")) << way;
        EXPECT_EQ(doc.m_strParam[5], before) << way;
        EXPECT_FALSE(r.settings->IsModified()) << way;
        EXPECT_EQ(r.view.listings, 0) << way;
    }
}

TEST(SeriesConversion, AnEditTypeWithoutParameterInformationIsRefused)
{
    // Each of these edit types lacks parameter information. A warning is shown and no dialog
    // opens, and PRM3's text and flag show that the data is left as it was.
    for (std::int16_t type : {RvType::Old, RvType::D, RvType::QP2, RvType::FY1st}) {
        SettingsRoad r(RvType::RP);
        CSBookWinDoc& doc = r.Edit();
        doc.m_typeMng.SetEditType(type);
        doc.m_strParam[3] = QStringLiteral("12345");
        doc.m_nStoreFlag[3] = 1;
        CSeriesConversion(doc, r.view, r.settings.get()).OnChgDrvType();
        ASSERT_EQ(r.link.BoxIds(), std::vector<int>{3098}) << type;
        EXPECT_EQ(r.link.boxes().Records()[0].Icon(), MB_ICONWARNING);
        EXPECT_TRUE(r.dialogs.Records().empty());
        EXPECT_EQ(doc.m_typeMng.GetEditType(), type);
        EXPECT_EQ(doc.m_strParam[3], QStringLiteral("12345"));
        EXPECT_EQ(doc.m_nStoreFlag[3], 1);
        EXPECT_FALSE(r.settings->IsModified());
    }
}

} // namespace
