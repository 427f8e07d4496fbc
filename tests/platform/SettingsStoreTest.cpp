/*
 * Checks SettingsStore, a store of keys and typed values kept in text files: a writable per-user
 * file under the XDG config folder and a read-only system file. The fixture points both at a
 * temporary folder through environment variables and restores them afterwards. The tests cover
 * file locations, round trips with case-insensitive lookup and the written text format, lenient
 * parsing of a hand-written system file, and the refusal of key and value names containing
 * newlines.
 */
#include "platform/SettingsStore.h"

#include "platform/AppPaths.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Points the per-user and system stores into a temporary folder and puts
// the environment back afterwards.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are saved before they are overwritten, so TearDown can put them back.
        for (const char* name : {"XDG_CONFIG_HOME", "RVSUITE_SYSTEM_CONF"}) {
            m_env.Save(name);
        }
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", SystemFile().toUtf8());
    }
    void TearDown() override
    {
        m_env.Restore();
    }
    // This path exists only once WriteSystemFile has made it.
    QString SystemFile() const { return m_dir.filePath(QStringLiteral("system/RvSuite.conf")); }
    void WriteSystemFile(const QByteArray& text)
    {
        // The folder is created first because opening the file does not create missing folders.
        QDir().mkpath(m_dir.filePath(QStringLiteral("system")));
        QFile f(SystemFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QByteArray ReadAll(const QString& path)
    {
        QFile f(path);
        // Returns an empty array when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    ScopedEnv m_env;
    QTemporaryDir m_dir;
};

using Root = SettingsStore::Root;
// Backslash-separated key path. Later tests open it in other letter cases.
const QString kKey = QStringLiteral("SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite");

TEST_F(SettingsStoreTest, UserFileLivesInTheConfigFolder)
{
    EXPECT_EQ(SettingsStore::FilePath(Root::CurrentUser),
              m_dir.filePath(QStringLiteral("config/ZEL ROTIVEN Tools/RvSuite.conf")));
    // Without the override, the system file falls back to the fixed /etc/xdg location.
    qunsetenv("RVSUITE_SYSTEM_CONF");
    EXPECT_EQ(SettingsStore::FilePath(Root::LocalMachine),
              QStringLiteral("/etc/xdg/ZEL ROTIVEN Tools/RvSuite.conf"));
}

TEST_F(SettingsStoreTest, WrittenValuesReadBackWithTypeAndBytes)
{
    SettingsStore::Key key;
    // Opening fails before the key is created. Creating the subkey below also makes the parent,
    // which opens later.
    EXPECT_FALSE(SettingsStore::OpenKey(Root::CurrentUser, kKey, key));
    ASSERT_TRUE(SettingsStore::CreateKey(Root::CurrentUser, kKey + QStringLiteral("\\AIGain"), key));
    const DWORD port = 3;
    ASSERT_TRUE(SettingsStore::SetValue(key, QStringLiteral("PortNum"), REG_DWORD, &port, 4));
    const char16_t text[] = u"1.5";
    // sizeof text is 8 bytes: three UTF-16 units and the terminator, matching the eight hex bytes
    // in the file.
    ASSERT_TRUE(SettingsStore::SetValue(key, QStringLiteral("Stab1Weight"), REG_SZ, text,
                                        sizeof text));
    // replacing keeps one value
    const DWORD port2 = 0x01020304;
    // The lower-case name replaces the existing value. The file keeps the "PortNum" spelling with
    // the new bytes.
    ASSERT_TRUE(SettingsStore::SetValue(key, QStringLiteral("portnum"), REG_DWORD, &port2, 4));

    // the file is the documented text
    const QByteArray file = ReadAll(SettingsStore::FilePath(Root::CurrentUser));
    EXPECT_TRUE(file.startsWith("RvSuite settings store 1\n")) << file.constData();
    EXPECT_TRUE(file.contains("[SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite]\n"));
    // Values are written as hex(type) byte lists in memory order, so 0x01020304 appears as
    // 04,03,02,01.
    EXPECT_TRUE(file.contains("[SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite\\AIGain]\n"
                              "\"PortNum\"=hex(4):04,03,02,01\n"
                              "\"Stab1Weight\"=hex(1):31,00,2e,00,35,00,00,00\n"))
        << file.constData();

    // keys and names are found in any case; the parent key exists too
    SettingsStore::Key read;
    EXPECT_TRUE(SettingsStore::OpenKey(Root::CurrentUser, kKey, read));
    ASSERT_TRUE(SettingsStore::OpenKey(Root::CurrentUser,
                                       QStringLiteral("software\\zel rotiven tools\\rvsuite\\aigain"),
                                       read));
    DWORD type = 0;
    DWORD size = 0;
    // Reports the type and byte size without reading data: REG_SZ and 8 bytes here.
    ASSERT_TRUE(SettingsStore::QueryValue(read, QStringLiteral("STAB1WEIGHT"), &type, &size));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, sizeof text);
    // 16 bytes of room, more than the 8 needed, and zeroed so the copied terminator ends the
    // string.
    char16_t buffer[8] = {};
    ASSERT_TRUE(SettingsStore::ReadValue(read, QStringLiteral("Stab1Weight"), buffer, sizeof buffer));
    EXPECT_EQ(std::u16string(buffer), u"1.5");
    DWORD value = 0;
    ASSERT_TRUE(SettingsStore::ReadValue(read, QStringLiteral("PortNum"), &value, 4));
    EXPECT_EQ(value, 0x01020304u);
    // a value larger than the buffer is not copied at all
    char small[4] = {'k', 'e', 'e', 'p'};
    // The 4-byte buffer is smaller than the 8-byte value, so the read fails and "keep" is left
    // untouched.
    EXPECT_FALSE(SettingsStore::ReadValue(read, QStringLiteral("Stab1Weight"), small, 4));
    EXPECT_EQ(std::memcmp(small, "keep", 4), 0);
    EXPECT_FALSE(SettingsStore::QueryValue(read, QStringLiteral("Missing"), &type, &size));
    // a key opened for reading cannot be written
    EXPECT_FALSE(SettingsStore::SetValue(read, QStringLiteral("PortNum"), REG_DWORD, &port, 4));
}

TEST_F(SettingsStoreTest, SystemRootIsReadOnlyAndReadFromItsFile)
{
    SettingsStore::Key key;
    // The system root refuses creation, and the failed attempt leaves no file behind.
    EXPECT_FALSE(SettingsStore::CreateKey(Root::LocalMachine, kKey, key));
    EXPECT_FALSE(QFile::exists(SystemFile()));

    // hand-written file: odd lines are skipped, a value may have any size
    WriteSystemFile("RvSuite settings store 1\n"
                    "; installed defaults\n"
                    "garbage line\n"
                    "[SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite]\r\n"
                    "\"ToolCodePage\"=hex(4):a4,03,00,00\r\n"
                    "\"Odd\"=hex(4):01,02,03,04,05,06,07,08\n"
                    "\"Broken\"=hex(4):1,2\n"
                    "\"Quote\\\"d\"=hex(1):\n");
    ASSERT_TRUE(SettingsStore::OpenKey(Root::LocalMachine, kKey, key));
    DWORD value = 0;
    ASSERT_TRUE(SettingsStore::ReadValue(key, QStringLiteral("ToolCodePage"), &value, 4));
    // The bytes a4,03,00,00 read little-endian as 0x3A4, which is 932.
    EXPECT_EQ(value, 932u);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_TRUE(SettingsStore::QueryValue(key, QStringLiteral("Odd"), &type, &size));
    EXPECT_EQ(type, REG_DWORD);
    // The hex(4) type is kept even though the value holds 8 bytes, not 4.
    EXPECT_EQ(size, 8u);
    // Single-digit bytes such as "1,2" make the whole value unreadable.
    EXPECT_FALSE(SettingsStore::QueryValue(key, QStringLiteral("Broken"), &type, &size));
    // An escaped quote inside the name reads back as a quote, and an empty byte list gives size 0.
    ASSERT_TRUE(SettingsStore::QueryValue(key, QStringLiteral("Quote\"d"), &type, &size));
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(SettingsStore::SetValue(key, QStringLiteral("ToolCodePage"), REG_DWORD, &value, 4));
}

TEST_F(SettingsStoreTest, NamesThatWouldBreakTheFileAreRefusedAndQuotesSurvive)
{
    SettingsStore::Key key;
    // A newline in a key path is refused.
    EXPECT_FALSE(SettingsStore::CreateKey(Root::CurrentUser, QStringLiteral("A\nB"), key));
    // Leading, trailing and doubled backslashes collapse, so the stored path is "A\B".
    ASSERT_TRUE(SettingsStore::CreateKey(Root::CurrentUser, QStringLiteral("\\A\\\\B\\"), key));
    EXPECT_EQ(key.path, QStringLiteral("A\\B"));
    const DWORD one = 1;
    EXPECT_FALSE(SettingsStore::SetValue(key, QStringLiteral("x\ny"), REG_DWORD, &one, 4));
    // Quotes and backslashes in a value name are escaped in the file and read back unchanged.
    ASSERT_TRUE(SettingsStore::SetValue(key, QStringLiteral("a\"b\\c"), REG_DWORD, &one, 4));
    SettingsStore::Key read;
    ASSERT_TRUE(SettingsStore::OpenKey(Root::CurrentUser, QStringLiteral("A\\B"), read));
    DWORD value = 0;
    EXPECT_TRUE(SettingsStore::ReadValue(read, QStringLiteral("a\"b\\c"), &value, 4));
    EXPECT_EQ(value, 1u);
}

} // namespace
