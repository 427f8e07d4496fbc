#include "platform/CommandWait.h"

#include "platform/EventPump.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace {

CCommandWait*& Innermost()
{
    static CCommandWait* innermost = nullptr;
    return innermost;
}

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

} // namespace

class CCommandWait::Filter : public QObject {
public:
    Filter()
    {
        // A window shown later (a box, a dialog the command opens) is one
        // the user must be able to answer.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_before.emplace_back(w);
    }

    bool Keeps(const QWidget* widget) const
    {
        return std::any_of(m_keep.begin(), m_keep.end(), [widget](const QPointer<QWidget>& k) {
            return k && (k == widget || k->isAncestorOf(widget));
        });
    }

    std::vector<QPointer<QWidget>> m_keep;
    QPointer<QWidget> m_closing;   // the main window whose close was asked
    bool m_bCloseAsked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (!close && !IsInput(event->type()))
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) {
            // A window's own events come to its widgets next; a shortcut
            // goes to an action of a window that was there before.
            return event->type() == QEvent::Shortcut;
        }
        // The box or dialog in front answers whatever was up before: the
        // command runs inside its event loop, so its answer takes effect
        // once the command has returned. A message box only answers, and a
        // box left up (a refusal) is closed whenever the user likes.
        QWidget* window = widget->window();
        if (OpenedMeanwhile(window) || window == QApplication::activeModalWidget()
            || qobject_cast<QMessageBox*>(window) || Keeps(widget))
            return false;
        if (close) {
            event->ignore();
            if (widget->isWindow() && qobject_cast<QMainWindow*>(widget)) {
                m_bCloseAsked = true;
                m_closing = widget;
            }
        }
        return true;
    }

private:
    bool OpenedMeanwhile(const QWidget* window) const
    {
        return std::none_of(m_before.begin(), m_before.end(),
                            [window](const QPointer<QWidget>& w) { return w == window; });
    }

    std::vector<QPointer<QWidget>> m_before;
};

CCommandWait::CCommandWait() : m_filter(std::make_unique<Filter>()), m_outer(Innermost())
{
    Innermost() = this;
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(m_filter.get());
}

CCommandWait::~CCommandWait()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(m_filter.get());
    Innermost() = m_outer;
    if (!m_filter->m_bCloseAsked)
        return;
    if (m_outer) {
        m_outer->m_filter->m_bCloseAsked = true;
        m_outer->m_filter->m_closing = m_filter->m_closing;
        return;
    }
    // From the event loop, once the command has returned; a box or a dialog
    // up by then is the user's next step, and the close is not forced on it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [window = m_filter->m_closing] {
            if (window && !QApplication::activeModalWidget() && !IsPumpingEvents())
                window->close();
        },
        Qt::QueuedConnection);
}

void CCommandWait::Keep(QWidget* widget)
{
    if (widget)
        m_filter->m_keep.emplace_back(widget);
}

void CCommandWait::Wait(DWORD ms)
{
    WaitDispatching(ms, kSliceMs, [] { PumpEvents(QEventLoop::AllEvents); });
}

bool CCommandWait::CloseAsked() const { return m_filter->m_bCloseAsked || (m_outer && m_outer->CloseAsked()); }
