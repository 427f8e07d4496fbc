/*
 * Checks CRegistryAccess, which maps numeric ids to a root, key path, value name and type, and
 * reads or writes those values in SettingsStore. SetUp points the user and system store files into
 * a temporary folder through two environment variables that TearDown restores, so each test starts
 * with nothing stored. Plant writes raw values past CRegistryAccess's own checks, to test how
 * reads treat wrong types and sizes.
 */
#include "shell/common/RegistryAccess.h"
#include "support/ScopedEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstring>

namespace {

class RegistryAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old values are saved before being overwritten, so Restore can put them back.
        for (const char* name : {"XDG_CONFIG_HOME", "RVSUITE_SYSTEM_CONF"})
            m_env.Save(name);
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", m_dir.filePath(QStringLiteral("system.conf")).toUtf8());
    }
    void TearDown() override
    {
        m_env.Restore();
    }
    // Stores a value of any type and size, as a damaged or foreign store may hold.
    static void Plant(const QString& subKey, const QString& name, DWORD type, const QByteArray& bytes)
    {
        SettingsStore::Key key;
        ASSERT_TRUE(SettingsStore::CreateKey(SettingsStore::Root::CurrentUser, subKey, key));
        ASSERT_TRUE(SettingsStore::SetValue(key, name, type, bytes.constData(),
                                            static_cast<DWORD>(bytes.size())));
    }
    QString UserFile() const { return SettingsStore::FilePath(SettingsStore::Root::CurrentUser); }
    ScopedEnv m_env;
    QTemporaryDir m_dir;
};

const QString kK = QStringLiteral("SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite");
const QString kA = kK + QStringLiteral("\\AIGain");

TEST_F(RegistryAccessTest, TableMapsEveryIdToItsValue)
{
    const struct {
        int id;
        SettingsStore::Root root;
        const QString& key;
        const char* name;
        DWORD type;
    } rows[] = {
        {0, SettingsStore::Root::LocalMachine, kK, "ToolCodePage", REG_DWORD},
        {1, SettingsStore::Root::CurrentUser, kK, "ToolCodePage", REG_DWORD},
        {2, SettingsStore::Root::CurrentUser, kA, "CamCurvePrm1", REG_DWORD},
        {6, SettingsStore::Root::CurrentUser, kA, "TuningUsePrm72", REG_DWORD},
        {8, SettingsStore::Root::CurrentUser, kA, "Stab1Weight", REG_SZ},
        {9, SettingsStore::Root::CurrentUser, kA, "Stab2Amplitude", REG_DWORD},
        {10, SettingsStore::Root::CurrentUser, kA, "Stab2Weight", REG_SZ},
        {11, SettingsStore::Root::CurrentUser, kA, "Condition1Check", REG_DWORD},
        {14, SettingsStore::Root::CurrentUser, kA, "Condition1Minus", REG_DWORD},
        {15, SettingsStore::Root::CurrentUser, kA, "Condition2Check", REG_DWORD},
        {48, SettingsStore::Root::CurrentUser, kA, "Condition10Amplitude", REG_DWORD},
        {50, SettingsStore::Root::CurrentUser, kA, "Condition10Minus", REG_DWORD},
        {51, SettingsStore::Root::CurrentUser, kK, "PortNum", REG_DWORD},
    };
    CRegistryAccess reg;
    // A sample of rows with root, key, name and type. The loop after it covers every id.
    for (const auto& r : rows) {
        int index = -1;
        ASSERT_EQ(reg.FindKey(r.id, index), 0) << r.id;
        const CRegistryAccess::Row& row = CRegistryAccess::GetRow(index);
        EXPECT_EQ(row.id, r.id);
        EXPECT_EQ(row.root, r.root) << r.id;
        EXPECT_EQ(row.subKey, r.key) << r.id;
        EXPECT_EQ(row.valueName, QString::fromLatin1(r.name)) << r.id;
        EXPECT_EQ(row.type, r.type) << r.id;
    }
    // every id 0..51 is present once; 52 and -1 are not
    for (int id = 0; id < CRegistryAccess::RowCount; ++id) {
        int index = -1;
        EXPECT_EQ(reg.FindKey(id, index), 0);
        EXPECT_EQ(CRegistryAccess::GetRow(index).id, id);
    }
    // Starting at 7 shows that a failed lookup leaves the index as it was.
    int index = 7;
    EXPECT_EQ(reg.FindKey(52, index), 1);
    EXPECT_EQ(reg.FindKey(-1, index), 1);
    EXPECT_EQ(index, 7);
}

TEST_F(RegistryAccessTest, FirstWriteCreatesTheKeyAndValuesReadBack)
{
    CRegistryAccess reg;
    DWORD page = 0;
    EXPECT_EQ(reg.Read(1, &page), 1); // nothing stored yet
    SettingsStore::Key key;
    // The key does not exist until the first write.
    EXPECT_FALSE(SettingsStore::OpenKey(SettingsStore::Root::CurrentUser, kK, key));

    const DWORD written = 932;
    ASSERT_EQ(reg.Write(1, &written, 4), 0);
    EXPECT_TRUE(SettingsStore::OpenKey(SettingsStore::Root::CurrentUser, kK, key));
    ASSERT_EQ(reg.Read(1, &page), 0);
    EXPECT_EQ(page, 932u);

    // a text value: UTF-16 with its terminator, into a zero-filled 256-byte buffer
    const char16_t weight[] = u"0.75";
    // sizeof weight is 10 bytes: four UTF-16 units and the terminator.
    ASSERT_EQ(reg.Write(8, weight, sizeof weight), 0);
    char16_t buffer[128] = {};
    ASSERT_EQ(reg.Read(8, buffer), 0);
    EXPECT_EQ(std::u16string(buffer), u"0.75");

    // A null buffer is refused for both read and write, even for a known id.
    EXPECT_EQ(reg.Read(1, nullptr), 1);
    EXPECT_EQ(reg.Write(1, nullptr, 4), 1);
}

TEST_F(RegistryAccessTest, UnknownIdsFailWithoutTouchingTheStore)
{
    CRegistryAccess reg;
    const DWORD value = 5;
    DWORD buffer = 77;
    for (int id : {52, -1}) {
        EXPECT_EQ(reg.Read(id, &buffer), 1);
        EXPECT_EQ(reg.Write(id, &value, 4), 1);
    }
    EXPECT_EQ(buffer, 77u);
    // No user store file is created by the refused writes.
    EXPECT_FALSE(QFile::exists(UserFile()));
}

TEST_F(RegistryAccessTest, StoredValuesOfTheWrongTypeOrSizeAreRefused)
{
    CRegistryAccess reg;
    // 252 letters and two zero bytes, 254 bytes in all, the largest text size accepted.
    const QByteArray text254 = QByteArray(252, 'a') + QByteArray(2, '\0');
    const struct {
        int id;
        const QString& key;
        const char* name;
        DWORD type;
        QByteArray bytes;
        int expected;
    } cases[] = {
        {51, kK, "PortNum", REG_SZ, QByteArray("3\0\0\0", 4), 1},          // wrong type
        {51, kK, "PortNum", REG_DWORD, QByteArray(8, '\1'), 1},            // 8-byte number
        {51, kK, "PortNum", REG_DWORD, QByteArray(2, '\1'), 1},            // partial number
        {8, kA, "Stab1Weight", REG_SZ, QByteArray(), 1},                   // size 0
        {10, kA, "Stab2Weight", REG_SZ, QByteArray(256, 'b'), 1},          // over 254 bytes
        {10, kA, "Stab2Weight", REG_SZ, text254, 0},                       // exactly 254
        {51, kK, "PortNum", REG_DWORD, QByteArray("\x05\0\0\0", 4), 0},
    };
    // Each case overwrites that name's value from any earlier case before reading it.
    for (const auto& c : cases) {
        Plant(c.key, QString::fromLatin1(c.name), c.type, c.bytes);
        unsigned char buffer[256];
        std::memset(buffer, 0, sizeof buffer);
        buffer[0] = 0xEE; // marks an untouched buffer
        EXPECT_EQ(reg.Read(c.id, buffer), c.expected) << c.name << " size " << c.bytes.size();
        if (c.expected == 1) {
            EXPECT_EQ(buffer[0], 0xEE) << c.name;
        } else if (c.type == REG_SZ) {
            EXPECT_EQ(std::memcmp(buffer, c.bytes.constData(), 254), 0);
            EXPECT_EQ(buffer[254], 0);
            EXPECT_EQ(buffer[255], 0);
        } else {
            EXPECT_EQ(buffer[0], 5);
        }
    }
}

TEST_F(RegistryAccessTest, SystemValuesAreReadButNeverWritten)
{
    CRegistryAccess reg;
    const DWORD value = 1252;
    // Id 0 is under LocalMachine. The write is refused and creates no system file.
    EXPECT_EQ(reg.Write(0, &value, 4), 1);
    EXPECT_FALSE(QFile::exists(SettingsStore::FilePath(SettingsStore::Root::LocalMachine)));
    DWORD page = 0;
    EXPECT_EQ(reg.Read(0, &page), 1);

    QFile f(SettingsStore::FilePath(SettingsStore::Root::LocalMachine));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes the system store file directly, in the store's own text format, holding ToolCodePage.
    f.write("RvSuite settings store 1\n[SOFTWARE\\ZEL ROTIVEN Tools\\RvSuite]\n"
            "\"ToolCodePage\"=hex(4):e4,04,00,00\n");
    f.close();
    ASSERT_EQ(reg.Read(0, &page), 0);
    EXPECT_EQ(page, 1252u);
    // the user's value is separate
    EXPECT_EQ(reg.Read(1, &page), 1);
}

} // namespace
