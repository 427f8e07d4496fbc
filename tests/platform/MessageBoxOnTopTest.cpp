// The window a message box opens over: while a window that stays on top is up
// (the tuning progress boxes) it is that one, whichever window asked; never
// a window that is not shown. A box that does not wait is up once.
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(MessageBoxOnTop, ABoxGoesOverTheWindowThatStaysOnTopWhileItIsUp)
{
    QMainWindow main;
    main.show();
    QDialog progress(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* stop = new QPushButton(QStringLiteral("Stop"), &progress);
    const MessageBoxRecord r{3018, QStringLiteral("Communication error."), QString(), MB_OK | MB_ICONERROR};

    EXPECT_EQ(MessageBoxParent(&main), &main);
    std::unique_ptr<QMessageBox> box(NewMessageBox(MessageBoxParent(&main), r));
    EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    progress.show();
    // A box of no window (the link's own) and one of the main window alike.
    for (QWidget* owner : {static_cast<QWidget*>(nullptr), static_cast<QWidget*>(&main)}) {
        box.reset(NewMessageBox(MessageBoxParent(owner), r));
        EXPECT_EQ(box->parentWidget(), &progress);
        EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    // The box's own question stays with it. A box already up does not take
    // the place of the window on top; a box of no window goes over it, in front.
    EXPECT_EQ(MessageBoxParent(stop), stop);
    box->show();
    EXPECT_EQ(MessageBoxParent(&main), &progress);
    EXPECT_EQ(MessageBoxParent(nullptr), box.get());
    box->hide();

    progress.hide();
    EXPECT_EQ(MessageBoxParent(&main), &main);
}

// A box whose owner is not on screen (a dialog that just closed, a window
// put away) goes over one that is: the modal window in front, else the main
// window. Over a hidden window it would open out of sight without its title.
TEST(MessageBoxOwner, ABoxNeverGoesOverAWindowThatIsNotShown)
{
    QMainWindow main;
    main.show();
    QDialog closed(&main);  // the question answered just before
    auto* closedButton = new QPushButton(QStringLiteral("Yes"), &closed);
    closed.show();
    closed.hide();
    QWidget minimised;
    minimised.showMinimized();
    QDialog progress(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    progress.show();
    progress.hide();
    const MessageBoxRecord r{3018, QStringLiteral("Communication error."), QString(), MB_OK | MB_ICONERROR};

    const struct {
        const char* name;
        QWidget* owner;
    } cases[] = {
        {"no owner", nullptr},
        {"a dialog just closed", &closed},
        {"a control of it", closedButton},
        {"a minimised window", &minimised},
        {"a progress box put away", &progress},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageBoxParent(c.owner), &main) << c.name;
        std::unique_ptr<QMessageBox> box(NewMessageBox(MessageBoxParent(c.owner), r));
        ASSERT_TRUE(box->parentWidget()) << c.name;
        EXPECT_TRUE(box->parentWidget()->isVisible()) << c.name;
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.name;
    }

    QDialog question(&main);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    for (const auto& c : cases)
        EXPECT_EQ(MessageBoxParent(c.owner), &question) << c.name;
    // An owner on screen keeps its box.
    EXPECT_EQ(MessageBoxParent(&main), &main);
}

// A box that does not wait is up once, whoever asks again meanwhile: a
// question (the terminal's close, asked during a run) brings its box to the
// front, and its answer goes to the request that showed it.
TEST(MessageBoxNoWait, ASecondRequestBringsTheBoxUpToTheFront)
{
    QMainWindow main;
    main.show();
    const QString text = QStringLiteral("Do you want to close the terminal?");
    auto shown = [&text] {
        std::vector<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == text)
                boxes.push_back(box);
        return boxes;
    };
    std::vector<int> first, second;
    RvMessageBoxNoWait(&main, 3024, text, QString(), MB_OKCANCEL, [&first](int a) { first.push_back(a); });
    RvMessageBoxNoWait(&main, 3024, text, QString(), MB_OKCANCEL, [&second](int a) { second.push_back(a); });
    RvMessageBoxNoWait(&main, 3024, text, QString(), MB_OKCANCEL);
    const std::vector<QMessageBox*> boxes = shown();
    ASSERT_EQ(boxes.size(), 1u);
    boxes.front()->button(QMessageBox::Ok)->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(first, std::vector<int>{IDOK});
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(shown().empty());
}

} // namespace
