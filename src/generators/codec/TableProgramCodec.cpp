/*
 * Converts table programs to and from NC text and renders them as a text listing. The writer turns
 * each row into numbered sub-blocks "N<row><k><content>;" with k from 0 to 9, chosen by the row's
 * order and motion, and closes the text with "N999M30;". The reader makes one RowReader per row:
 * ParseRow reads the row's own sub-blocks 0 to 4, and then ParseTail reads the brake, M-code, wait
 * and jump sub-blocks 5 to 9. A text counts as a table program only if it parses and writing the
 * result back gives the same blocks, as judged by SameProgramText. The listing builds one line per
 * row from string-table formats and shows only the fields that the row's order and motion use.
 */
#include "generators/codec/TableProgramCodec.h"

#include "generators/codec/ProgramTextNumbers.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <array>
#include <cmath>
#include <initializer_list>

using namespace ProgramTextNumbers;

namespace {

using SubBlocks = std::array<QString, 10>;

// ---------------------------------------------------------------- writer ---

QString MCodeBits(const _STTABLEPARAM& row)
{
    QString s;
    // Each bit becomes "M2<bit>" in array order, so bits {3, 10, -1} give "M23M210". Any entries
    // after the first -1 are not written, even when they hold a bit.
    for (std::int16_t bit : row.mcodeBit) {
        if (bit == -1)
            break;
        s += Format("M2%d", bit);
    }
    return s;
}

void MakeBrakeBlocks(const _STTABLEPARAM& row, SubBlocks& sb)
{
    // Without a brake, neither sub-block 5 nor sub-block 6 is written, so delayTime and omitDelay
    // are ignored on an unbraked row.
    if (row.brake != 1)
        return;
    // The dwell sub-block 5 appears only when a delay is given. The reader sets omitDelay back to
    // 1 when it finds M68 without a sub-block 5.
    if (row.omitDelay == 0)
        sb[5] = QStringLiteral("G4P") + row.delayTime;
    sb[6] = QStringLiteral("M68");
}

void MakeWaitNextBlocks(const _STTABLEPARAM& row, SubBlocks& sb)
{
    // Other rows with motion 6 or 7 are themselves the M-code output in sub-block 0, so no
    // sub-block 7 is made for them; their key lists in MakeOtherCommandBlocks leave 7 out as well.
    const bool bitsInBlock0 =
        row.order == TableOrder::Other && (row.motion == 6 || row.motion == 7);
    if (!bitsInBlock0) {
        if (row.mcodeKind == 1)
            sb[7] = QStringLiteral("M70");
        else if (row.mcodeKind == 2)
            sb[7] = MCodeBits(row);
    }
    if (row.waitStart == 1)
        sb[8] = QStringLiteral("M0");
    // jumpNo has already been resolved by ResolveNextRow: a continuing row whose next row exists
    // also gets a jump, to that next row. The target's first block number is the row number times
    // ten, so jumpNo 4 gives "J40".
    if ((row.nextAction == 0 || row.nextAction == 1) && row.jumpNo != -1)
        sb[9] = Format("J%d", int(row.jumpNo) * 10);
}

// The row's text: the listed sub-blocks in order, each "N<number><k><content>;",
// leaving out those whose content is empty.
QString JoinSubBlocks(const QString& number, const SubBlocks& sb, std::initializer_list<int> keys)
{
    QString text;
    // Every caller lists the keys in rising order, so the blocks come out in sub-block order. An
    // empty row number (row 0) makes the blocks N0 to N9.
    for (int k : keys) {
        if (sb[static_cast<size_t>(k)].isEmpty())
            continue;
        // For row "12" and key 3 with content M69, this appends "N123M69;".
        text += QLatin1Char('N') + number + QChar(u'0' + k) + sb[static_cast<size_t>(k)]
              + QLatin1Char(';');
    }
    return text;
}

// ---------------------------------------------------------------- reader ---

struct Block {
    bool valid = false;    // "N", a number and a content
    std::uint16_t n = 0;   // block number as an unsigned 16-bit number
    QString content;       // the run of non-blank characters after the number
    qsizetype next = 0;    // reading position after the block's ";"
    // These split the block number: 543 gives row 54, sub-block 3, and 999 gives row 99, sub-block
    // 9.
    int row() const { return n / 10; }
    int sub() const { return n % 10; }
};

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// Reads the block at pos without moving any reader: the text up to the next ';', or up to the end
// of the text. The block must start with "N" and a number. Blanks after the number are skipped,
// and content is the following run of non-blanks, so anything after a later blank in the same
// block is dropped. At or past the end of the text an invalid Block with next 0 is returned.
Block PeekBlock(const QString& text, qsizetype pos)
{
    Block b;
    if (pos >= text.size())
        return b;
    const qsizetype semi = text.indexOf(QLatin1Char(';'), pos);
    const qsizetype end = semi < 0 ? text.size() : semi;
    b.next = semi < 0 ? text.size() : semi + 1;
    const QStringView block = QStringView(text).sliced(pos, end - pos);
    qsizetype p = 0;
    std::int32_t number = 0;
    if (!MatchLiteral(block, p, u"N") || !ScanInt(block, p, number))
        return b;
    while (p < block.size() && IsBlank(block[p]))
        ++p;
    qsizetype q = p;
    while (q < block.size() && !IsBlank(block[q]))
        ++q;
    b.n = static_cast<std::uint16_t>(number);
    b.content = block.sliced(p, q - p).toString();
    b.valid = true;
    return b;
}

// Content matchers in the manner of the formats the writer uses.
bool MatchReal(const QString& content, QStringView prefix, double& value)
{
    // Only the prefix and the number are checked, not what follows the number. So "G4P1.5X"
    // matches here, and it is the write-back comparison in NcTextToTableData that rejects such
    // text.
    qsizetype p = 0;
    return MatchLiteral(content, p, prefix) && ScanReal(content, p, value);
}

bool MatchInt(const QString& content, QStringView prefix, std::int32_t& value)
{
    qsizetype p = 0;
    return MatchLiteral(content, p, prefix) && ScanInt(content, p, value);
}

// Reads one row. It is built at the position after the row's sub-block 0, takes that block's
// content in ParseRow, and then reads the rest with ParseTail. ParseTail must come second because
// it starts where ParseRow stopped. m_pos only moves past blocks that belong to this row, so Pos()
// afterwards is where the caller reads on.
class RowReader {
public:
    // Consumed means the expected sub-block was there. OtherRow means the next block belongs to
    // another row, so the row ends early and still counts as read. Fail covers anything else.
    enum class Next { Consumed, OtherRow, Fail };

    RowReader(const QString& text, qsizetype pos, std::uint16_t rowNo) : m_text(text), m_pos(pos)
    {
        m_row.rowNo = rowNo;
    }

    qsizetype Pos() const { return m_pos; }
    const _STTABLEPARAM& Row() const { return m_row; }

    // Picks the row kind from sub-block 0. The home return pattern is tried before
    // ParseOtherCommandRow, whose parameter change pattern "G79S<n>P" would also match it.
    // "G101A0" is no division count; it falls to the other commands, where no pattern takes it.
    int ParseRow(const QString& content0)
    {
        m_sub[0] = content0;
        std::int32_t number = 0;
        if (content0 == u"G104" || content0 == u"G105")
            return ParseMoveOrCoordinateRow(0);
        if (MatchInt(content0, u"G101A", number) && static_cast<std::uint16_t>(number) != 0)
            return ParseMoveOrCoordinateRow(static_cast<std::uint16_t>(number));
        if (MatchInt(content0, u"G79S4P", number))
            return ParseHomeReturnRow(number);
        return ParseOtherCommandRow();
    }

    // Sub-blocks 5 to 9 after the row's own blocks. Returns 0 when the text
    // is not a table program; stoppedAtEnd tells whether the end block (999)
    // stopped the loop.
    int ParseTail(bool& stoppedAtEnd)
    {
        stoppedAtEnd = false;
        for (;;) {
            const Block b = PeekBlock(m_text, m_pos);
            if (!b.valid)
                return 0;
            // The end block is checked first, because it would otherwise read as sub-block 9 of
            // row 99.
            if (b.n == 999) {
                stoppedAtEnd = true;
                return 1;
            }
            // A sub-block 0 starts the next row and is left unread for the caller.
            if (b.sub() == 0)
                return 1;
            // A block of another row that is not its sub-block 0 means the rows interleave, which
            // no written text does.
            if (b.row() != m_row.rowNo)
                return 0;
            m_sub[b.sub()] = b.content;
            // Sub-blocks 1 to 4 that ParseRow left unread land here, reach the default case and
            // fail.
            if (!ParseRowTailBlock(b.sub()))
                return 0;
            m_pos = b.next;
            // Sub-block 9 is the last sub-block a row can have, so reading stops and the next
            // block is checked as a new row.
            if (b.sub() == 9)
                return 1;
        }
    }

private:
    // m_pos moves only on Consumed, so a block of another row is left for ParseTail to judge.
    Next ReadExpected(int k)
    {
        const Block b = PeekBlock(m_text, m_pos);
        if (!b.valid)
            return Next::Fail;
        if (b.row() != m_row.rowNo)
            return Next::OtherRow;
        if (b.sub() != k)
            return Next::Fail;
        m_sub[static_cast<size_t>(k)] = b.content;
        m_pos = b.next;
        return Next::Consumed;
    }

    // d is the division count from "G101A<d>", and 0 for G104 and G105 rows. A row that is only
    // sub-block 0 returns 1 here with order 0. Its written form then has more blocks, so the
    // write-back comparison rejects it.
    int ParseMoveOrCoordinateRow(std::uint16_t d)
    {
        switch (ReadExpected(1)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        // G104 means pulses (unit1 1) and G105 means degrees (unit1 0), the same mapping as
        // Unit1GCode.
        if (m_sub[0] == u"G104")
            m_row.unit1 = 1;
        else if (m_sub[0] == u"G105")
            m_row.unit1 = 0;
        else if (d == 0)
            return 0;
        // Sub-block 1 tells the three forms apart: G92A or G92.1A for a coordinate, G8P for
        // continuous rotation, and G10 or G11 for a move. When sub-block 1 does not fit a form,
        // that parser returns 0 before reading further blocks.
        if (ParseCoordinateRow())
            return 1;
        if (ParseContinuousRotationRow(d))
            return 1;
        return ParseMoveRow(d);
    }

    // Value 1 of a rotation or coordinate row: whole pulses or degrees.
    bool SetAngleOrPulses(double v)
    {
        // Pulses are written as a whole number from TruncToInt32, and degrees keep up to three
        // decimals. Values of unit1 other than 0 and 1 fail the row.
        if (m_row.unit1 == 1)
            m_row.value1 = Format("%d", TruncToInt32(v));
        else if (m_row.unit1 == 0)
            m_row.value1 = CTableProgramCodec::FormatNumberNoNegZero(v, 3);
        else
            return false;
        return true;
    }

    int ParseCoordinateRow()
    {
        double v = 0.0;
        // "G92A" cannot take "G92.1A" text, because the character after G92 must be 'A'.
        if (MatchReal(m_sub[1], u"G92A", v)) {
            m_row.order = TableOrder::Coordinate;
            m_row.motion = 0;
        } else if (MatchReal(m_sub[1], u"G92.1A", v)) {
            m_row.order = TableOrder::Coordinate;
            m_row.motion = 1;
        } else {
            return 0;
        }
        return SetAngleOrPulses(v) ? 1 : 0;
    }

    // With G8P, a G105 row becomes a Rotation row and a nonzero division count makes a
    // DivisionCount row. A G104 row with G8P is refused here, and also by ParseMoveRow, which
    // wants G10 or G11.
    int ParseContinuousRotationRow(std::uint16_t d)
    {
        double v = 0.0;
        if (!MatchReal(m_sub[1], u"G8P", v) || !(m_sub[0] == u"G105" || d != 0))
            return 0;
        if (m_sub[0] == u"G105") {
            m_row.order = TableOrder::Rotation;
        } else {
            m_row.order = TableOrder::DivisionCount;
            m_row.divCount = d;
        }
        m_row.motion = 6;
        m_row.value2 = CTableProgramCodec::FormatNumberNoNegZero(v, 2);

        switch (ReadExpected(2)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        // value2 comes from G8P alone, and the G9P value is only checked for form. Because the
        // writer writes value2 into both blocks, a text whose G9P differs from its G8P fails the
        // write-back comparison.
        double unused = 0.0;
        if (!MatchReal(m_sub[2], u"G9P", unused))
            return 0;
        switch (ReadExpected(3)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        if (m_sub[3] != u"M69")
            return 0;
        switch (ReadExpected(4)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        // The reused v now holds the G7A value, which becomes value1 with up to two decimals.
        if (!MatchReal(m_sub[4], u"G7A", v))
            return 0;
        m_row.value1 = CTableProgramCodec::FormatNumberNoNegZero(v, 2);
        return 1;
    }

    int ParseMoveRow(std::uint16_t d)
    {
        // G10 means a speed (unit2 1) and G11 a time (unit2 0), matching Unit2GCode.
        if (m_sub[1] != u"G10" && m_sub[1] != u"G11")
            return 0;
        if (m_sub[0] == u"G105" || m_sub[0] == u"G104") {
            m_row.order = TableOrder::Rotation;
        } else if (d != 0) {
            m_row.order = TableOrder::DivisionCount;
            m_row.divCount = d;
        } else {
            return 0;
        }
        m_row.unit2 = m_sub[1] == u"G10" ? 1 : 0;

        switch (ReadExpected(2)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        // The index in this list is the motion code, in the same order as the writer's kMotions,
        // so G91 reads as motion 4.
        static const char16_t* const kMotions[] = {u"G90", u"G90.1", u"G90.2", u"G90.3", u"G91", u"G91.1"};
        int motion = -1;
        for (int i = 0; i < 6; ++i) {
            if (m_sub[2] == QStringView(kMotions[i])) {
                motion = i;
                break;
            }
        }
        if (motion < 0)
            return 0;
        m_row.motion = static_cast<std::uint16_t>(motion);

        switch (ReadExpected(3)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        if (m_sub[3] != u"M69")
            return 0;
        switch (ReadExpected(4)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        qsizetype p = 0;
        double a = 0.0;
        double f = 0.0;
        // Sub-block 4 must read "A<value>F<value>", so for A90F1.5, a is 90 and f is 1.5. Nothing
        // after the F value is checked here.
        if (!MatchLiteral(m_sub[4], p, u"A") || !ScanReal(m_sub[4], p, a)
            || !MatchLiteral(m_sub[4], p, u"F") || !ScanReal(m_sub[4], p, f))
            return 0;
        if (m_row.order == TableOrder::Rotation) {
            if (!SetAngleOrPulses(a))
                return 0;
        } else {
            // A division count row keeps value 1 as a whole number, made by TruncToInt32 and a
            // 16-bit signed cast.
            m_row.value1 = Format("%d", static_cast<std::int16_t>(TruncToInt32(a)));
        }
        m_row.value2 = CTableProgramCodec::FormatNumberNoNegZero(f, 2);
        return 1;
    }

    // A parameter-4 change shares its first block with a home return; it is
    // told apart by having no "M69" sub-block 3.
    int ReadAsParameterFourChange()
    {
        // Any value1 or value2 already read from sub-blocks 1 and 2 is overwritten here. Those
        // consumed blocks have no place in the written parameter change, so the write-back
        // comparison rejects such text.
        m_row.order = TableOrder::Other;
        m_row.motion = 2;
        m_row.value1 = QStringLiteral("4");
        // The value as written, so a value such as 1.5 is not cut to 1.
        m_row.value2 = m_sub[0].mid(m_sub[0].indexOf(QLatin1Char('P')) + 1);
        return 1;
    }

    // p is the number after "G79S4P". P3, P1 and P2 are home return motions 0, 1 and 2, the
    // inverse of the writer's kDirection, and any other number is a parameter-4 change. Both omit
    // flags start set and are cleared only when sub-block 1 (G79S5P) or sub-block 2 (G79S6P) is
    // present. Each of these is optional, and they come in that order.
    int ParseHomeReturnRow(std::int32_t p)
    {
        m_row.order = TableOrder::HomeReturn;
        m_row.omit1 = 1;
        m_row.omit2 = 1;
        if (p == 3)
            m_row.motion = 0;
        else if (p == 1)
            m_row.motion = 1;
        else if (p == 2)
            m_row.motion = 2;
        else
            return ReadAsParameterFourChange();

        Block b = PeekBlock(m_text, m_pos);
        if (!b.valid)
            return 0;
        double v = 0.0;
        if (b.row() == m_row.rowNo && b.sub() == 1) {
            m_sub[1] = b.content;
            if (!MatchReal(b.content, u"G79S5P", v))
                return 0;
            m_row.value1 = CTableProgramCodec::FormatNumberNoNegZero(v, 2);
            m_row.omit1 = 0;
            m_pos = b.next;
            b = PeekBlock(m_text, m_pos);
            if (!b.valid)
                return 0;
        }
        if (b.row() == m_row.rowNo && b.sub() == 2) {
            m_sub[2] = b.content;
            if (!MatchReal(b.content, u"G79S6P", v))
                return 0;
            m_row.value2 = CTableProgramCodec::FormatNumberNoNegZero(v, 2);
            m_row.omit2 = 0;
            m_pos = b.next;
            b = PeekBlock(m_text, m_pos);
            if (!b.valid)
                return 0;
        }
        // Without a sub-block 3, the row is a parameter-4 change even when P was 1, 2 or 3.
        if (!(b.row() == m_row.rowNo && b.sub() == 3))
            return ReadAsParameterFourChange();
        m_sub[3] = b.content;
        m_pos = b.next;
        if (m_sub[3] != u"M69")
            return 0;
        switch (ReadExpected(4)) {
        case Next::OtherRow: return 1;
        case Next::Fail: return 0;
        case Next::Consumed: break;
        }
        return m_sub[4] == u"G28" ? 1 : 0;
    }

    // Sub-block 0 alone decides the motion. M69 is motion 0 when the same row's sub-block 4 (G72)
    // follows, and motion 5 otherwise. M68 is 4, M70 is 7, a "G79S<n>P<v>" parameter change is 2,
    // G4P dwell is 3, M2 bit codes are 6, and G12P is 1.
    int ParseOtherCommandRow()
    {
        m_row.order = TableOrder::Other;
        const QString& c = m_sub[0];
        std::int32_t number = 0;
        double v = 0.0;
        if (c == u"M69") {
            const Block b = PeekBlock(m_text, m_pos);
            if (!b.valid)
                return 0;
            if (b.row() == m_row.rowNo) {
                const int k = b.sub();
                if (k == 4) {
                    m_row.motion = 0;
                    m_sub[4] = b.content;
                    m_pos = b.next;
                    return b.content == u"G72" ? 1 : 0;
                }
                // Sub-blocks 1 to 3, 5 and 6 never follow a bare M69 in written text, because
                // motion 5 writes only sub-blocks 7 to 9 after it.
                if (k == 1 || k == 2 || k == 3 || k == 5 || k == 6)
                    return 0;
            }
            // Sub-blocks 7 to 9, the next row or the end block all leave M69 as motion 5; none of
            // them is consumed here.
            m_row.motion = 5;
            return 1;
        }
        if (c == u"M68") {
            m_row.motion = 4;
            return 1;
        }
        if (c == u"M70") {
            m_row.motion = 7;
            m_row.mcodeKind = 1;
            return 1;
        }
        qsizetype p = 0;
        // Parameter number and value. value2 keeps the text after the first 'P' as written, and a
        // negative parameter number fails.
        if (MatchLiteral(c, p, u"G79S") && ScanInt(c, p, number) && MatchLiteral(c, p, u"P")
            && ScanReal(c, p, v)) {
            m_row.motion = 2;
            if (number < 0)
                return 0;
            m_row.value1 = Format("%d", number);
            m_row.value2 = c.mid(c.indexOf(QLatin1Char('P')) + 1);
            return 1;
        }
        if (MatchReal(c, u"G4P", v)) {
            m_row.motion = 3;
            m_row.value1 = CTableProgramCodec::FormatNumberNoNegZero(v, 2);
            return 1;
        }
        // Bit codes in sub-block 0 make an M-code row. M70 was taken above, so ParseMCodeBlock's
        // own M70 case is not reached from here.
        if (ParseMCodeBlock(0)) {
            m_row.motion = 6;
            return 1;
        }
        if (MatchInt(c, u"G12P", number)) {
            m_row.motion = 1;
            m_row.value1 = Format("%d", static_cast<std::uint16_t>(number));
            return 1;
        }
        return 0;
    }

    // Reads sub-block k as M-code output. M70, the division position output, is accepted only on
    // DivisionCount rows. Otherwise up to three "M2<bit>" groups fill mcodeBit in order, and
    // entries left unread keep -1, so the list ends where the text's groups end. Text after the
    // third group, or after the first group that does not match, is not examined here. No group at
    // all fails.
    int ParseMCodeBlock(int k)
    {
        const QString& c = m_sub[static_cast<size_t>(k)];
        if (c == u"M70") {
            if (m_row.order != TableOrder::DivisionCount)
                return 0;
            m_row.mcodeKind = 1;
            return 1;
        }
        qsizetype p = 0;
        int count = 0;
        for (int i = 0; i < 3; ++i) {
            std::int32_t bit = 0;
            if (!MatchLiteral(c, p, u"M2") || !ScanInt(c, p, bit))
                break;
            m_row.mcodeBit[i] = static_cast<std::int16_t>(bit);
            ++count;
        }
        if (count == 0)
            return 0;
        m_row.mcodeKind = 2;
        return 1;
    }

    int ParseRowTailBlock(int k)
    {
        const QString& c = m_sub[static_cast<size_t>(k)];
        double v = 0.0;
        std::int32_t number = 0;
        switch (k) {
        case 5:
            // m_hadSub5 lets case 6 tell a brake without a delay from one whose delay came in
            // sub-block 5.
            m_hadSub5 = true;
            m_row.omitDelay = 1;
            if (!MatchReal(c, u"G4P", v))
                return 0;
            m_row.delayTime = CTableProgramCodec::FormatNumberNoNegZero(v, 2);
            m_row.omitDelay = 0;
            return 1;
        case 6:
            if (c != u"M68")
                return 0;
            m_row.brake = 1;
            // The writer writes sub-block 5 only when omitDelay is 0, so a brake without it must
            // read back with omitDelay 1.
            if (!m_hadSub5)
                m_row.omitDelay = 1;
            return 1;
        case 7:
            return ParseMCodeBlock(7);
        case 8:
            if (c != u"M0")
                return 0;
            m_row.waitStart = 1;
            return 1;
        case 9: {
            if (!MatchInt(c, u"J", number))
                return 0;
            // The jump counts in block numbers: J70 targets row 7. A jump to the row after this
            // one reads as continue, because the writer produces exactly that J for a continuing
            // row whose next row exists. For row 3, J40 is continue and J70 is a jump to row 7.
            const int target = static_cast<std::int16_t>(number) / 10;
            if (target == int(m_row.rowNo) + 1) {
                m_row.nextAction = 0;
            } else {
                m_row.nextAction = 1;
                m_row.jumpNo = static_cast<std::int16_t>(target);
            }
            return 1;
        }
        default:
            return 0;
        }
    }

    // This holds a reference to the caller's text, which must outlive the reader.
    const QString& m_text;
    qsizetype m_pos;
    _STTABLEPARAM m_row;
    // The row's sub-block contents by number, kept so that later steps can see which form
    // sub-block 0 or 1 had.
    SubBlocks m_sub;
    bool m_hadSub5 = false;
};

// Everything before the first ':' is the memo, or the whole text when there is no ':'. The header
// up to the next ';' sets prgNo when it reads "O<n>"; otherwise prgNo keeps its value. Rows are
// appended to what program.rows already holds. Returns 1 at the end block (N999) or at any block
// whose content is M30.
int ParseTableNcText(const QString& text, _STTABLEDATA& program)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    program.memo = colon < 0 ? text : text.left(colon);
    const qsizetype headerStart = colon < 0 ? 0 : colon + 1;
    const qsizetype semi = text.indexOf(QLatin1Char(';'), headerStart);
    const QString header =
        semi < 0 ? text.mid(headerStart) : text.mid(headerStart, semi - headerStart);
    std::int32_t number = 0;
    if (MatchInt(header, u"O", number))
        program.prgNo = static_cast<std::uint16_t>(number);
    qsizetype pos = semi < 0 ? text.size() : semi + 1;

    int previous = 99; // none
    bool first = true;
    Block b = PeekBlock(text, pos);
    for (;;) {
        if (!b.valid)
            return 0;
        if (b.n == 999 || b.content == u"M30")
            return 1;
        const int r = b.row();
        // Each row starts at its sub-block 0. Row numbers stay within 0 to 90, and after the first
        // row they rise by exactly one, so rows 3, 4, 5 pass while 3, 5 fails. The first row may
        // have any number in range, because the 99 in previous matches none.
        if (b.sub() != 0 || r > 90 || r == previous || (!first && r != previous + 1))
            return 0;

        RowReader reader(text, b.next, static_cast<std::uint16_t>(r));
        if (!reader.ParseRow(b.content))
            return 0;
        bool stoppedAtEnd = false;
        if (!reader.ParseTail(stoppedAtEnd))
            return 0;
        program.rows.append(reader.Row());
        pos = reader.Pos();
        b = PeekBlock(text, pos);
        // ParseTail stopped without consuming the end block, so b is that block and must carry
        // M30.
        if (stoppedAtEnd)
            return b.content == u"M30" ? 1 : 0;
        if (program.rows.size() > 91)
            return 0;
        previous = r;
        first = false;
    }
}

// A number in a block: an optional sign, digits with at most one decimal
// point (at least one digit). The end of the run, or pos when none starts there.
qsizetype NumberRunEnd(const QString& text, qsizetype pos)
{
    qsizetype p = pos;
    if (p < text.size() && (text[p] == u'-' || text[p] == u'+'))
        ++p;
    // In "A-0.50F1" read from index 1, the run is "-0.50" and the result is index 6.
    bool point = false;
    bool digit = false;
    for (; p < text.size(); ++p) {
        const QChar c = text[p];
        if (c >= u'0' && c <= u'9') {
            digit = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point with no digit is no number, so "+." returns pos.
    return digit ? p : pos;
}

// Whether two blocks are the same: equal character for character, except
// that numbers count by their value (A90.000F1.50 and A90F1.5, -0 and 0).
bool SameBlock(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Numbers are compared by value only when both sides start one at the same step. Runs can
        // start mid-word, so "G92.1A90" holds the runs 92.1 and 90.
        const qsizetype ei = NumberRunEnd(a, i);
        const qsizetype ej = NumberRunEnd(b, j);
        if (ei > i && ej > j) {
            if (a.mid(i, ei - i).toDouble() != b.mid(j, ej - j).toDouble())
                return false;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return false;
        ++i;
        ++j;
    }
    // Both sides must be used up, so "G4P1" and "G4P1X" differ.
    return i == a.size() && j == b.size();
}

// "N<r>9J<10 (r + 1)>": the jump to the next row's first block, which is
// where a row without jump goes on anyway; the writer writes it whenever
// the next row exists.
bool IsContinueJump(const QString& block)
{
    const Block b = PeekBlock(block, 0);
    std::int32_t target = 0;
    qsizetype p = 0;
    // The content must be "J" and an integer with nothing after it, and the target must be the
    // next row's first block. "N49J50" passes; "N49J60" and "N49J50X" do not.
    return b.valid && b.sub() == 9 && MatchLiteral(b.content, p, u"J") && ScanInt(b.content, p, target)
        && p == b.content.size() && target == (b.row() + 1) * 10;
}

// Whether writing the table read from text gives the same program back:
// the same blocks in the same order, numbers by their value, and a jump to
// the next row counting as no jump.
bool SameProgramText(const QString& text, const QString& written)
{
    // Splitting on ';' leaves an empty last piece after the final ';' on each side, and these two
    // compare equal.
    const QStringList a = text.split(u';');
    const QStringList b = written.split(u';');
    qsizetype i = 0;
    qsizetype j = 0;
    // Matching blocks advance both sides; otherwise a continue jump on either side may be skipped.
    // A text that leaves out N29J30 while row 3 exists reads as continue, and the writer adds J30.
    // A text with N29J30 but no row 3 reads the same way, and the writer leaves the block out.
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && SameBlock(a[i], b[j])) {
            ++i;
            ++j;
        } else if (i < a.size() && IsContinueJump(a[i])) {
            ++i;
        } else if (j < b.size() && IsContinueJump(b[j])) {
            ++j;
        } else {
            return false;
        }
    }
    return true;
}

// --------------------------------------------------------------- listing ---

// The string id of the row's motion name; 0 when the order has no such motion.
UINT MotionNameId(const _STTABLEPARAM& row)
{
    // Each order's motions use consecutive string ids from a base, so a Coordinate row with motion
    // 1 gets 4544. A motion past the order's last gives 0, and the listing then leaves the motion
    // out.
    switch (row.order) {
    case TableOrder::Rotation:
    case TableOrder::DivisionCount:
        return row.motion <= 6 ? 4536 + row.motion : 0;
    case TableOrder::HomeReturn:
        return row.motion <= 2 ? 4545 + row.motion : 0;
    case TableOrder::Coordinate:
        return row.motion <= 1 ? 4543 + row.motion : 0;
    case TableOrder::Other:
        return row.motion <= 7 ? 4548 + row.motion : 0;
    default:
        return 0;
    }
}

// Parameters a parameter-change row can name: name string and unit string (0: none).
struct ChangeableParam {
    int number;
    UINT nameId;
    UINT unitId;
};

constexpr ChangeableParam kChangeableParams[] = {
    {1, 4341, 0},     {2, 4342, 4524},  {4, 4344, 0},     {5, 4345, 4525},  {6, 4346, 4524},
    {7, 4347, 0},     {10, 4350, 0},    {11, 4351, 4524}, {12, 4352, 0},    {13, 4353, 0},
    {16, 4356, 4523}, {17, 4357, 4527}, {19, 4359, 4523}, {21, 4361, 4528}, {22, 4362, 4529},
    {27, 4367, 4529}, {33, 4373, 4526}, {34, 4374, 4526}, {35, 4375, 0},    {36, 4376, 0},
    {37, 4377, 4523}, {38, 4378, 0},    {39, 4379, 4526}, {42, 4380, 0},    {47, 4383, 4529},
    {62, 4387, 4530}, {63, 4388, 4530}, {64, 4389, 4530}, {65, 4390, 4530}, {66, 4391, 0},
    {67, 4392, 4523}, {70, 4395, 0},    {71, 4396, 0},    {72, 4397, 0},
};

const ChangeableParam* FindChangeableParam(const QString& value1)
{
    qsizetype p = 0;
    std::int32_t number = 0;
    // value1 must start with an integer. A value1 that does not, or a number not in the table,
    // gives nullptr, and the listing then shows no name or unit for it.
    if (!ScanInt(value1, p, number))
        return nullptr;
    for (const ChangeableParam& param : kChangeableParams) {
        if (param.number == number)
            return &param;
    }
    return nullptr;
}

// The text shown after value 1. Continuous rotation (motion 6) uses one string for both Rotation
// and DivisionCount rows, while other Rotation rows and all Coordinate rows follow unit1. A
// parameter change shows the parameter's name string from kChangeableParams instead of a unit.
QString UnitText1(const _STTABLEPARAM& row)
{
    auto degreeOrPulse = [&]() {
        if (row.unit1 == 0)
            return LoadStringId(4522);
        if (row.unit1 == 1)
            return LoadStringId(4523);
        return QString();
    };
    switch (row.order) {
    case TableOrder::Rotation:
        return row.motion == 6 ? LoadStringId(4525) : degreeOrPulse();
    case TableOrder::DivisionCount:
        return row.motion == 6 ? LoadStringId(4525) : QString();
    case TableOrder::HomeReturn:
        return LoadStringId(4525);
    case TableOrder::Coordinate:
        return degreeOrPulse();
    case TableOrder::Other:
        if (row.motion == 1)
            return LoadStringId(4526);
        if (row.motion == 2) {
            const ChangeableParam* param = FindChangeableParam(row.value1);
            return param ? LoadStringId(param->nameId) : QString();
        }
        if (row.motion == 3)
            return LoadStringId(4524);
        return QString();
    default:
        return QString();
    }
}

// Continuous rotation (motion 6) takes one string whatever unit2 holds, since its G8P and G9P
// blocks do not use unit2. Other moves follow unit2, and only for 0 and 1.
QString UnitText2(const _STTABLEPARAM& row)
{
    switch (row.order) {
    case TableOrder::Rotation:
    case TableOrder::DivisionCount:
        if (row.motion == 6)
            return LoadStringId(4524);
        if (row.unit2 == 0)
            return LoadStringId(4524);
        if (row.unit2 == 1)
            return LoadStringId(4525);
        return QString();
    case TableOrder::HomeReturn:
        return LoadStringId(4524);
    case TableOrder::Other:
        if (row.motion == 2) {
            const ChangeableParam* param = FindChangeableParam(row.value1);
            return param && param->unitId ? LoadStringId(param->unitId) : QString();
        }
        return QString();
    default:
        return QString();
    }
}

// Appends one section per field, each from its own format string, and only for fields the row's
// order and motion use. For example, a Coordinate row shows no brake, and a dwell (Other motion 3)
// shows value 1 only, as the writer writes them.
QString RowListing(const _STTABLEPARAM& row)
{
    const bool order4 = row.order == TableOrder::Other;
    QString s = Format(LoadStringId(4509), row.rowNo);

    // Orders above 4 get no order section. The order name id is 4531 plus the order, and only
    // DivisionCount adds its division count.
    if (row.order <= 4) {
        const QString extra =
            row.order == TableOrder::DivisionCount ? Format(LoadStringId(4518), row.divCount) : QString();
        s += Format(LoadStringId(4510), LoadStringId(4531 + row.order), extra);
    }
    if (const UINT motionId = MotionNameId(row))
        s += Format(LoadStringId(4511), LoadStringId(motionId));

    const bool value1Shown = row.order == TableOrder::Rotation || row.order == TableOrder::DivisionCount
                          || row.order == TableOrder::Coordinate
                          || (row.order == TableOrder::HomeReturn && row.omit1 == 0)
                          || (order4 && (row.motion == 1 || row.motion == 2 || row.motion == 3));
    if (value1Shown)
        s += Format(LoadStringId(4512), row.value1, UnitText1(row));

    const bool value2Shown = row.order == TableOrder::Rotation || row.order == TableOrder::DivisionCount
                          || (row.order == TableOrder::HomeReturn && row.omit2 == 0)
                          || (order4 && row.motion == 2);
    if (value2Shown)
        s += Format(LoadStringId(4513), row.value2, UnitText2(row));

    const bool brakeShown = row.order == TableOrder::Rotation || row.order == TableOrder::DivisionCount
                         || row.order == TableOrder::HomeReturn || (order4 && row.motion == 0);
    // Brake values other than 0 and 1 skip the section. The delay is added only to an applied
    // brake that has a given delay.
    if (brakeShown && row.brake <= 1) {
        const QString delay = row.brake == 1 && row.omitDelay == 0
                                  ? Format(LoadStringId(4519), row.delayTime)
                                  : QString();
        s += Format(LoadStringId(4514), LoadStringId(4556 + row.brake), delay);
    }

    bool mcodeShown = false;
    // M70 output belongs to DivisionCount rows and to Other motion 7, and bit codes to any row but
    // Other motion 7. "None" applies to any row except the two Other motions that are an M-code
    // output themselves.
    if (row.mcodeKind == 0)
        mcodeShown = !(order4 && (row.motion == 6 || row.motion == 7));
    else if (row.mcodeKind == 1)
        mcodeShown = row.order == TableOrder::DivisionCount || (order4 && row.motion == 7);
    else if (row.mcodeKind == 2)
        mcodeShown = !(order4 && row.motion == 7);
    if (mcodeShown) {
        QString bits;
        if (row.mcodeKind == 2) {
            QString b[3];
            for (int i = 0; i < 3; ++i)
                b[i] = row.mcodeBit[i] == -1 ? QString() : Format("%d", row.mcodeBit[i]);
            bits = Format(LoadStringId(4520), b[0], b[1], b[2]);
        }
        s += Format(LoadStringId(4515), LoadStringId(4558 + row.mcodeKind), bits);
    }

    if (row.waitStart <= 1)
        s += Format(LoadStringId(4516), LoadStringId(row.waitStart == 1 ? 4561 : 4562));

    // A jump target appears only for a jump to a real row number. jumpNo -1 or -2 shows the jump
    // without a target.
    if (row.nextAction <= 1) {
        const QString target = row.nextAction == 1 && row.jumpNo >= 0
                                   ? Format(LoadStringId(4521), row.jumpNo)
                                   : QString();
        s += Format(LoadStringId(4517), LoadStringId(4563 + row.nextAction), target);
    }
    return s;
}

} // namespace

// ------------------------------------------------------------- interface ---

QString CTableProgramCodec::Unit1GCode(std::uint16_t unit1)
{
    // Gives the codes ParseMoveOrCoordinateRow reads back. An out-of-range unit gives empty text,
    // which JoinSubBlocks leaves out.
    if (unit1 == 0)
        return QStringLiteral("G105");
    if (unit1 == 1)
        return QStringLiteral("G104");
    return QString();
}

// Gives the codes ParseMoveRow reads back, and empty text for any other value.
QString CTableProgramCodec::Unit2GCode(std::uint16_t unit2)
{
    if (unit2 == 0)
        return QStringLiteral("G11");
    if (unit2 == 1)
        return QStringLiteral("G10");
    return QString();
}

// row is a copy whose jump TableDataToNcText has already resolved. Take a Rotation row 5 with
// unit1 0, unit2 1, motion 4, value1 "90", value2 "10", and no brake, wait or jump: it gives
// "N50G105;N51G10;N52G91;N53M69;N54A90F10;".
QString CTableProgramCodec::MakeMoveBlocks(_STTABLEPARAM row, const QString& number)
{
    SubBlocks sb;
    const QString divisions = Format("G101A%d", row.divCount);
    // Continuous rotation always writes G105 for a Rotation row whatever unit1 holds, and it
    // writes value2 into both G8P and G9P.
    if (row.motion == 6) {
        sb[0] = row.order == TableOrder::Rotation ? QStringLiteral("G105") : divisions;
        sb[1] = QStringLiteral("G8P") + row.value2;
        sb[2] = QStringLiteral("G9P") + row.value2;
        sb[4] = QStringLiteral("G7A") + row.value1;
    } else {
        static const char* const kMotions[] = {"G90", "G90.1", "G90.2", "G90.3", "G91", "G91.1"};
        sb[0] = row.order == TableOrder::Rotation ? Unit1GCode(row.unit1) : divisions;
        sb[1] = Unit2GCode(row.unit2);
        // A motion above 5 leaves sub-block 2 empty, so that block is not written.
        if (row.motion <= 5)
            sb[2] = QLatin1String(kMotions[row.motion]);
        sb[4] = QLatin1Char('A') + row.value1 + QLatin1Char('F') + row.value2;
    }
    sb[3] = QStringLiteral("M69");
    MakeBrakeBlocks(row, sb);
    MakeWaitNextBlocks(row, sb);
    return JoinSubBlocks(number, sb, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

QString CTableProgramCodec::MakeHomeReturnBlocks(_STTABLEPARAM row, const QString& number)
{
    SubBlocks sb;
    // Motions 0, 1 and 2 become P3, P1 and P2, the inverse of ParseHomeReturnRow. Omitted values
    // leave out sub-blocks 1 and 2.
    static const int kDirection[] = {3, 1, 2};
    if (row.motion <= 2)
        sb[0] = Format("G79S4P%d", kDirection[row.motion]);
    if (row.omit1 == 0)
        sb[1] = QStringLiteral("G79S5P") + row.value1;
    if (row.omit2 == 0)
        sb[2] = QStringLiteral("G79S6P") + row.value2;
    sb[3] = QStringLiteral("M69");
    sb[4] = QStringLiteral("G28");
    MakeBrakeBlocks(row, sb);
    MakeWaitNextBlocks(row, sb);
    return JoinSubBlocks(number, sb, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
}

QString CTableProgramCodec::MakeCoordinateBlocks(_STTABLEPARAM row, const QString& number)
{
    SubBlocks sb;
    sb[0] = Unit1GCode(row.unit1);
    if (row.motion == 0)
        sb[1] = QStringLiteral("G92A") + row.value1;
    else if (row.motion == 1)
        sb[1] = QStringLiteral("G92.1A") + row.value1;
    MakeWaitNextBlocks(row, sb);
    // Coordinate rows have no M69 and no brake, so only the set-coordinate block and sub-blocks 7
    // to 9 are written.
    return JoinSubBlocks(number, sb, {0, 1, 7, 8, 9});
}

QString CTableProgramCodec::MakeOtherCommandBlocks(_STTABLEPARAM row, const QString& number)
{
    SubBlocks sb;
    // Sub-blocks 7 to 9 are filled first. Each case then sets sub-block 0 and lists only the keys
    // its form uses, so content in other sub-blocks is not written. Motions 6 and 7 leave out key
    // 7, because their M-code is sub-block 0 itself.
    MakeWaitNextBlocks(row, sb);
    switch (row.motion) {
    case 0:
        sb[0] = QStringLiteral("M69");
        sb[4] = QStringLiteral("G72");
        MakeBrakeBlocks(row, sb);
        return JoinSubBlocks(number, sb, {0, 4, 5, 6, 7, 8, 9});
    case 1:
        sb[0] = QStringLiteral("G12P") + row.value1;
        return JoinSubBlocks(number, sb, {0, 7, 8, 9});
    case 2:
        sb[0] = QStringLiteral("G79S") + row.value1 + QLatin1Char('P') + row.value2;
        return JoinSubBlocks(number, sb, {0, 7, 8, 9});
    case 3:
        sb[0] = QStringLiteral("G4P") + row.value1;
        return JoinSubBlocks(number, sb, {0, 7, 8, 9});
    case 4:
        sb[0] = QStringLiteral("M68");
        return JoinSubBlocks(number, sb, {0, 1, 7, 8, 9});
    case 5:
        sb[0] = QStringLiteral("M69");
        return JoinSubBlocks(number, sb, {0, 7, 8, 9});
    case 6:
        sb[0] = MCodeBits(row);
        return JoinSubBlocks(number, sb, {0, 8, 9});
    case 7:
        sb[0] = QStringLiteral("M70");
        return JoinSubBlocks(number, sb, {0, 8, 9});
    // An unknown motion writes nothing for the row, not even its number.
    default:
        return QString();
    }
}

// Writes "memo:O<prgNo>;", then the first 91 rows at most in list order, then the end block. Row 0
// gets an empty number string, so its blocks read N0 to N9 rather than N00 to N09. Each row is
// copied before ResolveNextRow fills in its jump, so program is left unchanged. A row without a
// target gets jumpNo -1 and no J block.
void CTableProgramCodec::TableDataToNcText(const _STTABLEDATA& program, QString& text) const
{
    text = program.memo + Format(":O%d;", program.prgNo);
    const qsizetype count = std::min<qsizetype>(program.rows.size(), 91);
    for (qsizetype i = 0; i < count; ++i) {
        _STTABLEPARAM row = program.rows[i];
        const QString number = row.rowNo == 0 ? QString() : Format("%d", row.rowNo);
        if (!ResolveNextRow(row, program))
            row.jumpNo = -1;
        switch (row.order) {
        case TableOrder::Rotation:
        case TableOrder::DivisionCount: text += MakeMoveBlocks(row, number); break;
        case TableOrder::HomeReturn: text += MakeHomeReturnBlocks(row, number); break;
        case TableOrder::Coordinate: text += MakeCoordinateBlocks(row, number); break;
        case TableOrder::Other: text += MakeOtherCommandBlocks(row, number); break;
        // Rows of an unknown order are left out.
        default: break;
        }
    }
    text += QStringLiteral("N999M30;");
}

int CTableProgramCodec::NcTextToTableData(QString text, _STTABLEDATA& program) const
{
    // The text must end with exactly the writer's closing block, so anything after it, even a
    // blank, makes the text no table program.
    if (!text.endsWith(QStringLiteral("N999M30;")))
        return 0;
    // program may already hold a memo, a number and rows when 0 is returned.
    if (ParseTableNcText(text, program) != 1)
        return 0;
    // Reading and writing back must never change a program: a text whose
    // table would be written otherwise (a block dropped or added, a memo cut,
    // a value that does not keep its number) stays an ordinary NC program.
    QString again;
    TableDataToNcText(program, again);
    return SameProgramText(text, again) ? 1 : 0;
}

QString CTableProgramCodec::TableDataToListing(const _STTABLEDATA& program) const
{
    // The header shows the memo and program number, and the rows follow in list order.
    QString s = Format(LoadStringId(4318), program.memo, program.prgNo);
    for (const _STTABLEPARAM& row : program.rows)
        s += RowListing(row);
    return s;
}

QString CTableProgramCodec::FormatNumberNoNegZero(double value, int n)
{
    // Rounds to n decimals by flooring value * 10^n + 0.5, so halves go up: with n 0, 12.5 gives
    // 13 and -12.5 gives -12. A small negative that rounds to zero comes out as positive zero.
    // With -0.004 and n 2, -0.4 + 0.5 floors to 0, so no "-0" is written. A negative n counts as
    // 0.
    if (n < 0)
        n = 0;
    const double scale = std::pow(10.0, n);
    // rounded starts as value, so a NaN, an infinite input or an input too large to scale is
    // formatted without rounding.
    double rounded = value;
    const double scaled = value * scale + 0.5;
    // Values too large to carry decimals are whole numbers already.
    if (std::isfinite(scaled)) {
        const double r = std::floor(scaled) / scale;
        if (std::isfinite(r))
            rounded = r;
    }
    return TrimFractionZeros(FormatFixed(rounded, n));
}
