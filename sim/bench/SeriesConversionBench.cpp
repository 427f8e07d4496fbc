// Measures converting the edit data's 120 parameters to another driver series,
// from the command until the result grid is on the screen (laid out and
// painted, offscreen). The pair of series is the one whose conversion changes
// the most parameters; prints the median and the slowest of the runs
// (target: under 200 ms).
//
//   SeriesConversionBench [runs, default 50]
#include "app/SubsystemRegistration.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "editdata/ParamChgDlg.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "params/ChgDrvTypeDlg.h"
#include "params/SeriesConversion.h"
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "platform/VSFlexGrid.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class QuietView : public CSBookViewServices {
public:
    void BuildListing() override {}
    void SetDriverTypePane(const QString&) override {}
    QWidget* MessageOwner() override { return nullptr; }
    void SetDriverTypeAll(const QString&) override {}
    void SyncPageTypeManagers() override {}
};

const std::int16_t kSeries[] = {RvType::K, RvType::QK, RvType::P, RvType::QP,
                                RvType::RK, RvType::RP, RvType::NV, RvType::YP};

// One conversion of a full parameter set; the milliseconds until the grid
// showed and how many parameters did not convert as they were.
struct Outcome {
    double ms = 0.0;
    int changed = 0;
};

Outcome ConvertOnce(std::int16_t from, std::int16_t to)
{
    CRvSuiteDoc settings;
    settings.OnNewDocument();
    auto* doc = dynamic_cast<CSBookWinDoc*>(settings.m_subDocs.EditData());
    doc->m_typeMng.SetEditType(from);
    doc->m_typeMng.CreatePrmInfo();
    for (int n = 1; n <= 120; ++n) {
        doc->m_typeMng.FillDefaultIfEmpty(doc->m_strParam[n], n);
        if (doc->m_strParam[n].isEmpty())
            doc->m_strParam[n] = QStringLiteral("1");
        doc->m_nStoreFlag[n] = 1;
    }

    ScriptedDialogs dialogs;
    ScriptedMessageBoxes boxes;
    dialogs.On<CChgDrvTypeDlg>([to](CChgDrvTypeDlg& d) {
        d.m_cbType->setCurrentIndex(d.m_cbType->findData(static_cast<int>(to)));
        d.OnOK();
    });
    Outcome outcome;
    QElapsedTimer timer;
    dialogs.On<CParamChgDlg>([&](CParamChgDlg& d) {
        d.show();
        d.repaint();
        QApplication::processEvents();
        outcome.ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        for (int row = 1; row < d.m_grid->Rows(); ++row)
            if (d.m_grid->TextMatrix(row, 2) != QLatin1String("OK"))
                ++outcome.changed;
        d.OnOK();
    });
    QuietView view;
    timer.start();
    CSeriesConversion(*doc, view, &settings).OnChgDrvType();
    return outcome;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    RegisterSubsystems();
    AfxGetRvSuiteApp().SetCodePage(1252);

    std::int16_t bestFrom = 0, bestTo = 0;
    int most = -1;
    for (std::int16_t from : kSeries)
        for (std::int16_t to : kSeries)
            if (from != to) {
                const int changed = ConvertOnce(from, to).changed;
                if (changed > most) {
                    most = changed;
                    bestFrom = from;
                    bestTo = to;
                }
            }

    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(ConvertOnce(bestFrom, bestTo).ms);
    std::sort(times.begin(), times.end());
    std::printf("%s -> %s (%d of the listed parameters not OK), %d runs: median %.1f ms, slowest %.1f ms "
                "(target < 200 ms)\n",
                qPrintable(CRvTypeMng::TypeNameFromCode(bestFrom)), qPrintable(CRvTypeMng::TypeNameFromCode(bestTo)),
                most, runs, times[times.size() / 2], times.back());
    return times.back() < 200.0 ? 0 : 1;
}
