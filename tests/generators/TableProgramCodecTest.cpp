/*
 * Tests the table program codec in both directions, together with its helpers. Tables are built
 * with Program and Move, written as NC text and compared with exact expected texts. Reading then
 * has to give back the normalised table, refuse any text whose table would be written back
 * differently, and accept a few edge forms. Further cases cover next-row resolution, number
 * formatting without negative zero, and the English and Japanese listings of rows.
 */
#include "TableProgramTestSupport.h"
#include "generators/codec/TableProgramCodec.h"
#include "platform/StringTable.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

namespace {

// Builds a table program with the given memo and number, appending the rows in the given order
// without renumbering or checking them.
_STTABLEDATA Program(const char* memo, std::uint16_t number, std::initializer_list<_STTABLEPARAM> rows = {})
{
    _STTABLEDATA p;
    p.memo = QString::fromUtf8(memo);
    p.prgNo = number;
    for (const _STTABLEPARAM& r : rows)
        p.rows.append(r);
    return p;
}

// Rotation, absolute, degrees, seconds.
_STTABLEPARAM Move(std::uint16_t rowNo, const char* angle = "90", const char* time = "1.5")
{
    // Motion 0 here is the motion the listing test prints as "Absolute".
    _STTABLEPARAM r = TableRow(rowNo, TableOrder::Rotation, 0);
    r.value1 = QString::fromLatin1(angle);
    r.value2 = QString::fromLatin1(time);
    return r;
}

// Starts from a non-empty text, so the expected texts also prove that the writer replaces its
// output rather than appending to it.
QString Write(const _STTABLEDATA& p)
{
    QString text = QStringLiteral("previous");
    CTableProgramCodec().TableDataToNcText(p, text);
    return text;
}

// Returns the reader's result as the tests use it: 1 for a table program, 0 for any other text.
int Read(const QString& text, _STTABLEDATA& p) { return CTableProgramCodec().NcTextToTableData(text, p); }

} // namespace

// The M code bits and the jump target default to -1, while every other number starts at 0 and the
// order at Rotation. A jump of -1 is what ResolveNextRow treats as continue, and unset bits show
// as empty brackets in the listing.
TEST(TableProgramRows, DefaultRow)
{
    const _STTABLEPARAM r;
    EXPECT_EQ(r.rowNo, 0);
    EXPECT_EQ(r.order, TableOrder::Rotation);
    EXPECT_EQ(r.motion, 0);
    EXPECT_EQ(r.unit1, 0);
    EXPECT_EQ(r.unit2, 0);
    EXPECT_EQ(r.brake, 0);
    EXPECT_EQ(r.mcodeKind, 0);
    EXPECT_EQ(r.mcodeBit[0], -1);
    EXPECT_EQ(r.mcodeBit[1], -1);
    EXPECT_EQ(r.mcodeBit[2], -1);
    EXPECT_EQ(r.waitStart, 0);
    EXPECT_EQ(r.nextAction, 0);
    EXPECT_EQ(r.jumpNo, -1);
    const _STTABLEDATA p;
    EXPECT_TRUE(p.memo.isEmpty());
    EXPECT_EQ(p.prgNo, 0);
    EXPECT_TRUE(p.rows.isEmpty());
}

// A jump of -1 means continue. It resolves to the row numbered one higher and stores that number,
// so row 3 among rows {2, 3, 4} gets jump 4 and result 1. When no such row exists, the jump stays
// -1 and the result is 0. Any other jump is kept unchanged, and the result only says whether a row
// with that number exists.
TEST(TableProgramRows, ResolveNextRow)
{
    struct Case {
        std::uint16_t rowNo;
        std::int16_t jumpNo;
        std::initializer_list<std::uint16_t> rows;
        int result;
        std::int16_t jumpAfter;
    };
    const Case cases[] = {
        {3, -1, {2, 3, 4}, 1, 4},        // continue: the row one higher
        {3, -1, {4, 7, 4}, 1, 4},        // first of two such rows
        {3, -1, {1, 2, 3}, 0, -1},       // none one higher
        {65535, -1, {0, 65535}, 0, -1},  // 65536 is no row number
        {3, 5, {1, 2, 3}, 0, 5},         // target missing: kept, result 0
        {3, 1, {1, 2, 3}, 1, 1},         // target present
        {3, -2, {0, 1, 2}, 0, -2},       // target gone
        {3, -1, {}, 0, -1},
    };
    for (const Case& c : cases) {
        _STTABLEDATA p;
        for (std::uint16_t n : c.rows)
            p.rows.append(TableRow(n, TableOrder::Other, 4));
        _STTABLEPARAM row = TableRow(c.rowNo, TableOrder::Rotation, 0);
        row.jumpNo = c.jumpNo;
        EXPECT_EQ(ResolveNextRow(row, p), c.result) << c.rowNo << " " << c.jumpNo;
        EXPECT_EQ(row.jumpNo, c.jumpAfter) << c.rowNo << " " << c.jumpNo;
    }
}

// Row n is written as blocks numbered 10n plus a sub-block 0 to 9, and only the sub-blocks the row
// needs appear. For example, row 2's first block is N20 and its wait block N28. M code bit b is
// written as M(20+b) in sub-block 7, and a continue or jump goes in sub-block 9 as J followed by
// the first block of the target row. Every program ends with N999M30.
TEST(TableProgramWriter, Texts)
{
    _STTABLEPARAM divisionRun = TableRow(2, TableOrder::DivisionCount, 6);
    divisionRun.divCount = 8;
    divisionRun.value1 = "10";
    divisionRun.value2 = "0.5";
    divisionRun.brake = 1;
    divisionRun.delayTime = "0.1";
    divisionRun.mcodeKind = 1;
    divisionRun.waitStart = 1;
    divisionRun.nextAction = 1;
    // Target 0 names no row of this one-row program, so no jump block is written even though
    // nextAction is 1.
    divisionRun.jumpNo = 0;

    _STTABLEPARAM coordinate = TableRow(3, TableOrder::Coordinate, 1);
    coordinate.unit1 = 1;
    coordinate.value1 = "-100";
    coordinate.mcodeKind = 2;
    coordinate.mcodeBit[0] = 1;
    coordinate.mcodeBit[1] = 3;

    // Row 0 writes its blocks as N0 to N9, without a leading zero.
    _STTABLEPARAM pulseTrain = TableRow(0, TableOrder::Other, 0);
    pulseTrain.brake = 1;
    pulseTrain.omitDelay = 1;

    _STTABLEPARAM home = TableRow(4, TableOrder::HomeReturn, 0);
    home.omit1 = home.omit2 = 1;
    home.value1 = "5"; // not written while omitted

    // Motion 4 of an Other row writes only the M68 block at sub-block 0, so value1 is ignored.
    _STTABLEPARAM brakeOnly = TableRow(2, TableOrder::Other, 4);
    brakeOnly.value1 = "7"; // no value, no sub-block 1

    _STTABLEPARAM bitsOnly = TableRow(5, TableOrder::Other, 6);
    bitsOnly.mcodeBit[0] = 1;
    bitsOnly.mcodeBit[1] = 3;
    bitsOnly.mcodeKind = 0; // the bits are written whatever the kind

    _STTABLEPARAM unitless = Move(1);
    unitless.unit1 = 2;

    struct Case {
        const char* name;
        _STTABLEDATA program;
        const char* text;
    };
    const Case cases[] = {
        {"the example", Program("TEST", 5, {Move(1)}),
         "TEST:O5;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;"},
        {"no rows", Program("A", 3), "A:O3;N999M30;"},
        {"row 0 continuing to row 1", Program("", 0, {Move(0, "0", "1"), Move(1)}),
         ":O0;N0G105;N1G11;N2G90;N3M69;N4A0F1;N9J10;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;"},
        {"continuous rotation of a division count row", Program("d", 1, {divisionRun}),
         "d:O1;N20G101A8;N21G8P0.5;N22G9P0.5;N23M69;N24G7A10;N25G4P0.1;N26M68;N27M70;N28M0;N999M30;"},
        {"coordinate row with M codes", Program("c", 2, {coordinate}),
         "c:O2;N30G104;N31G92.1A-100;N37M21M23;N999M30;"},
        {"pulse train input with brake, no delay", Program("p", 3, {pulseTrain}),
         "p:O3;N0M69;N4G72;N6M68;N999M30;"},
        {"home return with both values omitted", Program("h", 4, {home}),
         "h:O4;N40G79S4P3;N43M69;N44G28;N999M30;"},
        {"brake apply only", Program("b", 5, {brakeOnly}), "b:O5;N20M68;N999M30;"},
        {"M code output only", Program("m", 6, {bitsOnly}), "m:O6;N50M21M23;N999M30;"},
        {"order 5 writes nothing", Program("x", 7, {TableRow(1, 5, 0)}), "x:O7;N999M30;"},
        {"unit code 2 loses sub-block 0", Program("u", 8, {unitless}),
         "u:O8;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Write(c.program), QString::fromUtf8(c.text)) << c.name;
}

// A continuing row jumps to the next row's first block, so row 1 writes N19J20. A specified target
// writes J with ten times the target row number. A target that matches no row leaves the jump
// block out entirely.
TEST(TableProgramWriter, JumpTargets)
{
    _STTABLEPARAM toRow1 = Move(3);
    toRow1.nextAction = 1;
    toRow1.jumpNo = 1;
    _STTABLEPARAM toMissing = Move(4);
    toMissing.nextAction = 1;
    toMissing.jumpNo = 9;
    const QString text = Write(Program("j", 1, {Move(1), Move(2), toRow1, toMissing}));
    EXPECT_TRUE(text.contains(QStringLiteral("N19J20;")));  // continue to row 2
    EXPECT_TRUE(text.contains(QStringLiteral("N29J30;")));  // continue to row 3
    EXPECT_TRUE(text.contains(QStringLiteral("N39J10;")));  // specified row 1
    EXPECT_FALSE(text.contains(QStringLiteral("N49")));     // target 9 is no row
}

// Rows 0 to 94 are given, but only the first 91 are written, ending with row 90 at N900. That last
// written row still gets its continue jump J910, although row 91 is not written.
TEST(TableProgramWriter, WritesAtMost91Rows)
{
    _STTABLEDATA p = Program("many", 9);
    for (int i = 0; i < 95; ++i)
        p.rows.append(TableRow(static_cast<std::uint16_t>(i), TableOrder::Other, 4));
    const QString text = Write(p);
    EXPECT_TRUE(text.endsWith(QStringLiteral("N900M68;N909J910;N999M30;")));
    EXPECT_FALSE(text.contains(QStringLiteral("N910M68;")));
    EXPECT_EQ(text.count(QStringLiteral("M68;")), 91);
}

// Every randomly built program must read back with result 1 and equal its normalised form, so the
// writer never produces a text the reader refuses. The fixed seed keeps the 1500 programs the same
// on every run.
TEST(TableProgramReader, WrittenProgramsReadBack)
{
    RandomTablePrograms random(4242);
    const CTableProgramCodec codec;
    for (int i = 0; i < 1500; ++i) {
        const _STTABLEDATA p = random.Next();
        QString text;
        codec.TableDataToNcText(p, text);
        _STTABLEDATA read;
        ASSERT_EQ(codec.NcTextToTableData(text, read), 1) << text.toStdString();
        ASSERT_TRUE(read == NormaliseTableProgram(p)) << text.toStdString();
    }
}

// Reading reformats numbers: trailing zeros and a bare point drop, leading zeros go, negative zero
// becomes 0, and pulse counts keep all their digits. Fields the text cannot carry come back at
// their defaults, such as a continuous run's unit1, an M code kind with no bits, and a delay on a
// row without a brake.
TEST(TableProgramReader, ReadingNormalisesValues)
{
    _STTABLEPARAM pulses = Move(0, "99999999", "1.50");
    pulses.unit1 = 1;
    _STTABLEPARAM degrees = Move(1, "90.000", "0.50");
    _STTABLEPARAM negative = Move(2, "-0.000", "-1.250");
    _STTABLEPARAM run = TableRow(3, TableOrder::Rotation, 6);
    run.unit1 = 1;
    run.value1 = "12.00";
    run.value2 = "3.10";
    _STTABLEPARAM noBits = Move(4);
    noBits.mcodeKind = 2;
    _STTABLEPARAM delayWithoutBrake = Move(5);
    delayWithoutBrake.delayTime = "0.5";
    _STTABLEPARAM gain = TableRow(6, TableOrder::Other, 1);
    gain.value1 = "070";

    _STTABLEDATA read;
    // The values are read from the writer's text, so each expectation below covers writing and
    // reading together.
    ASSERT_EQ(Read(Write(Program("n", 1, {pulses, degrees, negative, run, noBits, delayWithoutBrake, gain})), read), 1);
    ASSERT_EQ(read.rows.size(), 7);
    EXPECT_EQ(read.rows[0].value1, QStringLiteral("99999999")); // no float rounding of pulses
    EXPECT_EQ(read.rows[0].value2, QStringLiteral("1.5"));
    EXPECT_EQ(read.rows[1].value1, QStringLiteral("90"));
    EXPECT_EQ(read.rows[1].value2, QStringLiteral("0.5"));
    EXPECT_EQ(read.rows[2].value1, QStringLiteral("0"));        // never "-0"
    EXPECT_EQ(read.rows[2].value2, QStringLiteral("-1.25"));
    EXPECT_EQ(read.rows[3].unit1, 0);
    EXPECT_EQ(read.rows[3].value1, QStringLiteral("12"));
    EXPECT_EQ(read.rows[3].value2, QStringLiteral("3.1"));
    EXPECT_EQ(read.rows[4].mcodeKind, 0);
    EXPECT_TRUE(read.rows[5].delayTime.isEmpty());
    EXPECT_EQ(read.rows[6].value1, QStringLiteral("70"));
}

// Reading a program and writing its table back must give the same program;
// where the table would drop, add or change something, the text is an
// ordinary NC program.
TEST(TableProgramReader, TextsThatWouldComeBackChangedAreNoTablePrograms)
{
    const char* texts[] = {
        "A:O3;N0G105;N1G11;N999M30;",                                // a move row without its moves
        "H:O1;N10G79S4P2;N11G79S5P32+;N999M30;",                     // home speed, then no home return
        ";N10G105;N11G11;N12G90;N13M69;N14A1F1;N999M30;",            // no memo and no "O" number
        "O3;N0M68;N999M30;",
        "A:B:O3;N999M30;",                                           // a memo with ":"
        "A:O3;N0M68;N10M68;N50M30;N70M68;N999M30;",                  // rows after an "M30"
        "A:O3;N999X;N10M68;N999M30;",
        "A:O3;N0M68;N9J0;N999X;N999M30;",
        "A:O3;N0G105;N1G11;N2G90;N3M69;N4A1F0.015;N999M30;",         // a time of three decimals
        "A:O3;N0G105;N1G11;N2G90;N3M69;N4A-0.0004F1;N999M30;",       // an angle of four decimals
        "A:O3;N0G104;N1G11;N2G90;N3M69;N4A10.5F1;N999M30;",          // half a pulse
        "A:O3;N0G12P70000;N999M30;",                                 // a gain beyond 16 bits
        "A:O3;N0G105;N1G11;N2G90;N3M69;N4A1F1;N5G4P1;N999M30;",      // a delay without brake
        "A:O3;N0M68;N8M0;N7M21;N999M30;",                            // output after the wait
        "A:O3;N0M68;N7M21;N7M22;N999M30;",                           // the same sub-block twice
        "A:O3;N0M68;N9J50;N999M30;",                                 // a jump to no row
        "A:O3;N0M68;N9J15;N10M68;N999M30;",                          // a jump into a row
    };
    for (const char* text : texts) {
        _STTABLEDATA read;
        EXPECT_EQ(Read(QString::fromLatin1(text), read), 0) << text;
    }
}

// A G79S4 block followed by anything but M69 and G28 is read as an Other row with motion 2.
// Parameter number 4 goes into value1 and the P value, exactly as written, into value2, with both
// omit flags set. Tails of M code output, wait and jump blocks are accepted, as are values such as
// -1 and 12.25.
TEST(TableProgramReader, ParameterFourChangesAreParameterChanges)
{
    struct Case {
        const char* value;
        const char* tail; // blocks after the row's first block
    };
    const Case cases[] = {
        {"1", ""}, {"2", "N17M21;"}, {"3", "N18M0;N19J10;"}, {"7", ""}, {"0", "N17M23;"},
        {"-1", ""}, {"1.5", ""}, {"12.25", "N18M0;"},
    };
    for (const Case& c : cases) {
        _STTABLEDATA read;
        // Each text is row 1, made of the first block plus the case's tail, followed by a plain
        // row 2.
        const QString text = QStringLiteral("P:O4;N10G79S4P%1;%2N20M68;N999M30;")
                                 .arg(QString::fromLatin1(c.value), QString::fromLatin1(c.tail));
        ASSERT_EQ(Read(text, read), 1) << text.toStdString();
        ASSERT_EQ(read.rows.size(), 2);
        const _STTABLEPARAM& r = read.rows[0];
        EXPECT_EQ(r.order, TableOrder::Other) << c.value;
        EXPECT_EQ(r.motion, 2) << c.value;
        EXPECT_EQ(r.value1, QStringLiteral("4"));
        EXPECT_EQ(r.value2, QString::fromLatin1(c.value));
        EXPECT_EQ(r.omit1, 1);
        EXPECT_EQ(r.omit2, 1);
    }
    // With "M69" and "G28" behind it the same first block is a home return.
    _STTABLEDATA home;
    // Here the second G79 block with S5 supplies value1 "3", which clears omit1 but not omit2.
    ASSERT_EQ(Read(QStringLiteral("H:O1;N10G79S4P2;N11G79S5P3;N13M69;N14G28;N999M30;"), home), 1);
    EXPECT_EQ(home.rows[0].order, TableOrder::HomeReturn);
    EXPECT_EQ(home.rows[0].motion, 2);
    EXPECT_EQ(home.rows[0].value1, QStringLiteral("3"));
    EXPECT_EQ(home.rows[0].omit1, 0);
    EXPECT_EQ(home.rows[0].omit2, 1);
}

// Reading replaces the memo, number and rows of the given table, including a number set
// beforehand.
TEST(TableProgramReader, AcceptedEdgeTexts)
{
    _STTABLEDATA p;
    p.prgNo = 77;
    ASSERT_EQ(Read(QStringLiteral("A:O3;N999M30;"), p), 1);
    EXPECT_EQ(p.memo, QStringLiteral("A"));
    EXPECT_EQ(p.prgNo, 3);
    EXPECT_TRUE(p.rows.isEmpty());

    struct Case {
        const char* text;
        int rows;
    };
    const Case cases[] = {
        {"A:O3;N50M68;N60M68;N70M68;N999M30;", 3},        // the first row may have any number up to 90
        {"A:O3;N50M68;N59J60;N60M68;N70M68;N999M30;", 3}, // a jump to the next row is no jump
        {"A:O3;N900M68;N999M30;", 1},
        {"A:O03;N0G105;N1G11;N2G90;N3M69;N4A90.000F1.50;N999M30;", 1}, // numbers in another form
    };
    for (const Case& c : cases) {
        _STTABLEDATA read;
        EXPECT_EQ(Read(QString::fromLatin1(c.text), read), 1) << c.text;
        EXPECT_EQ(read.rows.size(), c.rows) << c.text;
    }

    // Brake release only as the last row: the single block "M69".
    _STTABLEDATA last;
    // Row 2 is the last row, so its lone M69 block is accepted and read as order Other with motion
    // 5.
    ASSERT_EQ(Read(QStringLiteral("L:O1;N10M68;N20M69;N999M30;"), last), 1);
    EXPECT_EQ(last.rows[1].order, TableOrder::Other);
    EXPECT_EQ(last.rows[1].motion, 5);
}

// The reader insists on one exact form. A memo, ':' and an 'O' number must come before the blocks.
// Blocks must be in upper case, each ended by ';', with nothing after the final N999M30;. Rows
// must be numbered consecutively from a first row of at most 90, each must open at its sub-block
// 0, and each may hold only the blocks its kind allows, each sub-block once.
TEST(TableProgramReader, RefusedTexts)
{
    const char* texts[] = {
        "",
        "N999M30",
        "N999M30;",                                                  // nothing before the end block
        "A:O3;N999M30;\r\n",                                         // trailing line break
        "A:O3;N999M30; ",
        "A:O3;n999m30;",
        "A:O3;N10M68;N20M68;N40M68;N999M30;",                        // rows 1, 2, 4
        "A:O3;N910M68;N999M30;",                                     // first row 91
        "A:O3;N0M68;N0M68;N999M30;",                                 // the same row twice
        "A:O3;N15M68;N999M30;",                                      // a row must start at sub-block 0
        "A:O3;N0M68;N999X;",                                         // end block without M30 after a tail
        "A:O3;X10G105;N999M30;",                                     // not a block
        "A:O3;N0G1;N999M30;",                                        // unknown first block
        "A:O3;N0G101A0;N1G11;N2G90;N3M69;N4A1F1;N999M30;",           // division count 0
        "A:O3;N0G105;N1G11;N2G92;N3M69;N4A1F1;N999M30;",             // unknown motion
        "A:O3;N0G105;N1G11;N2G90;N3M68;N4A1F1;N999M30;",             // sub-block 3 not M69
        "A:O3;N0G105;N1G11;N2G90;N3M69;N4A1;N999M30;",               // no F
        "A:O3;N0G105;N1G11;N2G90;N3M69;N4A1F1;N7M70;N999M30;",       // M70 on a rotation row
        "A:O3;N0G105;N2G90;N3M69;N4A1F1;N999M30;",                   // sub-block 1 missing
        "A:O3;N0G105;N1G8P2;N2G90;N3M69;N4G7A1;N999M30;",            // continuous run without G9P
        "A:O3;N0G79S4P3;N3M68;N4G28;N999M30;",                       // home return without M69
        "A:O3;N0G79S4P3;N1G79S6P1;N3M69;N4G28;N999M30;",             // value 2 in sub-block 1
        "A:O3;N0G79S4P3;N3M69;N4G27;N999M30;",
        "A:O3;N0G79S-5P1;N999M30;",                                  // negative parameter number
        "A:O3;N0M69;N5G4P1;N999M30;",                                // brake release with a delay
        "A:O3;N0M69;N4G73;N999M30;",
        "A:O3;N0M68;N1X;N999M30;",                                   // sub-blocks 1 to 4 in the tail
        "A:O3;N0M68;N17M0;N999M30;",                                 // another row's block in the tail
        "A:O3;N0M68;N5G4;N999M30;",
        "A:O3;N0M68;N6M69;N999M30;",
        "A:O3;N0M68;N7M2;N999M30;",
        "A:O3;N0M68;N8M1;N999M30;",
        "A:O3;N0M68;N9J;N999M30;",
        "A:O3;N0M68;;N999M30;",                                      // an empty block
        "A:O3;N0M2x;N999M30;",
    };
    for (const char* text : texts) {
        _STTABLEDATA read;
        EXPECT_EQ(Read(QString::fromLatin1(text), read), 0) << text;
    }
}

// Rounds to n decimals, then drops trailing zeros and a bare point, and gives any result that
// rounds to zero as an unsigned "0". So -0.004 and -0.005 give "0", -0.006 gives "-0.01", and
// 359.9996 with 3 decimals gives "360".
TEST(TableProgramReader, FormatNumberNoNegZero)
{
    struct Case {
        double value;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {2.5, 2, "2.5"},     {3.0, 2, "3"},        {0.0, 2, "0"},          {-1.25, 2, "-1.25"},
        {0.05, 2, "0.05"},   {0.015, 3, "0.015"},  {-0.05, 2, "-0.05"},    {-0.004, 2, "0"},
        {-0.005, 2, "0"},    {-0.006, 2, "-0.01"}, {90.0, 3, "90"},        {359.9996, 3, "360"},
        {0.125, 2, "0.13"},  {12345678.0, 3, "12345678"}, {-0.0, 2, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTableProgramCodec::FormatNumberNoNegZero(c.value, c.n), QString::fromLatin1(c.text))
            << c.value << " " << c.n;
    // Very large values come out in full rather than in exponent form: 1e300 gives 301 digits and
    // no point.
    const QString huge = CTableProgramCodec::FormatNumberNoNegZero(1e300, 2);
    EXPECT_EQ(huge.size(), 301);
    EXPECT_FALSE(huge.contains(u'.'));
}

// The listing opens with a line break, followed by the memo and program number lines, each ended
// by \r\n. Each row then adds a block headed "No." with the row number right-aligned in three
// characters, followed by one tab-indented line per field.
TEST(TableProgramListing, DescribesEachRow)
{
    ScopedLanguage english(StringLanguage::English);
    const CTableProgramCodec codec;
    EXPECT_EQ(codec.TableDataToListing(Program("A", 3)), QStringLiteral("\r\nMemo:A\r\nProgram number:  3\r\n"));

    EXPECT_EQ(codec.TableDataToListing(Program("TEST", 5, {Move(1)})),
              QStringLiteral("\r\nMemo:TEST\r\nProgram number:  5\r\n"
                             "\r\nNo.  1"
                             "\tOrder\t\tRotation \r\n"
                             "\tMotion\t\tAbsolute\r\n"
                             "\tSetting value 1\t\t90 Deg\r\n"
                             "\tSetting value 2\t\t1.5 sec\r\n"
                             "\tBrake\t\tNone \r\n"
                             "\tM code\t\t\tNone \r\n"
                             "\tWait for start input\tNone\r\n"
                             "\tNext action\t\tContinue \r\n"));

    // Each field line shows the row's choice, with details after " : ". These include the division
    // count, the delay time, the M code bits in brackets (empty for unset bits) and the jump
    // target.
    _STTABLEPARAM braked = TableRow(2, TableOrder::DivisionCount, 1);
    braked.divCount = 8;
    braked.value1 = "3";
    braked.value2 = "20";
    braked.unit2 = 1;
    braked.brake = 1;
    braked.delayTime = "0.1";
    braked.mcodeKind = 2;
    braked.mcodeBit[0] = 1;
    braked.waitStart = 1;
    braked.nextAction = 1;
    braked.jumpNo = 0;
    // section keeps only what follows this row's header, so the comparison starts at the order
    // line.
    EXPECT_EQ(codec.TableDataToListing(Program("", 1, {braked})).section(QStringLiteral("\r\nNo.  2"), 1),
              QStringLiteral("\tOrder\t\tDivision count : Division count   8\r\n"
                             "\tMotion\t\tAbsolute (shortest)\r\n"
                             "\tSetting value 1\t\t3 \r\n"
                             "\tSetting value 2\t\t20 rpm\r\n"
                             "\tBrake\t\tApply : Delay timer 0.1 sec\r\n"
                             "\tM code\t\t\tM code : [1][][]\r\n"
                             "\tWait for start input\tYes\r\n"
                             "\tNext action\t\tSpecified No. : Specified No.  0\r\n"));
}

// A row lists only the lines its kind has. A home return with both values omitted has no setting
// value lines, an Other row with motion 2 has no brake line, and order 5 lists only M code, wait
// and next action. The unit after setting value 1 of a motion 2 row depends on the parameter
// number in value1.
TEST(TableProgramListing, LinesDependOnTheRowKind)
{
    ScopedLanguage english(StringLanguage::English);
    const CTableProgramCodec codec;
    _STTABLEPARAM home = TableRow(0, TableOrder::HomeReturn, 1);
    home.omit1 = home.omit2 = 1;
    _STTABLEPARAM unknownParam = TableRow(1, TableOrder::Other, 2);
    unknownParam.value1 = "3";
    unknownParam.value2 = "1";
    _STTABLEPARAM mc2Param = TableRow(2, TableOrder::Other, 2);
    mc2Param.value1 = "2";
    mc2Param.value2 = "0.5";
    _STTABLEPARAM noTarget = TableRow(3, TableOrder::Other, 4);
    noTarget.nextAction = 1;
    _STTABLEPARAM order5 = TableRow(4, 5, 0);
    _STTABLEPARAM run = TableRow(5, TableOrder::DivisionCount, 6);
    run.divCount = 2;
    run.value1 = "10";
    run.value2 = "1";
    const QString text = codec.TableDataToListing(Program("k", 9, {home, unknownParam, mc2Param, noTarget, order5, run}));
    // Field 0 of the split is the program header, so row n is field n + 1, starting with its
    // right-aligned number.
    auto row = [&](int n) { return text.section(QStringLiteral("\r\nNo."), n + 1, n + 1); };

    EXPECT_FALSE(row(0).contains(QStringLiteral("Setting value")));
    EXPECT_TRUE(row(0).contains(QStringLiteral("\tMotion\t\tHome return (CW)\r\n")));
    EXPECT_TRUE(row(1).contains(QStringLiteral("\tSetting value 1\t\t3 \r\n\tSetting value 2\t\t1 \r\n")));
    EXPECT_TRUE(row(2).contains(QStringLiteral("\tSetting value 1\t\t2 ") + LoadStringId(4342) + QStringLiteral("\r\n")));
    EXPECT_TRUE(row(2).contains(QStringLiteral("\tSetting value 2\t\t0.5 sec\r\n")));
    EXPECT_FALSE(row(1).contains(QStringLiteral("Brake")));
    // A specified next action without a valid target prints the label with nothing after it.
    EXPECT_TRUE(row(3).contains(QStringLiteral("\tNext action\t\tSpecified No. \r\n")));
    EXPECT_EQ(row(4), QStringLiteral("  4\tM code\t\t\tNone \r\n\tWait for start input\tNone\r\n\tNext action\t\tContinue \r\n"));
    EXPECT_TRUE(row(5).contains(QStringLiteral("\tSetting value 1\t\t10 rpm\r\n\tSetting value 2\t\t1 sec\r\n")));
}

// Japanese labels keep the same layout, and the program number keeps its three-character field, so
// 12 is shown after one space.
TEST(TableProgramListing, JapaneseTexts)
{
    ScopedLanguage japanese(StringLanguage::Japanese);
    _STTABLEPARAM r = TableRow(1, TableOrder::DivisionCount, 0);
    r.divCount = 8;
    const QString text = CTableProgramCodec().TableDataToListing(Program("メモ", 12, {r}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("\r\nメモ:メモ\r\nプログラム番号: 12\r\n\r\nNo.  1\t指令選択\t\t分割数指令 : 分割数   8\r\n"
                                               "\t動作選択\t\tアブソリュート\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\tブレーキ\t\tなし \r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\t次の動作\t\t連続 \r\n")));
}
