/*
 * Builds the printable listing of the edit data from the document's program, segment, parameter
 * and point-table stores. Build walks the sections in a fixed order and passes each chunk to a
 * callback, and Text joins the chunks into one string. NC programs that decode as table data are
 * held back for their own section, and programs with segment data are listed with their settings
 * instead of in the NC section. Program blocks are aligned with tab counts and point-table columns
 * with code-page byte widths.
 */
#include "editdata/SBookListingText.h"

#include "editdata/ParamNameIds.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookWinDoc.h"
#include "generators/codec/PointTableRow.h"
#include "generators/codec/TableProgram.h"
#include "platform/CodePage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <QList>
#include <algorithm>

namespace {

constexpr int kPrograms = CSBookWinDoc::kProgramSlots;
// The number of setting fields a segment record can list; fields past it are not shown.
constexpr int kSegmentRows = 21;

// Names of the point-table codes; 0 for a code without a name.
UINT OrderNameId(int code)
{
    // Indexed by code. Codes 1 to 11 have an entry; any other code gives 0, which NameOf turns
    // into an empty name.
    static const UINT ids[] = {0, 4536, 4537, 4538, 4539, 4540, 4541, 4869, 4870, 4549, 4871, 4872};
    return code >= 1 && code <= 11 ? ids[code] : 0;
}

UINT Unit1NameId(int code)
{
    static const UINT ids[] = {0, 4566, 4567, 4793};
    return code >= 1 && code <= 3 ? ids[code] : 0;
}

QString NameOf(UINT id)
{
    // Id 0 gives an empty text without loading a string.
    return id ? LoadStringId(id) : QString();
}

// The text after the first occurrence of c; all of it without one.
QString After(const QString& text, QChar c)
{
    const qsizetype at = text.indexOf(c);
    return at < 0 ? text : text.mid(at + 1);
}

bool HasColon(const QString& text)
{
    return text.contains(u':') || text.contains(QChar(0xFF1A));  // also the full-width colon
}

} // namespace

CSBookListingText::CSBookListingText(CSBookWinDoc& doc, int codePage) : m_doc(doc), m_nCodePage(codePage) {}

QString CSBookListingText::BlockLines(const QString& body)
{
    QString out;
    out.reserve(body.size() * 2);
    // The column counts the characters of the current block including its ";". A CR restarts the
    // count, and the CR itself counts as 1.
    int column = 0;
    for (QChar ch : body) {
        if (ch == u'\r')
            column = 0;
        out += ch;
        ++column;
        if (ch == u';') {
            // Shorter blocks get more tabs so that the check cells line up. "G1X10;" ends at
            // column 6 and gets three tabs, a 10-character block gets two, and one of 16 or more
            // gets one. Text after the last ";" is copied without a line end.
            out += column <= 7 ? QStringLiteral("\t\t\t") : column <= 15 ? QStringLiteral("\t\t") : QStringLiteral("\t");
            out += EmptyListingCell();
            out += QStringLiteral("\r\n");
            column = 0;
        }
    }
    return out;
}

QString CSBookListingText::Header()
{
    QString text;
    text.reserve(1024);
    text += QStringLiteral("ZEL ROTIVEN ") + m_doc.m_strModel + QStringLiteral("  [") +
            m_doc.m_typeMng.GetEditTypeName() + QStringLiteral("]");
    if (m_doc.m_nMaxSpeed != 100)
        text += LoadStringId(4276) + Format(QStringLiteral("%d"), m_doc.m_nMaxSpeed) + LoadStringId(4315);
    text += QStringLiteral("\r\n<< Serial No. >>\r\n") + m_doc.m_strSerial;
    text += QStringLiteral("\r\n<< NC program >>");
    return text;
}

QString CSBookListingText::ProgramChunk(int i) const
{
    const QString& t = m_doc.m_strProgram[i];
    const qsizetype colon = t.indexOf(u':');
    // The memo is the text before the first colon, and only when that colon is not the first
    // character. The body starts after the first ";", so "AB:x;G1;" gives memo "AB" and body
    // "G1;".
    const QString memo = colon > 0 ? t.left(colon) : QString();
    return LoadStringId(4277) + memo + QStringLiteral("\r\n") + LoadStringId(4316) +
           Format(QStringLiteral("%3d\r\n"), i) + BlockLines(After(t, u';'));
}

QString CSBookListingText::SegmentChunk(int i) const
{
    const QString& record = m_doc.m_strSegmentData[i];
    // The record is the memo followed by up to 21 fields, each ended by ";". A record with no ";"
    // has no memo and is taken as fields.
    const qsizetype semi = record.indexOf(u';');
    const QString memo = semi < 0 ? QString() : record.left(semi);
    QString rest = semi < 0 ? record : record.mid(semi + 1);
    QString text = Format(LoadStringId(4318), memo, i) + LoadStringId(4278);
    for (int k = 1; k <= kSegmentRows; ++k) {
        const qsizetype end = rest.indexOf(u';');
        if (end < 0)
            break;  // no further field: this row and the ones after it are left out
        const QString field = rest.left(end);
        rest = rest.mid(end + 1);
        // An empty field is skipped but keeps its number, so later rows keep their own labels (id
        // 4319 + k).
        if (field.isEmpty())
            continue;
        const QString label = LoadStringId(4319 + static_cast<UINT>(k));
        const qsizetype blank = field.indexOf(u' ');
        // A field with a colon goes after a tab. A field with a blank has the part before the
        // blank right-aligned in 9 columns and the rest, blank included, appended; row 13 is the
        // exception and is printed as it is. A plain field is right-aligned in 9 columns.
        if (HasColon(field))
            text += Format(QStringLiteral("%2d   %s\t%s\r\n"), k, label, field);
        else if (blank >= 0 && k == 13)
            text += Format(QStringLiteral("%2d   %s%s\r\n"), k, label, field);
        else if (blank >= 0)
            text += Format(QStringLiteral("%2d   %s%9s%s\r\n"), k, label, field.left(blank), field.mid(blank));
        else
            text += Format(QStringLiteral("%2d   %s%9s\r\n"), k, label, field);
    }
    return text;
}

QString CSBookListingText::ParameterChunk()
{
    // An empty parameter 1 leaves out the whole section, its closing text included.
    if (m_doc.m_strParam[1].isEmpty())
        return {};
    CRvTypeSBookMng& mng = m_doc.m_typeMng;
    QString text = LoadStringId(4279) + LoadStringId(4280);
    // The cap keeps the index inside the array even when the count is larger.
    const int last = std::min(m_doc.m_nParamCount, CSBookWinDoc::kParamSlots - 1);
    for (int n = 1; n <= last; ++n) {
        const QString& v = m_doc.m_strParam[n];
        // Skipped are parameters the edit type does not show, I/O parameters (the I/O section
        // lists those), and empty or blank-led texts.
        if (mng.GetFlagC(n) == 0 || mng.IsIoParamNo(n) == 1 || v.isEmpty() || v.startsWith(u' '))
            continue;
        const int id = ParamNameIds[n];
        const QString label = id ? LoadStringId(static_cast<UINT>(id)) : QString();
        // A value other than the default gets a "*" after its number.
        const bool changed = mng.IsDefaultValue(v, n) == 0;
        const qsizetype blank = v.indexOf(u' ');
        if (HasColon(v)) {
            text += Format(changed ? QStringLiteral("%2d * %s\t%s\r\n") : QStringLiteral("%2d   %s\t%s\r\n"), n, label, v);
        } else if (blank >= 0) {
            const QString u = v.left(blank);
            const QString w = v.mid(blank);
            QString format;
            // Parameters 6 and 37 pad the number part to 3 columns or not at all, unless their
            // label already holds a tab. All others pad to 9.
            if (n == 6 && !label.contains(u'\t'))
                format = changed ? QStringLiteral("%2d * %s%3s%s\r\n") : QStringLiteral("%2d   %s%3s%s\r\n");
            else if (n == 37 && !label.contains(u'\t'))
                format = changed ? QStringLiteral("%2d * %s%s%s\r\n") : QStringLiteral("%2d   %s%s%s\r\n");
            else
                format = changed ? QStringLiteral("%2d * %s%9s%s\r\n") : QStringLiteral("%2d   %s%9s%s\r\n");
            text += Format(format, n, label, u, w);
        } else if (n >= 100) {
            text += Format(changed ? QStringLiteral("%3d* %s%9s\r\n") : QStringLiteral("%3d  %s%9s\r\n"), n, label, v);
        } else {
            text += Format(changed ? QStringLiteral("%2d * %s%9s\r\n") : QStringLiteral("%2d   %s%9s\r\n"), n, label, v);
        }
    }
    return text + LoadStringId(4281);
}

QString CSBookListingText::IoChunk()
{
    // An empty parameter 52 leaves the section out; 52 is the first parameter the section shows.
    if (m_doc.m_strParam[52].isEmpty())
        return {};
    QString text = QStringLiteral("\r\n<< IO >>\r\n");
    auto withParam = [this](int n) { return m_doc.m_strParam[n] + Format(QStringLiteral(" [PRM%d]"), n); };
    for (int k = 0; k <= 13; ++k) {
        text += LoadStringId(4405 + static_cast<UINT>(k));
        if (k >= 9 && k <= 11)
            text += withParam(43 + k);
        else if (k == 13)
            text += withParam(55);
        text += QStringLiteral("\r\n");
    }
    text += QStringLiteral("\r\n");
    for (int k = 0; k <= 17; ++k) {
        text += LoadStringId(4419 + static_cast<UINT>(k));
        if (k >= 13)
            text += withParam(43 + k);
        text += QStringLiteral("\r\n");
    }
    return text;
}

int CSBookListingText::Width(const QString& text) const
{
    // Counts bytes in the UI code page, so a double-byte character takes two columns of the
    // fixed-pitch font.
    return static_cast<int>(ToCodePage(text, m_nCodePage).size());
}

QString CSBookListingText::AppendPointTableText(const _STPOINTTBL& row) const
{
    const _STPOINTTBL& common = m_doc.m_commonRow;
    // The common row, table number -1, shows names but never values.
    const bool isCommon = row.tableNo == -1;
    QString text = isCommon ? LoadStringId(4875) : Format(LoadStringId(4876), row.tableNo);

    // Columns padded to the widest name, measured as the fixed-pitch font shows them.
    auto padTo = [this](const QString& name, int widest) {
        // Every name gets at least one blank: with a widest width of 10, a name of width 6 gets 5
        // blanks.
        return name + QString(std::max(1, widest - Width(name) + 1), u' ');
    };
    int widestOrder = 0;
    for (int code = 1; code <= 11; ++code)
        widestOrder = std::max(widestOrder, Width(NameOf(OrderNameId(code))));
    int widestUnit1 = 0;
    for (int code = 1; code <= 3; ++code)
        widestUnit1 = std::max(widestUnit1, Width(NameOf(Unit1NameId(code))));

    // A code of 0 in a row means the common row's code is used.
    const int order = row.order != 0 ? row.order : common.order;
    text += padTo(NameOf(OrderNameId(order)), widestOrder);
    text += Format(QStringLiteral("%9s "), isCommon ? QString() : row.value1);
    int unit1 = row.unit1 != 0 ? row.unit1 : common.unit1;
    // Unit code -1 shows no name.
    if (unit1 == -1)
        unit1 = 0;
    text += padTo(NameOf(Unit1NameId(unit1)), widestUnit1);
    text += Format(QStringLiteral("%9s "), isCommon ? QString() : row.value2);
    const int unit2 = row.unit2 != 0 ? row.unit2 : common.unit2;
    // Unit 2 codes other than 1 and 2 add no suffix.
    if (unit2 == 1)
        text += LoadStringId(4525);
    else if (unit2 == 2)
        text += LoadStringId(4568);
    return text + QStringLiteral("\r\n");
}

QString CSBookListingText::PointTableChunk() const
{
    QString text = LoadStringId(4874) + AppendPointTableText(m_doc.m_commonRow);
    // The common row is always listed; other rows only when their set flag is non-zero.
    for (const _STPOINTTBL& row : m_doc.m_rows)
        if (row.setFlag != 0)
            text += AppendPointTableText(row);
    return text;
}

void CSBookListingText::Build(const std::function<void(const QString&)>& append)
{
    append(Header());

    // NC programs; table programs are kept for their own section.
    struct Table {
        int slot;
        _STTABLEDATA data;
    };
    QList<Table> tables;
    for (int i = 0; i < kPrograms; ++i) {
        const QString& t = m_doc.m_strProgram[i];
        if (t.isEmpty())
            continue;
        _STTABLEDATA data;
        // The table check comes first, so a program that decodes as table data never reaches the
        // NC section.
        if (m_doc.m_tableCodec.NcTextToTableData(t, data)) {
            tables.append({i, data});
            continue;
        }
        // Programs with segment data are left for the next section.
        if (m_doc.m_strSegmentData[i].isEmpty())
            append(ProgramChunk(i));
    }

    append(LoadStringId(4319));
    for (int i = 0; i < kPrograms; ++i) {
        if (m_doc.m_strSegmentData[i].isEmpty())
            continue;
        append(SegmentChunk(i));
        // Segment programs show their blocks after the first colon, not after the first ";" as in
        // the NC section.
        append(QStringLiteral("\r\n") + BlockLines(After(m_doc.m_strProgram[i], u':')));
    }

    // A table program is listed under the slot that holds it, with that
    // slot's blocks, whatever number its text gives.
    append(LoadStringId(4508));
    for (Table& table : tables) {
        // The slot replaces the program number taken from the text before the codec renders the
        // table.
        table.data.prgNo = static_cast<std::uint16_t>(table.slot);
        append(m_doc.m_tableCodec.TableDataToListing(table.data));
        append(QStringLiteral("\r\n") + BlockLines(After(m_doc.m_strProgram[table.slot], u':')));
    }

    append(ParameterChunk());
    // The I/O section appears only for a new-generation edit type, and the point table only when
    // the edit data holds one.
    if (m_doc.m_typeMng.IsEditTypeNewGen() == 1)
        append(IoChunk());
    if (m_doc.m_bPointTable == 1)
        append(PointTableChunk());
}

QString CSBookListingText::Text()
{
    QString all;
    Build([&all](const QString& chunk) { all += chunk; });
    return all;
}
