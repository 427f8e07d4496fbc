/*
 * Checks Format, a printf-style formatter that takes a QString pattern and variadic arguments, and
 * checks TrimFractionZeros. Real conversions must round the exact binary value, with true ties
 * going away from zero. Exponents must print with at least three digits. Results must keep exact
 * decimal digits even at extreme magnitudes.
 */
#include "platform/Format.h"

#include <gtest/gtest.h>

struct FormatCase {
    const char* format;
    double value;
    const char* expected;
};

TEST(Format, RealConversionsRoundTiesAwayFromZero)
{
    // 0.125, 2.5 and 0.25 are exact in binary, so they are true ties and round outward: 0.125 at
    // two places gives 0.13, and -2.5 at none gives -3.
    const FormatCase cases[] = {
        {"%.2f", 0.125, "0.13"},     {"%.2f", -0.125, "-0.13"},  {"%.0f", 2.5, "3"},
        {"%.0f", -2.5, "-3"},        {"%.0f", 0.5, "1"},         {"%.1f", 0.25, "0.3"},
        {"%.2f", 1.005, "1.00"},     // 1.005 is below the tie in binary
        {"%.3f", 0.0, "0.000"},      {"%8.2f", 3.14159, "    3.14"}, {"%-8.1f|", 2.25, "2.3     |"},
        {"%08.2f", -1.5, "-0001.50"}, {"%+.1f", 1.0, "+1.0"},     {"%f", 1.0, "1.000000"},
        {"%.2f", 99.995, "100.00"},   // 99.995 is just above the tie in binary
        {"%.0f", 9.5, "10"},
        {"%e", 12345.0, "1.234500e+004"}, {"%.3e", 12345.0, "1.235e+004"},
        {"%.3e", 0.00012345, "1.234e-004"}, {"%.1e", 9.96, "1.0e+001"}, {"%E", 0.0, "0.000000E+000"},
        {"%g", 0.0001, "0.0001"},     {"%g", 0.00001, "1e-005"},   {"%g", 123456.0, "123456"},
        {"%g", 1234567.0, "1.23457e+006"}, {"%g", 2.5, "2.5"},      {"%.3g", 2.0005, "2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(QString::fromLatin1(c.format), c.value), QString::fromLatin1(c.expected))
            << c.format << " " << c.value;
}

TEST(Format, IntegersTextsAndMixedArguments)
{
    EXPECT_EQ(Format("PRM%d", 40), "PRM40");
    EXPECT_EQ(Format("L12 %d\r\n", 7), "L12 7\r\n");
    EXPECT_EQ(Format("%03d|%-4d|%4d|%+d", 5, 7, -7, 3), "005|7   |  -7|+3");
    // -1 printed with %u comes out as 2^32 - 1, so unsigned conversions work on 32 bits.
    EXPECT_EQ(Format("%x %X %#x %u", 255, 255, 255, -1), "ff FF 0xff 4294967295");
    EXPECT_EQ(Format("%s=%d", QStringLiteral("ラベル"), 3), "ラベル=3");
    EXPECT_EQ(Format("%-6s|%3s|%.2s", "ab", "abcd", "xyz"), "ab    |abcd|xy");
    EXPECT_EQ(Format("%c-%c", QChar(u'3'), QChar(u'5')), "3-5");
    // The length modifiers l, I64 and h are accepted, and each prints the plain value.
    EXPECT_EQ(Format("%ld %I64d %hd", 1L, 2LL, short(3)), "1 2 3");
    EXPECT_EQ(Format("100%%"), "100%");
    // Each * takes the next argument: width 4 pads 12 with two leading blanks, and precision 1
    // rounds the tie 0.25 outward to 0.3.
    EXPECT_EQ(Format("%*d|%.*f", 4, 12, 1, 0.25), "  12|0.3");
    EXPECT_EQ(Format("%d %d", 1), "1 ");   // a missing argument prints nothing
}

TEST(Format, ExtremeMagnitudesKeepExactDigits)
{
    EXPECT_EQ(Format("%.3f", 1e-300), "0.000");
    EXPECT_EQ(Format("%.0f", 1e20), "100000000000000000000");
    // 4503599627370495.5 is 2^52 - 0.5 and is exactly representable, so two places show it
    // unchanged, while %.0f rounds the tie up to 4503599627370496.
    EXPECT_EQ(Format("%.2f", 4503599627370495.5), "4503599627370495.50");
    EXPECT_EQ(Format("%.0f", 4503599627370495.5), "4503599627370496");
    EXPECT_EQ(Format("%.3e", 1e-300), "1.000e-300");
    EXPECT_EQ(Format("%.2e", 1.125e100), "1.13e+100");   // 1.125e100 is not a tie in binary
    EXPECT_EQ(Format("%.2e", 1.125), "1.13e+000");
    EXPECT_EQ(Format("%.1e", 0.25), "2.5e-001");
    EXPECT_EQ(Format("%.0e", 2.5), "3e+000");
    // Twenty places expose the stored binary value of 0.1 rather than padding with zeros.
    EXPECT_EQ(Format("%.20f", 0.1), "0.10000000000000000555");
}

TEST(Format, TrimFractionZeros)
{
    // A trailing point and an all-zero fraction vanish, and a negative zero such as -0.00 loses
    // its sign.
    const std::pair<const char*, const char*> cases[] = {
        {"1.500", "1.5"}, {"2.000", "2"}, {"-0.00", "0"}, {"-0", "0"}, {"100", "100"}, {"10.01", "10.01"}, {"0.", "0"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(TrimFractionZeros(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}
