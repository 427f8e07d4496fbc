#pragma once
// Table programs: an NC program composed as a table of rows, each one
// positioning step with its brake, M-code output, start-input wait and next
// action. The codes are those the table editor offers; the NC text form is
// written and read by CTableProgramCodec.
#include <QList>
#include <QString>
#include <cstdint>

// Order codes.
namespace TableOrder {
constexpr std::uint16_t Rotation = 0;
constexpr std::uint16_t DivisionCount = 1;
constexpr std::uint16_t HomeReturn = 2;
constexpr std::uint16_t Coordinate = 3;
constexpr std::uint16_t Other = 4;
} // namespace TableOrder

struct _STTABLEPARAM {
    std::uint16_t rowNo = 0;
    std::uint16_t order = 0;
    std::uint16_t divCount = 0;
    std::uint16_t motion = 0;
    QString value1;
    std::uint16_t unit1 = 0;     // rotation/coordinate rows: 0 degree, 1 pulse
    std::int32_t omit1 = 0;      // home return rows: value 1 not given
    QString value2;
    std::uint16_t unit2 = 0;     // moves: 0 time (s), 1 speed (rpm)
    std::int32_t omit2 = 0;
    std::uint16_t brake = 0;     // 1: brake applied after the move
    QString delayTime;
    std::int32_t omitDelay = 0;
    std::uint16_t mcodeKind = 0; // 0 none, 1 division position output, 2 M code
    std::int16_t mcodeBit[3] = {-1, -1, -1}; // the first -1 ends the list
    std::uint16_t waitStart = 0;
    std::uint16_t nextAction = 0; // 0 continue, 1 jump to jumpNo
    std::int16_t jumpNo = -1;     // -1 none, -2 target row gone

    bool operator==(const _STTABLEPARAM&) const = default;
};

using TABLEPARAM_ARRAY = QList<_STTABLEPARAM>;

struct _STTABLEDATA {
    QString memo;
    std::uint16_t prgNo = 0;
    TABLEPARAM_ARRAY rows;

    bool operator==(const _STTABLEDATA&) const = default;
};

// Resolves the jump target of a row against a program: a row that continues
// (jumpNo -1) gets the row numbered one higher as its target when the
// program has one; a row with a target keeps it when that row exists.
// Returns 1 when the row has a target afterwards, else 0. The row need not be
// one of the program's rows.
int ResolveNextRow(_STTABLEPARAM& row, const _STTABLEDATA& program);
