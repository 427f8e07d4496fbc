#pragma once
// Number reading for program texts. Program texts come from files and from
// the driver, so every conversion here is bounded: no fixed buffers, no
// overflow, and the same result on every locale. Readers follow the C
// conversions the texts were written for (leading blanks, a sign, digits),
// but accept decimal numbers only (no "inf", "nan" or hex forms) and
// saturate instead of overflowing.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace ProgramTextNumbers {

// Reads an integer at pos (after leading blanks): optional sign, at least one
// digit. On success pos moves past the digits and the value saturates at the
// 32-bit range. On failure pos is unchanged and false is returned.
bool ScanInt(QStringView text, qsizetype& pos, std::int32_t& value);

// Reads a decimal real number at pos (after leading blanks): optional sign,
// digits with an optional point (at least one digit), optional exponent.
// Overflow saturates at the largest finite double. Pos moves past the number.
bool ScanReal(QStringView text, qsizetype& pos, double& value);

// The leading integer of a text, 0 when there is none (the C "atol" reading).
std::int32_t LeadingInt(QStringView text);
// The leading real number of a text, 0 when there is none (the C "atof" reading).
double LeadingReal(QStringView text);

// A double stored as float without leaving the float range.
float ToFloat(double value);

// Matches a literal at pos; on success pos moves past it.
bool MatchLiteral(QStringView text, qsizetype& pos, QStringView literal);

// Integer conversions with defined results for every double (no undefined
// conversion): truncation toward zero, clamped to the 32-bit range.
std::int32_t TruncToInt32(double value);

} // namespace ProgramTextNumbers
