/*
 * Checks CEqualSegmentProgram from settings to text and back: FormatValue turns floats into the
 * short texts that appear in programs, ProgramText and CompanionText build the program and its
 * memo record from the settings, and GenerateProgram stores both in slot arrays by program number.
 * ParseProgramText reads a program text back and returns 0 for a refused text, 1 for a read text
 * and 2 for one read with a zero, empty or out-of-range value. CheckMovementTime corrects a
 * movement time that is too short. The round trip compares settings as texts through
 * RandomSettings, DescribeSettings and NormaliseSettings from the support header.
 */
#include "EqualSegmentTestSupport.h"
#include "generators/codec/EqualSegmentProgram.h"

#include <gtest/gtest.h>
#include <cfloat>

namespace {

// Memo A, program 5, default settings otherwise.
CEqualSegmentProgram Program(const QString& memo = QStringLiteral("A"), const QString& number = QStringLiteral("5"))
{
    // Starts from default settings and sets only memo and number, which every expected text below
    // begins with as "A:O5".
    CEqualSegmentProgram s;
    s.m_strMemo = memo;
    s.m_strPrgNo = number;
    return s;
}

// The default program: memo before the colon, then O and the number, then blocks each ended by
// ";", closing with N17M30; it serves as expected output and as parse input.
const QString kDefaultProgram = QStringLiteral(
    "A:O5;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;");

} // namespace

// Output has at most the given decimals and at most four significant digits, without trailing
// zeros. 123.45f is stored just below 123.45 and prints "123.4"; 359.99 is 360.0 at four digits
// and prints "360"; -0.004 prints "0" without a sign. At the decimals step 0.125f gives 0.13 but
// -0.125f gives -0.12, while ties at the fourth significant digit go away from zero on both sides.
TEST(EqualSegmentFormatValue, RoundsAndWritesAtMostFourSignificantDigits)
{
    struct Case {
        float x;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {1.0f, 2, "1"},          {0.5f, 2, "0.5"},       {12.345f, 2, "12.35"},   {123.45f, 2, "123.4"},
        {359.99f, 2, "360"},     {-360.0f, 2, "-360"},   {0.125f, 2, "0.13"},     {-0.125f, 2, "-0.12"},
        {0.05f, 2, "0.05"},      {0.01f, 2, "0.01"},     {0.09f, 2, "0.09"},      {-0.05f, 2, "-0.05"},
        {-0.004f, 2, "0"},       {-0.0f, 2, "0"},        {0.0f, 0, "0"},          {2.5f, 2, "2.5"},
        // Decimals 0: rounded up to hundredths (the movement-time correction).
        {0.264f, 0, "0.27"},     {0.2363f, 0, "0.24"},   {1.0f, 0, "1"},
        // Single precision: 1.005f times 100 is 100.5 in float, which rounds up.
        {1.005f, 2, "1.01"},
        // Exact binary ties at the fourth significant digit round away from zero.
        {100.25f, 2, "100.3"},   {-100.25f, 2, "-100.3"}, {100.75f, 2, "100.8"},
        {1234.5f, 2, "1235"},    {-1234.5f, 2, "-1235"},  {1000.5f, 2, "1001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CEqualSegmentProgram::FormatValue(c.x, c.decimals), QString::fromLatin1(c.text))
            << c.x << " decimals " << c.decimals;
}

// FLT_MAX has 39 integer digits, so the result is a 39-character whole number with no exponent and
// no "inf"; -FLT_MAX starts "-340".
TEST(EqualSegmentFormatValue, HugeValuesStayWholeNumbers)
{
    const QString big = CEqualSegmentProgram::FormatValue(FLT_MAX, 2);
    EXPECT_FALSE(big.contains(QLatin1String("inf")));
    EXPECT_EQ(big.size(), 39);
    EXPECT_EQ(CEqualSegmentProgram::FormatValue(-FLT_MAX, 0).left(4), QStringLiteral("-340"));
}

TEST(EqualSegmentGenerate, DefaultProgramAndCompanionText)
{
    const CEqualSegmentProgram s = Program();
    EXPECT_EQ(s.ProgramText(), kDefaultProgram);
    // Every field ends in ";", 22 of them for the defaults with the last nine empty; numeric
    // fields carry units such as " rpm", " Deg" and " sec".
    EXPECT_EQ(s.CompanionText(), QStringLiteral("A;2;1;2 rpm;0 Deg;4 ;1 sec;1;1;;2;;3;") + QString(9, u';'));
    EXPECT_EQ(s.CompanionText().count(u';'), 22);
}

// Home position 1 replaces N1, N2 and the N5/N6 move with N6G79S4 and N7G28, adding N5G79S5 only
// with the speed switch on; seconds use G11 with the time as F; pulses use G104 with the count in
// N2. The brake adds M69 and M68 around both moves, the delay as N12G4 and J10 instead of J11.
TEST(EqualSegmentGenerate, BlocksFollowTheSettings)
{
    struct Case {
        const char* name;
        void (*set)(CEqualSegmentProgram&);
        const char* program; // expected text after "A:O5"
    };
    const Case cases[] = {
        {"home position 1 without home speed",
         [](CEqualSegmentProgram& s) { s.m_strHomePos = "1"; },
         ";N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
        {"home position 1 with home speed, direction CCW",
         [](CEqualSegmentProgram& s) { s.m_strHomePos = "1"; s.m_bHomeSpeedSet = true; s.m_fHomeSpeed = 12.5f; s.m_strHomeDir = "2"; },
         ";N3G101A4;N5G79S5P12.5;N6G79S4P2;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
        {"home position 2, CCW, in seconds",
         [](CEqualSegmentProgram& s) { s.m_strHomeDir = "2"; s.m_nHomeSpeedUnit = 1; s.m_fHomeTime = 0.5f; },
         ";N1G105;N2G92.1A0;N3G101A4;N5G11;N6G91A-1F0.5;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
        {"home shift in pulses, nearer way",
         [](CEqualSegmentProgram& s) { s.m_nHomeShiftUnit = 1; s.m_lHomeShiftPulse = -1234; s.m_strHomeDir = "3"; },
         ";N1G104;N2G92.1A-1234;N3G101A4;N5G10;N6G91A0F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
        {"M code bits 3, blank, 5: the third bit is not looked at",
         [](CEqualSegmentProgram& s) { s.m_strMCode = "1"; s.m_strBit1 = "3"; s.m_strBit3 = "5"; s.m_strAfterStop = "2"; s.m_fDwell = 0.25f; },
         ";N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N14M23;N15G4P0.25;N16J11;N17M30;"},
        {"M code bits 1, 2, 3 then wait for start",
         [](CEqualSegmentProgram& s) { s.m_strMCode = "1:M code"; s.m_strBit1 = "1"; s.m_strBit2 = "2"; s.m_strBit3 = "3"; },
         ";N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N14M21M22M23M0;N16J11;N17M30;"},
        {"division position output with home position 2",
         [](CEqualSegmentProgram& s) { s.m_strMCode = "2"; },
         ";N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N7M70;N9M0;N11G11G91.1A1F1;N14M70M0;N16J11;N17M30;"},
        {"dwell without M code",
         [](CEqualSegmentProgram& s) { s.m_strAfterStop = "2"; s.m_fDwell = 3.0f; },
         ";N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15G4P3;N16J11;N17M30;"},
        {"brake with delay timer, CCW",
         [](CEqualSegmentProgram& s) { s.m_strBrake = "1"; s.m_bDelay = true; s.m_fDelay = 0.09f; s.m_strDirection = "2"; },
         ";N1G105;N2G92.1A0;N3G101A4;N4M69;N5G10;N6G91A1F2;N8M68;N9M0;N10M69;N11G11G91.1A-1F1;N12G4P0.09;N13M68;N15M0;N16J10;N17M30;"},
        {"cam MC2 with the MC2 switch off",
         [](CEqualSegmentProgram& s) { s.m_bCam = true; s.m_strCam = "5"; },
         ";N100G79S1P5;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
        {"every parameter switch on",
         [](CEqualSegmentProgram& s) {
             // With every switch on, the blocks N100 to N107 come before N1, each as G79 with an S
             // number and the value as P; G79S1 carries the cam choice's number, 5.
             s.m_bCam = s.m_bMC2Time = s.m_bTorqueLimit = s.m_bOutput1 = s.m_bOutput2 = true;
             s.m_bMAnswer = s.m_bAnswerInput = s.m_bRangeWidth = true;
             s.m_strCam = "5:MC2"; s.m_fMC2Time = 0.3f; s.m_nTorqueLimit = 80; s.m_nOutput1 = 10;
             s.m_nOutput2 = 90; s.m_strMAnswer = "1"; s.m_strAnswerInput = "1"; s.m_lRangeWidth = 270336;
         },
         ";N100G79S1P5;N101G79S2P0.3;N102G79S39P80;N103G79S33P10;N104G79S34P90;N105G79S12P1;N106G79S13P1;"
         "N107G79S37P270336;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"},
    };
    // A fresh default program per case, so settings from one case never reach the next.
    for (const Case& c : cases) {
        CEqualSegmentProgram s = Program();
        c.set(s);
        EXPECT_EQ(s.ProgramText(), QStringLiteral("A:O5") + QString::fromLatin1(c.program)) << c.name;
    }
}

// List choices go in as their whole texts, such as "2:Indexed position", values get their units,
// and the three bits become bracketed fields with a blank bit as "[ ]".
TEST(EqualSegmentGenerate, CompanionFieldsUseWholeTexts)
{
    CEqualSegmentProgram s = Program(QStringLiteral("memo"), QStringLiteral("12"));
    s.m_strHomePos = "2:Indexed position";
    s.m_strHomeDir = "2:CCW";
    s.m_nHomeSpeedUnit = 1;
    s.m_fHomeTime = 0.05f;
    s.m_nHomeShiftUnit = 1;
    s.m_lHomeShiftPulse = 500;
    s.m_strBrake = "1:Use";
    s.m_bDelay = true;
    s.m_fDelay = 0.2f;
    s.m_strMCode = "1:M code";
    s.m_strBit2 = "4";
    s.m_strAfterStop = "2:DWELL";
    s.m_bCam = s.m_bMC2Time = s.m_bTorqueLimit = s.m_bRangeWidth = true;
    s.m_strCam = "5:MC2";
    s.m_fMC2Time = 2.0f;
    s.m_nTorqueLimit = 50;
    s.m_lRangeWidth = 1500;
    EXPECT_EQ(s.CompanionText(),
              QStringLiteral("memo;2:Indexed position;2:CCW;0.05 sec;500 Pulse;4 ;1 sec;1;2:DWELL;1 sec;1:Use;0.2 sec;"
                             "1:M code;[0] [4] [ ];5:MC2;2 sec;50 %;;;;;1500 Pulse;"));
}

TEST(EqualSegmentGenerate, WritesOnlyIntoTheSlotOfAValidNumber)
{
    CEqualSegmentProgram::Slots programs, companions;
    programs[5] = QStringLiteral("old");
    // Empty, non-numeric, 1000, negative and trailing-text numbers are each refused with false and
    // must leave both arrays untouched, as checked at slot 5 after the loop.
    for (const char* number : {"", "abc", "1000", "-1", "5x"}) {
        CEqualSegmentProgram s = Program(QStringLiteral("A"), QString::fromLatin1(number));
        EXPECT_FALSE(s.GenerateProgram(programs, companions)) << number;
    }
    EXPECT_EQ(programs[5], QStringLiteral("old"));
    EXPECT_TRUE(companions[5].isEmpty());

    // A valid number overwrites slot 5 in programs and fills the same slot in companions; 999 is
    // still accepted.
    EXPECT_TRUE(Program().GenerateProgram(programs, companions));
    EXPECT_EQ(programs[5], kDefaultProgram);
    EXPECT_TRUE(companions[5].startsWith(QStringLiteral("A;2;1;")));
    EXPECT_TRUE(Program(QStringLiteral("B"), QStringLiteral("999")).GenerateProgram(programs, companions));
    EXPECT_TRUE(programs[999].startsWith(QStringLiteral("B:O999;")));
}

// Parses the program texts of 600 random settings back, requiring return 1 and the same
// description as the normalised settings; the same text with a leading "*", as marking writes it,
// must read identically.
TEST(EqualSegmentParse, GeneratedTextsReadBackNormalised)
{
    // Fixed seed, so a failure shows the same text on every run.
    RandomSettings random(20240611);
    for (int i = 0; i < 600; ++i) {
        CEqualSegmentProgram s = random.Next();
        s.m_strMemo = QStringLiteral("M");
        s.m_strPrgNo = QStringLiteral("7");
        CEqualSegmentProgram read;
        read.m_strMemo = s.m_strMemo;
        read.m_strPrgNo = s.m_strPrgNo;
        const QString text = s.ProgramText();
        ASSERT_EQ(read.ParseProgramText(text), 1) << text.toStdString();
        const QString described = DescribeSettings(read);
        // Normalised settings are compared rather than s because the text does not carry
        // everything; a third M code bit after a blank second one, for example, is not written.
        ASSERT_EQ(described, DescribeSettings(NormaliseSettings(s))) << text.toStdString();
        // A marked program reads the same.
        CEqualSegmentProgram marked;
        ASSERT_EQ(marked.ParseProgramText(QStringLiteral("*") + text), 1);
        ASSERT_EQ(DescribeSettings(marked), described);
    }
}

// Settings that generate a zero or out-of-range value still give a text that reads with return 2
// and the normalised settings; a movement time of 0.004 prints "0" at two decimals, so it counts
// as zero.
TEST(EqualSegmentParse, GeneratedDegenerateValuesGiveTwo)
{
    const struct {
        const char* name;
        void (*set)(CEqualSegmentProgram&);
    } cases[] = {
        {"600000 pulses", [](CEqualSegmentProgram& s) { s.m_nHomeShiftUnit = 1; s.m_lHomeShiftPulse = 600000; }},
        {"500 degrees", [](CEqualSegmentProgram& s) { s.m_fHomeShiftDeg = 500.0f; }},
        {"no segments", [](CEqualSegmentProgram& s) { s.m_nSegments = 0; }},
        {"home speed 0", [](CEqualSegmentProgram& s) { s.m_fHomeSpeed = 0.0f; }},
        {"home speed 0 in home position 1",
         [](CEqualSegmentProgram& s) { s.m_strHomePos = "1"; s.m_bHomeSpeedSet = true; s.m_fHomeSpeed = 0.0f; }},
        {"movement time 0", [](CEqualSegmentProgram& s) { s.m_fMoveTime = 0.004f; }},
        {"delay 0", [](CEqualSegmentProgram& s) { s.m_strBrake = "1"; s.m_bDelay = true; s.m_fDelay = 0.0f; }},
        {"dwell 0", [](CEqualSegmentProgram& s) { s.m_strAfterStop = "2"; s.m_fDwell = 0.0f; }},
    };
    for (const auto& c : cases) {
        CEqualSegmentProgram s = Program();
        c.set(s);
        CEqualSegmentProgram read = Program();
        EXPECT_EQ(read.ParseProgramText(s.ProgramText()), 2) << c.name;
        EXPECT_EQ(DescribeSettings(read), DescribeSettings(NormaliseSettings(s))) << c.name;
    }
}

// Numbers are read from their leading digits after an optional space, so "A 12abc" gives 12 and
// "F1.5s" gives 1.5, while G79S4P2 sets the home direction to "2".
TEST(EqualSegmentParse, LenientReadings)
{
    CEqualSegmentProgram s;
    // No direction character before F: the default direction.
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N3G101A4;N5G10;N6G91AF2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;")), 1);
    EXPECT_EQ(s.m_strHomeDir, QStringLiteral("1"));
    // Text after the end and leading numbers with trailing text.
    EXPECT_EQ(s.ParseProgramText(kDefaultProgram + QStringLiteral("N18X;\r\n")), 1);
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N3G101A 12abc;N6G79S4P2;N7G28;N9M0;N11G11G91.1A1F1.5s;N15M0;N16J11;N17M30;")), 1);
    EXPECT_EQ(s.m_nSegments, 12);
    EXPECT_EQ(s.m_fMoveTime, 1.5f);
    EXPECT_EQ(s.m_strHomeDir, QStringLiteral("2"));
    // The MC2 block without a cam block.
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N101G79S2P0.5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;")), 1);
    EXPECT_TRUE(s.m_bMC2Time);
    EXPECT_FALSE(s.m_bCam);
    // Numbers past the 32-bit range saturate; reals past the float range stay finite.
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N3G101A99999999999999;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1e999;N15M0;N16J11;N17M30;")), 1);
    EXPECT_EQ(s.m_nSegments, 2147483647);
    EXPECT_EQ(s.m_fMoveTime, FLT_MAX);
    // "inf" and "nan" are not numbers here.
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1Fnan;N15M0;N16J11;N17M30;")), 2);
    // s is reused across these calls, so this 0 replaces the FLT_MAX read just before.
    EXPECT_EQ(s.m_fMoveTime, 0.0f);
}

// Each text reads but holds a zero, empty or out-of-range value: a 500 degree or 600000 pulse
// shift, 0 segments, home speed 0, an empty P, F0 in the home or movement move, or G4P0 as delay
// or dwell.
TEST(EqualSegmentParse, DegenerateValuesGiveTwo)
{
    const char* texts[] = {
        "A:O5;N1G105;N2G92.1A500;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N1G104;N2G92.1A600000;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N1G105;N2G92.1A0;N3G101A0;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N5G79S5P0;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N5G79S5P2;N6G79S4P;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N6G79S4P;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N5G10;N6G91A1F0;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F0;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N12G4P0;N15M0;N16J11;N17M30;",
        "A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15G4P0;N16J11;N17M30;",
    };
    for (const char* text : texts) {
        CEqualSegmentProgram s;
        EXPECT_EQ(s.ParseProgramText(QString::fromLatin1(text)), 2) << text;
    }
    // A home time of 0 in seconds is not flagged: the speed keeps its default.
    CEqualSegmentProgram s;
    // The same as the F0 text above except G11 instead of G10, which makes the F value a time.
    EXPECT_EQ(s.ParseProgramText(QStringLiteral("A:O5;N3G101A4;N5G11;N6G91A1F0;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;")), 1);
}

// Every text returns 0: a missing colon or ending, a block missing or out of place, an unknown
// home form, a lowercase N, or a text ending inside a block; each uses a fresh s.
TEST(EqualSegmentParse, RefusedTexts)
{
    const QString end = QStringLiteral("N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;");
    const QString texts[] = {
        QString(),
        QStringLiteral("N3G101A4;N6G79S4P1;N7G28;") + end,                 // no ":"
        QStringLiteral("A:O5"),                                              // no ";" after ":"
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;"), // no end
        QStringLiteral("A:O5;N3G101A4;N4M69;N6G79S4P1;N7G28;N8M68;N9M0;N10M69;N11G11G91.1A1F1;N13M68;N15M0;N16J11;N17M30;"),
        QStringLiteral("A:O5;N6G79S4P1;N7G28;") + end,                       // no segment count
        QStringLiteral("A:O5;N3G101A4") ,                                    // value without ";"
        QStringLiteral("A:O5;N3G101A4;N5G12;N6G91A1F2;") + end,              // unknown home form
        QStringLiteral("A:O5;N3G101A4;N5G10;N6G91A1X2;") + end,              // no F
        QStringLiteral("A:O5;N3G101A4;N5G10;N6G91A1F2;N9M0;N11G11G91.1A1X1;N15M0;N16J11;N17M30;"),
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;"), // no N7G28
        QStringLiteral("A:O5;N3G101A4;N4M69;N6G79S4P1;N7G28;N9M0;N10M69;N11G11G91.1A1F1;N13M68;N15M0;N16J10;N17M30;"),
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N14M70;N16J11;N17M30;"),
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N14M21;N16J11;N17M30;"),
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N16J11;N17M30;"),
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30"),
        QStringLiteral("A:O5;n3G101A4;N6G79S4P1;N7G28;") + end,              // case matters
        QStringLiteral("A:O5;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A"),   // ends inside a block
    };
    for (const QString& text : texts) {
        CEqualSegmentProgram s;
        EXPECT_EQ(s.ParseProgramText(text), 0) << text.toStdString();
    }
}

// The program's cam and MC2 time are used when their switches are on and the driver's otherwise,
// together with maximum speed and segment count. Result 1 means corrected, with the text rounded
// up to hundredths; result 0 keeps the time. A maximum speed of 0 or an unknown driver cam skips
// the check.
TEST(EqualSegmentMovementTime, CorrectsTooShortTimes)
{
    struct Case {
        const char* cam; // program cam ("" = switch off)
        float mc2;       // program MC2 time (< 0 = switch off)
        const char* driverCam;
        float driverMC2;
        int maxSpeed;
        int segments;
        float time;
        int result;
        const char* text;
        unsigned message;
    };
    // In the driver cam case 90 * 2.18 / 6 / 100 is 0.327, above the 0.3 given, and is written
    // rounded up as 0.33; cam 5 without the MC2 switch gives result 0 but still message 3052.
    const Case cases[] = {
        {"1", -1, "1", 1.0f, 100, 4, 0.2f, 1, "0.27", 3051},
        {"1", -1, "1", 1.0f, 100, 4, 0.3f, 0, "", 0},
        {"", -1, "4", 1.0f, 100, 4, 0.3f, 1, "0.33", 3051},  // driver cam TR: 90 * 2.18 / 6 / 100
        {"5", -1, "1", 1.0f, 100, 4, 0.5f, 0, "", 3052},
        {"5", 0.1f, "1", 1.0f, 100, 4, 0.2f, 1, "0.24", 3051},
        {"5", 0.1f, "1", 1.0f, 100, 4, 0.15f, 1, "0.24", 3051},
        {"", -1, "5", 0.1f, 100, 4, 0.15f, 1, "0.24", 3051},   // driver MC2 curve and time
        {"5", 0.1f, "1", 1.0f, 100, 4, 0.1f, 1, "0.24", 3051}, // T < TMS, TMS > 2f
        {"5", 0.2f, "1", 1.0f, 100, 4, 0.1f, 1, "0.27", 3051}, // T < TMS < 2f: corrected to TMS
        {"5", 0.1f, "1", 1.0f, 100, 4, 1.0f, 0, "", 0},
        {"1", -1, "1", 1.0f, 0, 4, 0.01f, 0, "", 0},           // no maximum speed: no check
        {"", -1, "9", 1.0f, 100, 4, 0.01f, 0, "", 0},          // unknown driver cam: no check
    };
    for (const Case& c : cases) {
        CEqualSegmentProgram s;
        s.m_bCam = c.cam[0] != 0;
        if (s.m_bCam)
            s.m_strCam = QString::fromLatin1(c.cam);
        s.m_bMC2Time = c.mc2 >= 0;
        if (s.m_bMC2Time)
            s.m_fMC2Time = c.mc2;
        s.m_nSegments = c.segments;
        s.m_fMoveTime = c.time;
        const auto check = s.CheckMovementTime(QString::fromLatin1(c.driverCam), c.driverMC2, c.maxSpeed);
        EXPECT_EQ(check.result, c.result) << c.cam << " " << c.time;
        EXPECT_EQ(check.correctedText, QString::fromLatin1(c.text)) << c.cam << " " << c.time;
        EXPECT_EQ(check.messageId, c.message) << c.cam << " " << c.time;
        // correctedTime is the value of the corrected text when corrected, and the given time
        // otherwise.
        EXPECT_EQ(check.correctedTime, c.result ? QString::fromLatin1(c.text).toFloat() : c.time);
    }
}
