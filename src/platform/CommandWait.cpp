#include "platform/CommandWait.h"

#include "platform/EventPump.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

CCommandWait*& Innermost()
{
    static CCommandWait* innermost = nullptr;
    return innermost;
}

// A release the wait sends itself passes every wait's filter.
bool g_bPassing = false;

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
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

// The main window's close that a command's wait kept: one for the program,
// carried out once, when no command waits or dispatches events any more and
// no box or dialog is up.
struct KeptClose {
    QPointer<QWidget> window;
    QPointer<QWidget> box;   // the box whose closing it waits for
    bool scheduled = false;
};

KeptClose& Kept()
{
    static KeptClose kept;
    return kept;
}

void TryCarryOut();

void Attempt()
{
    Kept().scheduled = false;
    TryCarryOut();
}

void ScheduleCarryOut()
{
    KeptClose& kept = Kept();
    if (!kept.window || kept.scheduled)
        return;
    kept.scheduled = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &Attempt, Qt::QueuedConnection);
}

// Tries again once the box it waits for has gone.
class BoxWatch : public QObject {
public:
    using QObject::QObject;

    void Watch(QWidget* box)
    {
        KeptClose& kept = Kept();
        if (kept.box == box)
            return;
        if (kept.box)
            kept.box->removeEventFilter(this);
        kept.box = box;
        box->installEventFilter(this);
        connect(box, &QObject::destroyed, this, [] { ScheduleCarryOut(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == Kept().box) {
            watched->removeEventFilter(this);
            Kept().box = nullptr;
            ScheduleCarryOut();
        }
        return false;
    }
};

void TryCarryOut()
{
    KeptClose& kept = Kept();
    if (!kept.window)
        return;
    // The outermost wait's end tries again; so does the end of a command's
    // dispatching, and the closing of the box in front.
    if (Innermost())
        return;
    if (IsPumpingEvents()) {
        kept.scheduled = true;
        AfterPumping(&Attempt);
        return;
    }
    if (QWidget* box = QApplication::activeModalWidget()) {
        static QPointer<BoxWatch> watch;
        if (!watch)
            watch = new BoxWatch(QCoreApplication::instance());
        watch->Watch(box);
        return;
    }
    const QPointer<QWidget> window = std::exchange(kept.window, nullptr);
    window->close();
}

} // namespace

class CCommandWait::Filter : public QObject {
public:
    // outer: the filter of the wait this one runs in, whose command this is.
    explicit Filter(const Filter* outer)
    {
        if (outer) {
            m_before = outer->m_before;
            m_keep = outer->m_keep;
            m_held = outer->m_held;
            return;
        }
        // Without windows (a program with no screen) there is nothing to
        // let through.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        // A window shown later (a box, a dialog the command opens) is one
        // the user must be able to answer.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_before.emplace_back(w);
        m_held = QGuiApplication::mouseButtons();
    }

    bool Keeps(const QWidget* widget) const
    {
        return std::any_of(m_keep.begin(), m_keep.end(), [widget](const QPointer<QWidget>& k) {
            return k && (k == widget || k->isAncestorOf(widget));
        });
    }

    std::vector<QPointer<QWidget>> m_keep;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool close = event->type() == QEvent::Close && event->spontaneous();
        if (g_bPassing || (!close && !IsInput(event->type())))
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
            if (widget->isWindow() && qobject_cast<QMainWindow*>(widget) && !Kept().window)
                Kept().window = widget;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            ReleaseOffTheWidget(widget, static_cast<QMouseEvent&>(*event));
        } else if (event->type() == QEvent::KeyRelease) {
            // A button the space bar pressed before the wait lets go unclicked.
            auto* button = qobject_cast<QAbstractButton*>(widget);
            if (button && button->isDown() && !static_cast<QKeyEvent*>(event)->isAutoRepeat())
                button->setDown(false);
        }
        return true;
    }

private:
    bool OpenedMeanwhile(const QWidget* window) const
    {
        return std::none_of(m_before.begin(), m_before.end(),
                            [window](const QPointer<QWidget>& w) { return w == window; });
    }

    // A button pressed before the wait would stay down without its release;
    // released beside the widget it lets go without being clicked.
    void ReleaseOffTheWidget(QWidget* widget, const QMouseEvent& release)
    {
        if (!(m_held & release.button()))
            return;
        m_held &= ~release.button();
        const QPointF off(-1.0, -1.0);
        QMouseEvent moved(QEvent::MouseButtonRelease, off, widget->window()->mapFromGlobal(widget->mapToGlobal(off)),
                          widget->mapToGlobal(off), release.button(), release.buttons(), release.modifiers(),
                          release.pointingDevice());
        const bool passing = std::exchange(g_bPassing, true);
        QCoreApplication::sendEvent(widget, &moved);
        g_bPassing = passing;
    }

    std::vector<QPointer<QWidget>> m_before;
    Qt::MouseButtons m_held;   // down when the command's first wait began
};

CCommandWait::CCommandWait()
    : m_filter(std::make_unique<Filter>(Innermost() ? Innermost()->m_filter.get() : nullptr)), m_outer(Innermost())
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
    if (!m_outer)
        ScheduleCarryOut();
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

bool CCommandWait::Pause(DWORD ms)
{
    CCommandWait input;
    input.Wait(ms);
    return !input.CloseAsked();
}

bool CCommandWait::IsCloseKept() { return Kept().window != nullptr; }

bool CCommandWait::IsWaiting() { return Innermost() != nullptr; }
