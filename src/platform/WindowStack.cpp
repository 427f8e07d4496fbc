/*
 * Places top-level windows through their native QWindow handles: a transient parent keeps one
 * window above another, a walk up the parents finds the enclosing MDI subwindow, and a minimised
 * window is restored before it is raised and activated.
 */
#include "platform/WindowStack.h"

#include <QMdiSubWindow>
#include <QWidget>
#include <QWindow>

void KeepAbove(QWidget& window, QWidget& owner)
{
    // Both need their native windows for the window system to know of it.
    owner.winId();
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->setTransientParent(owner.windowHandle());
}

bool IsKeptAbove(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle && handle->transientParent();
}

const QWidget* DocumentWindowOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return w;
    return widget ? widget->window() : nullptr;
}

void ShowInFront(QWidget& window, Qt::WindowStates restoreTo)
{
    if (window.isMinimized()) {
        // For example, Maximized|Minimized with restoreTo NoState becomes Maximized alone.
        window.setWindowState((window.windowState() | restoreTo) & ~Qt::WindowMinimized);
        window.show();
    }
    window.raise();
    window.activateWindow();
}
