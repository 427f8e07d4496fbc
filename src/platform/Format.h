#pragma once
// printf-style formatting for every number the program writes to the driver,
// a file or the screen. Always the C conventions (point as decimal mark), and
// the rounding the existing files and drivers expect: a decimal tie is rounded
// half away from zero ("%.2f" of 0.125 gives "0.13"), which glibc would round
// to even. Exponents have at least three digits ("1.235e+004"), as the
// original program's runtime wrote them.
//
// Conversions: d i u x X o c s S f F e E g G %, with flags - + space # 0, width
// and precision (also "*"), length modifiers (h l ll I64) accepted and ignored.
// %s and %S take a QString, a const char* (UTF-8) or a QChar/char.
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <type_traits>

class FormatArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    FormatArg(T v) : m_kind(Kind::Signed), m_int(static_cast<long long>(v)) {}
    template <typename T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
    FormatArg(T v) : m_kind(Kind::Unsigned), m_uint(static_cast<unsigned long long>(v)) {}
    template <typename T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArg(T v) : m_kind(Kind::Signed), m_int(static_cast<long long>(v)) {}
    FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
    FormatArg(float v) : m_kind(Kind::Real), m_real(static_cast<double>(v)) {}
    FormatArg(const QString& v) : m_kind(Kind::Text), m_text(v) {}
    FormatArg(const char* v) : m_kind(Kind::Text), m_text(QString::fromUtf8(v ? v : "")) {}
    FormatArg(const std::string& v) : m_kind(Kind::Text), m_text(QString::fromStdString(v)) {}
    FormatArg(QChar v) : m_kind(Kind::Signed), m_int(v.unicode()) {}
    FormatArg(char v) : m_kind(Kind::Signed), m_int(static_cast<unsigned char>(v)) {}

    Kind kind() const { return m_kind; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsReal() const;
    QString AsText() const;

private:
    Kind m_kind;
    long long m_int = 0;
    unsigned long long m_uint = 0;
    double m_real = 0.0;
    QString m_text;
};

QString FormatList(const QString& format, std::initializer_list<FormatArg> args);

template <typename... Args>
QString Format(const QString& format, const Args&... args)
{
    return FormatList(format, {FormatArg(args)...});
}

// The digits of a real number rounded half away from zero to a number of
// decimals ("%.*f" without sign handling tricks); used by Format and exposed
// for callers that build their own number texts.
QString FormatFixed(double value, int decimals);

// A fixed-point text without the zeros that end its fraction, without a bare
// point, and "-0" as "0" ("1.500" -> "1.5", "2.000" -> "2", "-0.00" -> "0").
QString TrimFractionZeros(QString text);
