// A command's wait keeps the windows alive: what waits in the event queue is
// dispatched during the wait, on the virtual clock; input made meanwhile is
// dropped, but for the command's own Stop, windows that opened meanwhile,
// message boxes and the box in front;
// the main window's close is kept and carried out once the command is over.
#include "platform/Clock.h"
#include "platform/CommandWait.h"
#include "platform/EventPump.h"
#include "support/WindowSystemInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The program's main window, with a command's Stop and another button and
// an edit; it counts the closes it accepted.
class MainWindow : public QMainWindow {
public:
    MainWindow()
    {
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        for (QWidget* w : {static_cast<QWidget*>(stop), static_cast<QWidget*>(other), static_cast<QWidget*>(edit)})
            layout->addWidget(w);
        setCentralWidget(central);
        QObject::connect(stop, &QPushButton::clicked, [this] { ++stops; });
        QObject::connect(other, &QPushButton::clicked, [this] { ++others; });
        show();
    }
    QPushButton* stop = new QPushButton(QStringLiteral("Stop"));
    QPushButton* other = new QPushButton(QStringLiteral("Other"));
    QLineEdit* edit = new QLineEdit;
    int stops = 0;
    int others = 0;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closes;
        QMainWindow::closeEvent(event);
    }
};

class CommandWaitTest : public ::testing::Test {
protected:
    VirtualClock clock;
    ScopedClock scoped{&clock};
};

TEST_F(CommandWaitTest, WhatWaitsOrComesDuringTheWaitIsDispatchedBeforeItReturns)
{
    DWORD before = 0;
    DWORD during = 0;
    DWORD paint = 0;
    QTimer::singleShot(0, [&] { before = clock.TickCount(); });
    clock.AddSleepHook([&](DWORD tick) {
        if (tick >= 1700 && paint == 0) {
            paint = tick;
            QMetaObject::invokeMethod(qApp, [&] { during = clock.TickCount(); }, Qt::QueuedConnection);
        }
    });
    const DWORD start = clock.TickCount();
    {
        CCommandWait wait;
        wait.Wait(1500);
        // The waits are of the program's clock, in short slices.
        EXPECT_EQ(clock.TickCount() - start, 1500u);
        EXPECT_LE(clock.SleepCount(), 1500 / static_cast<int>(CCommandWait::kSliceMs) + 1);
    }
    EXPECT_EQ(before, start);
    EXPECT_GE(during, paint);
    EXPECT_LE(during, start + 1500);
    clock.ClearSleepHooks();
}

TEST_F(CommandWaitTest, InputMadeDuringTheWaitIsDroppedButTheCommandsStopAndNewWindows)
{
    MainWindow main;
    bool boxClicked = false;
    std::unique_ptr<QPushButton> box;
    // A refusal left up from before is closed whenever the user likes.
    QMessageBox refusal(QMessageBox::Warning, QString(), QStringLiteral("Refused"), QMessageBox::Ok, &main);
    refusal.setWindowModality(Qt::NonModal);
    refusal.show();
    {
        CCommandWait wait;
        wait.Keep(main.stop);
        QueueClick(refusal.button(QMessageBox::Ok));
        QueueClick(main.other);
        main.edit->setFocus();
        QueueKey(&main, Qt::Key_A, QStringLiteral("a"));
        QueueClick(main.stop);
        wait.Wait(100);
        // A box that opens meanwhile is answered.
        box = std::make_unique<QPushButton>(QStringLiteral("OK"));
        QObject::connect(box.get(), &QPushButton::clicked, [&] { boxClicked = true; });
        box->show();
        QueueClick(box.get());
        wait.Wait(100);
    }
    EXPECT_EQ(main.stops, 1);
    EXPECT_TRUE(boxClicked);
    EXPECT_FALSE(refusal.isVisible());
    // Nothing of the rest is carried out afterwards either.
    PumpEvents();
    EXPECT_EQ(main.others, 0);
    EXPECT_TRUE(main.edit->text().isEmpty());

    // Without a command the input is the user's as always.
    QueueClick(main.other);
    PumpEvents();
    EXPECT_EQ(main.others, 1);
}

// Nothing typed or pressed during the wait acts on a widget afterwards:
// text an input method commits is dropped like keys, and a button pressed
// (by the mouse or the space bar) just before a wait that starts on its own
// lets go when released in the wait, without a click.
TEST_F(CommandWaitTest, InputMethodTextIsDroppedAndAButtonPressedBeforeTheWaitIsNotLeftDown)
{
    MainWindow main;
    const auto spaceBar = [&main](QEvent::Type type) {
        QWindowSystemInterface::handleKeyEvent(main.windowHandle(), type, Qt::Key_Space, Qt::NoModifier,
                                               QStringLiteral(" "));
    };
    // The click leaves the focus where the space bar pressed.
    main.other->setFocusPolicy(Qt::NoFocus);
    main.stop->setFocus();
    spaceBar(QEvent::KeyPress);
    QueuePress(main.other);
    PumpEvents();
    ASSERT_TRUE(main.stop->isDown());
    ASSERT_TRUE(main.other->isDown());
    {
        CCommandWait wait;
        spaceBar(QEvent::KeyRelease);
        QueueRelease(main.other);
        QMetaObject::invokeMethod(
            qApp,
            [&main] {
                QInputMethodEvent commit;
                commit.setCommitString(QStringLiteral("a"));
                QCoreApplication::sendEvent(main.edit, &commit);
            },
            Qt::QueuedConnection);
        wait.Wait(100);
    }
    PumpEvents();
    EXPECT_FALSE(main.stop->isDown());
    EXPECT_FALSE(main.other->isDown());
    EXPECT_EQ(main.stops, 0);
    EXPECT_EQ(main.others, 0);
    EXPECT_TRUE(main.edit->text().isEmpty());

    // The next click is the user's as always.
    QueueClick(main.other);
    PumpEvents();
    EXPECT_EQ(main.others, 1);
}

// A command that runs inside a box's event loop (a timer's step while a
// question is up) leaves the box answerable; the answer ends the box once
// the command has returned.
TEST_F(CommandWaitTest, TheBoxInFrontStaysAnswerableDuringAWaitInItsLoop)
{
    MainWindow main;
    QDialog box(&main);
    auto* yes = new QPushButton(QStringLiteral("Yes"), &box);
    QObject::connect(yes, &QPushButton::clicked, &box, &QDialog::accept);
    bool waited = false;
    QTimer::singleShot(0, [&] {
        CCommandWait wait;
        QueueClick(yes);
        QueueClick(main.other);
        wait.Wait(100);
        waited = true;
        // Unanswered, the box would wait for ever.
        QTimer::singleShot(0, &box, [&box] {
            if (box.isVisible())
                box.reject();
        });
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_TRUE(waited);
    EXPECT_EQ(main.others, 0);
}

TEST_F(CommandWaitTest, TheMainWindowsCloseIsCarriedOutOnceTheCommandIsOver)
{
    MainWindow main;
    QWidget tool;
    tool.show();
    {
        CCommandWait outer;
        {
            CCommandWait inner;
            QueueClose(&main);
            QueueClose(&tool);
            inner.Wait(100);
            EXPECT_TRUE(inner.CloseAsked());
        }
        // An inner command's close is the outer one's.
        EXPECT_TRUE(outer.CloseAsked());
        outer.Wait(100);
        EXPECT_EQ(main.closes, 0);
        EXPECT_TRUE(main.isVisible());
    }
    // The program's event loop, not a command's pump.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.closes, 1);
    EXPECT_FALSE(main.isVisible());
    // Another window's close was input like any other.
    EXPECT_TRUE(tool.isVisible());
}

} // namespace

namespace {

// A close kept by a command waits for a box that comes up as the command
// returns (a step queued meanwhile shows it): the program's next step is the
// box's answer. Then the close is carried out, once.
TEST_F(CommandWaitTest, AKeptCloseIsCarriedOutOnceAfterABoxUpWhenTheCommandReturnsHasClosed)
{
    MainWindow main;
    QDialog box(&main);
    int closesWhileUp = -1;
    bool shownWhileUp = false;
    {
        CCommandWait wait;
        QueueClose(&main);
        wait.Wait(100);
        EXPECT_TRUE(wait.CloseAsked());
        QMetaObject::invokeMethod(
            qApp,
            [&] {
                QTimer::singleShot(0, &box, [&] {
                    PumpEvents();
                    closesWhileUp = main.closes;
                    shownWhileUp = main.isVisible();
                    box.accept();
                });
                box.exec();
            },
            Qt::QueuedConnection);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(closesWhileUp, 0);
    EXPECT_TRUE(shownWhileUp);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.closes, 1);
    EXPECT_FALSE(main.isVisible());
}

} // namespace
