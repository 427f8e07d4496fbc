#pragma once
// The window of one settings document. It shows one of eight pages at a time
// and makes each page the first time it is asked for; the ribbon tab chosen
// selects the page. Commands go to the active view first, then to the
// document, then to the window's own table (page switches, driver
// maintenance, port setting, forwarding of tuning, filter and fieldbus
// commands). Each window names a work folder for its temporary files and
// deletes it when it closes.
#include "platform/CommandRegistry.h"
#include "platform/Types.h"
#include "shell/CommandIds.h"

#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <vector>

class CMainFrame;
class CRvSettingView;
class CRvSuiteDoc;
class CView;
class QSplitter;
class QStackedLayout;

// Page kinds.
enum PageKind {
    kPageHome = 0,
    kPageInformation = 1,
    kPageTuning = 2,
    kPageListing = 3,
    kPageSpeed = 4,
    kPageFFT = 5,
    kPageIOCheck = 6,
    kPageResolverCheck = 7,
    kPageCount = 8,
};

// The ribbon buttons that choose a page: their page, and whether they sit
// on the Monitor tab (else the Tuning tab), whose last page each tab keeps.
struct PageButton {
    UINT id;
    int page;
    bool monitor;
};
inline constexpr PageButton kPageButtons[] = {
    {IDC_RIBBON_BTN_DISP_THUN_DEF, kPageTuning, false},
    {IDC_RIBBON_BTN_DISP_THUN_GAIN, kPageSpeed, false},
    {IDC_RIBBON_BTN_DISP_THUN_FFT, kPageFFT, false},
    {IDC_RIBBON_BTN_RV_IO, kPageIOCheck, true},
    {IDC_RIBBON_BTN_RV_SPEED, kPageSpeed, true},
    {IDC_RIBBON_BTN_RV_FFT, kPageFFT, true},
    {IDC_RIBBON_BTN_RV_RCHK, kPageResolverCheck, true},
};

class CChildFrame : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    // Takes ownership of the document.
    explicit CChildFrame(CRvSuiteDoc* doc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Makes the home page and names the work folder; FALSE when the home
    // view cannot be made.
    BOOL OnCreateClient();

    CRvSuiteDoc* GetActiveDocument() const { return m_pDocument.get(); }
    CView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CView* view);

    BOOL SwitchPage(int kind);
    void OnRibbonCategoryChanged(int category);
    void ShowCategoryPage(int category, int page);
    int GetActivePageKind() const;
    void EnsureSettingPages();
    // Activation of this window among the document windows.
    void OnMDIActivate(BOOL bActivate);

    QString GetWorkFolder() const { return m_strWorkFolder; }
    QString GetAIGainFolder() const { return SubfolderOf(m_strWorkFolder, "AIGain"); }
    QString GetSpeedWaveFolder() const { return SubfolderOf(m_strWorkFolder, "RvSpeedWav"); }
    QString GetFFTWaveFolder() const { return SubfolderOf(m_strWorkFolder, "RvFFTWav"); }
    // work + "/" + name + "/"; empty without a work folder, so that nothing is
    // ever made at the root of the file system.
    static QString SubfolderOf(const QString& work, const char* name)
    {
        return work.isEmpty() ? QString() : work + u'/' + QLatin1String(name) + u'/';
    }
    // A new work folder path, unique in this process (nothing is created);
    // empty when the data folder is unknown.
    static QString MakeWorkFolderName();

    int GetRibbonCategory() const { return m_nRibbonCategory; }
    int GetLastTuningPage() const { return m_nLastTuningPage; }
    int GetLastMonitorPage() const { return m_nLastMonitorPage; }
    int GetCurrentPageKind() const { return m_nCurrentPageKind; }
    // The window of a page (a view or a split pair), null until it is made.
    QWidget* GetPageWindow(int kind) const;
    QWidget* GetCurrentPageWindow() const { return m_pCurrentPage; }
    CRvSettingView* GetSettingView() const;
    static std::vector<CView*> CollectViews(QWidget* window);

    // The user has answered every question of the close without Cancel:
    // the pages make their last exchange with the driver now (once), and the
    // window closes without a further question.
    void ConfirmClose();
    // The window is about to close: every page made settles what it still
    // owes the driver, while all windows are up. FALSE when a page keeps
    // the program open.
    BOOL SettleBeforeClose();
    // The driver is held, or no longer is (CDriverHold): every page made hears it.
    void OnDriverHold(BOOL held);

    // Sends a command to this window, as a menu would: the active view first.
    BOOL SendCommand(UINT id) { return ExecuteCommand(id); }

    BOOL OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    // Whether the ribbon command is carried out by the form of a page (the
    // speed page's tunings and score table, the FFT page's filter commands),
    // which refuses it itself while that page's own operation runs.
    static bool IsPageCommand(UINT id);

    // Command handlers.
    void OnPortSetting();
    void OnConnect();
    void OnDisconnect();
    void ShowTuningPage(int page);
    void ShowMonitorPage(int page);
    void ForwardToView(UINT id, int page);
    void ForwardFieldbusCommand(UINT id);
    void OnUpdateFieldbus(CCmdUI* pCmdUI, const char* code);

signals:
    // The page or the title changed.
    void pageChanged(int kind);
    void titleChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    BOOL CreatePage(int kind, QWidget*& window);
    void CreateWorkFolderName();
    void MapCommands();

    std::unique_ptr<CRvSuiteDoc> m_pDocument;
    QStackedLayout* m_stack = nullptr;
    std::array<QWidget*, kPageCount> m_pages{};
    QWidget* m_pCurrentPage = nullptr;
    CView* m_pActiveView = nullptr;
    int m_nLastTuningPage = kPageTuning;
    int m_nLastMonitorPage = kPageIOCheck;
    int m_nCurrentPageKind = kPageHome;
    QString m_strWorkFolder;
    int m_nRibbonCategory = 1;
    bool m_bCloseConfirmed = false;
    // The pages are being destroyed: they hear nothing more.
    bool m_bGoing = false;
};
