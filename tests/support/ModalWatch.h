#pragma once
// Fails, rather than hangs, a test in which a message box shown on screen
// waits for its answer: while the watch lives, every modal box that comes up
// is counted and ended at once from its own event loop.
#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

class ModalWatch : public QObject {
public:
    ModalWatch() { qApp->installEventFilter(this); }
    ~ModalWatch() override { qApp->removeEventFilter(this); }
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // Modal boxes that came up.
    int Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (event->type() == QEvent::Show && box && box->isModal()) {
            ++m_seen;
            QMetaObject::invokeMethod(
                box,
                [d = QPointer<QMessageBox>(box)] {
                    if (d)
                        d->done(QMessageBox::Cancel);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    int m_seen = 0;
};
