/*
 * Checks the recogniser that turns stored equal-segment program texts into the generator's form.
 * Each test fills slots of m_astrProgram, and sometimes m_astrMemo, then calls RecogniseAll once
 * over every slot. Only after that does it ask ParseProgram about single slots, which fills
 * m_settings. Recognised slots get a rewritten text and a rebuilt memo; refused or foreign slots
 * keep both as they were. Each test fixes the language so memo texts compare as literals, and
 * several record message boxes to prove that recognition never shows one.
 */
#include "EqualSegmentTestSupport.h"
#include "generators/codec/EqualSegmentRecogniser.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "support/ScopedLanguage.h"

#include <gtest/gtest.h>

namespace {

// Shared ending of the test programs; each case is a head built by hand followed by this tail.
const QString kTail = QStringLiteral("N9M0;N11G11G91.1A1F1;N15M0;N16J11;N17M30;");

} // namespace

TEST(EqualSegmentRecogniser, RebuildsRecognisedProgramsInTheGeneratorsForm)
{
    // Memo texts are compared with English literals, so the language must be fixed for the whole
    // test.
    ScopedLanguage english(StringLanguage::English);
    // Records every message box shown while it lives; the test ends by requiring none.
    ScriptedMessageBoxes boxes;
    CEqualSegmentRecogniser r;
    // Recognised but not in the generator's form: leading zeros, more
    // decimals than the text keeps, trailing text, another number after "O".
    r.m_astrProgram[3] = QStringLiteral("memo:O9;N3G101A04;N6G79S4P2;N7G28;N9M0;N11G11G91.1A1F1.234567;N15M0;N16J11;N17M30;tail");
    // Recognition must replace this with a memo rebuilt from the program.
    r.m_astrMemo[3] = QStringLiteral("stale");
    // Already marked: keeps its marks.
    r.m_astrProgram[7] = QStringLiteral("*B:O7;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A-1F2;") + kTail;
    // Not an equal-segment program, and an empty slot.
    r.m_astrProgram[8] = QStringLiteral("X:O8;N1G90;N2M30;");
    // Slot 8 is not recognised, so this memo must survive unchanged.
    r.m_astrMemo[8] = QStringLiteral("untouched");

    // Walks all slots in one pass; the slots tested below are the ones this call rewrote or left
    // alone.
    r.RecogniseAll();

    // Traced rewrite: "O9" becomes "O3" to match the slot, "A04" becomes "A4", "F1.234567" keeps
    // two decimals as "F1.23", and "tail" is dropped, while the "memo:" label stays.
    EXPECT_EQ(r.m_astrProgram[3], QStringLiteral("memo:O3;N3G101A4;N6G79S4P2;N7G28;N9M0;N11G11G91.1A1F1.23;N15M0;N16J11;N17M30;"));
    // The label comes first, then one field per setting; with the nine trailing empty fields that
    // makes 22 separators, the same count the round-trip test requires.
    EXPECT_EQ(r.m_astrMemo[3], QStringLiteral("memo;1:Home position;2:CCW;;;4 ;1.23 sec;1:CW;1:Start input standby;;2:Not use;;3:Not use;")
                                   + QString(9, u';'));
    // A text already carrying a "*" label stays byte for byte, but its memo is still rebuilt, as
    // the next line shows.
    EXPECT_EQ(r.m_astrProgram[7], QStringLiteral("*B:O7;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A-1F2;") + kTail);
    EXPECT_TRUE(r.m_astrMemo[7].startsWith(QStringLiteral("*B;2:Indexed position;2:CCW;2 rpm;0 Deg;4 ;")));
    EXPECT_EQ(r.m_astrProgram[8], QStringLiteral("X:O8;N1G90;N2M30;"));
    EXPECT_EQ(r.m_astrMemo[8], QStringLiteral("untouched"));
    // An empty slot yields an empty program and memo rather than a default program.
    EXPECT_TRUE(r.m_astrProgram[0].isEmpty());
    EXPECT_TRUE(r.m_astrMemo[0].isEmpty());

    // Afterwards the caller asks per slot.
    EXPECT_EQ(r.ParseProgram(3), 1);
    // ParseProgram leaves the last parsed settings in m_settings; "A4" in slot 3 gives four
    // segments.
    EXPECT_EQ(r.m_settings.m_nSegments, 4);
    // A slot that is not an equal-segment program, and indices below zero or past the slots, all
    // answer 0 instead of failing.
    EXPECT_EQ(r.ParseProgram(8), 0);
    EXPECT_EQ(r.ParseProgram(-1), 0);
    EXPECT_EQ(r.ParseProgram(1000), 0);
    EXPECT_TRUE(boxes.Records().empty());
}

// For each text the recogniser sees the shape but the editor would refuse a value. The last case's
// time is below the two decimals the text keeps. Recognition must leave both text and memo alone,
// ParseProgram must answer non-zero, and no box may be shown.
TEST(EqualSegmentRecogniser, ValuesTheEditorRefusesKeepTheirTextsSilently)
{
    ScopedLanguage english(StringLanguage::English);
    ScriptedMessageBoxes boxes;
    const QString refused[] = {
        QStringLiteral("A:O1;N3G101A0;N6G79S4P1;N7G28;") + kTail,                      // 0 segments
        QStringLiteral("A:O1;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F0;N15M0;N16J11;N17M30;"), // time 0
        QStringLiteral("A:O1;N3G101A256;N6G79S4P1;N7G28;") + kTail,                    // too many segments
        QStringLiteral("A:O1;N1G105;N2G92.1A400;N3G101A4;N5G10;N6G91A1F2;") + kTail,   // shift beyond 360
        QStringLiteral("A:O1;N1G104;N2G92.1A600000;N3G101A4;N5G10;N6G91A1F2;") + kTail, // outside the pulse range
        QStringLiteral("A:O1;N3G101A4;N5G10;N6G91A1F0.5;") + kTail,                    // home speed below 1 rpm
        QStringLiteral("A:O1;N3G101A4;N6G79S4P3;N7G28;") + kTail,                      // no nearer way with home 1
        QStringLiteral("A:O1;N100G79S1P7;N3G101A4;N6G79S4P1;N7G28;") + kTail,          // no such cam curve
        QStringLiteral("A:O1;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F1;N14M29M0;N16J11;N17M30;"), // bit 9
        QStringLiteral("A:O1;N3G101A4;N6G79S4P1;N7G28;N9M0;N11G11G91.1A1F0.00001;N15M0;N16J11;N17M30;"),
    };
    for (const QString& text : refused) {
        // A fresh recogniser per text keeps m_settings and any list state from leaking between
        // cases.
        CEqualSegmentRecogniser r;
        r.m_astrProgram[1] = text;
        r.m_astrMemo[1] = QStringLiteral("record");
        r.RecogniseAll();
        EXPECT_NE(r.ParseProgram(1), 0) << text.toStdString();
        EXPECT_EQ(r.m_astrProgram[1], text);
        EXPECT_EQ(r.m_astrMemo[1], QStringLiteral("record")) << text.toStdString();
    }
    EXPECT_TRUE(boxes.Records().empty());
}

TEST(EqualSegmentRecogniser, PulseRangeComesFromTheCaller)
{
    ScopedLanguage english(StringLanguage::English);
    const QString text = QStringLiteral("A:O2;N1G104;N2G92.1A600000;N3G101A4;N5G10;N6G91A1F2;") + kTail;
    // The pulse bounds are constructor arguments; with these, the 600000 pulse shift that the
    // default recogniser refuses is accepted.
    CEqualSegmentRecogniser wide(-4194304, 4194303);
    wide.m_astrProgram[2] = text;
    wide.RecogniseAll();
    // This text parses to 2 rather than the 1 seen for the other accepted programs.
    EXPECT_EQ(wide.ParseProgram(2), 2);
    EXPECT_EQ(wide.m_astrMemo[2].section(u';', 4, 4), QStringLiteral("600000 Pulse"));
}

TEST(EqualSegmentRecogniser, RebuiltProgramsReadBackAsTheyWereRead)
{
    ScopedLanguage english(StringLanguage::English);
    // Fixed seed, so the 200 programs are the same on every run and a failing index can be
    // reproduced.
    RandomSettings random(77);
    CEqualSegmentRecogniser r;
    CEqualSegmentProgram originals[200];
    for (int i = 0; i < 200; ++i) {
        originals[i] = random.Next();
        originals[i].m_strMemo = QStringLiteral("m%1").arg(i);
        originals[i].m_strPrgNo = QString::number(i);
        // Each slot holds the generator's own text for random settings, with the slot number as
        // program number.
        r.m_astrProgram[static_cast<size_t>(i)] = originals[i].ProgramText();
    }
    r.RecogniseAll();
    for (int i = 0; i < 200; ++i) {
        // The generator's own texts are already in its form.
        ASSERT_EQ(r.m_astrProgram[static_cast<size_t>(i)], originals[i].ProgramText()) << i;
        ASSERT_EQ(r.ParseProgram(i), 1);
        // Reading back must give exactly what NormaliseSettings predicts from the original,
        // compared field by field through the description.
        ASSERT_EQ(DescribeSettings(r.m_settings), DescribeSettings(NormaliseSettings(originals[i])));
        ASSERT_EQ(r.m_astrMemo[static_cast<size_t>(i)].count(u';'), 22);
    }
}

TEST(EqualSegmentRecogniser, NearerWayEntryFollowsTheEditorsList)
{
    // The expected list entries are compared with Japanese strings loaded by id.
    ScopedLanguage japanese(StringLanguage::Japanese);
    CEqualSegmentRecogniser r;
    r.m_astrProgram[1] = QStringLiteral("A:O1;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A0F2;") + kTail;
    // A home position 1 program between two identical programs; recognising it changes the list
    // used for slot 3, so the expectations depend on slots being visited in index order.
    r.m_astrProgram[2] = QStringLiteral("B:O2;N3G101A4;N6G79S4P1;N7G28;") + kTail;
    r.m_astrProgram[3] = QStringLiteral("C:O3;N1G105;N2G92.1A0;N3G101A4;N5G10;N6G91A0F2;") + kTail;
    r.RecogniseAll();
    // The list's own entry first; once a home position 1 program removed it,
    // the entry appended in its place.
    EXPECT_EQ(r.m_astrMemo[1].section(u';', 2, 2), LoadStringId(4708));
    EXPECT_EQ(r.m_astrMemo[3].section(u';', 2, 2), LoadStringId(4312));
    EXPECT_EQ(r.m_astrMemo[2].section(u';', 1, 1), LoadStringId(4704));
}
