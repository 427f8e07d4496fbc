// The table program editor, on a program whose rows fill every column with
// its longest kind of text.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "generators/PointTblDlg.h"
#include "generators/TablePrgDlg.h"
#include "generators/TobunkatuDlg.h"
#include "generators/codec/TableProgramCodec.h"

#include <QCoreApplication>
#include <QFocusEvent>

namespace {

_STTABLEPARAM Row(std::uint16_t rowNo, std::uint16_t order, std::uint16_t motion)
{
    _STTABLEPARAM row;
    // Fields not set here keep the defaults of _STTABLEPARAM.
    row.rowNo = rowNo;
    row.order = order;
    row.motion = motion;
    return row;
}

QString TableProgramText()
{
    _STTABLEDATA program;
    program.memo = QStringLiteral("IDX-12");
    program.prgNo = 12;
    // Four rows are built: a division count with its widest values and M codes, a rotation with a
    // large negative value, a home return with omits and a jump, and a plain Other row.
    _STTABLEPARAM division = Row(0, TableOrder::DivisionCount, 1);
    division.divCount = 255;
    division.value1 = QStringLiteral("254");
    division.value2 = QStringLiteral("1500");
    division.unit2 = 1;
    division.brake = 1;
    division.delayTime = QStringLiteral("99.99");
    division.mcodeKind = 2;
    division.mcodeBit[0] = 3;
    division.mcodeBit[1] = 5;
    division.mcodeBit[2] = 7;
    division.waitStart = 1;
    program.rows.append(division);
    _STTABLEPARAM rotation = Row(1, TableOrder::Rotation, 5);
    rotation.unit1 = 1;
    rotation.value1 = QStringLiteral("-99999999");
    rotation.value2 = QStringLiteral("999.99");
    rotation.mcodeKind = 2;
    rotation.mcodeBit[0] = 0;
    program.rows.append(rotation);
    _STTABLEPARAM home = Row(2, TableOrder::HomeReturn, 2);
    home.omit1 = home.omit2 = 1;
    home.brake = 1;
    home.omitDelay = 1;
    home.nextAction = 1;
    home.jumpNo = 0;
    program.rows.append(home);
    program.rows.append(Row(3, TableOrder::Other, 7));
    QString text;
    // The codec turns the rows into NC text, which the dialog then reads as a program.
    CTableProgramCodec().TableDataToNcText(program, text);
    return text;
}

CRvTypeSBookMng& RpType()
{
    static CRvTypeSBookMng type;
    // The edit type is set on every call, not only on the first.
    type.SetEditType(RvType::RP);
    return type;
}

} // namespace

RV_GALLERY("CTablePrgDlg", [](GalleryScene& s) {
    auto* dlg = new CTablePrgDlg(&RpType());
    // The text goes into slot 12, matching program.prgNo.
    dlg->ProgramTexts()[12] = TableProgramText();
    return s.Dialog(dlg);
});

// The equal-segment editor with its longest explanation shown.
RV_GALLERY("CTobunkatuDlg-Explanation", [](GalleryScene& s) {
    auto* dlg = new CTobunkatuDlg(&RpType());
    s.Dialog(dlg);
    // A focus-in event is sent straight to item 1200, so the dialog reacts as if that control got
    // focus and shows its explanation.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dlg->GetDlgItem(1200), &in);
    return dlg;
});

// The point-table editor with a row of every order, its widest units and values.
RV_GALLERY("CPointTblDlg-Rows", [](GalleryScene& s) {
    auto* dlg = new CPointTblDlg;
    dlg->SetTypeMng(&RpType());
    dlg->commonRow = _STPOINTTBL(-1);
    for (std::int16_t r = 0; r < 64; ++r) {
        _STPOINTTBL& row = dlg->pointRows[r];
        row = _STPOINTTBL(r);
        // Order cycles 0 to 11. For orders up to 6, unit1 runs 3, 2, 1, 0 and unit2 runs 0, 1, 2;
        // other orders get -1 units. For example, row 5 gets order 5, unit1 2, unit2 2, while row
        // 7 gets order 7 and units -1.
        row.order = static_cast<std::int16_t>(r % 12);
        row.unit1 = row.order <= 6 ? static_cast<std::int16_t>(3 - r % 4) : -1;
        row.unit2 = row.order <= 6 ? static_cast<std::int16_t>(r % 3) : -1;
        row.value1 = QStringLiteral("-9999999");
        row.value2 = QStringLiteral("300");
        row.setFlag = 1;
    }
    // The rows and the table flag are set before Dialog, so initialisation sees them.
    dlg->tablePresent = 1;
    return s.Dialog(dlg);
});
