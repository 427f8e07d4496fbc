// Message boxes shown while a window that stays on top is up (the tuning
// progress boxes) open over it, whichever window asked for them.
#include "platform/MessageBox.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>
#include <memory>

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
    // The box's own question stays with it; a box already up does not take its place.
    EXPECT_EQ(MessageBoxParent(stop), stop);
    box->show();
    EXPECT_EQ(MessageBoxParent(nullptr), &progress);
    box->hide();

    progress.hide();
    EXPECT_EQ(MessageBoxParent(&main), &main);
}

} // namespace
