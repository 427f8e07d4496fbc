// Measures the parameter wizard on an edit data holding every parameter and
// 1000 programs, through the listing view: opening (the texts read into the
// pages and the first page shown) and finishing with one changed value (the
// texts written back, copied into the edit data and the listing written
// again). Targets: opening under 150 ms, finishing under 200 ms.
//
//   WizardBench [runs]        (default: 20)
#include "app/SubsystemRegistration.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/RvTypeCodes.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SBookWinView.h"
#include "params/ParaSheet1.h"
#include "params/ParamSettingCommand.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Every parameter at its default in its display form, and 1000 programs of
// about 60 characters.
void Fill(CSBookWinDoc& doc)
{
    doc.m_typeMng.SetType(RvType::RP);
    doc.m_typeMng.SyncEditType();
    CPrmInfoRPRK info;
    info.m_nOwnType = RvType::RP;
    for (int n = 1; n <= 120; ++n) {
        QString text;
        info.MakeDefaultText(text, n);
        info.FormatParamText(text, n);
        doc.m_strParam[n] = text;
        doc.m_nStoreFlag[n] = info.GetFlagD(n);
    }
    doc.m_strParam[83] = QStringLiteral("5");
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        QString text = Format("M%d:O%d;N1G105A", i, i);
        text += QString(56 - text.size(), u'1') + QStringLiteral(";N2M30;");
        doc.m_strProgram[i] = text;
    }
    doc.RecountPrograms();
}

void Press(CParaSheet1& sheet, int id) { sheet.GetDlgItemAs<QPushButton>(id)->click(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    RegisterSubsystems();
    AfxGetRvSuiteApp().SetCodePage(1252);
    CRvSuiteDoc settings;
    settings.OnNewDocument();
    CSBookWinView view;
    view.SetDocument(&settings);
    view.resize(900, 700);
    view.show();
    CSBookWinDoc& doc = *view.GetEditData();
    Fill(doc);
    view.BuildListing();
    QCoreApplication::processEvents();

    std::vector<double> opening;
    std::vector<double> finishing;
    QElapsedTimer timer;
    for (int r = 0; r < runs; ++r) {
        ScriptedDialogs script;
        script.On<CParaSheet1>([&](CParaSheet1& sheet) {
            sheet.show();
            QCoreApplication::processEvents();
            opening.push_back(timer.nsecsElapsed() / 1e6);
            // One changed value: the jog speed.
            sheet.Page1().SetDlgItemText(1154, Format("%d.5", 10 + r % 2));
            for (int i = 0; i < 3; ++i)
                Press(sheet, ID_WIZNEXT);
            timer.restart();
            Press(sheet, ID_WIZFINISH);
        });
        timer.start();
        CParamSettingCommand(doc, view, &settings).OnParamSetting();
        QCoreApplication::processEvents();
        finishing.push_back(timer.nsecsElapsed() / 1e6);
    }
    const bool changed = doc.m_strParam[14].endsWith(QStringLiteral(".5 rpm"));
    std::printf("parameter wizard, %d runs, every parameter and %d programs\n", runs, doc.m_nProgramCount);
    std::printf("  opening   (parse, first page shown):        median %7.1f ms, max %7.1f ms (target < 150 ms)\n",
                Median(opening), *std::max_element(opening.begin(), opening.end()));
    std::printf("  finishing (copy-back, listing rebuilt):     median %7.1f ms, max %7.1f ms (target < 200 ms)\n",
                Median(finishing), *std::max_element(finishing.begin(), finishing.end()));
    if (!changed) {
        std::fprintf(stderr, "WizardBench: the changed value did not reach the edit data\n");
        return 1;
    }
    return 0;
}
