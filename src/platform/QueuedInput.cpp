#include "platform/QueuedInput.h"

#include "platform/EventPump.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <ctime>

namespace {

bool IsKeyOrLeftButton(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    default:
        return false;
    }
}

// X11 and Wayland stamp input in 32 bits, which wrap: compared as serial numbers.
bool AtOrBefore(quint64 stamp, quint64 moment)
{
    return static_cast<qint32>(static_cast<quint32>(stamp) - static_cast<quint32>(moment)) <= 0;
}

// Eats key presses and left clicks that were already waiting when it was made.
class QueuedInputSwallower : public QObject {
public:
    explicit QueuedInputSwallower(bool closes)
        : m_start(CQueuedInput::InputClock()), m_modal(QApplication::activeModalWidget()), m_bCloses(closes)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (IsKeyOrLeftButton(event) && IsQueued(static_cast<const QInputEvent*>(event)))
            return true;
        // A close request carries no time: every one waiting now is old.
        if (m_bCloses && event->type() == QEvent::Close && event->spontaneous()
            && QApplication::activeModalWidget() == m_modal) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool IsQueued(const QInputEvent* event) const
    {
        // A box opened meanwhile: whatever reaches it is the user's answer.
        if (QApplication::activeModalWidget() != m_modal)
            return false;
        return AtOrBefore(event->timestamp(), m_start);
    }

    const quint64 m_start;
    const QPointer<QWidget> m_modal;
    const bool m_bCloses;
};

} // namespace

quint64 CQueuedInput::InputClock()
{
    // The monotonic clock in milliseconds, as the X server and the usual
    // Wayland compositors stamp their events.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<quint64>(now.tv_sec) * 1000 + static_cast<quint64>(now.tv_nsec) / 1000000;
}

void CQueuedInput::Drop(Also also)
{
    QueuedInputSwallower swallower(also == kCloseRequests);
    qApp->installEventFilter(&swallower);
    PumpEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&swallower);
}
