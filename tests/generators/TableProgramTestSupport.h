/*
 * RandomTablePrograms draws, from one seeded mt19937, programs of up to 12 consecutively numbered
 * rows within 0..90. Each row gets values in the codec's number forms for the fields its order and
 * motion use, and random values elsewhere. NormaliseTableProgram rebuilds such a program from
 * default rows, copying just the fields each row kind keeps and resolving jumps through
 * ResolveNextRow. Every random draw goes through Int, so one seed always yields the same sequence
 * of programs.
 */
#pragma once
// Random table programs as the table editor builds them, and what reading
// back their NC text gives: values in the reader's number form, jump targets
// resolved, texts and codes the row kind does not write at their defaults.
#include "generators/codec/TableProgram.h"
#include "generators/codec/TableProgramCodec.h"
#include "platform/Format.h"

#include <random>

// Builds a row with every field other than these three left at its default-constructed value.
inline _STTABLEPARAM TableRow(std::uint16_t rowNo, std::uint16_t order, std::uint16_t motion)
{
    _STTABLEPARAM row;
    row.rowNo = rowNo;
    row.order = order;
    row.motion = motion;
    return row;
}

class RandomTablePrograms {
public:
    explicit RandomTablePrograms(unsigned seed) : m_rng(seed) {}

    _STTABLEDATA Next()
    {
        _STTABLEDATA p;
        static const char* const memos[] = {"", "memo", "テーブル", "a b;c", "*x"};
        // Picks one of five memos, among them an empty one and a non-ASCII one.
        p.memo = QString::fromUtf8(memos[Int(0, 4)]);
        p.prgNo = static_cast<std::uint16_t>(Int(0, 999));
        const int start = Int(0, 90);
        // Caps count so the last row number stays at most 90, e.g. start 85 allows at most 6 rows
        // (85..90); count 0 gives an empty program.
        const int count = Int(0, std::min(12, 91 - start));
        for (int i = 0; i < count; ++i)
            p.rows.append(Row(static_cast<std::uint16_t>(start + i), start, start + count - 1));
        return p;
    }

    // Inclusive on both ends; public so tests can draw from the same stream.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

private:
    // A two-decimal value in -999.99..999.99.
    QString Dec2() { return CTableProgramCodec::FormatNumberNoNegZero(Int(-99999, 99999) / 100.0, 2); }
    // A three-decimal angle in -360.000..360.000.
    QString Deg3() { return CTableProgramCodec::FormatNumberNoNegZero(Int(-360000, 360000) / 1000.0, 3); }
    QString Pulses() { return Format("%d", Int(-99999999, 99999999)); }
    // Empty or a decimal, for value fields a row kind ignores.
    QString Junk() { return Int(0, 1) ? QString() : Dec2(); }

    _STTABLEPARAM Row(std::uint16_t rowNo, int first, int last)
    {
        _STTABLEPARAM r;
        r.rowNo = rowNo;
        r.order = static_cast<std::uint16_t>(Int(0, 4));
        // Fields a row kind does not use get any value; the text drops them.
        r.divCount = static_cast<std::uint16_t>(Int(0, 255));
        r.unit1 = static_cast<std::uint16_t>(Int(0, 1));
        r.unit2 = static_cast<std::uint16_t>(Int(0, 1));
        r.omit1 = Int(0, 2);
        r.omit2 = Int(0, 2);
        r.value1 = Junk();
        r.value2 = Junk();
        r.brake = static_cast<std::uint16_t>(Int(0, 1));
        r.delayTime = Dec2();
        r.omitDelay = Int(0, 1);
        r.waitStart = static_cast<std::uint16_t>(Int(0, 1));
        r.nextAction = static_cast<std::uint16_t>(Int(0, 1));
        // Drawing two past either end lets targets fall outside the program; anything below -1 is
        // clamped to -1, e.g. first 0 drawing -2.
        r.jumpNo = r.nextAction == 1 ? static_cast<std::int16_t>(Int(first - 2, last + 2)) : std::int16_t(-1);
        if (r.jumpNo < -1)
            r.jumpNo = -1;
        // Kind is 0 or 2 here; kind 1 only comes from the division-count redraw or motion 7.
        r.mcodeKind = static_cast<std::uint16_t>(Int(0, 1) * 2);
        if (r.mcodeKind == 2)
            Bits(r);

        switch (r.order) {
        case TableOrder::Rotation:
        case TableOrder::DivisionCount:
            r.motion = static_cast<std::uint16_t>(Int(0, 6));
            if (r.order == TableOrder::DivisionCount) {
                r.divCount = static_cast<std::uint16_t>(Int(1, 255));
                // Redraws the kind over any 0..2, and a new Bits call overwrites earlier bits.
                r.mcodeKind = static_cast<std::uint16_t>(Int(0, 2));
                if (r.mcodeKind == 2)
                    Bits(r);
            }
            if (r.motion == 6) {
                r.value1 = Dec2();
                r.value2 = Dec2();
            } else {
                // A division count takes an index 1..divCount; a rotation takes pulses or degrees
                // by unit1.
                r.value1 = r.order == TableOrder::DivisionCount ? Format("%d", Int(1, r.divCount))
                                                                : (r.unit1 == 1 ? Pulses() : Deg3());
                r.value2 = Dec2();
            }
            break;
        case TableOrder::HomeReturn:
            r.motion = static_cast<std::uint16_t>(Int(0, 2));
            // An omit of 1 or 2 leaves the Junk value in place.
            if (r.omit1 == 0)
                r.value1 = Dec2();
            if (r.omit2 == 0)
                r.value2 = Dec2();
            break;
        case TableOrder::Coordinate:
            r.motion = static_cast<std::uint16_t>(Int(0, 1));
            r.value1 = r.unit1 == 1 ? Pulses() : Deg3();
            break;
        default: {
            // Order 4 and anything else; motions 0, 4 and 5 keep their Junk values.
            r.motion = static_cast<std::uint16_t>(Int(0, 7));
            // Parameter 4 appears twice, so it is drawn two times in ten.
            static const int params[] = {1, 2, 4, 4, 5, 12, 37, 39, 72, 3};
            switch (r.motion) {
            case 1: r.value1 = Format("%d", Int(0, 1) ? 0 : Int(50, 200)); break;
            case 2:
                r.value1 = Format("%d", params[Int(0, 9)]);
                r.value2 = Int(0, 1) ? Format("%d", Int(0, 5)) : Dec2();
                break;
            case 3: r.value1 = Dec2(); break;
            case 6:
                r.mcodeKind = 2;
                Bits(r);
                break;
            case 7: r.mcodeKind = 1; break;
            default: break;
            }
            break;
        }
        }
        return r;
    }

    // Sets 1..3 leading bits to 0..7 and the rest to -1, e.g. n 2 gives {a, b, -1}.
    void Bits(_STTABLEPARAM& r)
    {
        const int n = Int(1, 3);
        for (int i = 0; i < 3; ++i)
            r.mcodeBit[i] = i < n ? static_cast<std::int16_t>(Int(0, 7)) : std::int16_t(-1);
    }

    std::mt19937 m_rng;
};

// The program the reader gives back for the text the writer makes of p.
inline _STTABLEDATA NormaliseTableProgram(const _STTABLEDATA& p)
{
    _STTABLEDATA n;
    n.memo = p.memo;
    n.prgNo = p.prgNo;
    // Stops after 91 rows, the largest count row numbers 0..90 permit.
    for (qsizetype i = 0; i < p.rows.size() && i <= 90; ++i) {
        const _STTABLEPARAM& r = p.rows[i];
        _STTABLEPARAM e;
        e.rowNo = r.rowNo;
        e.order = r.order;
        e.motion = r.motion;
        const bool move = r.order == TableOrder::Rotation || r.order == TableOrder::DivisionCount;
        if (r.order == TableOrder::DivisionCount)
            e.divCount = r.divCount;
        if (move && r.motion != 6)
            e.unit2 = r.unit2;
        if ((r.order == TableOrder::Rotation && r.motion != 6) || r.order == TableOrder::Coordinate)
            e.unit1 = r.unit1;
        // Values.
        const bool other = r.order == TableOrder::Other;
        if (move || r.order == TableOrder::Coordinate || (other && (r.motion == 1 || r.motion == 2 || r.motion == 3)))
            e.value1 = r.value1;
        if (move || (other && r.motion == 2))
            e.value2 = r.value2;
        if (r.order == TableOrder::HomeReturn) {
            // Any nonzero omit reads back as 1, so a drawn 2 becomes 1.
            e.omit1 = r.omit1 ? 1 : 0;
            e.omit2 = r.omit2 ? 1 : 0;
            if (!e.omit1)
                e.value1 = r.value1;
            if (!e.omit2)
                e.value2 = r.value2;
        }
        // A parameter-4 change shares its first block with a home return.
        if (other && r.motion == 2 && r.value1 == QLatin1String("4"))
            e.omit1 = e.omit2 = 1;
        // Brake blocks exist for moves, home returns and pulse train input.
        if ((move || r.order == TableOrder::HomeReturn || (other && r.motion == 0)) && r.brake == 1) {
            e.brake = 1;
            e.omitDelay = r.omitDelay ? 1 : 0;
            if (!e.omitDelay)
                e.delayTime = r.delayTime;
        }
        // M codes.
        if (other && r.motion == 7) {
            e.mcodeKind = 1;
        } else if (r.mcodeKind == 1) {
            e.mcodeKind = 1;
        } else if ((r.mcodeKind == 2 || (other && r.motion == 6)) && r.mcodeBit[0] != -1) {
            e.mcodeKind = 2;
            for (int b = 0; b < 3 && r.mcodeBit[b] != -1; ++b)
                e.mcodeBit[b] = r.mcodeBit[b];
        }
        e.waitStart = r.waitStart;
        // Jump targets as the writer resolves them.
        _STTABLEPARAM copy = r;
        // The jump is kept only when ResolveNextRow succeeds on a copy and the target is not the
        // following row, e.g. row 5 jumping to 6 reads back with no jump.
        if (ResolveNextRow(copy, p) && copy.jumpNo != int(r.rowNo) + 1) {
            e.nextAction = 1;
            e.jumpNo = copy.jumpNo;
        }
        n.rows.append(e);
    }
    return n;
}
