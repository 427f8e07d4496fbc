/*
 * Routes command ids through chains of CCmdTarget tables and keeps one QAction per id in step with
 * what the route reports. OnCmdMsg tries a target's own table first, then hands the request to
 * RouteNext until some target answers. CommandRegistry starts every request at m_root, so nothing
 * is enabled until SetRoot is called: without a root, each updated action ends up disabled.
 * Execute carries a command out and then refreshes the visible ids, while watched menus refresh
 * their items just before they show.
 */
#include "platform/CommandRegistry.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <algorithm>

BOOL CCmdTarget::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (DispatchOwn(nID, code, pCmdUI))
        return TRUE;
    CCmdTarget* next = RouteNext();
    // The first target that answers ends the walk; FALSE comes back only when the route runs out
    // with nobody answering.
    return next ? next->OnCmdMsg(nID, code, pCmdUI) : FALSE;
}

BOOL CCmdTarget::DispatchOwn(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    const auto it = m_entries.find(nID);
    if (it == m_entries.end())
        return FALSE;
    const Entry& e = it->second;
    switch (code) {
    case CmdCode::Command:
        if (!e.handler)
            return FALSE;
        {
            // The handler may replace the table entry while it runs.
            Handler h = e.handler;
            h();
        }
        return TRUE;
    case CmdCode::Update:
        if (!e.update || !pCmdUI)
            return FALSE;
        {
            UpdateHandler u = e.update;
            u(pCmdUI);
        }
        return TRUE;
    case CmdCode::Probe:
        // Probe counts only the command handler, so a target with just an update handler does not
        // make the command handled.
        return e.handler ? TRUE : FALSE;
    }
    return FALSE;
}

void CCmdTarget::UpdateCommand(CCmdUI& ui)
{
    if (OnCmdMsg(ui.m_nID, CmdCode::Update, &ui))
        return;
    // Reached only when no update handler ran anywhere on the route, so the command is enabled
    // exactly when some target has a command handler.
    ui.Enable(OnCmdMsg(ui.m_nID, CmdCode::Probe, nullptr));
}

void CCmdTarget::OnCommand(UINT nID, Handler handler) { m_entries[nID].handler = std::move(handler); }

void CCmdTarget::OnUpdate(UINT nID, UpdateHandler handler) { m_entries[nID].update = std::move(handler); }

// ---------------------------------------------------------------------------

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() = default;

QAction* CommandRegistry::FindAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

QAction* CommandRegistry::Action(UINT id, const QString& text)
{
    QAction* action = FindAction(id);
    if (!action) {
        action = new QAction(text, this);
        action->setObjectName(QStringLiteral("cmd%1").arg(id));
        action->setData(id);
        action->setEnabled(false);
        // The lambda captures id, so each action always executes its own command; the registry, as
        // QObject parent, owns the action.
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
        m_actions[id] = action;
    } else if (action->text().isEmpty() && !text.isEmpty()) {
        action->setText(text);
    }
    return action;
}

void CommandRegistry::Apply(QAction* action, UINT id)
{
    // Counts each Apply, but the sub-menu path in UpdateMenu bypasses Apply and is not counted.
    ++m_updates;
    CCmdUI ui(id);
    if (m_root)
        m_root->UpdateCommand(ui);
    action->setEnabled(ui.m_bEnabled);
    // A check of -1 leaves the checkable state alone, and once checkable an action stays
    // checkable.
    if (ui.m_nCheck >= 0) {
        action->setCheckable(true);
        action->setChecked(ui.m_nCheck != 0);
    }
    // Whether someone carries the command out: a drop-down button whose own
    // command is handled becomes a split button (see CRibbonBar).
    const bool handled = m_root && m_root->OnCmdMsg(id, CmdCode::Probe, nullptr);
    // changed() is emitted only when the property flips, not on every update.
    if (action->property(kHandledProperty).toBool() != handled) {
        action->setProperty(kHandledProperty, handled);
        emit action->changed();
    }
}

void CommandRegistry::UpdateCommand(UINT id)
{
    if (QAction* action = FindAction(id))
        Apply(action, id);
}

void CommandRegistry::UpdateVisible()
{
    if (!m_visible)
        return;
    std::vector<UINT> ids = m_visible();
    // An id shown by several buttons updates once: {5, 3, 5} becomes 3, 5.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    for (UINT id : ids)
        UpdateCommand(id);
}

void CommandRegistry::UpdateMenu(QMenu* menu)
{
    if (!menu)
        return;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu()) {
            // A sub-menu's own button follows its id, when it has one.
            bool ok = false;
            const UINT id = action->data().toUInt(&ok);
            // Data of 0 or a non-number means the sub-menu has no command; only its enabled state
            // follows the id, never its check or handled property.
            if (ok && id != 0) {
                CCmdUI ui(id);
                if (m_root)
                    m_root->UpdateCommand(ui);
                action->setEnabled(ui.m_bEnabled);
            }
            continue;
        }
        bool ok = false;
        const UINT id = action->data().toUInt(&ok);
        if (ok && id != 0)
            Apply(action, id);
    }
}

void CommandRegistry::WatchMenu(QMenu* menu)
{
    QPointer<QMenu> guard(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, guard] {
        if (guard)
            UpdateMenu(guard);
    });
}

BOOL CommandRegistry::Execute(UINT id)
{
    // A disabled action cannot be triggered, so no update runs here: some
    // update handlers (the fieldbus items) switch pages and must run only
    // when their menu opens.
    const BOOL handled = m_root ? m_root->ExecuteCommand(id) : FALSE;
    // Runs whether or not anyone handled the command.
    UpdateVisible();
    emit commandExecuted(id, handled != FALSE);
    return handled;
}
