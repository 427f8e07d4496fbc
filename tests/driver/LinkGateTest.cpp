// The link is the one gate: while an operation or a run has it, only what is
// marked as theirs goes out, and what is dispatched under a mark is not
// marked. What the driver still sends after its page or exchange ended is
// waited out before the next command and dropped, so it is never that
// command's answer; a driver that stops sending is given up as a time-out.
#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/DriverWait.h"
#include "driver/LinkMark.h"
#include "driver/LinkOperation.h"
#include "driver/MSCommDlg.h"
#include "driver/SetonDlg.h"
#include "platform/EventPump.h"
#include "platform/MessageBox.h"
#include "support/SimLink.h"

#include <QCoreApplication>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace {

const QString kComErr = QStringLiteral("Com Err");

// A stream of 1000 samples the driver sends for "L15", one line every 10 ms.
void SlowStream(SimLink& link)
{
    link.engine().SetSpeedSamples(std::vector<int>(1000, 7));
    link.backend().SetLinePacing(10);
}

TEST(LinkGate, AnExchangeNotMarkedAsTheRunningOperationsSendsNothingAndFailsWithoutABox)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    QWidget page;
    CLinkOperation operation;
    operation.Begin(&link.dlg(), &page, {}, [] {}, CLinkOperation::IDS_RECORDING);

    const struct {
        const char* name;
        std::function<QString()> exchange;
    } exchanges[] = {
        {"query", [&] {
             QString reply;
             link.dlg().Query(QStringLiteral("L21\r\n"), reply);
             return reply;
         }},
        {"send and receive", [&] {
             link.dlg().SendData(QStringLiteral("L21\r\n"));
             return link.dlg().RecvData();
         }},
        {"a long reply", [&] { return link.dlg().RecvLongReply(5000, [](DWORD) { return true; }); }},
    };
    for (const auto& e : exchanges) {
        SCOPED_TRACE(e.name);
        link.ClearTranscript();
        EXPECT_FALSE(link.dlg().MayExchangeNow());
        EXPECT_EQ(e.exchange(), QStringLiteral("*"));
        EXPECT_TRUE(link.Transcript().isEmpty());
        EXPECT_TRUE(link.BoxIds().empty());
        EXPECT_TRUE(link.dlg().IsPortOpen());
    }

    // Marked as the operation's own, it goes out; what a pump under the mark
    // dispatches is not the operation's.
    QString reply;
    QString dispatched;
    {
        const CLinkMark own(operation);
        EXPECT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&] { link.dlg().Query(QStringLiteral("L9 16\r\n"), dispatched); },
            Qt::QueuedConnection);
        PumpEvents();
    }
    EXPECT_EQ(reply, QStringLiteral("M1"));
    EXPECT_EQ(dispatched, QStringLiteral("*"));
    EXPECT_EQ(link.Transcript(), QStringList{"L21\r\n"});

    // A run hold excludes the operation's marks; its own mark goes through.
    link.ClearTranscript();
    CDriverHold run;
    run.Set(CDriverHold::Kind::Run);
    {
        const CLinkMark own(operation);
        EXPECT_FALSE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
    }
    {
        const CLinkMark own(run, 0);
        EXPECT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
    }
    EXPECT_EQ(link.Transcript(), QStringList{"L21\r\n"});
    run.Set(CDriverHold::Kind::None);
    operation.End();
    EXPECT_TRUE(link.dlg().MayExchangeNow());
    EXPECT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
}

TEST(LinkGate, APollSkipsItsTurnWhileAnOperationHasTheLink)
{
    SimLink link(RvType::RP);
    CSetonDlg panel(&link.dlg());
    panel.StartPollTimer();
    // An operation that no refusal message sees from here: only the link stops the poll.
    CLinkOperation operation;
    operation.Begin(&link.dlg(), nullptr, {}, [] {}, CLinkOperation::IDS_RECORDING);
    ASSERT_TRUE(CDriverHold::MayExchange());
    panel.OnTimer(1);
    EXPECT_TRUE(link.Transcript().isEmpty());
    EXPECT_TRUE(panel.IsPolling());
    EXPECT_TRUE(link.BoxIds().empty());
    operation.End();
    panel.OnTimer(1);
    EXPECT_FALSE(link.Transcript().isEmpty());
    panel.StopPollTimer();
}

TEST(OwedLines, WhatADriverStillSendsIsWaitedOutAndNeverTakenAsTheNextReply)
{
    const struct {
        const char* name;
        int mode;
        const char* request;
    } cases[] = {
        {"samples of mode 1", 1, "L15\r\n"},
        {"samples of mode 3", 3, "L80 66\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink link(RvType::RP);
        SlowStream(link);
        link.dlg().SetRecvMode(c.mode);
        link.dlg().SendData(QString::fromLatin1(c.request));
        link.Advance(3000);
        // The page that captured ends: nobody takes the samples any more.
        link.dlg().SetRecvMode(0);
        ASSERT_TRUE(link.dlg().IsOwed());
        const DWORD before = link.Slept();
        QString status;
        QObject::connect(&link.dlg(), &CMSCommDlg::waitStatusChanged, [&](const QString& t) {
            if (!t.isEmpty())
                status = t;
        });
        QString reply;
        EXPECT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
        EXPECT_EQ(reply, QStringLiteral("M1"));
        EXPECT_FALSE(link.dlg().IsOwed());
        // About the 700 lines that were still to come.
        EXPECT_GT(link.Slept() - before, 6500u);
        EXPECT_LT(link.Slept() - before, 8000u);
        EXPECT_TRUE(status.startsWith(QStringLiteral("Waiting for the driver to finish sending")));
        EXPECT_TRUE(link.BoxIds().empty());
    }
}

TEST(OwedLines, AnIOMonitorBurstIsOverOnceTheLineIsQuiet)
{
    SimLink link(RvType::RP);
    link.engine().SetIoMonitorLinesPerRequest(40);
    link.backend().SetLinePacing(10);
    QString reply;
    ASSERT_TRUE(link.dlg().Query(QStringLiteral("L80 2\r\n"), reply));
    link.Advance(1000);
    link.dlg().SetRecvMode(2);
    link.dlg().SendData(QStringLiteral("L81\r\n"));
    link.Advance(100);
    link.dlg().SetRecvMode(0);
    ASSERT_TRUE(link.dlg().IsOwed());
    EXPECT_TRUE(link.dlg().Query(QStringLiteral("L80 0\r\n"), reply));
    EXPECT_FALSE(link.backend().HasUnreadOutput());
    EXPECT_FALSE(link.dlg().IsOwed());
    EXPECT_FALSE(link.engine().IoMonitorOn());
}

TEST(OwedLines, ADriverThatStopsSendingIsGivenUpAtTheNextCommandButLetGoByAConnect)
{
    for (bool connect : {false, true}) {
        SCOPED_TRACE(connect ? "connect" : "next command");
        SimLink link(RvType::RP);
        // A tenth of the samples, then nothing.
        link.engine().ForceReplyLines(QStringLiteral("L15"), QStringList(100, QStringLiteral("7")));
        link.dlg().SetRecvMode(1);
        link.dlg().SendData(QStringLiteral("L15\r\n"));
        link.Advance(500);
        link.dlg().SetRecvMode(0);
        ASSERT_TRUE(link.dlg().IsOwed());
        const DWORD before = link.Slept();
        if (connect) {
            link.dlg().Reset();
            EXPECT_TRUE(link.dlg().IsPortOpen());
            EXPECT_TRUE(link.BoxIds().empty());
        } else {
            QString reply;
            EXPECT_FALSE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
            EXPECT_EQ(reply, kComErr);
            EXPECT_FALSE(link.dlg().IsPortOpen());
            EXPECT_EQ(link.BoxIds(), std::vector<int>{3018});
            EXPECT_EQ(link.Transcript(), QStringList{"L15\r\n"});
        }
        EXPECT_FALSE(link.dlg().IsOwed());
        // Ten seconds without a line.
        EXPECT_GE(link.Slept() - before, 9500u);
        EXPECT_LT(link.Slept() - before, 11000u);
    }
}

// An I/O monitor request the driver answers late, or not at all: Stop's
// "L80 0" goes out only once the burst has come and gets its own answer;
// a burst that never comes is waited for no longer than a reply.
TEST(OwedLines, AnIOMonitorBurstThatStartsLateIsStillWaitedFor)
{
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered late" : "never answered");
        SimLink link(RvType::RP);
        link.engine().SetIoMonitorLinesPerRequest(40);
        link.backend().SetLinePacing(10);
        QString reply;
        ASSERT_TRUE(link.dlg().Query(QStringLiteral("L80 2\r\n"), reply));
        link.Advance(1000);
        link.backend().SetReplyDelay(300);
        if (!answered)
            link.engine().SetHandler([](const QString& command) -> std::optional<QByteArray> {
                return command == u"L81" ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
            });
        link.dlg().SetRecvMode(2);
        link.dlg().SendData(QStringLiteral("L81\r\n"));
        link.Advance(250);
        link.dlg().SetRecvMode(0);
        ASSERT_TRUE(link.dlg().IsOwed());
        const DWORD before = link.Slept();
        EXPECT_TRUE(link.dlg().Query(QStringLiteral("L80 0\r\n"), reply));
        EXPECT_EQ(reply, QStringLiteral("0"));
        EXPECT_FALSE(link.backend().HasUnreadOutput());
        EXPECT_FALSE(link.engine().IoMonitorOn());
        EXPECT_TRUE(link.BoxIds().empty());
        EXPECT_LE(link.Slept() - before, 10500u);
    }
}

// A capture requested while the driver still sends an earlier one (its
// page gone) waits that out first: none of the old lines is its sample.
TEST(OwedLines, ACaptureRequestedWhileAnEarlierOneStillSendsTakesNoneOfItsLines)
{
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        SimLink link(RvType::RP);
        SlowStream(link);
        link.dlg().SetRecvMode(mode);
        link.dlg().SendData(QString::fromLatin1(mode == 1 ? "L15\r\n" : "L80 66\r\n"));
        link.Advance(3000);
        ASSERT_TRUE(link.dlg().IsOwed());
        // The new request, with samples of its own.
        std::vector<int> ramp(1000);
        std::iota(ramp.begin(), ramp.end(), 100);
        link.engine().SetSpeedSamples(ramp);
        link.dlg().SetRecvMode(mode);
        link.dlg().SendData(QString::fromLatin1(mode == 1 ? "L15\r\n" : "L80 66\r\n"));
        for (int i = 0; i < 200 && link.dlg().GetRecvMode() != 0; ++i)
            link.Advance(100);
        ASSERT_EQ(link.dlg().GetRecvMode(), 0);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(link.dlg().m_pValues[i], ramp[static_cast<size_t>(i)]) << i;
        EXPECT_TRUE(link.BoxIds().empty());
    }
}

// Lines the terminal's flush throws away still count off what the driver
// owes: the next command goes out once the rest has come, without waiting
// for the lines already gone.
TEST(OwedLines, LinesFlushedUnreadCountOffWhatIsOwed)
{
    SimLink link(RvType::RP);
    SlowStream(link);
    link.dlg().SetRecvMode(1);
    link.dlg().SendData(QStringLiteral("L15\r\n"));
    link.Advance(2000);
    link.dlg().SetRecvMode(0);
    // Held: 3 s of lines wait in the port, unread.
    link.clock().Advance(3000);
    link.dlg().ClearRecvBuffer();
    ASSERT_TRUE(link.dlg().IsOwed());
    const DWORD before = link.Slept();
    QString reply;
    EXPECT_TRUE(link.dlg().Query(QStringLiteral("L21\r\n"), reply));
    EXPECT_EQ(reply, QStringLiteral("M1"));
    EXPECT_TRUE(link.BoxIds().empty());
    EXPECT_FALSE(link.dlg().IsOwed());
    // The 500 lines still to come, not 10 s of silence more.
    EXPECT_GT(link.Slept() - before, 4500u);
    EXPECT_LT(link.Slept() - before, 6000u);
}

// A box the waiting command's own code shows lets its hold on the link go
// while it waits for the user and takes it back; a box that something the
// wait dispatches shows (another window's) leaves the hold as it is.
TEST(LinkGate, ABoxOfTheWaitingCommandLetsTheLinkGoAndOneShownUnderItsWaitDoesNot)
{
    SimLink link(RvType::RP);
    CDriverWait wait(&link.dlg(), nullptr, CLinkOperation::IDS_AUTO_TUNING);
    ASSERT_TRUE(link.dlg().HasOperations());
    std::vector<std::pair<int, bool>> heldDuring;
    link.boxes().OnBox([&](const MessageBoxRecord& r) { heldDuring.emplace_back(r.id, link.dlg().HasOperations()); });
    RvMessageBoxId(nullptr, 1, QStringLiteral("own"), QString(), MB_OK);
    EXPECT_TRUE(link.dlg().HasOperations());
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { RvMessageBoxId(nullptr, 2, QStringLiteral("other"), QString(), MB_OK); },
        Qt::QueuedConnection);
    EXPECT_TRUE(wait.Wait(50));
    EXPECT_EQ(heldDuring, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}));
    EXPECT_FALSE(wait.Ending());
}

} // namespace
