/*
 * Describes the drive parameters and checks, formats and converts their value texts. The base
 * table gives every series the text kind, unit string and choice strings of each number. The
 * series objects made by CreateForSeries answer presence, value type, ranges and defaults through
 * getters whose base versions here report nothing present and no type. Value texts are read with
 * locale-independent leading-number parsers, judged by IsValidValue, and written by
 * MakeDefaultText and FormatParamText. Bind must come before IsValidValueAt, ClearIfAbsent and
 * ConvertToType, which work on the caller's arrays indexed by parameter number.
 */
#include "driver/PrmInfo.h"

#include "driver/PrmInfoKQK.h"
#include "driver/PrmInfoNV.h"
#include "driver/PrmInfoPQP.h"
#include "driver/PrmInfoRPRK.h"
#include "driver/PrmInfoYP.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <memory>

namespace {

// Marks a table slot without a string id; every lookup turns it into an empty text.
constexpr std::uint16_t None = 0xFFFF;

// What every series shares per parameter number: the text kind (0 plain
// number, 1 number with unit, 2 choice), the string id of the unit, and the
// string ids of the choice texts of the values 0 to 7.
constexpr std::uint16_t ParamBaseTable[CPrmInfo::ParamCount][10] = {
//  n        kind  unit  ch 0   ch 1   ch 2   ch 3   ch 4   ch 5   ch 6   ch 7
    /*   0 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   1 */ {2,  None,  None,  4658,  4659,  4660,  4661,  4662,  None,  None},
    /*   2 */ {1,  4524,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   3 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   4 */ {2,  None,  None,  4663,  4664,  4665,  None,  None,  None,  None},
    /*   5 */ {1,  4525,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   6 */ {1,  4524,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   7 */ {2,  None,  None,  4666,  4667,  None,  None,  None,  None,  None},
    /*   8 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*   9 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  10 */ {2,  None,  None,  4668,  4669,  None,  None,  None,  None,  None},
    /*  11 */ {1,  4524,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  12 */ {2,  None,  None,  4670,  4671,  None,  None,  None,  None,  None},
    /*  13 */ {2,  None,  None,  4672,  4673,  None,  None,  None,  None,  None},
    /*  14 */ {1,  4525,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  15 */ {1,  4524,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  16 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  17 */ {1,  4527,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  18 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  19 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  20 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  21 */ {1,  4528,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  22 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  23 */ {2,  None,  None,  4674,  4675,  4676,  None,  None,  None,  None},
    /*  24 */ {1,  4807,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  25 */ {1,  4807,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  26 */ {2,  None,  None,  4677,  4678,  None,  None,  None,  None,  None},
    /*  27 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  28 */ {2,  None,  None,  4679,  4680,  None,  None,  None,  None,  None},
    /*  29 */ {2,  None,  None,  4681,  4682,  None,  None,  None,  4683,  4860},
    /*  30 */ {1,  4526,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  31 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  32 */ {0,  None,  None,  4684,  4685,  None,  None,  None,  None,  None},
    /*  33 */ {1,  4526,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  34 */ {1,  4526,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  35 */ {2,  None,  None,  4686,  4687,  4688,  4689,  4690,  None,  None},
    /*  36 */ {2,  None,  None,  4691,  4692,  4693,  4694,  4695,  None,  None},
    /*  37 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  38 */ {2,  None,  None,  4696,  4697,  4698,  4699,  None,  None,  None},
    /*  39 */ {1,  4526,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  40 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  41 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  42 */ {2,  None,  None,  4700,  4701,  4702,  4703,  None,  None,  None},
    /*  43 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  44 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  45 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  46 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  47 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  48 */ {2,  None,  None,  4464,  4465,  None,  None,  None,  None,  None},
    /*  49 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  50 */ {1,  4808,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  51 */ {2,  None,  4469,  4470,  None,  None,  None,  None,  None,  None},
    /*  52 */ {2,  None,  4644,  4645,  None,  None,  None,  None,  None,  None},
    /*  53 */ {2,  None,  4646,  4647,  None,  None,  None,  None,  None,  None},
    /*  54 */ {2,  None,  4648,  4649,  None,  None,  None,  None,  None,  None},
    /*  55 */ {2,  None,  4650,  None,  None,  None,  None,  None,  None,  None},
    /*  56 */ {2,  None,  4651,  4652,  None,  None,  None,  None,  None,  None},
    /*  57 */ {2,  None,  4653,  4654,  None,  None,  None,  None,  None,  None},
    /*  58 */ {2,  None,  4655,  None,  None,  None,  None,  None,  None,  None},
    /*  59 */ {2,  None,  4656,  None,  None,  None,  None,  None,  None,  None},
    /*  60 */ {2,  None,  4657,  None,  None,  None,  None,  None,  None,  None},
    /*  61 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  62 */ {1,  4530,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  63 */ {1,  4530,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  64 */ {1,  4530,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  65 */ {1,  4530,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  66 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  67 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  68 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  69 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  70 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  71 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  72 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  73 */ {1,  4523,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  74 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  75 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  76 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  77 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  78 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  79 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  80 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  81 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  82 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  83 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  84 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  85 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  86 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  87 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  88 */ {1,  4809,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  89 */ {1,  4809,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  90 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  91 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  92 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  93 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  94 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  95 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  96 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  97 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  98 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /*  99 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 100 */ {1,  4529,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 101 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 102 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 103 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 104 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 105 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 106 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 107 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 108 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 109 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 110 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 111 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 112 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 113 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 114 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 115 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 116 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 117 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 118 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 119 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
    /* 120 */ {0,  None,  None,  None,  None,  None,  None,  None,  None,  None},
};

// Unit strings that mark a parameter counted in pulses.
constexpr UINT PulseUnitIds[] = {4523, 4528, 4808, 4809};

// The text K/QK and P/QP show after "0:" for value 0 of parameter 58.
constexpr UINT TimingTextId = 4100;

// Uses the same blank set as isspace in the C locale, so the parsers do not depend on the process
// locale.
bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

// The digit test checks bounds, so the parsers can probe one past the end without reading outside
// the text.
bool IsDigit(const QString& s, qsizetype i)
{
    return i < s.size() && s[i].unicode() >= u'0' && s[i].unicode() <= u'9';
}

locale_t CLocale()
{
    // The locale is made once on first use and kept for the life of the program, so strtod_l with
    // it always reads '.' as the decimal point.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// The leading decimal integer of a text; saturates instead of overflowing.
int ParseLeadingInt(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    // A sign must follow the blanks directly, so "- 5" and a lone "-" both read 0.
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    long long v = 0;
    for (; IsDigit(s, i); ++i) {
        v = v * 10 + (s[i].unicode() - u'0');
        // Capping at INT_MAX+1 lets "-2147483648" reach INT_MIN exactly, while "2147483648" and
        // longer digit runs saturate to INT_MAX.
        if (v > static_cast<long long>(INT_MAX) + 1)
            v = static_cast<long long>(INT_MAX) + 1; // keep it bounded, digits may go on
    }
    if (negative)
        v = -v;
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// The leading decimal real number of a text (sign, digits, fraction,
// exponent); 0.0 when there is none. Only decimal forms are read: no "inf",
// "nan" or hexadecimal numbers.
double ParseLeadingReal(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    int digits = 0;
    while (IsDigit(s, i)) {
        ++i;
        ++digits;
    }
    // Digits may sit on either side of the point, so "-.5" reads -0.5, while "." or "+" alone
    // count no digits and give 0.0.
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (IsDigit(s, i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    // The exponent is taken only when a digit follows its optional sign, so "2.5e" and "2.5e+"
    // read 2.5.
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (IsDigit(s, j)) {
            while (IsDigit(s, j))
                ++j;
            i = j;
        }
    }
    // Only the scanned characters are handed on, so strtod_l cannot read "inf", "nan" or
    // hexadecimal forms from the text.
    const QByteArray number = s.mid(start, i - start).toLatin1();
    return strtod_l(number.constData(), nullptr, CLocale());
}

// The first character of v (0 < v < 10) written with one significant digit.
// A value that rounds up to 10 gives an empty text; the caller writes 0.1.
QString FirstSignificantChar(double v)
{
    // One significant digit: 0.04 gives "0.04", so the first character is "0", and 5.2 gives "5".
    // 9.96 rounds to "1e+01", which is the empty case.
    const QString s = Format("%.1g", v);
    // An exponent form means either the round-up to 10 or a value below 0.0001, whose first
    // character in fixed notation would be "0".
    if (s.contains(u'e'))
        return v >= 1.0 ? QString() : QStringLiteral("0");
    return s.left(1);
}

std::unique_ptr<CPrmInfo> CreateForSeries(short type)
{
    // A series not listed here gives nullptr, and ConvertToType then leaves the texts as they are.
    switch (type) {
    case RvType::K:
    case RvType::QK:
        return std::make_unique<CPrmInfoKQK>();
    case RvType::P:
    case RvType::QP:
        return std::make_unique<CPrmInfoPQP>();
    case RvType::RK:
    case RvType::RP:
        return std::make_unique<CPrmInfoRPRK>();
    case RvType::NV:
        return std::make_unique<CPrmInfoNV>();
    case RvType::YP:
        return std::make_unique<CPrmInfoYP>();
    default:
        return nullptr;
    }
}

} // namespace

QString FormatParamNumber(double x, int decimals)
{
    // Beyond this 10^decimals is no longer a finite double.
    decimals = std::clamp(decimals, -308, 308);
    // Negative decimals round to tens. With decimals -1 the scale is 0.1, so 1234 becomes
    // floor(123.4+0.5)/0.1 and is written as 1230.
    const double scale = decimals >= 0 ? std::pow(10.0, decimals) : 1.0 / std::pow(10.0, -decimals);
    // Rounding is half up: with decimals 2, 1.234 becomes floor(123.4+0.5)/100 = 1.23.
    const double r = std::floor(x * scale + 0.5) / scale;
    // Magnitudes below 0.1 keep one significant digit after "0.0". With decimals 2, 0.05 gives 5
    // and so "0.05". With decimals 4, 0.0996 gives 9.96, which rounds up, so the text is "0.1".
    if (r > 0.0 && r < 0.1) {
        const QString c = FirstSignificantChar(r * 100.0);
        return c.isEmpty() ? QStringLiteral("0.1") : QStringLiteral("0.0") + c;
    }
    if (r < 0.0 && r > -0.1) {
        const QString c = FirstSignificantChar(std::fabs(r) * 100.0);
        return c.isEmpty() ? QStringLiteral("-0.1") : QStringLiteral("-0.0") + c;
    }
    // Four significant digits; fixed notation from 0.1 to below 10000,
    // exponential beyond; %g already drops trailing zeros and the point.
    const QString text = Format("%.4g", r);
    // Just below ten thousand the four digits round up to it; %g would switch
    // to the exponent form, but the value is still written in fixed notation.
    if (std::fabs(r) < 10000.0 && text.contains(u'e'))
        return r < 0.0 ? QStringLiteral("-10000") : QStringLiteral("10000");
    // For example, 123456 is written "1.235e+05", while 9999.6 with decimals 1 is caught above and
    // written "10000".
    return text;
}

CPrmInfo::CPrmInfo() = default;
CPrmInfo::~CPrmInfo() = default;

// These are the base answers for a series without its own table: nothing present, value type -1,
// zero ranges and defaults, and no special check. CheckSpecialValue accepts every text.
void CPrmInfo::SetFirmwareVersion(double) {}
int CPrmInfo::IsPresent(int) const { return 0; }
short CPrmInfo::GetValueType(int) const { return -1; }
int CPrmInfo::GetIntMin(int) const { return 0; }
double CPrmInfo::GetRealMin(int) const { return 0.0; }
int CPrmInfo::GetIntMax(int) const { return 0; }
double CPrmInfo::GetRealMax(int) const { return 0.0; }
int CPrmInfo::GetIntDefault(int) const { return 0; }
int CPrmInfo::GetLongDefault(int) const { return 0; }
double CPrmInfo::GetRealDefault(int) const { return 0.0; }
int CPrmInfo::HasSpecialCheck(int) const { return 0; }
int CPrmInfo::CheckSpecialValue(int, const QString&) const { return 1; }
int CPrmInfo::GetFlagA(int) const { return 0; }
int CPrmInfo::GetFlagB(int) const { return 0; }
int CPrmInfo::GetFlagC(int) const { return 0; }
short CPrmInfo::GetDisplayKind(int) const { return 0; }
int CPrmInfo::GetFlagD(int) const { return 0; }

// Reads choice slot index of row n; the slots start at column 2. A number or index out of range,
// or an empty slot, gives an empty text.
QString CPrmInfo::GetChoiceText(int n, int index) const
{
    if (!IsValidNo(n) || index < 0 || index >= ChoiceCount)
        return QString();
    const std::uint16_t id = ParamBaseTable[n][2 + index];
    return id == None ? QString() : LoadStringId(id);
}

int CPrmInfo::IsValidNo(int n)
{
    return n >= 0 && n < ParamCount ? 1 : 0;
}

// Numbers 52 to 60 are the I/O-function parameters, which ConvertToType never reports.
int CPrmInfo::IsIoParamNo(int n)
{
    return IsValidNo(n) && n >= 52 && n <= 60 ? 1 : 0;
}

short CPrmInfo::GetTextKind(int n)
{
    // An invalid number reads as kind 0, which FormatParamText leaves untouched.
    return IsValidNo(n) ? static_cast<short>(ParamBaseTable[n][0]) : short(0);
}

QString CPrmInfo::GetUnitText(int n)
{
    if (!IsValidNo(n))
        return QString();
    const std::uint16_t id = ParamBaseTable[n][1];
    return id == None ? QString() : LoadStringId(id);
}

QString CPrmInfo::LookUpChoiceText(int n, int index) const
{
    if (!IsValidNo(n))
        return QString();
    // Parameter 58 is answered by GetChoiceText. Every other number reads its row here, with the
    // same bounds.
    if (n == 58)
        return GetChoiceText(n, index);
    if (index < 0 || index >= ChoiceCount)
        return QString();
    const std::uint16_t id = ParamBaseTable[n][2 + index];
    return id == None ? QString() : LoadStringId(id);
}

// Int and long texts share one parser, so both are limited to the int range.
int CPrmInfo::ParseInt(const QString& valueText) { return ParseLeadingInt(valueText); }
int CPrmInfo::ParseLong(const QString& valueText) { return ParseLeadingInt(valueText); }
double CPrmInfo::ParseReal(const QString& valueText) { return ParseLeadingReal(valueText); }

int CPrmInfo::IsInIntRange(int n, int value) const
{
    // Both ends are inclusive and come from the series getters. With the base getters, only 0
    // passes.
    return GetIntMin(n) <= value && value <= GetIntMax(n) ? 1 : 0;
}

int CPrmInfo::IsInRealRange(int n, double value) const
{
    if (std::isnan(value))
        return 0;
    return GetRealMin(n) <= value && value <= GetRealMax(n) ? 1 : 0;
}

int CPrmInfo::IsValidValue(const QString& valueText, int n) const
{
    // A series with a special check for n decides alone, and the type ranges are then not
    // consulted.
    if (HasSpecialCheck(n) == 1)
        return CheckSpecialValue(n, valueText);
    switch (GetValueType(n)) {
    // Long values use the int range getters too, and a type outside the three accepts every text.
    case TypeInt: return IsInIntRange(n, ParseInt(valueText));
    case TypeLong: return IsInIntRange(n, ParseLong(valueText));
    case TypeReal: return IsInRealRange(n, ParseReal(valueText));
    default: return 1;
    }
}

int CPrmInfo::IsValidValueAt(int n) const
{
    // Nothing bound or no such number: nothing to judge.
    if (!IsValidNo(n) || !m_pValueTexts)
        return 1;
    return IsValidValue(m_pValueTexts[n], n);
}

int CPrmInfo::IsValidValueOr999(int n, const QString& valueText) const
{
    if (!IsValidNo(n))
        return 1;
    const int value = ParseInt(valueText);
    // 999 is accepted whatever the range. Because only the leading number is read, "999x" counts
    // too.
    if (value == 999)
        return 1;
    return IsInIntRange(n, value);
}

int CPrmInfo::IsValidModeValue(int n, const QString& valueText)
{
    if (!IsValidNo(n))
        return 1;
    const int value = ParseInt(valueText);
    // Only 1, 2 and 6 pass. The series ranges are not consulted, and an invalid number accepts any
    // text.
    return value == 1 || value == 2 || value == 6 ? 1 : 0;
}

int CPrmInfo::IsDefaultValue(const QString& valueText, int n) const
{
    if (!IsValidNo(n))
        return 1;
    switch (GetValueType(n)) {
    case TypeInt: return ParseInt(valueText) == GetIntDefault(n) ? 1 : 0;
    case TypeLong: return ParseLong(valueText) == GetLongDefault(n) ? 1 : 0;
    // Reals are compared exactly after parsing, so "0.10" equals a default of 0.1, but a value
    // that differs only beyond the shown decimals does not.
    case TypeReal: return ParseReal(valueText) == GetRealDefault(n) ? 1 : 0;
    default: return 1;
    }
}

void CPrmInfo::MakeDefaultText(QString& text, int n) const
{
    if (!IsValidNo(n))
        return;
    switch (GetValueType(n)) {
    case TypeInt:
        text = Format("%d", GetIntDefault(n));
        break;
    case TypeLong:
        text = Format("%ld", GetLongDefault(n));
        break;
    case TypeReal:
        // Parameters 2 and 14 are written with two decimals and all others with one;
        // FormatParamText uses the same rule.
        text = FormatParamNumber(GetRealDefault(n), n == 2 || n == 14 ? 2 : 1);
        break;
    default:
        break;
    }
}

void CPrmInfo::FillDefaultIfEmpty(QString& text, int n) const
{
    const short kind = GetDisplayKind(n);
    // Only display kinds 1 and 2 get a default, and a text that is already there is never
    // replaced.
    if (text.isEmpty() && (kind == 1 || kind == 2))
        MakeDefaultText(text, n);
}

void CPrmInfo::FormatParamText(QString& text, int n) const
{
    // An empty text stays empty; FillDefaultIfEmpty is the step that fills it.
    if (text.isEmpty())
        return;
    switch (GetTextKind(n)) {
    // The leading number is read again from the text, so a unit already written is dropped and
    // written once more. With decimals 2, "1.234" for parameter 2 as a real becomes "1.23"
    // followed by its unit.
    case TextUnit: {
        const QString unit = GetUnitText(n);
        // A unit-kind number with no unit string keeps its text unchanged.
        if (unit.isEmpty())
            return;
        switch (GetValueType(n)) {
        case TypeInt:
            text = Format("%d %s", ParseInt(text), unit);
            break;
        case TypeLong:
            text = Format("%ld %s", ParseLong(text), unit);
            break;
        case TypeReal:
            text = FormatParamNumber(ParseReal(text), n == 2 || n == 14 ? 2 : 1) + u' ' + unit;
            break;
        default:
            break;
        }
        break;
    }
    case TextChoice: {
        // The value picks the choice slot. For parameter 7, "1" becomes string 4667, while "2",
        // whose slot is empty, stays "2".
        const QString choice = LookUpChoiceText(n, ParseInt(text));
        if (!choice.isEmpty())
            text = choice;
        break;
    }
    default:
        break;
    }
}

int CPrmInfo::IsPulseUnitWithYP(int n) const
{
    // Only a conversion involving the YP series, as target or source, can keep a default for a
    // pulse-unit number.
    if (m_nOwnType != RvType::YP && m_nSourceType != RvType::YP)
        return 0;
    const QString unit = GetUnitText(n);
    if (unit.isEmpty())
        return 0;
    // The unit is matched by its loaded text, so any unit id whose text equals one of the listed
    // texts counts as pulses.
    for (UINT id : PulseUnitIds) {
        if (unit == LoadStringId(id))
            return 1;
    }
    return 0;
}

void CPrmInfo::ClearIfAbsent(int n, const CPrmInfo& other)
{
    if (!IsValidNo(n) || !m_pStoreFlags)
        return;
    // The store flag is cleared when either series lacks the number, so an absent value is left
    // out of the next store.
    if (IsPresent(n) == 0 || other.IsPresent(n) == 0)
        m_pStoreFlags[n] = 0;
}

void CPrmInfo::Bind(QString* valueTexts, int* storeFlags, short sourceType, short* results)
{
    // Only the pointers are kept. Each array is indexed by parameter number, must hold ParamCount
    // entries, and stays owned by the caller while this object uses it.
    m_pValueTexts = valueTexts;
    m_pStoreFlags = storeFlags;
    m_pResults = results;
    m_nSourceType = sourceType;
}

void CPrmInfo::ConvertToType()
{
    // The source object answers presence for the series the values came from, and this object
    // answers for the target. Without a source object or without the bound arrays, nothing
    // changes.
    const std::unique_ptr<CPrmInfo> source = CreateForSeries(m_nSourceType);
    if (!source || !m_pValueTexts || !m_pStoreFlags || !m_pResults)
        return;
    // Number 0 is skipped. Result 0 means kept, 1 means a value outside the target's range that
    // was cleared, and 2 means an empty value or one that either series lacks.
    for (int n = 1; n < ParamCount; ++n) {
        QString& text = m_pValueTexts[n];
        int& flag = m_pStoreFlags[n];
        short& result = m_pResults[n];
        result = 0;
        if (IsIoParamNo(n)) {
            // An I/O function is never reported: it is kept, or reset to the
            // new series' default choice and left out of the next store.
            if (!text.isEmpty() && IsPresent(n) == 1 && source->IsPresent(n) == 1
                && IsValidValueAt(n) == 1) {
                // This is reached only when both series have the number, so the text and its store
                // flag stay as they are.
                ClearIfAbsent(n, *source);
            } else {
                // An empty, absent or invalid I/O value gets the target's default, written as its
                // choice text, and the store flag 0.
                MakeDefaultText(text, n);
                FormatParamText(text, n);
                flag = 0;
            }
            continue;
        }
        // An empty value is reported as absent (2) and its text is not touched.
        if (text.isEmpty()) {
            flag = 0;
            result = 2;
        } else if (IsPresent(n) == 0 || source->IsPresent(n) == 0) {
            // For a pulse-unit number with YP involved, the default replaces the value as a bare
            // number, not passed through FormatParamText.
            if (IsPulseUnitWithYP(n) == 1)
                MakeDefaultText(text, n);
            else
                text.clear();
            flag = 0;
            result = 2;
        } else if (IsValidValueAt(n) != 1) {
            text.clear();
            flag = 0;
            result = 1;
        }
    }
}

// Series tables are indexed by parameter number, and an invalid number gives nullptr.
const ParamInfoRow* CPrmInfo::RowOf(const ParamInfoRow* table, int n)
{
    return IsValidNo(n) ? &table[n] : nullptr;
}

int CPrmInfo::InRowRangeOr(const ParamInfoRow* table, int n, int value,
                           std::initializer_list<int> extraValues)
{
    const ParamInfoRow* row = RowOf(table, n);
    if (!row)
        return 1;
    // Values in extraValues pass before the range test, so with {999}, 999 is accepted even
    // outside intMin..intMax. An invalid number accepts everything.
    for (int extra : extraValues) {
        if (value == extra)
            return 1;
    }
    return row->intMin <= value && value <= row->intMax ? 1 : 0;
}

QString CPrmInfo::TimingChoiceText(int n, int index)
{
    // Only value 0 of parameter 58 has this text: "0:" followed by string 4100. Every other pair
    // gives an empty text.
    if (n == 58 && index == 0)
        return QStringLiteral("0:") + LoadStringId(TimingTextId);
    return QString();
}
