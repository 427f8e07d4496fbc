/*
 * Reads and writes the point table one parameter per field, with RowParam giving the numbers and
 * the scale helpers handling settings that travel in thousandths. The read gathers the common row
 * and every row into locals and copies them into the edit data only after every reply came. The
 * store writes every field and reports whether all were accepted. Both commands first pass
 * PrepareForPointTable, which opens the port, identifies the driver with the type comparison and
 * checks point-table support.
 */
#include "editdata/SBookPointTableTransfer.h"

#include "driver/MSCommDlg.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "generators/codec/PointTableRow.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"

#include <array>

namespace {

constexpr int kCommonOrderParam = 197;

// The parameter of position k (1..5) of row r.
int RowParam(int r, int k)
{
    // For example, row 2, position 4 is 199 + 10 + 4 = 213.
    return 199 + 5 * r + k;
}

std::int16_t CodeFromReply(const QString& reply)
{
    // Keeps the number in 16 bits, so "65535" comes back as -1, matching CodeText.
    return static_cast<std::int16_t>(LeadingLong(reply));
}

bool IsTimeOrSpeedUnit(std::int16_t code)
{
    return code == 1 || code == 2;
}

} // namespace

QString CSBookPointTableTransfer::CodeText(std::int16_t code)
{
    // Sent unsigned: -1 goes out as "65535".
    return Format(QStringLiteral("%d"), static_cast<unsigned>(static_cast<std::uint16_t>(code)));
}

QString CSBookPointTableTransfer::ScaledFromDriver(const QString& reply)
{
    // "90000" gives 90.000, trimmed to "90"; "1500" gives "1.5".
    QString text = Format(QStringLiteral("%.3f"), LeadingDouble(reply) / 1000.0);
    TrimTrailingZeros(text);
    return text;
}

QString CSBookPointTableTransfer::ScaledToDriver(const QString& setting)
{
    // Rounded to whole thousandths: "1.5" gives "1500".
    return Format(QStringLiteral("%.0f"), LeadingDouble(setting) * 1000.0);
}

bool CSBookPointTableTransfer::IsSetting1Scaled(const _STPOINTTBL& row, const _STPOINTTBL& common)
{
    // Scaled when the row's unit 1 code is 1, or when it is 0 and the common row's code is 1.
    return row.unit1 == 1 || (row.unit1 == 0 && common.unit1 == 1);
}

bool CSBookPointTableTransfer::IsSetting2Scaled(const _STPOINTTBL& row, const _STPOINTTBL& common)
{
    return IsTimeOrSpeedUnit(row.unit2) || (row.unit2 == 0 && IsTimeOrSpeedUnit(common.unit2));
}

int CSBookPointTableTransfer::ReadPointTableFromDriver()
{
    WaitCursor wait(m_view);
    // Everything is read aside and taken over only when the whole table came.
    std::array<std::int16_t, 3> codes{};
    for (int i = 0; i < 3; ++i) {
        const QString reply = Exchange(Format(QStringLiteral("L9 %d\r\n"), kCommonOrderParam + i));
        if (IsFailedReply(reply))
            return 0;
        codes[static_cast<size_t>(i)] = CodeFromReply(reply);
    }
    _STPOINTTBL common;
    common.tableNo = -1;
    common.order = codes[0];
    common.unit1 = codes[1];
    common.unit2 = codes[2];
    common.setFlag = 1;

    std::array<_STPOINTTBL, CSBookWinDoc::kPointRows> rows;
    for (int r = 0; r < CSBookWinDoc::kPointRows; ++r) {
        _STPOINTTBL row;
        row.tableNo = static_cast<std::int16_t>(r);
        // Positions are read in order. Position 1, the order code, comes first, so positions 2 to
        // 5 are checked against the code just read, and both unit codes are known before the
        // settings that depend on them.
        for (int k = 1; k <= 5; ++k) {
            if (!IsParamApplicable(k, row.order))
                continue;
            const QString reply = Exchange(Format(QStringLiteral("L9 %d\r\n"), RowParam(r, k)));
            if (IsFailedReply(reply))
                return 0;
            switch (k) {
            case 1: row.order = CodeFromReply(reply); break;
            case 2: row.unit1 = CodeFromReply(reply); break;
            case 3: row.unit2 = CodeFromReply(reply); break;
            // A setting that is not scaled is kept as the raw reply.
            case 4: row.value1 = IsSetting1Scaled(row, common) ? ScaledFromDriver(reply) : reply; break;
            case 5: row.value2 = IsSetting2Scaled(row, common) ? ScaledFromDriver(reply) : reply; break;
            }
        }
        row.setFlag = 1;
        rows[static_cast<size_t>(r)] = row;
    }
    // The edit data changes only here.
    m_doc.m_bPointTable = 1;
    m_doc.m_commonRow = common;
    for (int r = 0; r < CSBookWinDoc::kPointRows; ++r)
        m_doc.m_rows[r] = rows[static_cast<size_t>(r)];
    return 1;
}

int CSBookPointTableTransfer::StorePointTableToDriver()
{
    WaitCursor wait(m_view);
    int ok = 1;
    // A failure is noted but does not stop the writes that follow.
    auto write = [&](int param, const QString& value) {
        // A setting holding a line break would make further commands.
        if (HasLineBreak(value)) {
            ok = 0;
            return;
        }
        if (IsFailedReply(Exchange(Format(QStringLiteral("L7 %d %s\r\n"), param, value))))
            ok = 0;
    };
    const _STPOINTTBL& common = m_doc.m_commonRow;
    // The common row goes first, then each row's applicable fields, chosen by that row's own order
    // code.
    write(kCommonOrderParam, CodeText(common.order));
    write(kCommonOrderParam + 1, CodeText(common.unit1));
    write(kCommonOrderParam + 2, CodeText(common.unit2));
    for (int r = 0; r < CSBookWinDoc::kPointRows; ++r) {
        const _STPOINTTBL& row = m_doc.m_rows[r];
        for (int k = 1; k <= 5; ++k) {
            if (!IsParamApplicable(k, row.order))
                continue;
            QString value;
            switch (k) {
            case 1: value = CodeText(row.order); break;
            case 2: value = CodeText(row.unit1); break;
            case 3: value = CodeText(row.unit2); break;
            // Settings follow the same unit rules as the read, so the two mirror each other.
            case 4: value = IsSetting1Scaled(row, common) ? ScaledToDriver(row.value1) : row.value1; break;
            case 5: value = IsSetting2Scaled(row, common) ? ScaledToDriver(row.value2) : row.value2; break;
            }
            write(RowParam(r, k), value);
        }
    }
    return ok;
}

bool CSBookPointTableTransfer::PrepareForPointTable()
{
    CSBookLinkPrep prep(m_link, m_doc, m_view);
    if (!prep.RunPortOpenLoop())
        return false;
    // The type comparison is on, so a driver whose type differs from the edit data's stops here
    // with message 3075. The call also stores serial, model and speed.
    if (prep.PrepareDriverTransfer(1, 1, 1) == 0) {
        AfxMessageBox(3075, MB_ICONSTOP);
        return false;
    }
    // Both the driver kind and its firmware must support the point table.
    if (!IsPointTableCapable(m_doc) || !DriverSupportsPointTable(m_doc)) {
        ViewBox(6066, MB_ICONWARNING);
        return false;
    }
    return true;
}

void CSBookPointTableTransfer::OnReadPointTbl()
{
    if (!PrepareForPointTable())
        return;
    // An existing table is kept unless the user confirms; on OK its rows are emptied before the
    // read.
    if (m_doc.m_bPointTable != 0) {
        if (AfxMessageBox(3015, MB_OKCANCEL) != IDOK)
            return;
        m_doc.EmptyPointTableRows();
    }
    if (ReadPointTableFromDriver())
        ViewBox(3026, MB_OK);
    else
        ViewBox(3027, MB_ICONWARNING);
    // The listing is rebuilt whether the read succeeded or not.
    m_view.BuildListing();
}

void CSBookPointTableTransfer::OnStorePointTbl()
{
    if (!PrepareForPointTable())
        return;
    QString mode;
    // The mode is read through the link itself, and "M6" refuses the store.
    m_link.Query(QStringLiteral("L21\r\n"), mode);
    if (mode == u"M6") {
        ViewBox(3029, MB_ICONWARNING);
        return;
    }
    if (AfxMessageBox(3056, MB_OKCANCEL) != IDOK)
        return;
    if (StorePointTableToDriver())
        ViewBox(3030, MB_OK);
    else
        ViewBox(3031, MB_ICONWARNING);
}
