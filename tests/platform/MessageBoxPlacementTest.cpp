// Where a message box opens: whole on the screen, title bar included, and
// over the window it belongs to, even when that window has only just been
// shown and the window manager places it afterwards; over the nearest shown
// window above it when it is not shown at all.
#include "platform/MessageBox.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>
#include <algorithm>
#include <memory>

namespace {

// The window manager adds a title bar even where none is reported yet (the
// offscreen platform reports a thin border only).
QRect FrameWithTitle(const QWidget& w)
{
    QRect frame = w.frameGeometry();
    frame.setTop(std::min(frame.top(), w.geometry().top() - 24));
    return frame;
}

TEST(MessageBoxPlacement, ABoxLiesWholeOnTheScreenOverItsOwner)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const MessageBoxRecord records[] = {
        // A caption wider than the text widens the box once it is shown.
        {3037, QStringLiteral("Port opened."), QStringLiteral("RvSuite - a caption far longer than the text"),
         MB_OK | MB_ICONINFORMATION},
        {3018, QStringLiteral("Communication error.\nThe port was closed.\nCheck the cable.\nCheck the port number."),
         QString(), MB_OKCANCEL | MB_ICONERROR},
    };
    const struct {
        const char* name;
        QRect shownAt;   // where the owner is first shown
        QPoint placedAt; // where the window manager puts it afterwards
        bool ownerGiven;
    } cases[] = {
        {"in the middle", QRect(150, 100, 500, 400), QPoint(150, 100), true},
        {"near the bottom right corner", QRect(area.right() - 420, area.bottom() - 330, 400, 300),
         QPoint(area.right() - 420, area.bottom() - 330), true},
        {"partly off the top left", QRect(-250, -200, 500, 400), QPoint(-250, -200), true},
        {"partly off the bottom right", QRect(area.right() - 250, area.bottom() - 180, 500, 400),
         QPoint(area.right() - 250, area.bottom() - 180), true},
        // The main window just shown, the box of no window (the link's own).
        {"placed by the window manager after the box opened", QRect(0, 0, 300, 200),
         QPoint(area.right() - 350, area.bottom() - 260), false},
    };
    for (const auto& c : cases)
        for (const MessageBoxRecord& r : records) {
            SCOPED_TRACE(testing::Message() << c.name << ", box " << r.id);
            QMainWindow owner;
            owner.setGeometry(c.shownAt);
            owner.show();
            std::unique_ptr<QMessageBox> box(NewMessageBox(MessageBoxParent(c.ownerGiven ? &owner : nullptr), r));
            box->show();
            owner.move(c.placedAt);

            const QRect frame = FrameWithTitle(*box);
            EXPECT_TRUE(area.contains(frame)) << "box " << frame.x() << "," << frame.y() << " " << frame.width()
                                              << "x" << frame.height();
            const QRect ownerFrame = owner.frameGeometry();
            EXPECT_TRUE(ownerFrame.contains(frame.center()))
                << "centre " << frame.center().x() << "," << frame.center().y() << " owner " << ownerFrame.x() << ","
                << ownerFrame.y() << " " << ownerFrame.width() << "x" << ownerFrame.height();
            box->hide();
        }
}

// An owner not shown yet (an editor asking before it opens) sits at the
// top-left corner at the toolkit's default size: a box centred on it would open
// over whatever is there. It goes over the owner's nearest shown ancestor, else
// over the main window, whichever window is active.
TEST(MessageBoxPlacement, ABoxOfAWindowNotShownGoesOverTheNearestShownOne)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const MessageBoxRecord r{3013, QStringLiteral("This program number is already registered.\nDoes it rewrite?"),
                             QString(), MB_OKCANCEL};
    QMainWindow main;
    main.setGeometry(area.right() - 460, area.bottom() - 330, 440, 300);
    main.show();
    // A window of the program away from the main window, and one partly off the screen.
    QDialog list(&main);
    list.setGeometry(area.left() + 20, area.top() + 40, 260, 200);
    QDialog corner(&main);
    corner.setGeometry(area.right() - 300, area.top() - 60, 400, 200);
    // Never shown: each with the toolkit's default place and size.
    QDialog underList(&list);
    auto* underListControl = new QDialog(&underList);
    QDialog underCorner(&corner);
    QDialog unowned;
    QDialog unownedChild(&unowned);

    const struct {
        const char* name;
        QWidget* owner;
        QWidget* over;
        QWidget* active;
    } cases[] = {
        {"a dialog over a shown one", &underList, &list, &main},
        {"a window of it", underListControl, &list, &main},
        {"a dialog over one partly off the screen", &underCorner, &corner, &main},
        {"a window of nobody", &unowned, &main, &list},
        {"a dialog of one", &unownedChild, &main, &list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.show();
        corner.show();
        c.active->activateWindow();
        QGuiApplication::processEvents();
        EXPECT_EQ(MessageBoxParent(c.owner), c.over);
        // Given the box straight or through the choice of its parent.
        for (QWidget* given : {c.owner, MessageBoxParent(c.owner)}) {
            std::unique_ptr<QMessageBox> box(NewMessageBox(given, r));
            box->show();
            const QRect frame = FrameWithTitle(*box);
            EXPECT_TRUE(area.contains(frame)) << "box " << frame.x() << "," << frame.y() << " " << frame.width()
                                              << "x" << frame.height();
            const QRect overFrame = c.over->frameGeometry();
            EXPECT_TRUE(overFrame.contains(frame.center()))
                << "centre " << frame.center().x() << "," << frame.center().y() << " not over " << overFrame.x()
                << "," << overFrame.y() << " " << overFrame.width() << "x" << overFrame.height();
            box->hide();
        }
    }
}

} // namespace
