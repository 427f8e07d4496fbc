// The boxes that a modeless driver window's own work brings up (the link's
// communication error among them) come up over that window, even while the
// program's active window is another one, so they are seen.
#include "driver/IohyoujiDlg.h"
#include "driver/SetonDlg.h"
#include "support/SimLink.h"
#include "support/TerminalInput.h"

#include <QApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

TEST(DriverDialogBoxes, TheLinksErrorDuringAWindowsOwnWorkComesUpOverThatWindow)
{
    SimLink link(RvType::RP);
    // The window the user last activated: not the one that is working.
    QWidget other;
    other.show();

    CSetonDlg panel(&link.dlg());
    panel.Create();
    panel.show();
    CIohyoujiDlg display(&link.dlg());
    display.Create();
    display.show();
    const std::unique_ptr<CTermDlg> terminal = MakeTerminal(link.dlg());
    terminal->show();

    const struct {
        const char* name;
        QWidget* window;
        std::function<void()> work;
    } cases[] = {
        {"terminal command", terminal.get(), [&] { SendToTerminal(*terminal, QStringLiteral("L1")); }},
        {"panel poll", &panel, [&] {
             panel.StartPollTimer();
             panel.OnTimer(CSetonDlg::kPollTimerId);
         }},
        {"panel button", &panel, [&] { panel.OnBnClickedAlarmReset(); }},
        {"I/O display poll", &display, [&] {
             display.StartPolling();
             display.OnTimer(CIohyoujiDlg::kPollTimerId);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.dlg().Reset();
        link.boxes().Clear();
        other.activateWindow();
        // The driver stops answering.
        link.engine().SetHandler([](const QString&) { return std::optional<QByteArray>(QByteArray()); });
        c.work();
        link.engine().SetHandler({});
        ASSERT_FALSE(link.boxes().Records().empty());
        const MessageBoxRecord& box = link.boxes().Records().back();
        EXPECT_EQ(box.id, 3018);
        EXPECT_EQ(box.over.data(), c.window);
    }
}

} // namespace
