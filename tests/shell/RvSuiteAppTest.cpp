/*
 * Tests CRvSuiteApp's startup steps. It picks a code page from a user value, a machine value, the
 * LangSupport.cnf list and the user locale, then loads the module listed for it. Theme checks may
 * warn or refuse to start, and the main-window steps run in a fixed order. FakeEnvironment
 * overrides CStartupEnvironment, returning its public fields and counting calls. StartupTest gives
 * each test a temporary folder with a default cnf and wires the app to the fake and a
 * CLangSupportInfo. The last test uses the real environment against the build's bin folder.
 */
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/LangSupportInfo.h"
#include "shell/LocaleCodePage.h"
#include "shell/RvSuiteApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

class FakeEnvironment : public CStartupEnvironment {
public:
    // An empty optional means the stored value is missing.
    std::optional<DWORD> hkcu, hklm;
    QString locale = QStringLiteral("en_US.UTF-8");
    ThemeSettings theme = ThemeFromDesktopThemeName(QString());
    int classicModeFlg = 0;
    int classicReads = 0;
    bool dragFull = false;
    bool grid = true;
    bool moduleLoads = true;
    QString folder;
    QStringList loadedModules;
    int unloads = 0;

    // Id 1 reads hkcu and any other id reads hklm. It returns 0 and sets cp when the value is
    // present, or returns 1 and leaves cp unchanged.
    int ReadToolCodePage(int id, DWORD& cp) override
    {
        const std::optional<DWORD>& v = id == 1 ? hkcu : hklm;
        if (!v)
            return 1;
        cp = *v;
        return 0;
    }
    QString UserLocaleName() override { return locale; }
    ThemeSettings ReadThemeSettings() override { return theme; }
    // Counts reads so tests can check whether the flag was consulted.
    int ReadClassicModeFlg() override { ++classicReads; return classicModeFlg; }
    bool IsDragFullWindows() override { return dragFull; }
    bool IsGridControlRegistered() override { return grid; }
    QString ProgramFolder() override { return folder; }
    // Records every path asked for, even when loading is set to fail.
    bool LoadModuleFile(const QString& path) override { loadedModules << path; return moduleLoads; }
    void UnloadModule() override { ++unloads; }
};

// By default this gives version 10.0 with the color name present.
ThemeSettings WindowsTheme(const char* name, int major = 10, int minor = 0, bool colorName = true)
{
    ThemeSettings t;
    t.currentTheme = QString::fromLatin1(name);
    t.osMajor = major;
    t.osMinor = minor;
    t.colorNamePresent = colorName;
    return t;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        env.folder = m_dir.path();
        // The default cnf lists the 932 and 1252 modules in section #1 and the language names in
        // #2.
        WriteCnf("[#1]\nCP=932;RvSuiteJPN.rcc\nCP=1252;RvSuiteENU.rcc\n[#2]\nCP=932;932=日本語|1252=English\n");
        app.SetEnvironment(&env);
        app.SetLangSupportInfo(&info);
    }
public:
    void WriteCnf(const QString& text)
    {
        QFile f(QDir(m_dir.path()).filePath(QStringLiteral("LangSupport.cnf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Writes raw UTF-16 code units in host byte order with no byte-order mark, size()*2 bytes;
        // Load is expected to read this form.
        f.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }

protected:
    QTemporaryDir m_dir;
    FakeEnvironment env;
    CLangSupportInfo info;
    // Declared after env and info, so it is destroyed before them while it still points at both.
    CRvSuiteApp app;
    ScriptedMessageBoxes boxes;
};

// Language and territory decide the code page, while a codeset or @modifier is ignored, except a
// numeric codeset such as .932, which is used directly. Unknown languages, C, POSIX and empty give
// 0.
TEST(LocaleCodePage, MapsLanguageAndTerritory)
{
    const struct { const char* locale; unsigned cp; } cases[] = {
        {"ja_JP.UTF-8", 932}, {"ja_JP.eucJP", 932}, {"zh_CN.UTF-8", 936}, {"zh_SG", 936},
        {"zh_TW.Big5", 950}, {"zh_HK.UTF-8", 950}, {"ko_KR.eucKR", 949}, {"fr_FR@euro", 1252},
        {"de_DE.UTF-8", 1252}, {"en_US", 1252}, {"pt_BR.UTF-8", 1252}, {"ru_RU.UTF-8", 0},
        {"C", 0}, {"POSIX", 0}, {"", 0}, {"xx_YY.932", 932},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodePageFromLocaleName(QString::fromLatin1(c.locale)), c.cp) << c.locale;
}

// Order of choice: the user value if the cnf lists it, else the machine value if listed, else the
// locale's code page if listed, else 1252. Row 5: ja gives 932, which is unlisted, so 1252. The
// last row shows that 1252 is chosen even when it is not listed.
TEST_F(StartupTest, CodePageChoice)
{
    const struct {
        std::optional<DWORD> hkcu, hklm;
        const char* locale;
        const char* cnf;
        int expected;
    } cases[] = {
        {932, 1252, "en_US.UTF-8", nullptr, 932},      // the user's value first
        {950, 932, "en_US.UTF-8", nullptr, 932},       // unlisted user value: the machine's
        {950, 949, "ja_JP.UTF-8", nullptr, 932},       // neither listed: the locale's
        {std::nullopt, std::nullopt, "xx_YY.932", nullptr, 932},
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "[#1]\nCP=1252;RvSuiteENU.rcc\n", 1252},
        {std::nullopt, std::nullopt, "ru_RU.UTF-8", nullptr, 1252},
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "[#1]\nCP=932;RvSuiteJPN.rcc\n", 1252},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so entries from earlier rows do not carry over.
        CLangSupportInfo fresh;
        app.SetLangSupportInfo(&fresh);
        WriteCnf(c.cnf ? QString::fromUtf8(c.cnf)
                       : QStringLiteral("[#1]\nCP=932;RvSuiteJPN.rcc\nCP=1252;RvSuiteENU.rcc\n"));
        env.hkcu = c.hkcu;
        env.hklm = c.hklm;
        env.locale = QString::fromLatin1(c.locale);
        ASSERT_EQ(fresh.Load(QDir(env.folder).filePath(QStringLiteral("LangSupport.cnf"))), 0);
        EXPECT_EQ(app.LoadLanguageSettings(), c.expected) << c.locale;
        EXPECT_EQ(app.GetCodePage(), c.expected);
    }
}

// A normal start shows no box and loads RvSuiteJPN.rcc from the program folder. It gives mode 0
// and a flat ribbon, and does not read the classic flag. ExitInstance unloads once, and a second
// call unloads nothing more.
TEST_F(StartupTest, GoesOnAndLoadsTheModuleOfTheChosenCodePage)
{
    env.hkcu = 932;
    EXPECT_EQ(app.RunStartupChecks(), TRUE);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(app.GetCodePage(), 932);
    ASSERT_EQ(env.loadedModules.size(), 1);
    EXPECT_EQ(env.loadedModules[0], QDir(env.folder).filePath(QStringLiteral("RvSuiteJPN.rcc")));
    EXPECT_EQ(app.GetThemeMode(), 0);
    EXPECT_TRUE(app.IsFlatRibbonStyle());
    EXPECT_EQ(env.classicReads, 0);
    app.ExitInstance();
    EXPECT_EQ(env.unloads, 1);
    app.ExitInstance();
    EXPECT_EQ(env.unloads, 1);
}

// One startup refusal: the change to apply, then the expected box given by string id or by fixed
// text, and its icon.
struct Refusal {
    const char* what;
    std::function<void(FakeEnvironment&, StartupTest&)> arrange;
    int id;              // string id, or 0 for a fixed text
    const char* text;    // fixed text
    UINT icon;
};

// Each row starts from a fresh environment and the default cnf, applies its change, and expects
// InitInstance to fail with exactly one OK box. A module named by a path is refused, with the name
// in the text. When 1252 is chosen but unlisted, the message ends with an empty name.
TEST_F(StartupTest, EachRefusalStopsWithItsMessage)
{
    const Refusal refusals[] = {
        {"no LangSupport.cnf", [](FakeEnvironment& e, StartupTest&) { QFile::remove(QDir(e.folder).filePath("LangSupport.cnf")); },
         0, "Failed to read LangSupport.cnf", MB_ICONERROR},
        {"entries outside sections", [](FakeEnvironment&, StartupTest& t) { t.WriteCnf("CP=1252;RvSuiteENU.rcc\n"); },
         0, "Failed to read LangSupport.cnf", MB_ICONERROR},
        {"module does not load", [](FakeEnvironment& e, StartupTest&) { e.moduleLoads = false; },
         0, "Failed to load DLL : RvSuiteENU.rcc", MB_ICONERROR},
        {"1252 not listed", [](FakeEnvironment&, StartupTest& t) { t.WriteCnf("[#1]\nCP=932;RvSuiteJPN.rcc\n"); },
         0, "Failed to load DLL : ", MB_ICONERROR},
        {"module named by a path", [](FakeEnvironment&, StartupTest& t) { t.WriteCnf("[#1]\nCP=1252;../evil.rcc\n"); },
         0, "Failed to load DLL : ../evil.rcc", MB_ICONERROR},
        {"module named by an absolute path", [](FakeEnvironment&, StartupTest& t) { t.WriteCnf("[#1]\nCP=1252;/tmp/evil.rcc\n"); },
         0, "Failed to load DLL : /tmp/evil.rcc", MB_ICONERROR},
        {"high contrast without ClassicModeFlg", [](FakeEnvironment& e, StartupTest&) { e.theme = WindowsTheme("C:\\Windows\\Resources\\Ease of Access Themes\\hc2.theme"); },
         3202, nullptr, MB_ICONWARNING},
        {"white high contrast with dragging on", [](FakeEnvironment& e, StartupTest&) { e.theme = WindowsTheme("hcwhite.theme"); e.classicModeFlg = 1; e.dragFull = true; },
         6063, nullptr, MB_ICONWARNING},
        {"classic theme, ClassicModeFlg missing", [](FakeEnvironment& e, StartupTest&) { e.theme = WindowsTheme("classic.theme", 6, 1, false); },
         3202, nullptr, MB_ICONWARNING},
        {"light desktop high contrast, flag 2", [](FakeEnvironment& e, StartupTest&) { e.theme = CStartupEnvironment::ThemeFromDesktopThemeName("HighContrast"); e.classicModeFlg = 2; },
         3202, nullptr, MB_ICONWARNING},
        {"grid missing", [](FakeEnvironment& e, StartupTest&) { e.grid = false; },
         3201, nullptr, MB_ICONWARNING},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        FakeEnvironment fresh;
        fresh.folder = env.folder;
        // Rewritten on every pass because earlier rows replace or remove the file.
        WriteCnf("[#1]\nCP=932;RvSuiteJPN.rcc\nCP=1252;RvSuiteENU.rcc\n");
        r.arrange(fresh, *this);
        CLangSupportInfo freshInfo;
        CRvSuiteApp a;
        a.SetEnvironment(&fresh);
        a.SetLangSupportInfo(&freshInfo);
        boxes.Clear();
        EXPECT_EQ(a.InitInstance(), FALSE);
        ASSERT_EQ(boxes.Records().size(), 1u);
        const MessageBoxRecord& box = boxes.Records()[0];
        EXPECT_EQ(box.id, r.id);
        EXPECT_EQ(box.text, r.id ? LoadStringId(r.id) : QString::fromUtf8(r.text));
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_EQ(box.Icon(), r.icon);
        EXPECT_EQ(box.Buttons(), MB_OK);
        // Checks that no such path ever reached LoadModuleFile, not just that loading failed.
        for (const QString& m : fresh.loadedModules)
            EXPECT_FALSE(m.contains(QStringLiteral("evil")));
    }
}

// Exact built-in Japanese texts for 3201, 3202 and 6063, including the newlines and full-width
// spaces.
TEST(StartupMessages, JapaneseTextsAreExact)
{
    EXPECT_EQ(LoadBuiltinString(StringLanguage::Japanese, 3201), QStringLiteral("RvSuiteを再インストールしてください。"));
    EXPECT_EQ(LoadBuiltinString(StringLanguage::Japanese, 3202),
              QStringLiteral("Windowsの標準テーマを変更した場合、正常に動作しません。\nテーマを変更後、再度起動してください。"));
    EXPECT_EQ(LoadBuiltinString(StringLanguage::Japanese, 6063),
              QStringLiteral("Windowsの標準テーマを変更した場合、正常に動作しません。\n以下のいずれかの変更を行うことで起動が可能になります。\n"
                             "　・テーマをWindowsの標準テーマにする。\n　・パフォーマンスオプションの設定を変更する（詳細はお問い合わせください）。"));
}

// High contrast is recognised only from lowercase hc file names or the desktop HighContrast names;
// then the flag is read once. With flag 1, hc2 and HighContrastInverse give mode 2 and a non-flat
// ribbon, while hcwhite and HighContrast give mode 1 and flat. Version 6.1 without a color name
// also reads the flag.
TEST_F(StartupTest, ThemeDecision)
{
    const struct {
        const char* what;
        ThemeSettings theme;
        int classicFlag;
        BOOL expectGoOn;
        int mode;
        bool flat;
        int classicReads;
    } cases[] = {
        {"hc2 with flag", WindowsTheme("hc2.theme"), 1, TRUE, 2, false, 1},
        {"hcwhite with flag", WindowsTheme("x\\hcwhite.theme"), 1, TRUE, 1, true, 1},
        {"aero on 10", WindowsTheme("aero.theme"), 0, TRUE, 0, true, 0},
        {"Windows 7 classic with flag", WindowsTheme("basic.theme", 6, 1, false), 1, TRUE, 1, true, 1},
        {"Windows 7 aero", WindowsTheme("aero.theme", 6, 1, true), 0, TRUE, 0, true, 0},
        {"upper-case HC is not high contrast", WindowsTheme("HC2.theme"), 0, TRUE, 0, true, 0},
        {"desktop HighContrastInverse", CStartupEnvironment::ThemeFromDesktopThemeName("HighContrastInverse"), 1, TRUE, 2, false, 1},
        {"desktop HighContrast", CStartupEnvironment::ThemeFromDesktopThemeName("HighContrast"), 1, TRUE, 1, true, 1},
        {"desktop Adwaita:dark", CStartupEnvironment::ThemeFromDesktopThemeName("Adwaita:dark"), 0, TRUE, 0, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeEnvironment fresh;
        fresh.folder = env.folder;
        fresh.theme = c.theme;
        fresh.classicModeFlg = c.classicFlag;
        CLangSupportInfo freshInfo;
        CRvSuiteApp a;
        a.SetEnvironment(&fresh);
        a.SetLangSupportInfo(&freshInfo);
        boxes.Clear();
        EXPECT_EQ(a.RunStartupChecks(), c.expectGoOn);
        EXPECT_TRUE(boxes.Records().empty());
        EXPECT_EQ(a.GetThemeMode(), c.mode);
        EXPECT_EQ(a.IsFlatRibbonStyle(), c.flat);
        EXPECT_EQ(fresh.classicReads, c.classicReads);
    }
}

// An unreadable theme shows warning 3202 but startup goes on with mode 0. On version 6.0, an
// unreadable theme manager makes DetectWindowsTheme return FALSE after the same warning.
TEST_F(StartupTest, UnreadableThemeOnlyWarns)
{
    env.theme.themeReadable = false;
    EXPECT_EQ(app.RunStartupChecks(), TRUE);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3202});
    EXPECT_EQ(app.GetThemeMode(), 0);

    // Windows 7 without a readable theme manager: warns, keeps the mode.
    boxes.Clear();
    env.theme = WindowsTheme("aero.theme", 6, 0);
    env.theme.themeManagerReadable = false;
    EXPECT_EQ(app.DetectWindowsTheme(), FALSE);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3202});
}

// Once the checks pass, InitInstance runs the steps in this order. FALSE from processCommandLine
// makes it return FALSE, and a failing createMainFrame stops the later steps without showing a
// box.
TEST_F(StartupTest, MainWindowStepsRunInOrderAfterTheChecks)
{
    std::vector<std::string> calls;
    CRvSuiteApp::MainWindowSteps steps;
    steps.registerTemplate = [&] { calls.push_back("template"); };
    steps.createMainFrame = [&] { calls.push_back("frame"); return TRUE; };
    steps.showLanguagePane = [&] { calls.push_back("language"); };
    steps.processCommandLine = [&] { calls.push_back("command line"); return FALSE; };
    app.SetMainWindowSteps(steps);
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "frame", "language", "command line"}));

    calls.clear();
    steps.createMainFrame = [&] { calls.push_back("frame"); return FALSE; };
    app.SetMainWindowSteps(steps);
    EXPECT_EQ(app.InitInstance(), FALSE);
    EXPECT_EQ(calls, (std::vector<std::string>{"template", "frame"}));
    EXPECT_TRUE(boxes.Records().empty());
}

} // namespace

namespace {

// The program's own folder holds LangSupport.cnf and both modules after a build.
TEST(StartupEnvironment, ShippedModulesLoadFromTheBuildFolder)
{
    // Uses the real environment, so RV_BINARY_DIR must name a build whose bin folder holds the cnf
    // and both modules. Each module is unloaded before the next one loads, and a missing file
    // makes LoadModuleFile return false.
    CStartupEnvironment real;
    CLangSupportInfo info;
    ASSERT_EQ(info.Load(QStringLiteral(RV_BINARY_DIR "/bin/LangSupport.cnf")), 0);
    for (unsigned cp : {932u, 1252u}) {
        const QString module = QStringLiteral(RV_BINARY_DIR "/bin/") + info.GetDllName(cp);
        EXPECT_TRUE(real.LoadModuleFile(module)) << cp;
        real.UnloadModule();
    }
    EXPECT_FALSE(real.LoadModuleFile(QStringLiteral(RV_BINARY_DIR "/bin/NoSuchModule.rcc")));
}

} // namespace
