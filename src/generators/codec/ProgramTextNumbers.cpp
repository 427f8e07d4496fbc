/*
 * Reads numbers out of program text without locale dependence or overflow. The scanners advance a
 * caller's position only on success, so parsers can chain them with MatchLiteral across one text.
 * The Leading helpers wrap the scanners from position 0 and fall back to 0. ToFloat and
 * TruncToInt32 then narrow doubles into float or int32 with clamping instead of undefined
 * conversions.
 */
#include "generators/codec/ProgramTextNumbers.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace ProgramTextNumbers {

namespace {

// This is the same blank set as C isspace in the C locale.
bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// Only ASCII digits count; other Unicode digits end a number.
bool IsDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

qsizetype SkipBlanks(QStringView text, qsizetype pos)
{
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    return pos;
}

} // namespace

bool ScanInt(QStringView text, qsizetype& pos, std::int32_t& value)
{
    // Work on a local p so pos stays put on failure.
    qsizetype p = SkipBlanks(text, pos);
    bool negative = false;
    if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
        negative = text[p] == u'-';
        ++p;
    }
    // A sign with no digit after it fails, as in "-" or "+x".
    if (p >= text.size() || !IsDigit(text[p]))
        return false;
    // Accumulate as a negative magnitude so INT32_MIN is reachable; stop
    // growing once the range is left (the digits are still consumed).
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t magnitude = 0;
    while (p < text.size() && IsDigit(text[p])) {
        // Growth stops once magnitude exceeds 2^31, so even a very long digit run cannot overflow
        // int64.
        if (magnitude <= limit)
            magnitude = magnitude * 10 + (text[p].unicode() - u'0');
        ++p;
    }
    // Example: "-2147483648" gives magnitude equal to the limit, hence INT32_MIN; "2147483648"
    // clamps to INT32_MAX.
    if (negative)
        value = magnitude >= limit ? std::numeric_limits<std::int32_t>::min()
                                   : static_cast<std::int32_t>(-magnitude);
    else
        value = magnitude >= limit ? std::numeric_limits<std::int32_t>::max()
                                   : static_cast<std::int32_t>(magnitude);
    pos = p;
    return true;
}

bool ScanReal(QStringView text, qsizetype& pos, double& value)
{
    qsizetype p = SkipBlanks(text, pos);
    std::string token;
    if (p < text.size() && (text[p] == u'+' || text[p] == u'-')) {
        token += static_cast<char>(text[p].unicode());
        ++p;
    }
    // Digits are counted on both sides of the point, so ".5" and "5." pass but "." or "+." fail.
    int digits = 0;
    while (p < text.size() && IsDigit(text[p])) {
        token += static_cast<char>(text[p].unicode());
        ++p;
        ++digits;
    }
    if (p < text.size() && text[p] == u'.') {
        token += '.';
        ++p;
        while (p < text.size() && IsDigit(text[p])) {
            token += static_cast<char>(text[p].unicode());
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // An exponent counts only when digits follow it.
    if (p < text.size() && (text[p] == u'e' || text[p] == u'E')) {
        qsizetype q = p + 1;
        std::string exponent = "e";
        if (q < text.size() && (text[q] == u'+' || text[q] == u'-')) {
            exponent += static_cast<char>(text[q].unicode());
            ++q;
        }
        // With "1e" or "1e+", p stays before the "e", which is left unread.
        if (q < text.size() && IsDigit(text[q])) {
            while (q < text.size() && IsDigit(text[q])) {
                exponent += static_cast<char>(text[q].unicode());
                ++q;
            }
            token += exponent;
            p = q;
        }
    }
    // The token holds only C-locale characters; LC_NUMERIC stays "C".
    double v = std::strtod(token.c_str(), nullptr);
    // strtod returns infinity on overflow, for example "1e999", which is clamped to the largest
    // finite double.
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    value = v;
    pos = p;
    return true;
}

std::int32_t LeadingInt(QStringView text)
{
    qsizetype pos = 0;
    std::int32_t v = 0;
    // Failure yields 0, so "abc" and "0" read alike.
    return ScanInt(text, pos, v) ? v : 0;
}

double LeadingReal(QStringView text)
{
    qsizetype pos = 0;
    double v = 0.0;
    return ScanReal(text, pos, v) ? v : 0.0;
}

float ToFloat(double value)
{
    // NaN maps to 0, and values beyond float range clamp, for example 1e300 becomes FLT_MAX.
    if (std::isnan(value))
        return 0.0f;
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

bool MatchLiteral(QStringView text, qsizetype& pos, QStringView literal)
{
    // These checks keep the slice inside the text; the comparison is case-sensitive.
    if (pos < 0 || pos > text.size() || text.size() - pos < literal.size())
        return false;
    if (text.sliced(pos, literal.size()) != literal)
        return false;
    pos += literal.size();
    return true;
}

std::int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    // Truncation comes first, so 2147483647.9 gives INT32_MAX and -3.9 gives -3.
    if (t >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (t <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(t);
}

} // namespace ProgramTextNumbers
