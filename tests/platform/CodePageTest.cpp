/*
 * Checks conversion between text and bytes of numbered Windows code pages with ToCodePage and
 * FromCodePage. Known texts must encode to fixed bytes and decode back, characters a page cannot
 * hold become one question mark each, bytes a page cannot decode read as question marks, and an
 * unknown page number gives empty output with the ok flag cleared. The last test checks that long
 * mixed-width text converts without loss.
 */
#include "platform/CodePage.h"
#include <gtest/gtest.h>
#include <string>

namespace {
std::string HexOf(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}
} // namespace

TEST(CodePageTest, ToCodePageBytes)
{
    struct Case { QString text; int codePage; const char* hex; };
    const Case cases[] = {
        {QStringLiteral("abc"), 1252, "616263"},
        {QStringLiteral("\u00e9\u20ac"), 1252, "e9 80"},     // é €
        {QStringLiteral("\u65e5\u672c"), 932, "93fa 967b"},  // 日本: two bytes each
        {QStringLiteral("\uff71a"), 932, "b1 61"},           // half-width katakana: one byte
        {QStringLiteral("\u4e2d"), 936, "d6d0"},
        {QStringLiteral("\ud55c"), 949, "c7d1"},
        {QStringLiteral("\u4e2d"), 950, "a4a4"},
        {QStringLiteral("\u0416"), 1251, "c6"},
        {QStringLiteral("\u03a9"), 1253, "d9"},
        {QStringLiteral("\u00e9\u65e5"), 65001, "c3a9 e697a5"},
        {QStringLiteral("a\u00e9"), 1258, "61 e9"},  // the decoder holds the last character back
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 1252, "61 00 62"},
    };
    // Each case is a round trip: the text gives exactly these bytes, the flag reports success, and
    // the bytes decode back to the same text.
    for (const Case& c : cases) {
        const QString& text = c.text;
        bool ok = false;
        EXPECT_EQ(HexOf(ToCodePage(text, c.codePage, &ok)), HexOf(QByteArray::fromHex(c.hex)))
            << c.codePage;
        EXPECT_TRUE(ok);
        EXPECT_EQ(FromCodePage(QByteArray::fromHex(c.hex), c.codePage), text) << c.codePage;
    }
}

TEST(CodePageTest, UnrepresentableCharactersBecomeOneQuestionMarkEach)
{
    struct Case { QString text; int codePage; const char* hex; };
    const Case cases[] = {
        {QStringLiteral("a\u65e5b"), 1252, "61 3f 62"},          // not the converter's own 0x1a
        {QStringLiteral("\u3042\u20ac"), 932, "82a0 3f"},        // not 0xfc 0xfc
        {QStringLiteral("x\U0001F600y"), 1252, "78 3f 79"},      // a surrogate pair is one character
        {QStringLiteral("x\U0001F600y"), 932, "78 3f 79"},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), 1252, "61 3f 62"},  // lone surrogate
        {QStringLiteral("a") + QChar(0xD800), 1252, "61 3f"},        // lone surrogate at the end
        {QStringLiteral("\u0416\u0416\u0416"), 1252, "3f 3f 3f"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexOf(ToCodePage(c.text, c.codePage)), HexOf(QByteArray::fromHex(c.hex))) << c.codePage;
}

// A truncated or invalid byte sequence becomes one question mark and decoding resumes at the next
// byte.
TEST(CodePageTest, UndecodableBytesReadAsQuestionMarks)
{
    struct Case { const char* hex; int codePage; QString text; };
    const Case cases[] = {
        {"61 82", 932, QStringLiteral("a?")},             // lead byte cut off by the end
        {"82 a0 ff 62", 932, QStringLiteral("\u3042?b")},  // no such byte
        {"61 c3", 65001, QStringLiteral("a?")},
        {"61 ff 62", 65001, QStringLiteral("a?b")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromCodePage(QByteArray::fromHex(c.hex), c.codePage), c.text) << c.hex;
}

TEST(CodePageTest, UnknownCodePage)
{
    for (int codePage : {0, 1, 437, 12345}) {
        // The flag is set to true before each call so that false can only come from the call.
        bool ok = true;
        EXPECT_TRUE(ToCodePage(QStringLiteral("abc"), codePage, &ok).isEmpty());
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_TRUE(FromCodePage("abc", codePage, &ok).isEmpty());
        EXPECT_FALSE(ok);
        EXPECT_FALSE(IsKnownCodePage(codePage));
    }
    for (int codePage : {932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001})
        EXPECT_TRUE(IsKnownCodePage(codePage)) << codePage;
}

TEST(CodePageTest, LongTextsConvertWhole)
{
    // Beyond the first output buffer, with characters of different widths.
    QString text;
    for (int i = 0; i < 5000; ++i)
        text += (i % 3) ? QStringLiteral("\u65e5") : QStringLiteral("a");
    const QByteArray bytes = ToCodePage(text, 932);
    // Indexes divisible by 3 are 'a': 1666 full groups of one 'a' and two double-byte characters
    // give 8330 bytes, and the last two indexes add 1 and 2, so 8333.
    EXPECT_EQ(bytes.size(), 5000 / 3 * 5 + 2 + 1);  // 1667 'a' and 3333 double-byte characters
    EXPECT_EQ(FromCodePage(bytes, 932), text);
}
