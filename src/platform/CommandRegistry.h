#pragma once
// Command routing and command updates.
//
// A CCmdTarget keeps its own table of commands: a handler that carries the
// command out and an update handler that says whether it can be chosen (and
// whether it is checked). A target may pass what it does not handle on to the
// next target on its route (RouteNext), the way the main window passes a
// command to the active document window, that one to its active view, and so on.
//
// Update rules, as the user sees them:
// - the first update handler on the route decides;
// - without one, a command is enabled when some target on the route carries it
//   out, and disabled when nobody does.
//
// CommandRegistry owns one QAction per command id (every button with that id
// shares it). Triggering an action carries the command out through the root
// target and then updates the visible commands. Nothing runs on a timer: the
// owner calls UpdateVisible whenever the state the update handlers read
// changes, and a drop-down menu updates its own items when it opens.
#include "platform/Types.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;

// What an update handler sets for one command.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    UINT m_nID;
    virtual void Enable(BOOL bOn = TRUE)
    {
        m_bEnabled = bOn ? TRUE : FALSE;
        m_bEnableChanged = TRUE;
    }
    // 0 unchecked, 1 checked.
    virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }

    BOOL m_bEnabled = FALSE;
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = -1;   // -1: the handler said nothing about the check
};

enum class CmdCode {
    Command,   // carry the command out
    Update,    // run the update handler
    Probe,     // only ask whether a handler exists
};

class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using UpdateHandler = std::function<void(CCmdUI*)>;

    CCmdTarget() = default;
    virtual ~CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // TRUE when this target or one after it on its route handled the request.
    // For Update, TRUE only when an update handler ran.
    virtual BOOL OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI);

    // Carries a command out through this target's route; FALSE when nobody did.
    BOOL ExecuteCommand(UINT nID) { return OnCmdMsg(nID, CmdCode::Command, nullptr); }
    // Runs the update of one command as the ribbon would: the update handler
    // on the route, or enabled when a handler exists.
    void UpdateCommand(CCmdUI& ui);

protected:
    void OnCommand(UINT nID, Handler handler);
    void OnUpdate(UINT nID, UpdateHandler handler);
    // Only this target's own table.
    BOOL DispatchOwn(UINT nID, CmdCode code, CCmdUI* pCmdUI);
    // The next target on the route (none by default).
    virtual CCmdTarget* RouteNext() { return nullptr; }

private:
    struct Entry {
        Handler handler;
        UpdateHandler update;
    };
    std::map<UINT, Entry> m_entries;
};

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // Property of an action, set at each update: true while some target on
    // the route carries the command out.
    static constexpr const char* kHandledProperty = "rvHandled";

    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    // The target every command starts at.
    void SetRoot(CCmdTarget* root) { m_root = root; }
    CCmdTarget* Root() const { return m_root; }

    // The action of command id, made on first request. Its text is set only
    // when it has none yet.
    QAction* Action(UINT id, const QString& text = QString());
    QAction* FindAction(UINT id) const;
    bool HasAction(UINT id) const { return FindAction(id) != nullptr; }

    // The ids whose buttons the user can see now (the ribbon supplies them).
    void SetVisibleIdsSource(std::function<std::vector<UINT>()> source) { m_visible = std::move(source); }

    // Updates one command's action now.
    void UpdateCommand(UINT id);
    // Updates every visible command.
    void UpdateVisible();
    // Updates the items of a drop-down menu and of its sub-menus.
    void UpdateMenu(QMenu* menu);
    // Makes the menu update its items each time it is about to open.
    void WatchMenu(QMenu* menu);

    // Carries a command out, then updates the visible commands. FALSE when
    // nobody handled it.
    BOOL Execute(UINT id);

    // How many command updates ran since construction (tests).
    int UpdateCount() const { return m_updates; }

signals:
    // After a command was carried out (or nobody took it).
    void commandExecuted(UINT id, bool handled);

private:
    void Apply(QAction* action, UINT id);

    CCmdTarget* m_root = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::function<std::vector<UINT>()> m_visible;
    int m_updates = 0;
};
