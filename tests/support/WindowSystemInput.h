#pragma once
// Input as the window system queues it for the program: it waits in the
// queue while the program pumps without user input (a driver exchange), and
// reaches the window at the first pump that takes it, spontaneous as the
// user's own. The widget's window must be shown.
#include "platform/QueuedInput.h"

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

// The left button pressed, or released, in the middle of the widget.
inline void QueueLeftButton(QWidget* widget, QEvent::Type type)
{
    QWidget* window = widget->window();
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF local = widget->mapTo(window, at);
    const QPointF global = widget->mapToGlobal(at);
    const ulong stamp = static_cast<ulong>(CQueuedInput::InputClock());
    const Qt::MouseButtons down = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QWindowSystemInterface::handleMouseEvent(window->windowHandle(), stamp, local, global, down, Qt::LeftButton,
                                             type);
}
inline void QueuePress(QWidget* widget) { QueueLeftButton(widget, QEvent::MouseButtonPress); }
inline void QueueRelease(QWidget* widget) { QueueLeftButton(widget, QEvent::MouseButtonRelease); }

// A left click in the middle of the widget.
inline void QueueClick(QWidget* widget)
{
    QueuePress(widget);
    QueueRelease(widget);
}

// A key pressed and released in the window (to its focus widget).
inline void QueueKey(QWidget* window, int key, const QString& text = QString())
{
    const ulong stamp = static_cast<ulong>(CQueuedInput::InputClock());
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QWindowSystemInterface::handleKeyEvent(window->windowHandle(), stamp, type, key, Qt::NoModifier, text);
}

// The title bar's close.
inline void QueueClose(QWidget* window) { QWindowSystemInterface::handleCloseEvent(window->windowHandle()); }
