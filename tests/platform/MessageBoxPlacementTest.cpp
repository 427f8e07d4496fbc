// Where a message box opens: whole on the screen, title bar included, and
// over the window it belongs to, even when that window has only just been
// shown and the window manager places it afterwards.
#include "platform/MessageBox.h"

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

} // namespace
