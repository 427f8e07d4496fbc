// Measures the table-program editor the way the listing view opens it: an
// edit data with 1000 filled program slots, 100 of them table programs (one
// of 91 rows, the others 10 to 90 rows), is copied in, the editor lists the
// table programs and is shown once. Then a 91-row program is selected in
// the program list: the table on screen is written back, the new one read,
// and the grid and fields shown and painted.
// Targets: opening under 300 ms, selecting under 50 ms.
//
//   TablePrgEditorBench [runs]      (default 5; QT_QPA_PLATFORM=offscreen works)
#include "driver/RvTypeSBookMng.h"
#include "generators/TablePrgDlg.h"
#include "generators/codec/TableProgramCodec.h"
#include "platform/DialogRunner.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A row of each kind in turn, with values the editor accepts.
_STTABLEPARAM Row(int i, int count)
{
    _STTABLEPARAM r;
    r.rowNo = static_cast<std::uint16_t>(i);
    r.order = static_cast<std::uint16_t>(i % 5);
    r.waitStart = static_cast<std::uint16_t>(i % 2);
    switch (r.order) {
    case 0:
        r.motion = static_cast<std::uint16_t>(i % 6);
        r.value1 = QString::number(i % 360);
        r.value2 = QStringLiteral("1.5");
        r.brake = 1;
        r.delayTime = QStringLiteral("0.2");
        break;
    case 1:
        r.divCount = 12;
        r.motion = 0;
        r.value1 = QString::number(i % 12);
        r.value2 = QStringLiteral("20");
        r.unit2 = 1;
        r.mcodeKind = 1;
        break;
    case 2:
        r.motion = 1;
        r.value1 = QStringLiteral("5");
        r.value2 = QStringLiteral("0.5");
        break;
    case 3: r.value1 = QStringLiteral("0"); break;
    default:
        r.motion = 6;
        r.mcodeKind = 2;
        r.mcodeBit[0] = 3;
        r.mcodeBit[1] = 5;
        break;
    }
    if (i % 7 == 6) {
        r.nextAction = 1;
        r.jumpNo = static_cast<std::int16_t>((i * 13) % count);
    }
    return r;
}

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

void Report(const char* what, std::vector<double> v, int runs)
{
    std::sort(v.begin(), v.end());
    std::printf("%s: median %.1f ms (min %.1f, max %.1f) over %d runs\n", what, v[v.size() / 2], v.front(), v.back(),
                runs);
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

    // Slots 0 to 999: every tenth a table program, the others NC programs.
    CTablePrgPrograms::Slots texts;
    const CTableProgramCodec codec;
    const int longProgram = 500;
    for (int n = 0; n < CTablePrgPrograms::kSlots; ++n) {
        if (n % 10 != 0) {
            texts[static_cast<size_t>(n)] =
                QStringLiteral("NC %1:O%1;N1G105;N2G11;N3G90A%2F1;N4M0;N5G91A-45F0.5;N6M30;").arg(n).arg(n % 360);
            continue;
        }
        _STTABLEDATA program;
        program.memo = QStringLiteral("Table %1").arg(n);
        program.prgNo = static_cast<std::uint16_t>(n);
        const int count = n == longProgram ? 91 : 10 + n % 81;
        for (int i = 0; i < count; ++i)
            program.rows.append(Row(i, count));
        codec.TableDataToNcText(program, texts[static_cast<size_t>(n)]);
    }

    std::vector<double> open, select;
    for (int r = 0; r < runs; ++r) {
        auto dlg = std::make_unique<CTablePrgDlg>(&typeMng);
        dlg->ProgramTexts() = texts;
        int listed = 0, rows = 0;
        QElapsedTimer timer;
        script.On<CTablePrgDlg>([&](CTablePrgDlg& d) {
            d.show();
            QApplication::processEvents();
            open.push_back(Ms(timer));
            listed = static_cast<int>(d.Editor().programs.Entries().size());

            auto* numbers = d.GetDlgItemAs<QComboBox>(1437);
            const int index = numbers->findText(QString::number(longProgram));
            QElapsedTimer choose;
            choose.start();
            numbers->setCurrentIndex(index);
            emit numbers->activated(index);
            QApplication::processEvents();
            select.push_back(Ms(choose));
            rows = static_cast<int>(d.Editor().grid.Rows().size());
            d.EndDialog(IDCANCEL);
        });
        timer.start();
        dlg->DoModal();
        if (listed != 100 || rows != 91) {
            std::fprintf(stderr, "listed %d programs, selected one has %d rows\n", listed, rows);
            return 1;
        }
    }
    Report("table-program editor, open on 1000 slots (100 table programs)", open, runs);
    Report("table-program editor, select a 91-row program             ", select, runs);
    return 0;
}
