// Measures opening the equal-segment editor and the point-table editor the
// way the listing view opens them: an edit data with 1000 filled program
// slots (all equal-segment programs) and a full point table is copied in,
// the editor initialises (the equal-segment editor recognises and rebuilds
// every program) and is shown once. Target: under 300 ms each.
//
//   EditorOpenBench [runs]      (default 5; QT_QPA_PLATFORM=offscreen works)
#include "driver/RvTypeSBookMng.h"
#include "generators/PointTblDlg.h"
#include "generators/TobunkatuDlg.h"
#include "generators/codec/EqualSegmentProgram.h"
#include "platform/DialogRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Ends the dialog right after it is shown and painted.
template <class Dlg> double OpenOnce(ScriptedDialogs& script, Dlg& dlg)
{
    QElapsedTimer timer;
    script.On<Dlg>([](Dlg& d) {
        d.show();
        QApplication::processEvents();
        d.EndDialog(IDCANCEL);
    });
    timer.start();
    dlg.DoModal();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    ScriptedDialogs script;
    CRvTypeSBookMng typeMng;
    typeMng.SetType(9);
    typeMng.SetEditType(9);

    // 1000 equal-segment programs with varied settings.
    auto programs = std::make_unique<CEqualSegmentProgram::Slots>();
    auto records = std::make_unique<CEqualSegmentProgram::Slots>();
    for (int n = 0; n < CEqualSegmentProgram::SlotCount; ++n) {
        CEqualSegmentProgram p;
        p.m_strMemo = QStringLiteral("Station %1").arg(n);
        p.m_strPrgNo = QString::number(n);
        p.m_nSegments = 1 + n % 255;
        p.m_fMoveTime = 0.5f + static_cast<float>(n % 7);
        p.m_strHomePos = n % 3 == 0 ? QStringLiteral("1") : QStringLiteral("2");
        p.m_strBrake = n % 2 ? QStringLiteral("1") : QStringLiteral("2");
        p.m_strMCode = QString::number(1 + n % 3);
        p.GenerateProgram(*programs, *records);
    }

    std::vector<double> equal, point;
    for (int r = 0; r < runs; ++r) {
        auto dlg = std::make_unique<CTobunkatuDlg>(&typeMng);
        dlg->m_programs.m_astrProgram = *programs;
        dlg->m_programs.m_astrMemo = *records;
        equal.push_back(OpenOnce(script, *dlg));
        if (dlg->m_programs.Entries().size() != CEqualSegmentProgram::SlotCount) {
            std::fprintf(stderr, "only %d programs listed\n", static_cast<int>(dlg->m_programs.Entries().size()));
            return 1;
        }

        auto table = std::make_unique<CPointTblDlg>();
        table->tablePresent = 1;
        table->commonRow = _STPOINTTBL(-1);
        for (int i = 0; i < 64; ++i) {
            _STPOINTTBL row(static_cast<std::int16_t>(i));
            row.order = static_cast<std::int16_t>(i % 12);
            row.unit1 = static_cast<std::int16_t>(i % 4);
            row.value1 = QString::number(i * 10);
            table->pointRows[i] = row;
        }
        table->SetTypeMng(&typeMng);
        point.push_back(OpenOnce(script, *table));
    }
    std::printf("equal-segment editor, 1000 programs: median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                Median(equal), *std::min_element(equal.begin(), equal.end()),
                *std::max_element(equal.begin(), equal.end()), runs);
    std::printf("point-table editor, 65 rows:         median %.1f ms (min %.1f, max %.1f) over %d runs\n",
                Median(point), *std::min_element(point.begin(), point.end()),
                *std::max_element(point.begin(), point.end()), runs);
    return 0;
}
