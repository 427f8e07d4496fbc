#pragma once
// The application object: decides at start-up whether the program may run,
// chooses the UI code page, loads the language module and keeps the few values
// other parts ask for (code page, theme mode, work folder).
#include "platform/Types.h"
#include "shell/StartupEnvironment.h"
#include <QString>
#include <functional>
#include <memory>

class CLangSupportInfo;
class CRvDocManager;

class CRvSuiteApp {
public:
    // The steps after the start-up checks, supplied by the main window; each
    // returns FALSE to end the program. Unset steps count as done.
    struct MainWindowSteps {
        std::function<void()> registerTemplate;      // document template 103
        std::function<BOOL()> createMainFrame;       // create, show, update
        std::function<void()> showLanguagePane;
        std::function<BOOL()> processCommandLine;    // New dialog or open a file
    };

    CRvSuiteApp();
    virtual ~CRvSuiteApp();
    CRvSuiteApp(const CRvSuiteApp&) = delete;
    CRvSuiteApp& operator=(const CRvSuiteApp&) = delete;

    // The system as start-up sees it (not owned; null: the real system).
    void SetEnvironment(CStartupEnvironment* env) { m_pEnv = env; }
    // The LangSupport.cnf reader to fill (not owned; null: the program's one).
    void SetLangSupportInfo(CLangSupportInfo* info) { m_pLangInfo = info; }
    void SetMainWindowSteps(MainWindowSteps steps) { m_steps = std::move(steps); }

    BOOL InitInstance();
    // Start-up up to the main frame: TRUE to go on, FALSE when the program must
    // end (the refusal's message has been shown).
    BOOL RunStartupChecks();
    int ExitInstance();

    int LoadLanguageSettings();
    BOOL DetectWindowsTheme();
    // The theme mode a theme name gives, or -1 when the name settles nothing.
    static int ThemeModeFromThemeName(const QString& currentTheme);

    int GetCodePage() const { return m_nCodePage; }
    void SetCodePage(int codePage) { m_nCodePage = codePage; }
    int GetThemeMode() const { return m_nThemeMode; }
    bool IsFlatRibbonStyle() const { return m_bFlatStyle; }
    QString GetWorkFolder() const { return m_strWorkFolder; }
    void SetWorkFolder(const QString& folder) { m_strWorkFolder = folder; }
    int GetOpenTextIntoNewFlag() const { return m_nOpenTextIntoNew; }
    void SetOpenTextIntoNewFlag(int flag) { m_nOpenTextIntoNew = flag; }
    bool IsLanguageModuleLoaded() const { return m_bModuleLoaded; }
    CRvDocManager* GetDocManager();
    CLangSupportInfo& LangInfo();

    // Registry key of the program's profile and the length of its recent-file list.
    static QString RegistryKey() { return QStringLiteral("ZEL ROTIVEN Tools"); }
    static constexpr int kRecentFiles = 4;

private:
    CStartupEnvironment& Env();

    std::unique_ptr<CRvDocManager> m_pDocManager;
    int m_nCodePage = 0;
    bool m_bModuleLoaded = false;
    int m_nOpenTextIntoNew = 0;
    QString m_strWorkFolder;
    int m_nThemeMode = 0;
    bool m_bFlatStyle = true;

    CStartupEnvironment* m_pEnv = nullptr;
    CStartupEnvironment m_realEnv;
    CLangSupportInfo* m_pLangInfo = nullptr;
    MainWindowSteps m_steps;
};

// The program's one application object.
CRvSuiteApp& AfxGetRvSuiteApp();
