// Keys and clicks that waited while a run kept the program busy are dropped
// unhandled; a box that opens while they are dropped can still be answered.
#include "platform/MessageBox.h"
#include "platform/QueuedInput.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void PostClick(QWidget* w, quint64 stamp)
{
    const QPointF at = QRectF(w->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        auto* e = new QMouseEvent(type, at, w->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(w, e);
    }
}

void PostKey(QWidget* w, int key, quint64 stamp)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto* e = new QKeyEvent(type, key, Qt::NoModifier);
        e->setTimestamp(stamp);
        QCoreApplication::postEvent(w, e);
    }
}

// A window with a stop button that counts its clicks.
struct StopWindow {
    StopWindow()
    {
        QObject::connect(stop, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
    }
    QWidget window;
    QPushButton* stop = new QPushButton(QStringLiteral("Stop"), &window);
    int clicks = 0;
};

TEST(QueuedInput, DropsTheKeysAndLeftClicksMadeBeforeIt)
{
    StopWindow w;
    const quint64 before = CQueuedInput::InputClock();
    PostClick(w.stop, before);
    PostKey(w.stop, Qt::Key_Space, before - 10);  // a space presses a button too
    CQueuedInput::Drop();
    EXPECT_EQ(w.clicks, 0);

    // A click made once the drop began is the user's own.
    PostClick(w.stop, CQueuedInput::InputClock() + 60000);
    CQueuedInput::Drop();
    EXPECT_EQ(w.clicks, 1);
}

TEST(QueuedInput, ABoxThatOpensWhileInputIsDroppedCanBeAnswered)
{
    const struct {
        const char* name;
        bool key;           // Esc, else a click on OK
        bool stampedEarly;  // stamped at the drop's start (a clock that lags)
        int answer;
    } cases[] = {
        {"a click", false, false, IDOK},
        {"a click stamped early", false, true, IDOK},
        {"the Esc key", true, false, IDCANCEL},
    };
    for (const auto& c : cases) {
        StopWindow w;
        const quint64 before = CQueuedInput::InputClock();
        PostClick(w.stop, before);
        bool trapped = false;
        int answer = 0;
        // The link finds the driver gone and says so; the user answers its box.
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QTimer::singleShot(0, [&] {
                    QPointer<QWidget> modal = QApplication::activeModalWidget();
                    if (auto* box = qobject_cast<QMessageBox*>(modal.data())) {
                        const quint64 stamp = c.stampedEarly ? before : CQueuedInput::InputClock() + 1;
                        if (c.key)
                            PostKey(box, Qt::Key_Escape, stamp);
                        else
                            PostClick(box->button(QMessageBox::Ok), stamp);
                    }
                    // Still up after the answer: nothing could answer it.
                    QMetaObject::invokeMethod(
                        qApp,
                        [modal, &trapped] {
                            if (auto* dialog = qobject_cast<QDialog*>(modal.data()); dialog && dialog->isVisible()) {
                                trapped = true;
                                dialog->reject();
                            }
                        },
                        Qt::QueuedConnection);
                });
                answer = RvMessageBoxId(nullptr, 3018, QStringLiteral("Communication error."), QString(),
                                        MB_OKCANCEL | MB_ICONERROR);
            },
            Qt::QueuedConnection);
        CQueuedInput::Drop();
        EXPECT_FALSE(trapped) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
        EXPECT_EQ(w.clicks, 0) << c.name;  // the click that waited was still dropped
    }
}

} // namespace
