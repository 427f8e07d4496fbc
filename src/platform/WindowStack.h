#pragma once
// Where a top-level window stands among the others, as the window system
// keeps them: above another window, in front, restored from minimised.
#include <Qt>

class QWidget;

// The window system keeps window above owner, though owner is no parent of
// it: what disables owner leaves window alone. A window kept so is minimised
// by the window manager together with owner.
void KeepAbove(QWidget& window, QWidget& owner);
// Whether window is kept above another window (KeepAbove).
bool IsKeptAbove(const QWidget& window);
// The document window a widget lies in: its nearest document subwindow of
// the main window's document area, else its own top-level window; null for
// none.
const QWidget* DocumentWindowOf(const QWidget* widget);
// The window comes to the front and is active. A minimised one, which
// ignores being raised, is restored first: to the states it still holds
// beside minimised (maximised stays maximised) and to restoreTo.
void ShowInFront(QWidget& window, Qt::WindowStates restoreTo = Qt::WindowNoState);
