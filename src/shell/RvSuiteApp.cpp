/*
 * Runs the program's start-up. RunStartupChecks reads LangSupport.cnf, picks the UI code page,
 * loads the matching language module and checks theme and system settings. InitInstance then runs
 * the main window steps in order and sets the time locale. System access goes through Env() and
 * language data through LangInfo(), which use the injected objects when set and the real ones
 * otherwise.
 */
#include "shell/RvSuiteApp.h"
#include "platform/MessageBox.h"
#include "shell/LangSupportInfo.h"
#include "shell/LocaleCodePage.h"
#include "shell/RvDocManager.h"

#include <QDir>
#include <clocale>

namespace {

// A module is named by a plain file name in the program's folder, never a path.
bool IsPlainModuleName(const QString& name)
{
    // Empty names and any name containing a slash, a backslash, ".." or a NUL character are
    // refused, so the loaded module always lies directly in the program folder.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."))
           && !name.contains(QChar(0));
}

} // namespace

CRvSuiteApp::CRvSuiteApp() = default;
CRvSuiteApp::~CRvSuiteApp() = default;

CStartupEnvironment& CRvSuiteApp::Env() { return m_pEnv ? *m_pEnv : m_realEnv; }

CLangSupportInfo& CRvSuiteApp::LangInfo() { return m_pLangInfo ? *m_pLangInfo : GetLangSupportInfo(); }

CRvDocManager* CRvSuiteApp::GetDocManager()
{
    // Created on first use and owned here for the life of the application object.
    if (!m_pDocManager)
        m_pDocManager = std::make_unique<CRvDocManager>();
    return m_pDocManager.get();
}

BOOL CRvSuiteApp::InitInstance()
{
    if (!RunStartupChecks())
        return FALSE;
    // The steps run in this order, and an unset step is skipped; only createMainFrame and
    // processCommandLine can stop start-up.
    if (m_steps.registerTemplate)
        m_steps.registerTemplate();
    if (m_steps.createMainFrame && !m_steps.createMainFrame())
        return FALSE;
    if (m_steps.showLanguagePane)
        m_steps.showLanguagePane();
    // "%c" time stamps follow the user's locale; numbers never do.
    std::setlocale(LC_TIME, "");
    return m_steps.processCommandLine ? m_steps.processCommandLine() : TRUE;
}

BOOL CRvSuiteApp::RunStartupChecks()
{
    // Creates the document manager before any later step needs it.
    GetDocManager();

    // LangSupport.cnf is read from the program's folder: a desktop launcher
    // starts the program in the user's home, where the file is not.
    CLangSupportInfo& info = LangInfo();
    if (info.Load(QDir(Env().ProgramFolder()).filePath(QStringLiteral("LangSupport.cnf"))) != 0) {
        AfxMessageBox(QStringLiteral("Failed to read ") + QStringLiteral("LangSupport.cnf"), MB_ICONERROR);
        return FALSE;
    }

    LoadLanguageSettings();

    const QString module = info.GetDllName(static_cast<unsigned>(m_nCodePage));
    if (!IsPlainModuleName(module) || !Env().LoadModuleFile(QDir(Env().ProgramFolder()).filePath(module))) {
        AfxMessageBox(QStringLiteral("Failed to load DLL : ") + module, MB_ICONERROR);
        return FALSE;
    }
    // Set only after a successful load, so ExitInstance unloads only a module that was loaded.
    m_bModuleLoaded = true;

    DetectWindowsTheme();
    // Only theme mode 2 turns the flat ribbon style off.
    m_bFlatStyle = m_nThemeMode != 2;

    if (m_nThemeMode == 1 || m_nThemeMode == 2) {
        if (Env().ReadClassicModeFlg() != 1) {
            AfxMessageBox(3202, MB_ICONWARNING);
            return FALSE;
        }
        if (Env().IsDragFullWindows()) {
            AfxMessageBox(6063, MB_ICONWARNING);
            return FALSE;
        }
    }

    if (!Env().IsGridControlRegistered()) {
        AfxMessageBox(3201, MB_ICONWARNING);
        return FALSE;
    }
    return TRUE;
}

int CRvSuiteApp::ExitInstance()
{
    if (m_bModuleLoaded) {
        Env().UnloadModule();
        m_bModuleLoaded = false;
    }
    return 0;
}

int CRvSuiteApp::LoadLanguageSettings()
{
    const CLangSupportInfo& info = LangInfo();
    // Tries ReadToolCodePage(1), then ReadToolCodePage(0), then the code page the user's locale
    // gives. The first one LangSupport.cnf lists wins, and 1252 stays when none is listed; stored
    // is zeroed between reads so a value left by the first read cannot count.
    int codePage = 1252;
    DWORD stored = 0;
    if (Env().ReadToolCodePage(1, stored) == 0 && info.HasCodePage(stored)) {
        codePage = static_cast<int>(stored);
    } else if (stored = 0; Env().ReadToolCodePage(0, stored) == 0 && info.HasCodePage(stored)) {
        codePage = static_cast<int>(stored);
    } else {
        const unsigned fromLocale = CodePageFromLocaleName(Env().UserLocaleName());
        if (info.HasCodePage(fromLocale))
            codePage = static_cast<int>(fromLocale);
    }
    m_nCodePage = codePage;
    return codePage;
}

int CRvSuiteApp::ThemeModeFromThemeName(const QString& currentTheme)
{
    // lastIndexOf gives -1 when there is no backslash, so the whole name is used. For example,
    // "x\hcwhite.theme" gives 1, "x\hcother.theme" gives 2 and "x\plain.theme" gives -1; the match
    // is case-sensitive.
    const QString file = currentTheme.mid(currentTheme.lastIndexOf(u'\\') + 1);
    if (!file.startsWith(QStringLiteral("hc")))
        return -1;
    return file.mid(2).startsWith(QStringLiteral("white")) ? 1 : 2;
}

BOOL CRvSuiteApp::DetectWindowsTheme()
{
    const ThemeSettings t = Env().ReadThemeSettings();
    if (!t.themeReadable || t.currentTheme.isEmpty()) {
        AfxMessageBox(3202, MB_ICONWARNING);
        return FALSE;
    }
    const int mode = ThemeModeFromThemeName(t.currentTheme);
    if (mode >= 0) {
        m_nThemeMode = mode;
        return TRUE;
    }
    // Systems before version 6.2 decide by the theme manager: a colour name present gives mode 0,
    // and none gives mode 1. Later systems always get mode 0.
    if (t.osMajor < 6 || (t.osMajor == 6 && t.osMinor < 2)) {
        if (!t.themeManagerReadable) {
            AfxMessageBox(3202, MB_ICONWARNING);
            return FALSE;
        }
        m_nThemeMode = t.colorNamePresent ? 0 : 1;
        return TRUE;
    }
    m_nThemeMode = 0;
    return TRUE;
}

CRvSuiteApp& AfxGetRvSuiteApp()
{
    static CRvSuiteApp app;
    return app;
}
