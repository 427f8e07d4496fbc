#include "platform/QueuedInput.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

namespace {

// Eats key presses and left clicks while it is installed.
class InputSwallower : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

void CQueuedInput::Drop()
{
    InputSwallower swallower;
    qApp->installEventFilter(&swallower);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&swallower);
}
