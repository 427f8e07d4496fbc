/*
 * Checks the shell's helper functions: rounding, file kinds and open filters taken from
 * extensions, the number combo helpers, time stamps, the Setting.ini wait time, COM port discovery
 * through ComPortMap, and the creation, replacement and deletion of work folders. The fixture
 * points the XDG config and data homes, and the Setting.ini and system.conf variables, at a
 * temporary folder. It also replaces the system port lister with one that returns m_systemPorts,
 * so each test sees only what it makes itself. TearDown clears the lister and restores the saved
 * environment.
 */
#include "shell/common/Utilities.h"

#include "platform/Clock.h"
#include "platform/ComPortMap.h"
#include "support/ScopedEnv.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <climits>
#include <clocale>
#include <cmath>
#include <string>
#include <unistd.h>

namespace {

// Every folder and file the utilities look at is moved into a temporary
// folder; the environment and the port lister are put back afterwards.
class UtilitiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // All four variables are saved before being overwritten, so Restore can put back whatever
        // the process had before.
        for (const char* name :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "RVSUITE_SETTING_INI", "RVSUITE_SYSTEM_CONF"})
            m_env.Save(name);
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("RVSUITE_SETTING_INI", Path("Setting.ini").toUtf8());
        qputenv("RVSUITE_SYSTEM_CONF", Path("system.conf").toUtf8());
        // The lambda reads m_systemPorts at call time, so a test that assigns new ports later
        // changes what the next ExistingPorts call sees.
        ComPortMap::SetSystemPortLister([this] { return m_systemPorts; });
    }
    void TearDown() override
    {
        // The lister is cleared before the fixture goes away, so no later call reaches a lambda
        // that refers to this fixture's member.
        ComPortMap::SetSystemPortLister({});
        m_env.Restore();
    }
    QString Path(const char* relative) const { return m_dir.filePath(QString::fromUtf8(relative)); }
    // This is the folder that GetDataFolderPath builds on: the data home followed by
    // "/ZEL/RvSuite".
    QString DataFolder() const { return Path("data/ZEL/RvSuite"); }
    static void Touch(const QString& path, const QByteArray& content = "x")
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // Parent folders are made first and an existing file is truncated. An ASSERT failure here
        // only returns from Touch; the calling test carries on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    ScopedEnv m_env;
    ComPortMap::SystemPortList m_systemPorts;
    // By default QTemporaryDir removes the folder and everything in it when the fixture is
    // destroyed.
    QTemporaryDir m_dir;
};

// RoundToInt rounds halves away from zero (-2.5 gives -3), clamps values outside the int range to
// INT_MAX or INT_MIN, and turns NaN into 0.
TEST_F(UtilitiesTest, RoundingRules)
{
    const struct {
        double x;
        int expected;
    } ints[] = {{2.5, 3},    {-2.5, -3}, {-0.5, -1},     {0.49, 0},       {0.0, 0},
                {-0.49, 0},  {1.4999, 1}, {1e20, INT_MAX}, {-1e20, INT_MIN}, {NAN, 0}};
    for (const auto& c : ints)
        EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;

    // RoundToDecimals moves halves toward positive infinity: -0.125 gives -0.12, -2.5 gives -2 and
    // 1250 at n=-2 gives 1300. A negative n rounds to tens or hundreds. 1.005 is stored just below
    // 1.005 as a double, so it rounds to 1.00.
    const struct {
        double x;
        int n;
        double expected;
    } decimals[] = {
        {0.125, 2, 0.13}, {-0.125, 2, -0.12}, {1234.5, -2, 1200.0}, {-2.5, 0, -2.0},
        {2.5, 0, 3.0},    {1.005, 2, 1.0},    {123.456, 1, 123.5},  {1250.0, -2, 1300.0},
    };
    for (const auto& c : decimals)
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.x, c.n), c.expected) << c.x << " n=" << c.n;
}

TEST_F(UtilitiesTest, FileKindsFollowTheExtensionTable)
{
    // Extensions match only in all lowercase or all uppercase; "b.Rva" and "Data.Txt" are unknown.
    // Only the final extension counts, so "/dir.rvw/file" is unknown and "a.b.rvf" is rvf, while a
    // bare ".rva" still counts. An unknown name gives doc 0, category 999 and page -1. ".txt"
    // shares category 4 and page 3 with ".rvw" but keeps doc 0.
    const struct {
        const char* path;
        int doc, category, page;
        bool setting, text;
    } cases[] = {
        {"/a/b.rva", 0, 999, -1, true, false},  {"/a/B.RVA", 0, 999, -1, true, false},
        {"/a/b.Rva", 0, 999, -1, false, false}, {".rva", 0, 999, -1, true, false},
        {"x.rvw", 1, 4, 3, false, false},       {"X.RVW", 1, 4, 3, false, false},
        {"x.Rvw", 0, 999, -1, false, false},    {"x.rvs", 2, 5, 4, false, false},
        {"x.rvf", 3, 5, 5, false, false},       {"x.rvi", 4, 5, 6, false, false},
        {"x.rvr", 5, 5, 7, false, false},       {"DATA.TXT", 0, 4, 3, false, true},
        {"data.txt", 0, 4, 3, false, true},     {"Data.Txt", 0, 999, -1, false, false},
        {"/a/noext", 0, 999, -1, false, false}, {"/dir.rvw/file", 0, 999, -1, false, false},
        {"a.b.rvf", 3, 5, 5, false, false},     {"name.rva copy", 0, 999, -1, false, false},
        {"", 0, 999, -1, false, false},
    };
    for (const auto& c : cases) {
        const QString p = QString::fromUtf8(c.path);
        EXPECT_EQ(GetDocKindFromExt(p), c.doc) << c.path;
        EXPECT_EQ(GetCategoryFromExt(p), c.category) << c.path;
        EXPECT_EQ(GetPageKindFromExt(p), c.page) << c.path;
        EXPECT_EQ(IsSettingFile(p), c.setting) << c.path;
        EXPECT_EQ(IsTextFile(p), c.text) << c.path;
    }
}

TEST_F(UtilitiesTest, FileFiltersAndAlarmText)
{
    // Each filter is "label|pattern" pairs ending in "||". GetOpenFileFilter matches
    // GetFileFilter(3), which includes the text pattern; 4 and -1 leave it out.
    const QString withText = QStringLiteral(
        "RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw|RvSpeed(*.rvs)|*.rvs|RvFFT(*.rvf)|*.rvf|"
        "RvIO(*.rvi)|*.rvi|NC Program(*.txt)|*.txt||");
    const QString withoutText = QStringLiteral(
        "RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw|RvSpeed(*.rvs)|*.rvs|RvFFT(*.rvf)|*.rvf|"
        "RvIO(*.rvi)|*.rvi||");
    EXPECT_EQ(GetOpenFileFilter(), withText);
    EXPECT_EQ(GetFileFilter(3), withText);
    EXPECT_EQ(GetFileFilter(4), withoutText);
    EXPECT_EQ(GetFileFilter(-1), withoutText);

    // IsNoAlarm needs the exact, case-sensitive text, with no trimming of spaces.
    EXPECT_TRUE(IsNoAlarm(QStringLiteral("NO ALARM")));
    EXPECT_FALSE(IsNoAlarm(QStringLiteral("NO ALARM ")));
    EXPECT_FALSE(IsNoAlarm(QStringLiteral("no alarm")));
    EXPECT_FALSE(IsNoAlarm(QStringLiteral("A1")));
}

TEST_F(UtilitiesTest, NumberCombos)
{
    QComboBox combo;
    // With nothing selected, GetComboSelData reads as 1.
    EXPECT_EQ(GetComboSelData(&combo), 1); // nothing selected
    FillNumberCombo(&combo);
    ASSERT_EQ(combo.count(), 10);
    EXPECT_EQ(combo.itemText(9), QStringLiteral("10"));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(GetComboSelData(&combo), 1);
    const struct {
        int set, index, data;
    } cases[] = {{7, 6, 7}, {10, 9, 10}, {11, 0, 1}, {0, 0, 1}, {-3, 0, 1}};
    for (const auto& c : cases) {
        SetComboSelData(&combo, c.set);
        EXPECT_EQ(combo.currentIndex(), c.index) << c.set;
        EXPECT_EQ(GetComboSelData(&combo), c.data) << c.set;
    }
    // An item whose data was set to 42 also reads back as 1.
    combo.setItemData(2, 42);
    combo.setCurrentIndex(2);
    EXPECT_EQ(GetComboSelData(&combo), 1);
}

TEST_F(UtilitiesTest, TimeStampsUseTheInjectedClock)
{
    VirtualClock clock;
    clock.SetNow(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    ScopedClock use(&clock);
    // Kinds 0 and 2 give yyyyMMddhhmmss. MakeUniqueTempName appends the process id and then the
    // number given to that stamp.
    EXPECT_EQ(GetTimeStampText(0), QStringLiteral("20260304050607"));
    EXPECT_EQ(GetTimeStampText(2), QStringLiteral("20260304050607"));
    EXPECT_EQ(MakeUniqueTempName(1234),
              QStringLiteral("20260304050607") + QString::number(::getpid()) + QStringLiteral("1234"));
    // Advance counts milliseconds: 61000 moves 05:06:07 to 05:07:08.
    clock.Advance(61000);
    EXPECT_EQ(GetTimeStampText(0), QStringLiteral("20260304050708"));

    // The old LC_TIME name is copied into a std::string because the next setlocale call may
    // overwrite the buffer that the returned pointer points at. The locale is restored so later
    // tests are unaffected.
    const std::string previous = std::setlocale(LC_TIME, nullptr);
    std::setlocale(LC_TIME, "C");
    EXPECT_EQ(GetTimeStampText(1), QStringLiteral("Wed Mar  4 05:07:08 2026"));
    std::setlocale(LC_TIME, previous.c_str());
}

TEST_F(UtilitiesTest, AIGainWaitTimeFromSettingIni)
{
    // 0.1 is the default for a missing file, a missing key, or a value that is refused.
    EXPECT_DOUBLE_EQ(GetAIGainWaitTime(), 0.1); // no file
    const struct {
        const char* value;
        double expected;
    } cases[] = {
        {"0", 0.1},   {"abc", 0.1},  {"10", 10.0},   {"10.5", 0.1}, {"0.05", 0.1},
        {"2.5", 2.5}, {"0.1", 0.1},  {" 3 ", 3.0},   {"1.5s", 1.5}, {"-2", 0.1},
        {"nan", 0.1}, {"0x5", 0.1},  {"5e-1", 0.5},  {"\"4\"", 4.0}, {"1e999", 0.1},
    };
    // The file is rewritten before each call and the results differ, so it is read on every call.
    // Accepted values run from 0.1 to 10 inclusive. A leading number is taken with surrounding
    // spaces, a unit suffix or quotes ignored ("1.5s" gives 1.5, "5e-1" gives 0.5), while hex,
    // NaN, negatives and overflow fall back to 0.1.
    for (const auto& c : cases) {
        Touch(Path("Setting.ini"), QByteArray("[AIGainSetting]\nWaitTime=") + c.value + "\n");
        EXPECT_DOUBLE_EQ(GetAIGainWaitTime(), c.expected) << c.value;
    }
    Touch(Path("Setting.ini"), "[AIGainSetting]\nOther=5\n");
    EXPECT_DOUBLE_EQ(GetAIGainWaitTime(), 0.1);
}

TEST_F(UtilitiesTest, SettingIniPathFollowsTheEnvironmentOrTheProgram)
{
    QString path;
    EXPECT_GT(GetSettingIniPath(path), 0);
    EXPECT_EQ(path, Path("Setting.ini"));
    // Once the variable is unset, the path falls back to the program's folder. The returned length
    // equals the length of the program's file path, as asserted.
    qunsetenv("RVSUITE_SETTING_INI");
    const int length = GetSettingIniPath(path);
    EXPECT_EQ(path, QCoreApplication::applicationDirPath() + QStringLiteral("/Setting.ini"));
    EXPECT_EQ(length, QCoreApplication::applicationFilePath().size());
}

TEST_F(UtilitiesTest, LowestComPortFromTheMapAndTheSystem)
{
    // With no registered links and an empty system list, the result is 0.
    EXPECT_EQ(FindLowestComPort(), 0u); // no ports at all

    Touch(Path("dev/a"));
    Touch(Path("dev/b"));
    ASSERT_TRUE(ComPortMap::Register(5, Path("dev/a")));
    ASSERT_TRUE(ComPortMap::Register(3, Path("dev/b")));
    // A registered port resolves to its COM<n> link in the ports folder. An unregistered port n
    // maps to /dev/ttyS(n-1), so 4 gives ttyS3, and 0 gives an empty path.
    EXPECT_EQ(ComPortMap::DevicePath(3), ComPortMap::PortsFolder() + QStringLiteral("/COM3"));
    EXPECT_EQ(ComPortMap::DevicePath(4), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(ComPortMap::DevicePath(0), QString());
    EXPECT_EQ(FindLowestComPort(), 3u);

    // names that are not "COM<decimal>" and links to nothing do not count
    const QString ports = ComPortMap::PortsFolder();
    ASSERT_TRUE(QFile::link(Path("dev/a"), ports + QStringLiteral("/COM01")));
    ASSERT_TRUE(QFile::link(Path("dev/a"), ports + QStringLiteral("/com2")));
    ASSERT_TRUE(QFile::link(Path("dev/missing"), ports + QStringLiteral("/COM1")));
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{3, 5}));

    // the system's ttyS ports are COM n+1; duplicates collapse
    m_systemPorts = {{.portName = QStringLiteral("ttyS4")},
                     {.portName = QStringLiteral("ttyUSB0")},
                     {.portName = QStringLiteral("ttyS1")}};
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{2, 3, 5}));
    EXPECT_EQ(FindLowestComPort(), 2u);

    // re-registering replaces the link; unregistering removes it
    ASSERT_TRUE(ComPortMap::Register(5, Path("dev/b")));
    EXPECT_EQ(QFileInfo(ports + QStringLiteral("/COM5")).symLinkTarget(), Path("dev/b"));
    EXPECT_TRUE(ComPortMap::Unregister(3));
    // Unregistering a port that is already gone still reports success; registering port 0 is
    // refused.
    EXPECT_TRUE(ComPortMap::Unregister(3));
    EXPECT_FALSE(ComPortMap::Register(0, Path("dev/a")));
    EXPECT_EQ(ComPortMap::ExistingPorts(), (std::vector<int>{2, 5}));
}

TEST_F(UtilitiesTest, LastComPortIsKeptInTheStore)
{
    int port = 9;
    // With nothing stored yet, Load returns 1 and leaves the argument untouched. After a Save that
    // returns 0, Load returns 0 and hands back the saved value.
    EXPECT_EQ(LoadLastComPort(port), 1);
    EXPECT_EQ(port, 9);
    ASSERT_EQ(SaveLastComPort(4), 0);
    EXPECT_EQ(LoadLastComPort(port), 0);
    EXPECT_EQ(port, 4);
}

TEST_F(UtilitiesTest, DataFolderPaths)
{
    QString path = QStringLiteral("stale");
    // The stale value is overwritten: the result is the data home, "/ZEL/RvSuite/", and the given
    // name.
    EXPECT_EQ(GetDataFolderPath(QStringLiteral("20260304050607123"), path), 1);
    EXPECT_EQ(path, Path("data") + QStringLiteral("/ZEL/RvSuite/20260304050607123"));
    EXPECT_FALSE(QFileInfo::exists(DataFolder())); // nothing is created
    QString base;
    EXPECT_TRUE(GetLocalAppDataPath(base));
    EXPECT_EQ(base, Path("data"));
}

TEST_F(UtilitiesTest, PrepareFolderKeepsOrEmptiesAnExistingFolder)
{
    const QString work = DataFolder() + QStringLiteral("/w1/AIGain");
    // Missing parents are made and the result is 1. FALSE keeps the files of an existing folder,
    // while TRUE empties the folder but keeps the folder itself.
    EXPECT_EQ(PrepareFolder(work, FALSE), 1); // parents made too
    Touch(work + QStringLiteral("/keep.aig"));
    EXPECT_EQ(PrepareFolder(work, FALSE), 1);
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/keep.aig")));
    EXPECT_EQ(PrepareFolder(work, TRUE), 1);
    EXPECT_TRUE(QFileInfo(work).isDir());
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("/keep.aig")));

    Touch(Path("plainfile"));
    // A path that is a plain file, or an empty path, gives 0.
    EXPECT_EQ(PrepareFolder(Path("plainfile"), FALSE), 0);
    EXPECT_EQ(PrepareFolder(QString(), FALSE), 0);
}

TEST_F(UtilitiesTest, ReplacingAFoldersFilesKeepsTheOldOnesUntilTheNewOnesAreIn)
{
    const QString folder = Path("w/AIGain");
    const QString staging = Path("w/AIGainRun");
    auto names = [](const QString& dir) { return QDir(dir).entryList(QDir::Files); };
    auto fill = [this](const QStringList& files) {
        for (const QString& f : files)
            Touch(Path("w/") + f);
    };

    fill({"AIGain/old1.aig", "AIGain/old2.aig", "AIGainRun/new1.aig", "AIGainRun/new2.aig"});
    // On success, staging's files replace the folder's files and staging is removed. Nothing else,
    // such as a backup, is left beside them.
    EXPECT_TRUE(ReplaceFolderFiles(folder, staging));
    EXPECT_EQ(names(folder), QStringList({"new1.aig", "new2.aig"}));
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(QDir(Path("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"AIGain"}));

    // The second file will not move: the old files are all back, the new ones gone.
    fill({"AIGainRun/a.aig", "AIGainRun/b.aig"});
    int moves = 0;
    // The first rename succeeds. On the second call moves becomes 2, so the short-circuit skips
    // the rename and reports failure.
    auto failSecond = [&moves](const QString& from, const QString& to) { return ++moves < 2 && QFile::rename(from, to); };
    EXPECT_FALSE(ReplaceFolderFiles(folder, staging, failSecond));
    // After the failed run, the previous round's files are back and the half-moved new ones are
    // gone.
    EXPECT_EQ(names(folder), QStringList({"new1.aig", "new2.aig"}));
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_EQ(QDir(Path("w")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"AIGain"}));

    // No folder before: made; a folder that cannot be made fails and leaves nothing.
    fill({"AIGainRun/c.aig"});
    EXPECT_TRUE(ReplaceFolderFiles(Path("w/fresh"), staging));
    EXPECT_EQ(names(Path("w/fresh")), QStringList({"c.aig"}));
    Touch(Path("w/plainfile"));
    fill({"AIGainRun/d.aig"});
    // A target that is a plain file cannot become a folder; the call fails and staging is still
    // removed.
    EXPECT_FALSE(ReplaceFolderFiles(Path("w/plainfile"), staging));
    EXPECT_FALSE(QFileInfo::exists(staging));
    EXPECT_FALSE(ReplaceFolderFiles(QString(), staging));
}

TEST_F(UtilitiesTest, ALeftoverOfAnEarlierReplacementIsKeptUnderAFreeName)
{
    // "~old" left by a replacement whose rollback failed holds the only copy
    // of earlier files; "~old2" may be taken by an even older one.
    const struct {
        const char* name;
        bool moves;
        QStringList taken;
        const char* keptAs;
        QStringList files;   // in the folder afterwards
    } cases[] = {
        {"replaced", true, {}, "~old2", {"new.aig"}},
        {"failed", false, {"~old2"}, "~old3", {"old.aig"}},
    };
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = Path(c.name);
        // folder + "~old" names a sibling such as "AIGain~old", not a folder inside AIGain.
        const QString folder = root + QStringLiteral("/AIGain");
        Touch(folder + QStringLiteral("/old.aig"));
        Touch(root + QStringLiteral("/AIGainRun/new.aig"));
        Touch(folder + QStringLiteral("~old/earlier.aig"), "only copy");
        for (const QString& t : c.taken)
            Touch(folder + t + QStringLiteral("/older.aig"), "older");
        // When c.moves is false nothing is ever renamed, so the replacement fails.
        auto move = [&c](const QString& from, const QString& to) { return c.moves && QFile::rename(from, to); };

        // In both cases the leftover moves to the first free suffix: "~old2", or "~old3" when
        // "~old2" is taken. The older holder keeps its file.
        EXPECT_EQ(ReplaceFolderFiles(folder, root + QStringLiteral("/AIGainRun"), move), c.moves ? TRUE : FALSE);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), c.files);
        EXPECT_EQ(read(folder + QString::fromLatin1(c.keptAs) + QStringLiteral("/earlier.aig")), "only copy");
        for (const QString& t : c.taken)
            EXPECT_EQ(read(folder + t + QStringLiteral("/older.aig")), "older");
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("~old")));
    }
}

TEST_F(UtilitiesTest, FolderDeletionNeverFollowsLinks)
{
    // something outside that a link inside the work folder points at
    Touch(Path("outside/precious.txt"));
    const QString work = DataFolder() + QStringLiteral("/w2");
    Touch(work + QStringLiteral("/RvSpeedWav/a.rvs"));
    Touch(work + QStringLiteral("/.hidden"));
    ASSERT_TRUE(QFile::link(Path("outside"), work + QStringLiteral("/RvSpeedWav/link")));
    ASSERT_TRUE(QFile::link(Path("outside/precious.txt"), work + QStringLiteral("/filelink")));

    // A trailing slash is accepted and hidden files are removed too. The links inside are removed
    // without being entered, so the file they point at survives.
    EXPECT_TRUE(DeleteFolderTree(work + QStringLiteral("/")));
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFile::exists(Path("outside/precious.txt")));
    // An empty path and a folder that no longer exists both give false.
    EXPECT_FALSE(DeleteFolderTree(QString()));
    EXPECT_FALSE(DeleteFolderTree(work)); // already gone

    // a link given as the folder itself is removed, not entered
    ASSERT_TRUE(QFile::link(Path("outside"), Path("dirlink")));
    // A link given as the folder itself is deleted as a link, not followed.
    EXPECT_TRUE(DeleteFolderTree(Path("dirlink")));
    EXPECT_FALSE(QFileInfo(Path("dirlink")).isSymLink());
    EXPECT_TRUE(QFile::exists(Path("outside/precious.txt")));
}

TEST_F(UtilitiesTest, WorkFolderDeletionActsOnlyInsideTheDataFolder)
{
    Touch(Path("victim/file"));
    Touch(Path("elsewhere/ZEL/RvSuite/w/file"));
    Touch(DataFolder() + QStringLiteral("/other/file"));
    ASSERT_TRUE(QFile::link(Path("victim"), DataFolder() + QStringLiteral("/jump")));

    // Each path must be a folder strictly below the data folder itself. It is refused if it climbs
    // out, crosses a link, or matches "/ZEL/RvSuite" only in another case or elsewhere.
    const QString refused[] = {
        Path("victim"),                                      // no "/ZEL/RvSuite/" in it
        Path("elsewhere/ZEL/RvSuite/w"),                     // the text, but another folder
        DataFolder() + QStringLiteral("/../../../victim"),   // climbs out
        DataFolder() + QStringLiteral("/"),                  // the data folder itself
        DataFolder() + QStringLiteral("/jump/sub"),          // through a link
        DataFolder().replace(QStringLiteral("/ZEL/RvSuite"), QStringLiteral("/zel/rvsuite/other")),
    };
    for (const QString& p : refused)
        EXPECT_FALSE(DeleteWorkFolder(p)) << p.toStdString();
    EXPECT_TRUE(QFile::exists(Path("victim/file")));
    EXPECT_TRUE(QFile::exists(Path("elsewhere/ZEL/RvSuite/w/file")));
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/other/file")));

    const QString work = DataFolder() + QStringLiteral("/2026030405060712345678");
    Touch(work + QStringLiteral("/RvFFTWav/x.rvf"));
    // A real work folder below the data folder is deleted, trailing slash included.
    EXPECT_TRUE(DeleteWorkFolder(work + QStringLiteral("/")));
    EXPECT_FALSE(QFileInfo::exists(work));
    // the link itself is a work-folder entry: removed, its target kept
    EXPECT_TRUE(DeleteWorkFolder(DataFolder() + QStringLiteral("/jump")));
    EXPECT_TRUE(QFile::exists(Path("victim/file")));
    EXPECT_TRUE(QFile::exists(DataFolder() + QStringLiteral("/other/file")));
}

} // namespace
