/*
 * Implements printf-style formatting over a list of FormatArg values. FormatList walks the format
 * string, parses each conversion into a Spec and pulls arguments in order. It hands integers to
 * FormatInteger, reals to FormatReal, and text or characters straight to Pad. Reals are not
 * printed by the C library at the requested precision: CPrintf prints the value's exact decimal
 * expansion in the C locale, and FixedMagnitude or ExpDigits cut and round those digits half away
 * from zero by hand. The As* accessors convert between kinds, so any argument can feed any
 * conversion.
 */
#include "platform/Format.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <vector>

// Reals convert by truncation toward zero; text has no numeric value and gives 0.
long long FormatArg::AsSigned() const
{
    switch (m_kind) {
    case Kind::Signed: return m_int;
    case Kind::Unsigned: return static_cast<long long>(m_uint);
    case Kind::Real: return static_cast<long long>(m_real);
    case Kind::Text: return 0;
    }
    return 0;
}

unsigned long long FormatArg::AsUnsigned() const
{
    switch (m_kind) {
    case Kind::Signed: return static_cast<unsigned long long>(m_int);
    case Kind::Unsigned: return m_uint;
    // A negative real goes through long long first, so -1.0 gives the all-ones pattern, the same
    // as the integer -1.
    case Kind::Real: return static_cast<unsigned long long>(static_cast<long long>(m_real));
    case Kind::Text: return 0;
    }
    return 0;
}

double FormatArg::AsReal() const
{
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_int);
    case Kind::Unsigned: return static_cast<double>(m_uint);
    case Kind::Real: return m_real;
    case Kind::Text: return 0.0;
    }
    return 0.0;
}

// An integer argument stands for one UTF-16 code unit, cut to its low 16 bits; this is how QChar
// and char arguments reach %c. A real has no text form and gives an empty string.
QString FormatArg::AsText() const
{
    switch (m_kind) {
    case Kind::Text: return m_text;
    case Kind::Signed: return QString(QChar(static_cast<char16_t>(m_int)));
    case Kind::Unsigned: return QString(QChar(static_cast<char16_t>(m_uint)));
    case Kind::Real: return QString();
    }
    return QString();
}

namespace {

locale_t CLocale()
{
    // Created once on first use and kept for the life of the process; every CPrintf call reuses
    // it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// snprintf in the C locale whatever the process locale is.
std::string CPrintf(const char* fmt, int precision, double v)
{
    // uselocale switches only the calling thread, so other threads keep their locale; the old one
    // is restored before returning.
    locale_t old = uselocale(CLocale());
    std::vector<char> buf(2048);
    int n = std::snprintf(buf.data(), buf.size(), fmt, precision, v);
    // Exact expansions can run past 2048 characters (up to 1100 fraction digits plus the integer
    // digits), so on overflow the buffer is sized from the needed length and the value is printed
    // again.
    if (n >= static_cast<int>(buf.size())) {
        buf.resize(static_cast<size_t>(n) + 1);
        std::snprintf(buf.data(), buf.size(), fmt, precision, v);
    }
    uselocale(old);
    return std::string(buf.data());
}

// Adds one unit in the last place of a digit string; returns true when the
// carry ran out of the front ("999" -> "000" with carry).
bool IncrementDigits(std::string& digits)
{
    // Walks back from the last digit: each 9 becomes 0 and carries on, and the first other digit
    // is bumped, which stops the carry. Example: "129" becomes "130" and false is returned.
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return false;
        }
    }
    return true;
}

// A double is k / 2^m, so its decimal expansion ends m digits after the
// point; printing that many digits shows the value exactly (glibc prints
// exact digits), which is what tie detection needs.
int ExactFractionDigits(double av)
{
    if (av == 0.0)
        return 0;
    int e = 0;
    // For av = 0.125 = 0.5 * 2^-2, frexp gives e = -2 and 55 digits are asked for; values of 2^53
    // or more give e >= 53 and need no fraction digits.
    std::frexp(av, &e);
    // 53 mantissa bits; subnormals have fewer but never more fraction digits.
    return std::clamp(53 - e, 0, 1100);
}

// Magnitude of |v| with `decimals` decimals, exact digits rounded half away.
std::string FixedMagnitude(double av, int decimals)
{
    // At least one digit past the kept ones is printed, so the rounding digit always exists.
    // Example: 0.125 with 2 decimals prints "0.1250...", kept is "012", the next digit '5' rounds
    // it up to "013", and the result is "0.13".
    std::string exact = CPrintf("%.*f", std::max(decimals + 1, ExactFractionDigits(av)), av);
    const size_t point = exact.find('.');
    std::string intPart = exact.substr(0, point);
    std::string frac = exact.substr(point + 1);
    std::string kept = intPart + frac.substr(0, static_cast<size_t>(decimals));
    // Only the first dropped digit decides; because the expansion is exact, a '5' there means the
    // rest is at least half a unit.
    const bool up = frac[static_cast<size_t>(decimals)] >= '5';
    // A carry out of the front adds a digit: 9.5 with 0 decimals turns "9" into "0" with carry,
    // then into "10".
    if (up && IncrementDigits(kept))
        kept.insert(kept.begin(), '1');
    // The last `decimals` characters of kept are the fraction, whatever length the integer part
    // reached after a carry.
    const size_t intLen = kept.size() - static_cast<size_t>(decimals);
    std::string out = kept.substr(0, intLen);
    if (decimals > 0)
        out += "." + kept.substr(intLen);
    return out;
}

// Mantissa digits (1 + decimals) and decimal exponent of |v|, rounded half away.
void ExpDigits(double av, int decimals, std::string& digits, int& exponent)
{
    if (av == 0.0) {
        digits.assign(static_cast<size_t>(decimals) + 1, '0');
        exponent = 0;
        return;
    }
    // Significant digits of the exact expansion: the integer digits plus the
    // fraction digits.
    const int intDigits = av >= 1.0 ? static_cast<int>(std::floor(std::log10(av))) + 2 : 0;
    std::string exact = CPrintf("%.*e", std::max(decimals + 1, ExactFractionDigits(av) + intDigits), av);
    const size_t e = exact.find('e');
    // %e output reads "d.ddd...e+XX": the exponent is parsed after the 'e', and the digits are the
    // first character plus everything between the point and the 'e'.
    exponent = std::atoi(exact.c_str() + e + 1);
    std::string all = exact.substr(0, 1) + exact.substr(2, e - 2);
    digits = all.substr(0, static_cast<size_t>(decimals) + 1);
    // Example: 12345 with 3 decimals gives all = "12345000...", digits = "1234", and the following
    // '5' rounds them to "1235" with exponent 4.
    const bool up = all[static_cast<size_t>(decimals) + 1] >= '5';
    // A carry out of the front means the value rounded up to the next power of ten: 9.5 with 0
    // decimals becomes "0" with carry, then "10", trimmed back to "1" with exponent 1.
    if (up && IncrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent;
    }
}

std::string ExpText(const std::string& digits, int exponent, bool upper, bool forcePoint)
{
    std::string out = digits.substr(0, 1);
    // The point appears only when digits follow it, unless the # flag forces it, as for "%#.0e".
    if (digits.size() > 1 || forcePoint)
        out += ".";
    out += digits.substr(1);
    out += upper ? 'E' : 'e';
    out += exponent < 0 ? '-' : '+';
    char buf[16];
    // The exponent's magnitude always has at least three digits, so 4 prints as "004" and the
    // result reads like "1.235e+004".
    std::snprintf(buf, sizeof buf, "%03d", exponent < 0 ? -exponent : exponent);
    out += buf;
    return out;
}

void StripTrailingZeros(std::string& s)
{
    // Only a text with a point is touched, and only the zeros before any exponent: "1.500e+004"
    // becomes "1.5e+004", and "2.000" also drops the bare point to give "2".
    const size_t point = s.find('.');
    if (point == std::string::npos)
        return;
    size_t end = s.size();
    const size_t e = s.find_first_of("eE");
    if (e != std::string::npos)
        end = e;
    size_t cut = end;
    while (cut > point + 1 && s[cut - 1] == '0')
        --cut;
    if (cut == point + 1)
        cut = point;
    s.erase(cut, end - cut);
}

// One parsed conversion: the flags, the width and precision (-1 when not given) and the conversion
// letter.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;
    int precision = -1;
    char conv = 0;
};

// Text already as wide as width is returned unpadded. The - flag pads on the right and wins over
// 0. The 0 flag applies only to numbers and puts zeros between the sign (or 0x prefix) and the
// digits, so "%05d" of -42 gives "-0042".
QString Pad(const Spec& s, const QString& sign, const QString& body, bool numeric)
{
    const int len = static_cast<int>(sign.size() + body.size());
    if (s.width <= len)
        return sign + body;
    const int fill = s.width - len;
    if (s.left)
        return sign + body + QString(fill, u' ');
    if (s.zero && numeric)
        return sign + QString(fill, u'0') + body;
    return QString(fill, u' ') + sign + body;
}

QString FormatReal(const Spec& s, double v)
{
    QString sign;
    if (std::signbit(v) && !(v == 0.0 && false))
        sign = QStringLiteral("-");
    else if (s.plus)
        sign = QStringLiteral("+");
    else if (s.space)
        sign = QStringLiteral(" ");
    const double av = std::fabs(v);
    const bool upper = s.conv == 'E' || s.conv == 'G' || s.conv == 'F';
    // NaN and infinity keep the sign and width but are never zero-filled; F, E and G print them in
    // upper case.
    if (std::isnan(v) || std::isinf(v)) {
        QString t = std::isnan(v) ? QStringLiteral("nan") : QStringLiteral("inf");
        if (upper)
            t = t.toUpper();
        return Pad(s, sign, t, false);
    }
    // No precision means 6, as in C.
    int prec = s.precision < 0 ? 6 : s.precision;
    std::string body;
    switch (s.conv) {
    case 'f':
    case 'F':
        body = FixedMagnitude(av, prec);
        // # with no decimals keeps the point: "%#.0f" of 3 gives "3.".
        if (s.alt && prec == 0)
            body += ".";
        break;
    case 'e':
    case 'E': {
        std::string digits;
        int exponent = 0;
        ExpDigits(av, prec, digits, exponent);
        body = ExpText(digits, exponent, upper, s.alt);
        break;
    }
    default: { // g, G
        // For %g a zero precision counts as one significant digit.
        if (prec == 0)
            prec = 1;
        std::string digits;
        int exponent = 0;
        // ExpDigits rounds to prec significant digits first, and the exponent after that rounding
        // chooses the style. Example: 123456789 with the default 6 gives exponent 8, which is at
        // least 6, so "1.23457e+008". 0.5 gives exponent -1, so it prints fixed with 6 decimals
        // and then trims to "0.5".
        ExpDigits(av, prec - 1, digits, exponent);
        if (exponent < -4 || exponent >= prec)
            body = ExpText(digits, exponent, upper, s.alt);
        else
            body = FixedMagnitude(av, prec - 1 - exponent);
        // Without # the trailing zeros of %g are removed, in both styles.
        if (!s.alt)
            StripTrailingZeros(body);
        break;
    }
    }
    // Latin-1 is enough because the body holds only digits, a point, 'e' or 'E', sign characters
    // and the letters of nan or inf.
    return Pad(s, sign, QString::fromLatin1(body.c_str()), true);
}

QString FormatInteger(const Spec& s, const FormatArg& a)
{
    QString sign;
    QString digits;
    const char c = s.conv;
    if (c == 'd' || c == 'i') {
        const long long v = a.AsSigned();
        // The magnitude is taken in unsigned arithmetic, so the most negative long long still
        // yields its digits without overflow.
        const unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                             : static_cast<unsigned long long>(v);
        digits = QString::number(mag);
        if (v < 0) sign = QStringLiteral("-");
        else if (s.plus) sign = QStringLiteral("+");
        else if (s.space) sign = QStringLiteral(" ");
    } else {
        // Negative signed values arrive here as their 64-bit two's complement; values below
        // INT32_MIN keep that full pattern.
        unsigned long long v = a.AsUnsigned();
        // A negative int given to %u/%x prints as its 32-bit pattern, as in C.
        if (a.kind() == FormatArg::Kind::Signed && a.AsSigned() < 0 && a.AsSigned() >= INT32_MIN)
            v &= 0xFFFFFFFFULL;
        const int base = (c == 'x' || c == 'X') ? 16 : (c == 'o' ? 8 : 10);
        digits = QString::number(v, base);
        if (c == 'X')
            digits = digits.toUpper();
        // The hex prefix goes in as the sign, so zero padding lands after it: "%#06x" of 255 gives
        // "0x00ff". A zero value gets no prefix.
        if (s.alt && v != 0 && base == 16)
            sign = c == 'X' ? QStringLiteral("0X") : QStringLiteral("0x");
        // Octal # adds a leading 0 only when the digits lack one, so 0 stays "0".
        if (s.alt && base == 8 && !digits.startsWith(u'0'))
            digits.prepend(u'0');
    }
    if (s.precision >= 0) {
        // A precision of 0 prints nothing for the value 0; any precision pads the digits with
        // leading zeros up to that many.
        if (s.precision == 0 && digits == QStringLiteral("0"))
            digits.clear();
        while (digits.size() < s.precision)
            digits.prepend(u'0');
    }
    Spec t = s;
    // With a precision the 0 flag is dropped and padding uses spaces, as in C.
    if (s.precision >= 0)
        t.zero = false;
    return Pad(t, sign, digits, true);
}

} // namespace

// A negative decimals count is treated as 0. The value goes through the same half-away rounding as
// %f and keeps its "-" when negative.
QString FormatFixed(double value, int decimals)
{
    Spec s;
    s.conv = 'f';
    s.precision = decimals < 0 ? 0 : decimals;
    return FormatReal(s, value);
}

QString TrimFractionZeros(QString text)
{
    // Zeros are trimmed only when there is a point, so "100" stays as it is.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    // Only the exact text "-0" is mapped, which covers "-0.00" after the trimming above.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString FormatList(const QString& format, std::initializer_list<FormatArg> args)
{
    QString out;
    auto next = args.begin();
    // Arguments are consumed in order. Once they run out, take returns null: integers then print
    // nothing, reals print as 0, and characters and strings give padding only.
    auto take = [&]() -> const FormatArg* {
        if (next == args.end())
            return nullptr;
        return &*next++;
    };
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = format[i];
        if (ch != u'%') {
            out += ch;
            continue;
        }
        // "%%" writes one percent sign and uses no argument.
        if (i + 1 < n && format[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        Spec s;
        qsizetype j = i + 1;
        for (; j < n; ++j) {
            const QChar f = format[j];
            if (f == u'-') s.left = true;
            else if (f == u'+') s.plus = true;
            else if (f == u' ') s.space = true;
            else if (f == u'#') s.alt = true;
            else if (f == u'0') s.zero = true;
            else break;
        }
        // A "*" width takes the next argument; a negative value means left-justify with its
        // magnitude, as in C.
        if (j < n && format[j] == u'*') {
            const FormatArg* a = take();
            s.width = a ? static_cast<int>(a->AsSigned()) : 0;
            if (s.width < 0) { s.left = true; s.width = -s.width; }
            ++j;
        } else {
            // width starts at -1, so the first digit replaces it with 0 before accumulating. The 0
            // flag was already consumed above, so "%05d" is flag 0 plus width 5.
            while (j < n && format[j].isDigit())
                s.width = (s.width < 0 ? 0 : s.width) * 10 + format[j++].digitValue();
        }
        // A point with no digits after it means precision 0.
        if (j < n && format[j] == u'.') {
            ++j;
            s.precision = 0;
            if (j < n && format[j] == u'*') {
                const FormatArg* a = take();
                s.precision = a ? static_cast<int>(a->AsSigned()) : 0;
                // A negative "*" precision counts as none given.
                if (s.precision < 0) s.precision = -1;
                ++j;
            } else {
                while (j < n && format[j].isDigit())
                    s.precision = s.precision * 10 + format[j++].digitValue();
            }
        }
        // Length modifiers carry no meaning here.
        while (j < n) {
            const QChar m = format[j];
            if (m == u'h' || m == u'l' || m == u'L' || m == u'q' || m == u'j' || m == u'z' || m == u't') {
                ++j;
            } else if (m == u'I' && j + 2 < n && format[j + 1] == u'6' && format[j + 2] == u'4') {
                j += 3;
            } else {
                break;
            }
        }
        // A conversion cut off by the end of the format is copied as it stands from its '%', and
        // it ends the output.
        if (j >= n) {
            out += format.mid(i);
            break;
        }
        s.conv = static_cast<char>(format[j].toLatin1());
        const FormatArg* a = nullptr;
        switch (s.conv) {
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'o':
            a = take();
            out += a ? FormatInteger(s, *a) : QString();
            break;
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
            a = take();
            out += FormatReal(s, a ? a->AsReal() : 0.0);
            break;
        case 'c': case 'C':
            a = take();
            // %c prints the first character of the argument's text; for an integer argument that
            // is the character with that code.
            out += Pad(s, QString(), a ? a->AsText().left(1) : QString(), false);
            break;
        case 's': case 'S': {
            a = take();
            QString t = a ? a->AsText() : QString();
            // A precision limits %s to that many characters before padding.
            if (s.precision >= 0)
                t = t.left(s.precision);
            out += Pad(s, QString(), t, false);
            break;
        }
        default:
            // Unknown conversion: copy it as it stands.
            out += format.mid(i, j - i + 1);
            break;
        }
        // i moves to the conversion letter, and the loop's ++i steps past it.
        i = j;
    }
    return out;
}
