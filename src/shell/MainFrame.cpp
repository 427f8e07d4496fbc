#include "shell/MainFrame.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "driver/PollingDialog.h"
#include "driver/WaitCursor.h"
#include "platform/CommandWait.h"
#include "platform/DialogRunner.h"
#include "platform/EventPump.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/WindowStack.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/DriverCommands.h"
#include "shell/FrameUtilities.h"
#include "shell/LangSelectDlg.h"
#include "shell/LangSupportInfo.h"
#include "shell/RvAppCommands.h"
#include "shell/RvRibbonBar.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/WindowSelectDlg.h"
#include "shell/common/Utilities.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTimer>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace {

CMainFrame* g_mainFrame = nullptr;

std::map<UINT, CMainFrame::DriverDialogFactory>& DialogFactories()
{
    static std::map<UINT, CMainFrame::DriverDialogFactory> factories;
    return factories;
}

// Ctrl+F4 everywhere, Ctrl+W as the Linux desktops have it, and whatever
// else the desktop binds to Close, each once.
QList<QKeySequence> CloseKeys()
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& key : {QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)})
        if (!keys.contains(key))
            keys << key;
    return keys;
}

// An arranged window's system menu binds the desktop's Close keys to its own
// Close; with the main window's binding too, the key would be ambiguous and
// do nothing.
void ReleaseCloseKeys(QMdiSubWindow* sub)
{
    const QList<QKeySequence> taken = CloseKeys();
    for (QAction* action : sub->actions()) {
        QList<QKeySequence> kept = action->shortcuts();
        kept.removeIf([&taken](const QKeySequence& key) { return taken.contains(key); });
        if (kept.size() != action->shortcuts().size())
            action->setShortcuts(kept);
    }
}

} // namespace

CMainFrame* GetMainFrame() { return g_mainFrame; }

void CMainFrame::SetDriverDialogFactory(UINT commandId, DriverDialogFactory factory)
{
    if (factory)
        DialogFactories()[commandId] = std::move(factory);
    else
        DialogFactories().erase(commandId);
}

CMainFrame::CMainFrame()
{
    setObjectName(QStringLiteral("mainFrame"));
    g_mainFrame = this;
    SetCommDlgSource([] { return g_mainFrame ? g_mainFrame->GetCommDlg() : nullptr; });
    CDriverHold::SetChangeListener([this] { OnDriverHoldChanged(); });
    m_registry.SetRoot(this);
    MapCommands();
}

CMainFrame::~CMainFrame()
{
    // Documents go first: their views may still ask for the link.
    if (m_pMdiArea)
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            delete w;
    for (auto& [id, dialog] : m_driverDialogs)
        delete dialog.data();
    if (g_mainFrame == this) {
        g_mainFrame = nullptr;
        SetCommDlgSource({});
        CDriverHold::SetChangeListener({});
    }
}

BOOL CMainFrame::Create(const QString& ribbonDescription)
{
    setWindowTitle(LoadStringId(128));

    auto* central = new QWidget(this);
    auto* box = new QVBoxLayout(central);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    // The ribbon; the window goes on without content when it cannot be read.
    m_pRibbon = new CRvRibbonBar(&m_registry, central);
    QString path = ribbonDescription;
    if (path.isEmpty() && !LanguageModuleRoot().isEmpty())
        path = LanguageModuleRoot() + QStringLiteral("ribbon/ribbon.xml");
    m_pRibbon->LoadFromFile(path);
    for (int i = 0; i < m_pRibbon->GetCategoryCount(); ++i)
        m_pRibbon->GetCategory(i)->SetData(i);
    // The resolver-check page opens only with a resolver-check file.
    if (CRibbonCategory* monitor = m_pRibbon->GetCategory(5))
        if (CRibbonPanel* panel = monitor->GetPanel(0)) {
            panel->RemoveElement(3);
            m_pRibbon->RecalcLayout();
        }
    m_registry.SetVisibleIdsSource([this] { return m_pRibbon->VisibleCommandIds(); });
    connect(m_pRibbon, &CRibbonBar::categoryChanged, this, [this] { OnRibbonCategoryChanged(); });
    box->addWidget(m_pRibbon);

    m_pMdiArea = new QMdiArea(central);
    m_pMdiArea->setObjectName(QStringLiteral("mdiArea"));
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    connect(m_pMdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) { OnSubWindowActivated(w); });
    box->addWidget(m_pMdiArea, 1);
    setCentralWidget(central);

    // Status bar: messages, driver type, language, NUM.
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    for (int i = 0; i < 4; ++i) {
        m_panes[i] = new QLabel(bar);
        m_panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
    }
    bar->addWidget(m_panes[0], 1);
    m_panes[1]->setText(LoadStringId(5011));
    m_panes[1]->setFixedWidth(60);
    bar->addPermanentWidget(m_panes[1]);
    m_panes[2]->setText(LoadStringId(4626));
    m_panes[2]->setFixedWidth(m_panes[2]->fontMetrics().horizontalAdvance(LoadStringId(4626)) + 8);
    bar->addPermanentWidget(m_panes[2]);
    m_panes[3]->setFixedWidth(m_panes[3]->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 8);
    bar->addPermanentWidget(m_panes[3]);

    // The one link of the program; it reads its settings and stays closed.
    m_pCommDlg = std::make_unique<CMSCommDlg>();
    m_pCommDlg->OnInitDialog();
    // The link says what it waits for in the messages pane, and gives the
    // pane back afterwards.
    connect(m_pCommDlg.get(), &CMSCommDlg::waitStatusChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && !m_bLinkWaitShown)
            m_strPaneBeforeWait = GetPaneText(0);
        m_bLinkWaitShown = !text.isEmpty();
        SetPaneText(0, m_bLinkWaitShown ? text : m_strPaneBeforeWait);
    });

    // The fixed-pitch font of the terminal and the listing.
    // Its half-width letters are exactly half as wide as its kana and kanji,
    // so columns counted in bytes of the code page line up. The font calls
    // itself of two widths, not fixed pitch: it is taken by its name.
    const QString family = QStringLiteral("Noto Sans Mono CJK JP");
    QFont font(family);
    // The default height, as a font given no height of its own has on Windows.
    font.setPointSizeF(QApplication::font().pointSizeF());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    if (QFontInfo(font).family() != family)
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_pFont = std::make_unique<QFont>(font);

    // The two images of the minimise toggle live on hidden commands.
    m_registry.Action(ID_RIBBON_TOGGLE_MINIMIZED, QStringLiteral("\u25BC"));
    m_registry.Action(ID_RIBBON_TOGGLE_RESTORED, QStringLiteral("\u25B2"));

    HookWindowListMenus();
    qApp->installEventFilter(this);

    // The close keys take the path of File > Close, refused as it is.
    auto* closeKeys = new QAction(this);
    closeKeys->setObjectName(QStringLiteral("closeKeys"));
    closeKeys->setShortcuts(CloseKeys());
    connect(closeKeys, &QAction::triggered, this, [this] { m_registry.Execute(ID_FILE_CLOSE); });
    addAction(closeKeys);

    // Save As offers the file kinds of the page in front.
    CRvSuiteDoc::SetSaveAsPrompt({[this] { return GetActivePageKind(); },
                                  [this](CRvSuiteDoc& doc, int pageKind) {
                                      CFileDialog dlg(FALSE, QStringLiteral("rva"), doc.GetTitle(),
                                                      OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT,
                                                      GetFileFilter(pageKind), this);
                                      // The speed and FFT pages write numbered files beside the
                                      // name chosen: the question is about those.
                                      dlg.SetWrittenPaths([&doc, pageKind](const QString& path) {
                                          return doc.SaveAsPaths(path, pageKind);
                                      });
                                      if (dlg.DoModal() != IDOK)
                                          return CRvSuiteDoc::SaveAsChoice{};
                                      return CRvSuiteDoc::SaveAsChoice{dlg.GetPathName(), dlg.GetWrittenPaths()};
                                  }});
    resize(kClientWidth, kClientHeight);
    UpdateTitle();
    UpdateCommands();
    return TRUE;
}

void CMainFrame::PlaceCentred()
{
    resize(kClientWidth, kClientHeight);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize outer = frameGeometry().size().expandedTo(size());
        move(area.x() + (area.width() - outer.width()) / 2, area.y() + (area.height() - outer.height()) / 2);
    }
}

void CMainFrame::HookWindowListMenus()
{
    for (QToolButton* button : m_pRibbon->findChildren<QToolButton*>(QStringLiteral("btn%1").arg(IDC_RIBBON_BTN_WINDOW_LIST)))
        if (QMenu* menu = button->menu())
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { FillWindowList(menu); });
    for (QToolButton* button : m_pRibbon->findChildren<QToolButton*>(QStringLiteral("btn%1").arg(ID_FILE_MRU_FILE1)))
        if (QMenu* menu = button->menu())
            connect(menu, &QMenu::aboutToShow, this, [menu] { TheAppCommands().FillRecentFileMenu(menu); });
}

void CMainFrame::FillWindowList(QMenu* menu)
{
    // The open document windows come first, the active one checked.
    for (QAction* a : menu->actions())
        if (a->property("windowEntry").toBool()) {
            menu->removeAction(a);
            a->deleteLater();
        }
    QAction* first = menu->actions().value(0);
    int n = 0;
    for (CChildFrame* child : ChildFrames()) {
        CRvSuiteDoc* doc = child->GetActiveDocument();
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(++n).arg(doc ? doc->GetTitle() : QString()), menu);
        a->setProperty("windowEntry", true);
        a->setCheckable(true);
        a->setChecked(child == MDIGetActive());
        QPointer<CChildFrame> guard(child);
        connect(a, &QAction::triggered, this, [this, guard] {
            if (guard)
                MDIActivate(guard);
        });
        menu->insertAction(first, a);
    }
}

// ---------------------------------------------------------------------------
// Status bar

void CMainFrame::SetPaneText(int pane, const QString& text)
{
    if (pane < 0 || pane > 3 || !m_panes[pane])
        return;
    m_panes[pane]->setText(text);
}

QString CMainFrame::GetPaneText(int pane) const
{
    return pane >= 0 && pane <= 3 && m_panes[pane] ? m_panes[pane]->text() : QString();
}

int CMainFrame::GetPaneWidth(int pane) const
{
    return pane >= 0 && pane <= 3 && m_panes[pane] ? m_panes[pane]->width() : 0;
}

int CMainFrame::LanguagePaneWidth(int oldWidth, int indicatorLength, int nameLength)
{
    if (indicatorLength <= 0)
        return oldWidth;
    return (oldWidth / indicatorLength + 1) * nameLength;
}

void CMainFrame::ShowLanguagePane()
{
    if (!m_panes[2])
        return;
    const QString name =
        AfxGetRvSuiteApp().LangInfo().GetLanguageName(static_cast<unsigned>(AfxGetRvSuiteApp().GetCodePage()));
    const QString indicator = LoadStringId(4626);
    const int oldWidth = m_panes[2]->fontMetrics().horizontalAdvance(indicator);
    m_panes[2]->setText(name);
    // The width scaled from the indicator text suits names in Latin letters;
    // a name in wider letters (日本語) gets the width it needs.
    const int scaled = LanguagePaneWidth(oldWidth, static_cast<int>(indicator.size()), static_cast<int>(name.size())) + 8;
    m_panes[2]->setFixedWidth(std::max(scaled, m_panes[2]->sizeHint().width() + 4));
}

// ---------------------------------------------------------------------------
// Ribbon and pages

BOOL CMainFrame::ActivateCategory(int n)
{
    CRibbonCategory* category = m_pRibbon ? m_pRibbon->GetCategory(n) : nullptr;
    if (!category || !category->IsVisible())
        return FALSE;
    return m_pRibbon->SetActiveCategory(category, TRUE);
}

void CMainFrame::OnRibbonCategoryChanged()
{
    if (CRibbonCategory* category = m_pRibbon->GetActiveCategory())
        if (CChildFrame* child = MDIGetActive())
            child->OnRibbonCategoryChanged(category->GetData().toInt());
    UpdateCommands();
}

BOOL CMainFrame::ShowCategoryPage(int n, int page)
{
    CRibbonCategory* category = m_pRibbon ? m_pRibbon->GetCategory(n) : nullptr;
    CChildFrame* child = MDIGetActive();
    if (!category || !child)
        return FALSE;
    if (m_pRibbon->GetActiveCategory() == category) {
        child->ShowCategoryPage(n, page);
        UpdateCommands();
        return TRUE;
    }
    if (!m_pRibbon->SetActiveCategory(category, FALSE))
        return FALSE;
    child->ShowCategoryPage(n, page);
    UpdateCommands();
    return TRUE;
}

int CMainFrame::GetActivePageKind() const
{
    CChildFrame* child = MDIGetActive();
    return child ? child->GetActivePageKind() : -1;
}

// ---------------------------------------------------------------------------
// Document windows

CChildFrame* CMainFrame::MDIGetActive() const { return m_pActiveChild.data(); }

QList<CChildFrame*> CMainFrame::ChildFrames() const
{
    QList<CChildFrame*> frames;
    if (m_pMdiArea)
        for (QMdiSubWindow* w : m_pMdiArea->subWindowList())
            if (auto* child = qobject_cast<CChildFrame*>(w->widget()))
                frames << child;
    return frames;
}

CChildFrame* CMainFrame::CreateChildFrame(CRvSuiteDoc* doc)
{
    auto* child = new CChildFrame(doc);
    if (!child->OnCreateClient()) {
        delete child;
        return nullptr;
    }
    // Shown maximised, so no caption of its own: the window list and Close
    // on the ribbon switch and close documents. Arranged, it gets one.
    auto* sub = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
    sub->setWidget(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(doc ? doc->GetTitle() : QString());
    ReleaseCloseKeys(sub);
    m_pMdiArea->addSubWindow(sub);
    connect(child, &CChildFrame::pageChanged, this, [this] { UpdateCommands(); });
    connect(sub, &QMdiSubWindow::windowStateChanged, this,
            [this, sub] { OnSubWindowStateChanged(sub); });
    connect(child, &CChildFrame::titleChanged, this, [this, child, sub] {
        if (child->GetActiveDocument())
            sub->setWindowTitle(child->GetActiveDocument()->GetTitle());
        UpdateTitle();
    });
    QPointer<CChildFrame> guard(child);
    connect(sub, &QObject::destroyed, this, [this] {
        // Another window (if any) becomes the active one.
        QTimer::singleShot(0, this, [this] {
            if (!m_pActiveChild) {
                const auto frames = ChildFrames();
                if (!frames.isEmpty())
                    OnSubWindowActivated(qobject_cast<QMdiSubWindow*>(frames.last()->parentWidget()));
                UpdateTitle();
                UpdateCommands();
            }
        });
    });
    // Document windows are always shown maximised.
    const QScopedValueRollback<bool> asked(m_bActivating, true);
    sub->showMaximized();
    m_pMdiArea->setActiveSubWindow(sub);
    OnSubWindowActivated(sub);
    return child;
}

void CMainFrame::MDIActivate(CChildFrame* child)
{
    auto* sub = child ? qobject_cast<QMdiSubWindow*>(child->parentWidget()) : nullptr;
    if (!sub)
        return;
    const QScopedValueRollback<bool> asked(m_bActivating, true);
    if (sub->isMinimized())
        sub->showNormal();
    m_pMdiArea->setActiveSubWindow(sub);
    OnSubWindowActivated(sub);
}

void CMainFrame::OnSubWindowStateChanged(QMdiSubWindow* sub)
{
    // The state the window is in now: the changes arrive nested (activating a
    // window maximises it while its activation is still being reported), so
    // the state a report carries may already be past.
    const bool maximized = sub->isMaximized();
    if (maximized)
        m_bArranged = false;
    const bool frameless = sub->windowFlags().testFlag(Qt::FramelessWindowHint);
    if (maximized == frameless)
        return;
    const bool visible = sub->isVisible();
    sub->setWindowFlags(maximized ? Qt::FramelessWindowHint
                                  : Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    if (visible)
        sub->show();
}

QList<QMdiSubWindow*> CMainFrame::ArrangedWindows(bool minimized) const
{
    // The active window first, then the others from the top down.
    QList<QMdiSubWindow*> windows;
    const QList<QMdiSubWindow*> stack = m_pMdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->isVisible() && (*it)->isMinimized() == minimized && qobject_cast<CChildFrame*>((*it)->widget()))
            windows << *it;
    return windows;
}

void CMainFrame::MDITile(bool horizontal)
{
    const QList<QMdiSubWindow*> windows = ArrangedWindows(false);
    if (windows.isEmpty())
        return;
    m_bArranged = true;
    const QRect area = m_pMdiArea->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        if (horizontal) {
            const int top = area.height() * i / n;
            w->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            w->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
    }
    MDIIconArrange();
}

void CMainFrame::MDICascade()
{
    const QList<QMdiSubWindow*> windows = ArrangedWindows(false);
    if (windows.isEmpty())
        return;
    m_bArranged = true;
    for (QMdiSubWindow* w : windows)
        if (w->isMaximized())
            w->showNormal();
    m_pMdiArea->cascadeSubWindows();
    MDIIconArrange();
}

void CMainFrame::MDIIconArrange()
{
    const QRect area = m_pMdiArea->viewport()->rect();
    int left = 0;
    for (QMdiSubWindow* w : ArrangedWindows(true)) {
        const QSize size = w->size();
        w->move(left, area.height() - size.height());
        left += size.width();
    }
}

void CMainFrame::OnWindowSelect()
{
    CWindowSelectDlg dlg(this);
    const QList<CChildFrame*> frames = ChildFrames();
    for (CChildFrame* child : frames) {
        const CRvSuiteDoc* doc = child->GetActiveDocument();
        dlg.m_titles << (doc ? doc->GetTitle() : QString());
    }
    dlg.m_nSelected = static_cast<int>(frames.indexOf(MDIGetActive()));
    if (dlg.DoModal() != IDOK || dlg.m_nSelected < 0 || dlg.m_nSelected >= frames.size())
        return;
    MDIActivate(frames[dlg.m_nSelected]);
}

void CMainFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* child = window ? qobject_cast<CChildFrame*>(window->widget()) : nullptr;
    if (!child || child == m_pActiveChild)
        return;   // the area reports no window when the main window loses focus
    if (m_pActiveChild && !m_bActivating && CCommandWait::IsWaiting()) {
        // Input is dropped while a command waits and the program did not ask
        // for it: the focus went to a widget of a window behind (when a box
        // closed, or a control that had it was disabled). The window the
        // command runs in stays in front, with its page.
        QMetaObject::invokeMethod(
            this,
            [this, sub = QPointer<QMdiSubWindow>(qobject_cast<QMdiSubWindow*>(m_pActiveChild->parentWidget()))] {
                if (sub && m_pMdiArea->activeSubWindow() != sub)
                    m_pMdiArea->setActiveSubWindow(sub);
            },
            Qt::QueuedConnection);
        return;
    }
    CChildFrame* old = m_pActiveChild.data();
    m_pActiveChild = child;
    if (old)
        old->OnMDIActivate(FALSE);
    if (!m_bArranged && !window->isMaximized())
        window->showMaximized();
    child->OnMDIActivate(TRUE);
    UpdateTitle();
    UpdateCommands();
}

void CMainFrame::UpdateTitle()
{
    const QString title = LoadStringId(128);
    CChildFrame* child = MDIGetActive();
    CRvSuiteDoc* doc = child ? child->GetActiveDocument() : nullptr;
    setWindowTitle(doc ? title + QStringLiteral(" - ") + doc->GetTitle() : title);
}

void CMainFrame::UpdateCommands() { m_registry.UpdateVisible(); }

// ---------------------------------------------------------------------------
// Commands

BOOL CMainFrame::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    // The command lock only changes what the buttons show.
    if (code == CmdCode::Update && pCmdUI) {
        const auto it = m_lockExceptions.find(nID);
        if (it != m_lockExceptions.end() && it->second >= 0) {
            pCmdUI->Enable(it->second != 0);
            return TRUE;
        }
        if (it == m_lockExceptions.end() && m_bCommandLock) {
            pCmdUI->Enable(FALSE);
            return TRUE;
        }
    }
    if (code != CmdCode::Probe) {
        const DriverUse use = DriverCommandUse(nID);
        // Whoever holds the driver alone writes to it.
        if (use == DriverUse::Writes && !CDriverHold::MayWrite()) {
            if (code == CmdCode::Update && pCmdUI)
                pCmdUI->Enable(FALSE);
            else if (code == CmdCode::Command)
                CDriverHold::TellRefused(this, nullptr, MDIGetActive());
            return TRUE;
        }
        // A run, or another window's operation, has the driver: the command
        // would share the link with it.
        if (use != DriverUse::None && code == CmdCode::Command
            && !CDriverHold::CheckExchange(this, nullptr, MDIGetActive()))
            return TRUE;
        // The active window's own operation ends at once for a driver command
        // that is not its page's (those refuse themselves); the command runs
        // once the driver has sent what it still owed. The link is the one
        // the pages exchange on (the program's accessor, which a test may
        // point at a simulated driver).
        if (use != DriverUse::None && code == CmdCode::Command && !CChildFrame::IsPageCommand(nID))
            if (CChildFrame* child = MDIGetActive())
                if (CMSCommDlg* link = ::GetCommDlg())
                    link->EndOperations(child);
    }
    if (CChildFrame* child = MDIGetActive())
        if (child->OnCmdMsg(nID, code, pCmdUI))
            return TRUE;
    if (DispatchOwn(nID, code, pCmdUI))
        return TRUE;
    return m_pAppTarget ? m_pAppTarget->OnCmdMsg(nID, code, pCmdUI) : FALSE;
}

void CMainFrame::SetCommandLock(BOOL bLock)
{
    // Enabled, unless a box or a table still keeps the window disabled.
    setEnabled(!IsHeldDisabled());
    m_pRibbon->SetTabSwitchAllowed(!bLock);
    m_bCommandLock = bLock;
    m_lockExceptions.clear();
    if (bLock) {
        m_lockExceptions[ID_RIBBON_TOGGLE_MINIMIZED] = -1;
        m_lockExceptions[ID_RIBBON_TOGGLE_RESTORED] = -1;
        m_lockExceptions[IDC_RIBBON_BTN_GAIN_POINTMAT] = -1;
    }
    UpdateCommands();
}

void CMainFrame::SetWindowHold(QWidget* table, BOOL disable, BOOL lock)
{
    SetHold({table, table, disable != FALSE, lock != FALSE});
}

void CMainFrame::SetBusyHold(const void* holder, BOOL disable)
{
    SetHold({holder, nullptr, disable != FALSE, false});
}

void CMainFrame::SetHold(const WindowHold& hold)
{
    const auto it = std::find_if(m_holds.begin(), m_holds.end(),
                                 [&hold](const WindowHold& h) { return h.holder == hold.holder; });
    const bool kept = hold.disable || hold.lock;
    if (it == m_holds.end()) {
        if (!kept)
            return;
        m_holds.push_back(hold);
    } else if (!kept) {
        m_holds.erase(it);
    } else if (hold.disable && !it->disable) {
        m_holds.erase(it);
        m_holds.push_back(hold);
    } else {
        *it = hold;
    }
    ApplyHolds();
}

bool CMainFrame::IsHeldDisabled() const
{
    return std::any_of(m_holds.begin(), m_holds.end(), [](const WindowHold& h) { return h.disable; });
}

void CMainFrame::ApplyHolds()
{
    const bool locked = std::any_of(m_holds.begin(), m_holds.end(), [](const WindowHold& h) { return h.lock; });
    if (locked != (m_bCommandLock != FALSE))
        SetCommandLock(locked ? TRUE : FALSE);
    setEnabled(!IsHeldDisabled());
}

void CMainFrame::OnDriverHoldChanged()
{
    const BOOL held = CDriverHold::IsHeld() ? TRUE : FALSE;
    for (CChildFrame* child : ChildFrames())
        child->OnDriverHold(held);
    UpdateCommands();
}

void CMainFrame::BringForward()
{
    if (!isEnabled()) {
        ActivateHoldingTable();
        return;
    }
    ShowInFront(*this, m_stateBeforeMinimized);
}

void CMainFrame::ActivateHoldingTable()
{
    for (auto it = m_holds.rbegin(); it != m_holds.rend(); ++it)
        if (it->disable && it->table && it->table->isVisible()) {
            ShowInFront(*it->table);
            return;
        }
}

void CMainFrame::MapCommands()
{
    OnCommand(IDM_TERM, [this] { OpenDriverDialog(IDM_TERM); });
    OnCommand(IDM_SETON, [this] { OpenDriverDialog(IDM_SETON); });
    OnCommand(IDM_IOHYOUJI, [this] { OpenDriverDialog(IDM_IOHYOUJI); });
    for (UINT id : {IDM_TERM, IDM_SETON, IDM_IOHYOUJI})
        OnUpdate(id, [id](CCmdUI* ui) { ui->Enable(DialogFactories().count(id) != 0); });

    OnCommand(IDM_LANG_SELECT, [this] {
        CLangSelectDlg dlg(this);
        dlg.DoModal();
    });

    OnCommand(ID_RBN_BAR_MINIMIZE, [this] { m_pRibbon->ToggleMinimize(); });
    OnUpdate(ID_RBN_BAR_MINIMIZE, [this](CCmdUI* ui) {
        // Looks like the hidden button of the ribbon's state.
        const UINT look = m_pRibbon->IsMinimized() ? ID_RIBBON_TOGGLE_MINIMIZED : ID_RIBBON_TOGGLE_RESTORED;
        if (QAction* from = m_registry.FindAction(look))
            if (QAction* to = m_registry.FindAction(ID_RBN_BAR_MINIMIZE))
                to->setText(from->text());
        ui->Enable(TRUE);
    });

    // Window commands, enabled while a document window exists.
    auto anyWindow = [this](CCmdUI* ui) { ui->Enable(!ChildFrames().isEmpty()); };
    OnUpdate(IDC_RIBBON_BTN_ARR_WINDOW, anyWindow);
    OnUpdate(IDC_RIBBON_BTN_WINDOW_LIST, anyWindow);
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { MDITile(true); });
    OnCommand(ID_WINDOW_TILE_VERT, [this] { MDITile(false); });
    OnCommand(ID_WINDOW_CASCADE, [this] { MDICascade(); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { MDIIconArrange(); });
    OnCommand(IDC_RIBBON_BTN_WINDOW_SELECT, [this] { OnWindowSelect(); });
    for (UINT id : {ID_WINDOW_TILE_HORZ, ID_WINDOW_TILE_VERT, ID_WINDOW_CASCADE, ID_WINDOW_ARRANGE,
                    IDC_RIBBON_BTN_WINDOW_SELECT})
        OnUpdate(id, anyWindow);

    // Without a document window no page button is pressed.
    for (const PageButton& b : kPageButtons)
        OnUpdate(b.id, [](CCmdUI* ui) {
            ui->Enable(FALSE);
            ui->SetCheck(0);
        });

    OnCommand(ID_FILE_CLOSE, [this] {
        if (CChildFrame* child = MDIGetActive())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget()))
                sub->close();
    });
    OnUpdate(ID_FILE_CLOSE, [this](CCmdUI* ui) { ui->Enable(MDIGetActive() != nullptr); });

    OnCommand(ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        ui->SetCheck(statusBar()->isHidden() ? 0 : 1);
    });

    OnCommand(ID_APP_EXIT, [this] { close(); });
}

// ---------------------------------------------------------------------------
// Driver dialogs

QWidget* CMainFrame::DriverDialog(UINT commandId) const
{
    const auto it = m_driverDialogs.find(commandId);
    return it == m_driverDialogs.end() ? nullptr : it->second.data();
}

void CMainFrame::OpenDriverDialog(UINT commandId)
{
    const auto factory = DialogFactories().find(commandId);
    if (factory == DialogFactories().end() || !m_pCommDlg)
        return;
    // Opening the operation panel or the I/O display reads the driver, which
    // a run or another window's operation keeps for itself (the operation
    // panel opens the I/O display while the main window waits); the dialogs
    // lie outside every document window. The terminal reads nothing as it
    // opens, and refuses its commands itself; only a run keeps it closed.
    if ((commandId != IDM_TERM || CDriverHold::IsRunning()) && !CDriverHold::CheckExchange(this))
        return;

    // The dialogs need a link that can exchange data.
    while (!m_pCommDlg->IsPortOpen()) {
        if (m_pCommDlg->AskToOpen() != IDOK)
            return;
        CWaitCursor wait;
        m_pCommDlg->Reset();
        m_pCommDlg->SendData(QStringLiteral("L21\r\n"));
        const QString reply = m_pCommDlg->RecvData();
        if (reply == u"L21") {
            wait.Restore();
            AfxMessageBox(QStringLiteral("L21 check error !"), MB_ICONWARNING);
        }
    }

    QPointer<QWidget>& slot = m_driverDialogs[commandId];
    if (slot && slot->isVisible()) {
        if (slot->isMinimized())
            slot->showNormal();
        slot->raise();
        slot->activateWindow();
        if (auto* polling = dynamic_cast<CPollingDialog*>(slot.data()))
            polling->StartPolling();
        m_pShownDialog = slot;
        return;
    }
    if (slot) {
        delete slot.data();
        slot = nullptr;
    }
    QWidget* dialog = factory->second();
    if (!dialog)
        return;
    slot = dialog;
    // Above this window, yet no child of it: the holds that disable this
    // window never disable the driver dialogs.
    KeepAbove(*dialog, *this);
    PlaceOverMainWindow(*dialog);
    dialog->show();
    if (auto* polling = dynamic_cast<CPollingDialog*>(dialog))
        polling->StartPolling();
    m_pShownDialog = dialog;
}

void CMainFrame::OnActivate()
{
    for (auto& [id, dialog] : m_driverDialogs)
        if (auto* polling = dynamic_cast<CPollingDialog*>(dialog.data()))
            polling->StopPolling();
    // The command starts a dialog's poll right after showing it, but the
    // window system hands the activation to the new dialog only later: that
    // late change must not stop the poll the command has just started.
    const QPointer<QWidget> shown = std::exchange(m_pShownDialog, nullptr);
    if (shown && QApplication::activeWindow() == shown.data())
        if (auto* polling = dynamic_cast<CPollingDialog*>(shown.data()))
            polling->StartPolling();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        if (isMinimized() && !(old & Qt::WindowMinimized))
            m_stateBeforeMinimized = old;
        return;
    }
    if (event->type() != QEvent::ActivationChange)
        return;
    OnActivate();
    // A click on the main window that a score table keeps disabled brings
    // that table forward, so the user never faces a grey window alone.
    if (isActiveWindow() && !isEnabled())
        ActivateHoldingTable();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show) {
        // Qt gives the focus to a wheel focus widget under the pointer before
        // anyone sees the wheel; a page's combo box is chosen by click or Tab.
        if (QComboBox* combo = PageComboBox(widget); combo == widget && combo->focusPolicy() == Qt::WheelFocus)
            combo->setFocusPolicy(Qt::StrongFocus);
    } else if (event->type() == QEvent::Wheel && !m_bPassingWheel && widget->window() == this) {
        QWidget* focus = focusWidget();
        // A combo box the user has not gone into is passed over by the wheel
        // (a disabled one Qt passes over itself).
        QComboBox* passed = PageComboBox(widget);
        if (passed && (!passed->isEnabled() || (focus && (focus == passed || passed->isAncestorOf(focus)))))
            passed = nullptr;
        // Only the first widget the wheel reaches (the one under the pointer);
        // the event goes on to it all the same.
        const bool reached = focus && (focus == widget || widget->isAncestorOf(focus));
        if (QApplication::activeWindow() != this) {
            activateWindow();
            if (!reached && !passed)
                widget->setFocus(Qt::MouseFocusReason);
        }
        if (passed) {
            ScrollAround(passed, *static_cast<QWheelEvent*>(event));
            event->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QComboBox* CMainFrame::PageComboBox(QWidget* widget) const
{
    if (widget->window() != this)
        return nullptr;
    auto* combo = qobject_cast<QComboBox*>(widget);
    if (!combo)
        combo = qobject_cast<QComboBox*>(widget->parentWidget());
    if (!combo)
        return nullptr;
    for (QWidget* w = combo->parentWidget(); w && w != this; w = w->parentWidget())
        if (qobject_cast<CChildFrame*>(w))
            return combo;
    return nullptr;
}

void CMainFrame::ScrollAround(QWidget* widget, const QWheelEvent& wheel)
{
    // A sent wheel goes to no parent, while the user's own goes from parent
    // to parent until one takes it: each scroll area is offered it in turn,
    // so both kinds scroll alike.
    const QScopedValueRollback<bool> passing(m_bPassingWheel, true);
    for (QWidget* w = widget->parentWidget(); w && w != this; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area || !area->viewport()->isAncestorOf(widget))
            continue;
        QWidget* viewport = area->viewport();
        QWheelEvent passed(viewport->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                           wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                           wheel.source(), wheel.pointingDevice());
        passed.setTimestamp(wheel.timestamp());
        QApplication::sendEvent(viewport, &passed);
        if (passed.isAccepted())
            return;
    }
}

BOOL CMainFrame::RefusesClose() const { return !isEnabled() || IsPumpingEvents() || m_bClosing; }

BOOL CMainFrame::PrepareClose(const QList<CChildFrame*>& frames)
{
    const QScopedValueRollback<bool> closing(m_bClosing, true);
    for (CChildFrame* child : frames)
        if (!child->SettleBeforeClose())
            return FALSE;
    for (CChildFrame* child : frames) {
        CRvSuiteDoc* doc = child->GetActiveDocument();
        if (doc && !doc->SaveModified())
            return FALSE;
    }
    return TRUE;
}

BOOL CMainFrame::CloseDriverDialogs()
{
    const QScopedValueRollback<bool> closing(m_bClosing, true);
    for (auto& [id, dialog] : m_driverDialogs)
        if (dialog && dialog->isVisible() && !dialog->close())
            return FALSE;
    return TRUE;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Every question comes while all windows are still up; Cancel at any of
    // them keeps the program open.
    event->ignore();
    if (RefusesClose())
        return;
    const QList<CChildFrame*> frames = ChildFrames();
    if (!PrepareClose(frames) || !CloseDriverDialogs())
        return;
    for (CChildFrame* child : frames)
        child->ConfirmClose();
    // What the driver still sends is waited out while the windows are up.
    if (CMSCommDlg* link = ::GetCommDlg())
        link->Settle();
    m_pMdiArea->closeAllSubWindows();
    event->accept();
    // The program ends with its main window: nothing left open may keep it
    // running unseen, holding the port.
    EndEventLoop();
}
