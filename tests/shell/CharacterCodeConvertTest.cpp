/*
 * Checks CCharacterCodeConvert, which turns QStrings into a code page's bytes in an archive and
 * back. WriteString writes a length prefix counting the converted bytes, while the line and text
 * writers write bare bytes. Stored runs a writer into a memory archive and returns the bytes.
 * ReadStrings reads strings back from bytes with a fresh converter, so each case checks both the
 * exact bytes and the round trip. The cases show the prefix layout: one byte below 0xFF, 0xFF then
 * 16 bits little-endian, and wider forms after that.
 */
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include "shell/common/CharacterCodeConvert.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// Space-separated hex, so a failing comparison shows readable bytes.
std::string HexOf(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// fromHex skips characters that are not hex digits, so cases can group bytes with spaces.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// The archive is closed before Detach so that every byte written is in the memory file.
QByteArray Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return file.Detach();
}

QStringList ReadStrings(const QByteArray& bytes, int count, int codePage = 1252)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    CCharacterCodeConvert conv(codePage);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        // Each read starts from "unchanged", so a read that left the text alone would show in the
        // result.
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(conv.ReadString(ar, text), 0);
        texts << text;
    }
    return texts;
}

} // namespace

TEST(CharacterCodeConvertTest, StringPrefixCountsConvertedBytes)
{
    // bytes counts the converted text after the prefix, not the characters.
    struct Case { QString text; int codePage; QByteArray prefix; qsizetype bytes; };
    // 255 does not fit the one-byte form, so 0xFF follows with 0x00FF in little-endian order.
    // 0xFFFE does not fit the 16-bit form, so 0xFFFF follows with 32 bits.
    const Case cases[] = {
        {QString(), 1252, Hex("00"), 0},
        {QString(254, u'a'), 1252, Hex("fe"), 254},
        {QString(255, u'a'), 1252, Hex("ff ff00"), 255},
        {QString(0xFFFD, u'a'), 1252, Hex("ff fdff"), 0xFFFD},
        {QString(0xFFFE, u'a'), 1252, Hex("ff ffff feff0000"), 0xFFFE},
        {QString(127, QChar(0x65E5)), 932, Hex("fe"), 254},      // 127 characters, 254 bytes
        {QString(128, QChar(0x65E5)), 932, Hex("ff 0001"), 256},
        {QStringLiteral("\u65e5\u672c\u8a9e"), 932, Hex("06"), 6},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = Stored([&](CArchive& ar) {
            CCharacterCodeConvert conv(c.codePage);
            EXPECT_EQ(conv.WriteString(ar, c.text), 0);
        });
        // The stored size is the prefix plus exactly the converted bytes, with no terminator.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.bytes) << c.text.size();
        EXPECT_EQ(HexOf(bytes.left(c.prefix.size())), HexOf(c.prefix)) << c.text.size();
        EXPECT_EQ(ReadStrings(bytes, 1, c.codePage), QStringList{c.text});
    }
    // In code page 932 each of these two characters becomes two bytes, so the prefix is 04.
    EXPECT_EQ(HexOf(Stored([](CArchive& ar) { CCharacterCodeConvert(932).WriteString(ar, QStringLiteral("\u65e5\u672c")); })),
              HexOf(Hex("04 93fa 967b")));
}

TEST(CharacterCodeConvertTest, LinesCarryNoPrefix)
{
    CCharacterCodeConvert conv(1252);
    // WriteLine appends CR LF in the archive. WriteText with FALSE writes the bare bytes, and an
    // empty text writes nothing.
    EXPECT_EQ(HexOf(Stored([&](CArchive& ar) { EXPECT_EQ(conv.WriteLine(ar, QStringLiteral("abc")), 0); })),
              HexOf(Hex("61 62 63 0d 0a")));
    EXPECT_EQ(HexOf(Stored([&](CArchive& ar) { conv.WriteText(ar, QStringLiteral("ab"), FALSE); })),
              HexOf(Hex("61 62")));
    EXPECT_EQ(HexOf(Stored([&](CArchive& ar) { conv.WriteText(ar, QString(), FALSE); })), std::string());

    CMemFile memory;
    EXPECT_EQ(conv.WriteFileLine(&memory, QStringLiteral("abc")), 0);
    // WriteFileLine appends only LF when writing to a memory file.
    EXPECT_EQ(HexOf(memory.Data()), HexOf(Hex("61 62 63 0a")));

    // A text-mode file turns the line feed into CR LF.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("info.txt"));
    {
        // The inner block closes the file before it is read back. The empty line yields a lone CR
        // LF.
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
        conv.WriteFileLine(&file, QStringLiteral("abc"));
        conv.WriteFileLine(&file, QString());
    }
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(HexOf(written.readAll()), HexOf(Hex("61 62 63 0d 0a 0d 0a")));
}

TEST(CharacterCodeConvertTest, UnrepresentableCharactersBecomeQuestionMarks)
{
    // U+65E5 has no code page 1252 byte and becomes 0x3F ('?'), and the prefix still counts 3
    // bytes.
    EXPECT_EQ(HexOf(Stored([](CArchive& ar) { CCharacterCodeConvert(1252).WriteString(ar, QStringLiteral("a\u65e5b")); })),
              HexOf(Hex("03 61 3f 62")));
    // The euro sign has no code page 932 byte, so it also becomes '?'.
    EXPECT_EQ(HexOf(Stored([](CArchive& ar) { CCharacterCodeConvert(932).WriteLine(ar, QStringLiteral("\u20ac")); })),
              HexOf(Hex("3f 0d 0a")));
}

TEST(CharacterCodeConvertTest, UnknownCodePageWritesNoText)
{
    CCharacterCodeConvert conv(12345);
    // The prefix still goes out, so the records after it stay in place.
    EXPECT_EQ(HexOf(Stored([&](CArchive& ar) { conv.WriteString(ar, QStringLiteral("abc")); })), HexOf(Hex("00")));
    // With an unknown code page, WriteLine writes nothing, not even the CR LF.
    EXPECT_EQ(HexOf(Stored([&](CArchive& ar) { conv.WriteLine(ar, QStringLiteral("abc")); })), std::string());
    CMemFile memory;
    conv.WriteFileLine(&memory, QStringLiteral("abc"));
    EXPECT_EQ(memory.GetLength(), 0u);
    // With this unknown code page, WriteFileLine returns 0 even for a null file.
    EXPECT_EQ(conv.WriteFileLine(nullptr, QStringLiteral("abc")), 0);
}

TEST(CharacterCodeConvertTest, ReadingStoredTexts)
{
    // A zero byte ends the text; the whole stored length is still consumed.
    EXPECT_EQ(ReadStrings(Hex("05 61 00 62 63 64  02 78 79"), 2), (QStringList{"a", "xy"}));
    // A wide marker in the prefix is not honoured: the length counts bytes.
    EXPECT_EQ(ReadStrings(Hex("ff feff 02 41 42  01 43"), 2), (QStringList{"AB", "C"}));
    // Japanese bytes in 932.
    EXPECT_EQ(ReadStrings(Hex("04 93fa 967b"), 1, 932), QStringList{QStringLiteral("\u65e5\u672c")});
}

TEST(CharacterCodeConvertTest, StoredLengthLongerThanTheDataReadsWhatIsThere)
{
    EXPECT_EQ(ReadStrings(Hex("05 61 62"), 1), QStringList{"ab"});
    // The prefix ff ffff ffffff7f claims 0x7FFFFFFF bytes, but only the two bytes that are present
    // are read.
    EXPECT_EQ(ReadStrings(Hex("ff ffff ffffff7f 78 79"), 1), QStringList{"xy"});   // 2 GB claimed
    // Each all-ones width escapes to the next, up to a 64-bit length.
    EXPECT_EQ(ReadStrings(Hex("ff ffff ffffffff ffffffffffffff7f 7a"), 1), QStringList{"z"});
    // A length with no data after it reads as an empty string, not an error.
    EXPECT_EQ(ReadStrings(Hex("03"), 1), QStringList{""});

    // A prefix cut off by the end of the data is an archive error.
    CMemFile file(Hex("ff ff"));
    CArchive ar(&file, CArchive::load);
    QString text;
    try {
        CCharacterCodeConvert(1252).ReadString(ar, text);
        ADD_FAILURE() << "read a cut-off prefix";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}
