#pragma once
// The main window: ribbon, status bar and the document windows, and what must
// outlive any document: the one serial link, the modeless driver dialogs
// (terminal, operation panel, live I/O display) and the fixed-pitch font.
// Ribbon tab changes become page changes of the active document window.
// Commands start here: the command lock (while the AI gain score table is
// open) first, then the active document window, the main window's own
// table and the application's.
#include "platform/CommandRegistry.h"
#include "platform/Types.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CChildFrame;
class CMSCommDlg;
class CRvRibbonBar;
class CRvSuiteDoc;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QWheelEvent;

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // Makes a modeless driver dialog (parentless); the program registers the
    // three in main. A command whose dialog has no factory stays disabled.
    using DriverDialogFactory = std::function<QWidget*()>;
    static void SetDriverDialogFactory(UINT commandId, DriverDialogFactory factory);

    // The client area the window opens with.
    static constexpr int kClientWidth = 859;
    static constexpr int kClientHeight = 637;

    CMainFrame();
    ~CMainFrame() override;

    // Builds the window: ribbon from the description (empty: the language
    // module's), status bar, link and font. FALSE when the window cannot be made.
    BOOL Create(const QString& ribbonDescription = QString());
    // Centres the window on the screen with its client size.
    void PlaceCentred();

    CMSCommDlg* GetCommDlg() const { return m_pCommDlg.get(); }
    CRvRibbonBar* GetRibbonBar() const { return m_pRibbon; }
    CommandRegistry& Commands() { return m_registry; }
    QMdiArea* MdiArea() const { return m_pMdiArea; }
    const QFont* GetFixedFont() const { return m_pFont.get(); }

    // Status bar panes: 0 messages, 1 driver type, 2 language, 3 NUM.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;
    int GetPaneWidth(int pane) const;
    void ShowLanguagePane();
    // The language pane's width for a name: (old width / indicator length + 1) x name length.
    static int LanguagePaneWidth(int oldWidth, int indicatorLength, int nameLength);

    BOOL ActivateCategory(int n);
    BOOL ShowCategoryPage(int n, int page);
    int GetActivePageKind() const;
    // Sets or clears the command lock. The window is enabled with it unless a
    // hold (SetWindowHold, SetBusyHold) keeps it disabled.
    void SetCommandLock(BOOL bLock);
    BOOL IsCommandLocked() const { return m_bCommandLock; }
    // A score table's hold on this window: disabled while the table is shown
    // over it, under the command lock while the user looks at a wave through
    // it. Each table sets only its own hold, however often; the lock clears
    // when the last table lets it go. Who may write to the driver is another
    // matter (CDriverHold): the pages and the commands that write follow it.
    void SetWindowHold(QWidget* table, BOOL disable, BOOL lock);
    // A box's or a capture's own disabling of this window while it works
    // (the progress boxes, the driver's own waveform recording), let go when
    // it is done or its owner goes. The window is enabled only when no hold
    // keeps it disabled, so no box frees it under a table.
    void SetBusyHold(const void* holder, BOOL disable);
    // This window comes to the front and is active when it takes input (a
    // minimised window first returns to its state before); while a score
    // table keeps it disabled, that table does instead, so no box ever buries
    // the table that holds the program.
    void BringForward();

    // Whether the close of this window or of a document window is refused
    // now: the window is disabled (a command's box is up), a command is still
    // running (it dispatches events from its waits), or a close is already
    // asking its questions. No page goes while one of its commands runs.
    BOOL RefusesClose() const;
    // The document windows' side of a close, before any window goes: each
    // page settles what it owes the driver (a score table still up closes as
    // its Cancel closes it), then the unsaved documents are asked about.
    // FALSE (Cancel at a question, or keeping a debt the port cannot pay)
    // keeps the windows open.
    BOOL PrepareClose(const QList<CChildFrame*>& frames);

    // The active document window (null when none).
    CChildFrame* MDIGetActive() const;
    QList<CChildFrame*> ChildFrames() const;
    // Makes the document window the active one (brings it to the front).
    void MDIActivate(CChildFrame* child);
    // The window commands: tile one above the other (horizontally), side by
    // side (vertically), cascade, and line up the minimised windows along
    // the bottom.
    void MDITile(bool horizontal);
    void MDICascade();
    void MDIIconArrange();
    // "More windows": the window-choice dialog; OK brings the chosen window forward.
    void OnWindowSelect();
    // Opens a window for the document (takes ownership); null when it cannot.
    CChildFrame* CreateChildFrame(CRvSuiteDoc* doc);

    // Updates the visible commands (after anything they read has changed).
    void UpdateCommands();
    void UpdateTitle();

    BOOL OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    // The driver dialog opened for a command (null when none exists).
    QWidget* DriverDialog(UINT commandId) const;
    void OpenDriverDialog(UINT commandId);
    // The main window's activation changed: the polling dialogs stop.
    void OnActivate();

    // The next target after the main window's own table (the application).
    void SetApplicationTarget(CCmdTarget* target) { m_pAppTarget = target; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A wheel turned over this window while another window is active gives
    // the focus to the window under the pointer. Over a page's combo box
    // that has no focus, the wheel scrolls the page and leaves the choice alone.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MapCommands();
    void OnRibbonCategoryChanged();
    void OnSubWindowActivated(QMdiSubWindow* window);
    void FillWindowList(QMenu* menu);
    // Maximised document windows have no caption (the main window shows the
    // title); arranged ones have their own.
    void OnSubWindowStateChanged(QMdiSubWindow* sub);
    // The visible document windows that are (or are not) minimised, the
    // active one first.
    QList<QMdiSubWindow*> ArrangedWindows(bool minimized) const;
    void HookWindowListMenus();
    // The driver dialogs close as their own Close closes them (the terminal
    // asks first); FALSE when one stays open.
    BOOL CloseDriverDialogs();
    // The combo box on a page of this window that the widget is (or is the
    // editor of); null for any other widget.
    QComboBox* PageComboBox(QWidget* widget) const;
    // Hands the wheel to the scroll areas around the widget, the nearest
    // first, until one scrolls.
    void ScrollAround(QWidget* widget, const QWheelEvent& wheel);

    CommandRegistry m_registry;
    CRvRibbonBar* m_pRibbon = nullptr;
    QMdiArea* m_pMdiArea = nullptr;
    QLabel* m_panes[4] = {};
    std::unique_ptr<CMSCommDlg> m_pCommDlg;
    std::unique_ptr<QFont> m_pFont;
    std::map<UINT, QPointer<QWidget>> m_driverDialogs;
    // The driver dialog the last command brought up, until the next activation change.
    QPointer<QWidget> m_pShownDialog;
    BOOL m_bCommandLock = FALSE;
    // A close of this window or of a document window is asking its questions.
    bool m_bClosing = false;
    // The messages pane while the link waits for what the driver still sends.
    bool m_bLinkWaitShown = false;
    QString m_strPaneBeforeWait;
    // A wheel passed on to a scroll area is not the user's own.
    bool m_bPassingWheel = false;
    std::map<UINT, int> m_lockExceptions;
    struct WindowHold {
        const void* holder = nullptr;
        QPointer<QWidget> table;   // a score table's hold; null for a box's or a capture's
        bool disable = false;
        bool lock = false;
    };
    void SetHold(const WindowHold& hold);
    // The table that keeps this window disabled, if any, comes to the front
    // and is active, restored first when minimised.
    void ActivateHoldingTable();
    // The pages and the commands follow who may write to the driver.
    void OnDriverHoldChanged();
    // Whether a box or a table keeps this window disabled.
    bool IsHeldDisabled() const;
    // The window, the command lock and the pages follow the holds.
    void ApplyHolds();
    // Oldest first; a hold that starts disabling goes last.
    std::vector<WindowHold> m_holds;
    // What a restore brings the window back to (maximised stays maximised).
    Qt::WindowStates m_stateBeforeMinimized = Qt::WindowNoState;
    QPointer<CChildFrame> m_pActiveChild;
    // The windows were arranged side by side, stacked or cascaded: activating
    // one keeps the arrangement instead of maximising it.
    bool m_bArranged = false;
    // The program activates a document window itself (MDIActivate, a new one).
    bool m_bActivating = false;
    CCmdTarget* m_pAppTarget = nullptr;
};

// The program's main window (null before it is made or after it is gone).
CMainFrame* GetMainFrame();
