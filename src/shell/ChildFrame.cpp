/*
 * Builds a document window as a frameless scroll area around a stacked layout of pages. Each page
 * is made the first time it is asked for and stays in m_pages until the window is destroyed.
 * SwitchPage is the hub: it creates the page through CreatePage, initialises the new views once,
 * brings the page to the front, makes its first view active and tells the views of the page left
 * behind. Ribbon categories, page buttons and forwarded commands all end in SwitchPage. OnCmdMsg
 * routes a command to the active view, then to the document's Save and Save As, then to the table
 * that MapCommands fills. The work folder is named once OnCreateClient has shown the home page,
 * and it is deleted in the destructor.
 */
#include "shell/ChildFrame.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/DriverOperation.h"
#include "driver/MSCommDlg.h"
#include "driver/PortSetDlg.h"
#include "driver/WaitCursor.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/DriverCommands.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/PageViews.h"
#include "shell/RvDocManager.h"
#include "shell/RvSettingDoc.h"
#include "shell/RvSettingView.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/View.h"
#include "shell/common/Utilities.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The first call returns 1, the next 2, and so on; a number is never reused within a run.
int NextFrameNumber()
{
    // Stands in for the window handle in the work folder's name: unique
    // among the windows of this process.
    static int number = 0;
    return ++number;
}

// The pages' stack asks for the room of the page in front only: a large page
// made once never makes the others larger.
class PageStack : public QStackedLayout {
public:
    explicit PageStack(QWidget* parent) : QStackedLayout(parent)
    {
        // Invalidating on each switch makes the scroll area ask again for sizes, now those of the
        // new front page.
        connect(this, &QStackedLayout::currentChanged, this, [this] { invalidate(); });
    }
    // With no current page (index -1), every query answers an empty size, no height-for-width, or
    // -1.
    QSize sizeHint() const override { return Front() ? Front()->sizeHint() : QSize(); }
    QSize minimumSize() const override { return Front() ? Front()->minimumSize() : QSize(); }
    bool hasHeightForWidth() const override { return Front() && Front()->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return Front() ? Front()->heightForWidth(width) : -1; }

private:
    QLayoutItem* Front() const { return currentIndex() >= 0 ? itemAt(currentIndex()) : nullptr; }
};

// Ribbon commands that the speed page's and the FFT page's forms carry out.
constexpr UINT kSpeedPageCommands[] = {IDC_RIBBON_BTN_GAIN_AISTART, IDM_SPD_AUTO_THURN, IDM_SGAIN_THURN,
                                       IDC_RIBBON_BTN_GAIN_POINTMAT};
constexpr UINT kFFTPageCommands[] = {IDC_RIBBON_BTN_FFT_AISTART, IDC_RIBBON_BTN_FFT_MANUAL};

} // namespace

// Builds only the empty container and the command table; no page exists until OnCreateClient.
CChildFrame::CChildFrame(CRvSuiteDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc)
{
    setObjectName(QStringLiteral("childFrame"));
    // The document area has no scroll bars of its own: a page larger than
    // the window scrolls here at its full size instead of being cut or squeezed.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    // Resizable, so the pages widget fills the viewport when it is smaller and scrolls when its
    // layout asks for more.
    scroll->setWidgetResizable(true);
    auto* pages = new QWidget;
    pages->setObjectName(QStringLiteral("pages"));
    // The stack becomes the pages widget's layout, so its size hints drive the scroll area.
    m_stack = new PageStack(pages);
    m_stack->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(pages);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(scroll);
    MapCommands();
}

CChildFrame::~CChildFrame()
{
    // Views go before the document they show.
    m_bGoing = true;
    // m_bGoing is set before this loop, so OnDriverHold ignores calls that arrive while pages are
    // being deleted.
    for (QWidget*& page : m_pages)
        delete std::exchange(page, nullptr);
    m_pActiveView = nullptr;
    m_pCurrentPage = nullptr;
    // A window that never took its document's folder still removes it.
    DeleteWorkFolder(m_strWorkFolder.isEmpty() && m_pDocument ? m_pDocument->GetWorkFolder() : m_strWorkFolder);
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    // Once ConfirmClose has run, the close is accepted without asking again.
    if (m_bCloseConfirmed) {
        event->accept();
        return;
    }
    // The same path as the main window's close: refused while a command
    // runs, then the pages settle and unsaved work is asked about; Cancel
    // (or a save that did not happen) keeps the window open.
    // A document window lives in the main window.
    event->ignore();
    CMainFrame* main = GetMainFrame();
    if (!main || main->RefusesClose() || !main->PrepareClose({this}))
        return;
    // The views hear OnWindowEnd before the accept lets the window go.
    ConfirmClose();
    event->accept();
}

void CChildFrame::ConfirmClose()
{
    // The guard means the views get OnWindowEnd at most once, however often this is called.
    if (m_bCloseConfirmed)
        return;
    m_bCloseConfirmed = true;
    for (QWidget* page : m_pages)
        for (CView* view : CollectViews(page))
            view->OnWindowEnd();
}

BOOL CChildFrame::SettleBeforeClose()
{
    // Stops at the first view that refuses; the views after it are not asked.
    for (QWidget* page : m_pages)
        for (CView* view : CollectViews(page))
            if (!view->SettleBeforeClose())
                return FALSE;
    return TRUE;
}

void CChildFrame::OnDriverHold(BOOL held)
{
    if (m_bGoing)
        return;
    for (QWidget* page : m_pages)
        for (CView* view : CollectViews(page))
            view->OnDriverHold(held);
}

BOOL CChildFrame::OnCreateClient()
{
    QWidget* home = nullptr;
    // CreatePage returns FALSE for the home page, so its views are initialised here and not in
    // SwitchPage.
    CreatePage(kPageHome, home);
    if (!home)
        return FALSE;
    // Must be set before any SwitchPage, which does nothing while m_pCurrentPage is null.
    m_pCurrentPage = home;
    m_stack->setCurrentWidget(home);
    for (CView* v : CollectViews(home))
        v->OnInitialUpdate();
    const auto views = CollectViews(home);
    // Only the first view becomes active; on a split page that is pane 0.
    if (!views.empty())
        SetActiveView(views.front());
    // Named last; if naming fails, a message is shown but TRUE is still returned.
    CreateWorkFolderName();
    return TRUE;
}

QString CChildFrame::MakeWorkFolderName()
{
    QString path;
    // Each call uses up a new frame number, even when no path can be built.
    if (!GetDataFolderPath(MakeUniqueTempName(NextFrameNumber()), path))
        path.clear();
    return path;
}

void CChildFrame::CreateWorkFolderName()
{
    // A document that was read before its window opened already has its
    // folder; the window takes that one.
    QString path = m_pDocument ? m_pDocument->GetWorkFolder() : QString();
    if (path.isEmpty())
        path = MakeWorkFolderName();
    // The same path is stored in the window, the application and the document.
    if (!path.isEmpty()) {
        m_strWorkFolder = path;
        AfxGetRvSuiteApp().SetWorkFolder(path);
        if (m_pDocument)
            m_pDocument->SetWorkFolder(path);
        return;
    }
    AfxMessageBox(QStringLiteral("Tmp file I/O failure"), MB_ICONERROR);
}

QWidget* CChildFrame::GetPageWindow(int kind) const
{
    // A kind outside 0..7 gives null instead of indexing past m_pages.
    return kind >= 0 && kind < kPageCount ? m_pages[static_cast<size_t>(kind)] : nullptr;
}

CRvSettingView* CChildFrame::GetSettingView() const
{
    return qobject_cast<CRvSettingView*>(GetPageWindow(kPageInformation));
}

std::vector<CView*> CChildFrame::CollectViews(QWidget* window)
{
    std::vector<CView*> views;
    if (!window)
        return views;
    if (auto* view = qobject_cast<CView*>(window)) {
        views.push_back(view);
        return views;
    }
    if (auto* splitter = qobject_cast<QSplitter*>(window)) {
        for (int i = 0; i < splitter->count(); ++i)
            for (CView* v : CollectViews(splitter->widget(i)))
                views.push_back(v);
    }
    return views;
}

// TRUE only for a newly made page other than home, which tells callers to run OnInitialUpdate;
// window is set to the existing page, the new page, or null for a bad kind.
BOOL CChildFrame::CreatePage(int kind, QWidget*& window)
{
    // Looked up before the range check, so a bad kind leaves window null.
    window = GetPageWindow(kind);
    if (kind < 0 || kind >= kPageCount)
        return FALSE;
    if (window) {
        // Coming back to the listing shows it written anew.
        if (kind == kPageListing)
            if (auto* view = qobject_cast<CView*>(window))
                view->OnPageReturn();
        // An existing page returns FALSE, so its views are not initialised again.
        return FALSE;
    }
    if (PageViews::IsSplitPage(kind)) {
        auto* splitter = new QSplitter(Qt::Horizontal, this);
        splitter->setObjectName(QStringLiteral("page%1").arg(kind));
        splitter->setChildrenCollapsible(false);
        for (int pane = 0; pane < 2; ++pane) {
            CView* view = PageViews::Create(kind, pane);
            view->SetDocument(m_pDocument.get());
            view->SetPlace(kind, pane);
            view->setObjectName(QStringLiteral("page%1pane%2").arg(kind).arg(pane));
            splitter->addWidget(view);
        }
        // Pane 0 starts 140 wide and pane 1 600 wide; stretch factor 1 on pane 1 gives it the
        // extra width when the window grows.
        splitter->widget(0)->resize(140, 100);
        splitter->setSizes({140, 600});
        splitter->setStretchFactor(1, 1);
        window = splitter;
    } else {
        CView* view = PageViews::Create(kind, 0);
        view->SetDocument(m_pDocument.get());
        view->SetPlace(kind, 0);
        view->setObjectName(QStringLiteral("page%1").arg(kind));
        window = view;
    }
    m_pages[static_cast<size_t>(kind)] = window;
    // The first widget added to an empty QStackedLayout becomes current, so the shown page is set
    // back below.
    m_stack->addWidget(window);
    // A new page stays behind the one shown until the switch.
    if (m_pCurrentPage)
        m_stack->setCurrentWidget(m_pCurrentPage);
    // The home page is made by OnCreateClient, which initialises its views itself.
    return kind != kPageHome;
}

void CChildFrame::SetActiveView(CView* view)
{
    // Setting the same view again does nothing.
    if (view == m_pActiveView)
        return;
    CView* old = m_pActiveView;
    m_pActiveView = view;
    // The old view hears of its deactivation before the new one hears of its activation; both
    // receive the new and the old view.
    if (old)
        old->OnActivateView(FALSE, view, old);
    if (view)
        view->OnActivateView(TRUE, view, old);
}

BOOL CChildFrame::SwitchPage(int kind)
{
    if (!m_pCurrentPage)
        return FALSE;
    // Stored before any check, even when the switch then fails or the page is already in front.
    m_nCurrentPageKind = kind;

    QWidget* window = nullptr;
    const BOOL created = CreatePage(kind, window);
    if (!window)
        return FALSE;
    const std::vector<CView*> views = CollectViews(window);
    if (created)
        for (CView* v : views) {
            v->OnInitialUpdate();
            // Fresh views learn of a driver hold already in force, since they missed the
            // OnDriverHold broadcast.
            if (CDriverHold::IsHeld())
                v->OnDriverHold(TRUE);
        }
    // A page already in front gives FALSE: no signal is sent, and ShowCategoryPage does not record
    // the page.
    if (window == m_pCurrentPage)
        return FALSE;

    // The page left is kept so that its views hear OnPageLeave after the new page is in front.
    QWidget* left = m_pCurrentPage;
    m_stack->setCurrentWidget(window);
    m_pCurrentPage = window;
    if (!views.empty())
        SetActiveView(views.front());

    // The views of the page left behind stop their timers and monitoring.
    if (m_pDocument)
        for (CView* v : CollectViews(left))
            v->OnPageLeave(0, 0);

    emit pageChanged(kind);
    emit titleChanged();
    return TRUE;
}

void CChildFrame::OnRibbonCategoryChanged(int category)
{
    // Categories 3 and 5 reopen the page last shown on their tab.
    switch (category) {
    case 1: SwitchPage(kPageHome); break;
    case 2: SwitchPage(kPageInformation); break;
    case 3: SwitchPage(m_nLastTuningPage); break;
    case 4: SwitchPage(kPageListing); break;
    case 5: SwitchPage(m_nLastMonitorPage); break;
    default: break;
    }
    // Stored even for a number that switches nothing.
    m_nRibbonCategory = category;
}

void CChildFrame::ShowCategoryPage(int category, int page)
{
    // The tuning and monitor tabs record the page only when SwitchPage reports a real switch;
    // categories 1, 2 and 4 ignore page.
    if (category == 3 || category == 5) {
        if (SwitchPage(page)) {
            if (category == 3)
                m_nLastTuningPage = page;
            else
                m_nLastMonitorPage = page;
        }
    } else if (category == 1 || category == 2 || category == 4) {
        OnRibbonCategoryChanged(category);
    }
}

int CChildFrame::GetActivePageKind() const { return m_pActiveView ? m_pActiveView->GetPageKind() : -1; }

void CChildFrame::EnsureSettingPages()
{
    // Read first because each SwitchPage overwrites m_nCurrentPageKind; the page signals fire at
    // every step, and the information and listing pages exist afterwards.
    const int current = m_nCurrentPageKind;
    SwitchPage(kPageInformation);
    SwitchPage(kPageListing);
    SwitchPage(current);
}

void CChildFrame::OnMDIActivate(BOOL bActivate)
{
    if (!bActivate)
        return;
    // The view is passed as both new and old, so it hears activation without a change of view.
    if (m_pActiveView)
        m_pActiveView->OnActivateView(TRUE, m_pActiveView, m_pActiveView);
    // The main window then shows the ribbon tab this window last used.
    if (CMainFrame* main = GetMainFrame())
        main->ActivateCategory(m_nRibbonCategory);
}

// ---------------------------------------------------------------------------
// Commands

BOOL CChildFrame::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    // The active view comes first, even before Save; a TRUE from it ends the routing.
    if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, code, pCmdUI))
        return TRUE;
    // The document's own commands.
    if (m_pDocument && (nID == ID_FILE_SAVE || nID == ID_FILE_SAVE_AS)) {
        // For an update, these ids are reported as unhandled, leaving their state to other
        // handlers; any other code returns TRUE without action.
        if (code == CmdCode::Update)
            return FALSE;
        if (code == CmdCode::Command) {
            // Save As of a container puts it on the recent-file list; Save leaves the list alone.
            if (nID == ID_FILE_SAVE)
                m_pDocument->OnFileSave();
            else
                m_pDocument->OnFileSaveAs();
            // The title is refreshed however the save went.
            emit titleChanged();
        }
        return TRUE;
    }
    return CCmdTarget::OnCmdMsg(nID, code, pCmdUI);
}

void CChildFrame::MapCommands()
{
    OnCommand(IDM_PORT_SET, [this] { OnPortSetting(); });
    OnCommand(IDC_RSCHK, [this] { OnConnect(); });
    OnCommand(IDC_RIBBON_BTN_PORT_DISCONN, [this] { OnDisconnect(); });
    OnCommand(IDC_RIBBON_BTN_THUNING, [this] { ShowTuningPage(kPageSpeed); });
    // The buttons that choose a page: always enabled, and the one of the page
    // in front is shown pressed.
    for (const PageButton& b : kPageButtons) {
        // Copied out so that each lambda captures the page by value.
        const int page = b.page;
        if (b.monitor)
            OnCommand(b.id, [this, page] { ShowMonitorPage(page); });
        else
            OnCommand(b.id, [this, page] { ShowTuningPage(page); });
        OnUpdate(b.id, [this, page](CCmdUI* ui) {
            ui->Enable(TRUE);
            ui->SetCheck(m_pCurrentPage && m_pCurrentPage == GetPageWindow(page) ? 1 : 0);
        });
    }
    // Refused while another holds the driver, whatever page carries them out.
    MarkDriverWriterCommands({IDC_RIBBON_BTN_SRV_ONOFF, IDC_RIBBON_BTN_TEST_DRV, IDC_RIBBON_BTN_ALM_RESET,
                              IDC_RIBBON_BTN_ROT_INIT, IDC_RIBBON_BTN_GAIN_AISTART, IDM_SPD_AUTO_THURN, IDM_SGAIN_THURN,
                              IDC_RIBBON_BTN_FFT_AISTART, IDC_RIBBON_BTN_FFT_MANUAL, IDC_RIBBON_BTN_ORIJINPOS_OFFSET,
                              IDM_CCLINK_SET, IDM_PROFIBUS_SET, IDM_DEVICENET_SET, IDM_ETHERCAT_SET, IDM_ETHERNET_SET});
    // Each driver command runs on a fresh CDriverOperation.
    OnCommand(IDC_RIBBON_BTN_SRV_ONOFF, [] { CDriverOperation().ServoOnOff(); });
    OnCommand(IDC_RIBBON_BTN_TEST_DRV, [] { CDriverOperation().TrialRunSetup(); });
    OnCommand(IDC_RIBBON_BTN_ALM_RESET, [] { CDriverOperation().AlarmReset(); });
    OnCommand(IDC_RIBBON_BTN_ROT_INIT, [] { CDriverOperation().InitializeDriver(); });
    for (UINT id : kSpeedPageCommands)
        OnCommand(id, [this, id] { ForwardToView(id, kPageSpeed); });
    for (UINT id : kFFTPageCommands)
        OnCommand(id, [this, id] { ForwardToView(id, kPageFFT); });

    // Each code is compared with the setting document's interface spec, so each entry enables only
    // its own command.
    static const struct {
        UINT id;
        const char* code;
    } fieldbus[] = {{IDM_CCLINK_SET, "2"},
                    {IDM_PROFIBUS_SET, "3"},
                    {IDM_DEVICENET_SET, "4"},
                    {IDM_ETHERCAT_SET, "5"},
                    {IDM_ETHERNET_SET, "6"}};
    for (const auto& f : fieldbus) {
        const UINT id = f.id;
        const char* code = f.code;
        OnCommand(id, [this, id] { ForwardFieldbusCommand(id); });
        OnUpdate(id, [this, code](CCmdUI* ui) { OnUpdateFieldbus(ui, code); });
    }
    // Does something only where the active view handles it.
    OnCommand(IDC_RIBBON_BTN_ORIJINPOS_OFFSET, [] {});

    // These ids are enabled whatever page is in front.
    for (UINT id : {6002u, 6007u, 6008u, 6009u, 6010u, 6014u, 6015u, 6016u, 6018u, 6020u, 32778u, 32876u, 32877u,
                    32883u, 32884u})
        OnUpdate(id, OnUpdateAlwaysEnabled);
}

void CChildFrame::ShowTuningPage(int page)
{
    // Remembered even when the switch does not happen.
    m_nLastTuningPage = page;
    SwitchPage(page);
}

void CChildFrame::ShowMonitorPage(int page)
{
    m_nLastMonitorPage = page;
    SwitchPage(page);
}

bool CChildFrame::IsPageCommand(UINT id)
{
    const auto in = [id](const auto& ids) { return std::find(std::begin(ids), std::end(ids), id) != std::end(ids); };
    return in(kSpeedPageCommands) || in(kFFTPageCommands);
}

// When the page was already in front, SwitchPage does not reset the active view, which may then be
// pane 1; the command is dropped in that case.
void CChildFrame::ForwardToView(UINT id, int page)
{
    ShowTuningPage(page);
    // Only the form view of that page carries these commands out.
    if (m_pActiveView && m_pActiveView->GetPageKind() == page && m_pActiveView->GetPane() == 0)
        m_pActiveView->OnCmdMsg(id, CmdCode::Command, nullptr);
}

void CChildFrame::ForwardFieldbusCommand(UINT id)
{
    // The previous kind is saved so that it can be switched back to after the listing has taken
    // the command.
    const int rememberedKind = m_nCurrentPageKind;
    CView* rememberedView = m_pActiveView;
    QWidget* rememberedWindow = m_pCurrentPage;
    SwitchPage(kPageListing);
    CView* view = m_pActiveView;
    // If no view was active before the switch, nothing is sent.
    if (rememberedView && view) {
        // The listing does not come to the front for this.
        if (rememberedWindow)
            m_stack->setCurrentWidget(rememberedWindow);
        if (view->GetPageKind() == kPageListing)
            view->OnCmdMsg(id, CmdCode::Command, nullptr);
    }
    // m_pCurrentPage still names the listing here, so this is a full switch: the listing hears
    // OnPageLeave and the page signals fire.
    SwitchPage(rememberedKind);
}

void CChildFrame::OnUpdateFieldbus(CCmdUI* pCmdUI, const char* code)
{
    // A query for the button's state can itself create the information and listing pages.
    if (!GetPageWindow(kPageInformation))
        EnsureSettingPages();
    const CRvSettingDoc* doc = m_pDocument ? m_pDocument->m_subDocs.Setting() : nullptr;
    // Enabled only when the interface spec equals this button's code; for example, a spec of "5"
    // enables only IDM_ETHERCAT_SET.
    pCmdUI->Enable(doc && doc->m_strIfSpec == QLatin1String(code));
}

void CChildFrame::OnPortSetting()
{
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return;
    CPortSetDlg dlg(this);
    // Cancel leaves the port as it was.
    if (dlg.DoModal() != IDOK)
        return;
    int port = 0;
    // Any nonzero result from LoadLastComPort falls back to port 0.
    if (LoadLastComPort(port) != 0)
        port = 0;
    CWaitCursor wait;
    link->Connect(port);
    link->Reset();
    if (!link->IsPortOpen()) {
        // The cursor is restored before the message box, so the box is not shown with a busy
        // cursor.
        wait.Restore();
        RvMessageBoxId(this, 3038, link->OpenFailureMessage(3038), LoadStringId(3053), MB_OK | MB_ICONWARNING);
        return;
    }
    CRvDocManager* manager = GetRvDocManager();
    QString type;
    QString reply;
    // When detection fails, the manager goes offline (flag 1) and no message is shown.
    if (!manager->GetTypeMng().DetectTypeOnly(link, type, reply)) {
        manager->SetOfflineFlag(1);
        return;
    }
    wait.Restore();
    RvMessageBoxId(this, 3037, LoadStringId(3037), LoadStringId(3053), MB_OK);
    // After a successful detection the manager is back online, and both the document and pane 1 of
    // the status bar get the detected type.
    manager->SetOfflineFlag(0);
    if (m_pDocument)
        m_pDocument->SetDriverTypeAll(type);
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, type);
}

void CChildFrame::OnConnect()
{
    // Delegated to the information page's view; nothing happens before that page has been made.
    if (CRvSettingView* view = GetSettingView())
        view->OnConnect();
}

void CChildFrame::OnDisconnect()
{
    // What runs ends and what the driver still sends is waited out first:
    // it would come in when the port is opened again.
    if (CMSCommDlg* link = GetCommDlg()) {
        link->Settle();
        link->DisConnect();
    }
}
