/*
 * Checks GetPrivateProfileString and GetPrivateProfileInt against profile files written into a
 * temporary folder. Each case writes its bytes through the fixture's Write to the one Setting.ini,
 * then looks up a section and key and compares the result. For the string lookup, the returned
 * count is also checked against the length of what was stored. The cases cover name matching,
 * comments, quoting, truncation, number parsing, text decoding and missing files.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Truncating on open stops a shorter case from inheriting the tail of the previous one, since
    // every call reuses the same file name.
    QString Write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("Setting.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

struct StringCase {
    const char* file;
    const char* section;
    const char* key;
    const char* def;
    // Buffer size in characters: at most size - 1 are stored, so 3 keeps "he" of "hello" and 0
    // stores nothing.
    DWORD size;
    const char* expected;
};

TEST_F(IniFileTest, StringLookupFollowsProfileRules)
{
    const StringCase cases[] = {
        // names are case-insensitive, blanks around names and values trimmed
        {"[SerialPortSetting]\nBaudRate=5\n", "serialportsetting", "BAUDRATE", "d", 64, "5"},
        {"  [ Sec ]  \r\n   Key   =   two words  \r\n", "Sec", "key", "d", 64, "two words"},
        // only the first section of a name is searched; in it the first key wins
        {"[A]\nx=1\n[A]\ny=2\n", "A", "y", "dflt", 64, "dflt"},
        {"[A]\nx=1\nX=2\n", "a", "x", "d", 64, "1"},
        // ";" starts a comment only at the start of a line
        {"[A]\n;x=1\nx=2;not a comment\n", "A", "x", "d", 64, "2;not a comment"},
        // lines without "=" and entries before any section are no entries
        {"x=0\n[A]\nx\n", "A", "x", "d", 64, "d"},
        {"x=0\n[A]\n", "", "x", "d", 64, "d"},
        // wholly quoted values lose their quotes, others keep them
        {"[A]\nx=\"quoted text\"\n", "A", "x", "d", 64, "quoted text"},
        {"[A]\nx='single'\n", "A", "x", "d", 64, "single"},
        {"[A]\nx=\"half\n", "A", "x", "d", 64, "\"half"},
        {"[A]\nx=\"a\"b\n", "A", "x", "d", 64, "\"a\"b"},
        {"[A]\nx=\"\n", "A", "x", "d", 64, "\""},
        // an empty value is a value
        {"[A]\nx=\n", "A", "x", "d", 64, ""},
        // the default loses its trailing blanks
        {"[A]\n", "A", "x", "abc  ", 64, "abc"},
        // truncated to size - 1 characters
        {"[A]\nx=hello\n", "A", "x", "d", 3, "he"},
        {"[A]\n", "A", "x", "default", 4, "def"},
        {"[A]\nx=hello\n", "A", "x", "d", 0, ""},
        // a header without "]" opens no section
        {"[A]\nx=1\n[B\nx=2\n", "A", "x", "d", 64, "1"},
    };
    for (const StringCase& c : cases) {
        const QString path = Write(c.file);
        // Starting from a non-empty string shows that every lookup replaces the output, even when
        // the result is the default or an empty value.
        QString out = QStringLiteral("stale");
        const DWORD n = GetPrivateProfileString(QString::fromUtf8(c.section),
                                                QString::fromUtf8(c.key),
                                                QString::fromUtf8(c.def), out, c.size, path);
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.file << " / " << c.key;
        // The returned count is the length after truncation, for example 2 for "he".
        EXPECT_EQ(n, static_cast<DWORD>(out.size())) << c.file;
    }
}

TEST_F(IniFileTest, IntegerParsesTheLeadingDecimalNumber)
{
    // Only the leading decimal digits count, after trimming and unquoting. "0x10" stops at the x
    // and yields 0, "-5" wraps to 2^32 - 5, and 4294967297 (2^32 + 1) wraps to 1. An empty value
    // gives the default, just as an absent key does.
    const struct {
        const char* value; // nullptr: key absent
        UINT expected;
    } cases[] = {
        {"12", 12u},        {"12abc", 12u},      {"abc", 0u},          {"0x10", 0u},
        {"-5", 0xFFFFFFFBu}, {"+7", 7u},          {"  42  ", 42u},      {"\"8\"", 8u},
        {"", 99u},          {nullptr, 99u},      {"4294967297", 1u},
    };
    for (const auto& c : cases) {
        const QByteArray body = c.value ? QByteArray("[S]\nKey=") + c.value + "\n" : "[S]\n";
        const QString path = Write(body);
        EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("key"), 99, path),
                  c.expected)
            << (c.value ? c.value : "(absent)");
    }
    // A missing file yields the default, and -1 comes back as 0xFFFFFFFF because the result is
    // unsigned.
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("S"), QStringLiteral("Key"), -1,
                                   m_dir.filePath(QStringLiteral("missing.ini"))),
              0xFFFFFFFFu);
}

TEST_F(IniFileTest, DecodesByByteOrderMarkAndContent)
{
    const QString japanese = QString::fromUtf8("日本語");
    // UTF-16LE with its mark
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("[A]\r\nx=") + japanese + QStringLiteral("\r\n");
    // Appends the string's 16-bit code units, two bytes each, right after the mark.
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // UTF-8 with and without its mark, and Latin-1 (not valid UTF-8)
    const struct {
        // The last case holds a byte that is invalid as UTF-8, so the file must fall back to
        // Latin-1 and decode to "café".
        QByteArray bytes;
        QString expected;
    } cases[] = {
        {utf16, japanese},
        {QByteArray("\xEF\xBB\xBF[A]\nx=") + japanese.toUtf8(), japanese},
        {QByteArray("[A]\nx=") + japanese.toUtf8(), japanese},
        {QByteArray("[A]\nx=caf\xE9\n"), QString::fromUtf8("café")},
    };
    for (const auto& c : cases) {
        QString out;
        // The lower-case "a" and upper-case "X" also exercise case-insensitive lookup, and the
        // UTF-8 cases end without a newline, so the final line must still be read.
        GetPrivateProfileString(QStringLiteral("a"), QStringLiteral("X"), QString(), out, 64,
                                Write(c.bytes));
        EXPECT_EQ(out, c.expected);
    }
}

TEST_F(IniFileTest, MissingFileGivesDefaults)
{
    const QString path = m_dir.filePath(QStringLiteral("absent.ini"));
    QString out;
    // With no file, the default is stored and its length, 3, is returned.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("A"), QStringLiteral("x"),
                                      QStringLiteral("0.1"), out, 512, path),
              3u);
    EXPECT_EQ(out, QStringLiteral("0.1"));
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("A"), QStringLiteral("x"), 2, path), 2u);
    // An empty path behaves like a missing file and gives the default.
    EXPECT_EQ(GetPrivateProfileInt(QStringLiteral("A"), QStringLiteral("x"), 2, QString()), 2u);
}

} // namespace
