// Streams and parameters through the real link (CMSCommDlg over the
// in-process simulator), where a line too many or too few shows as a wrong
// reply or a capture that never ends.
#include "support/SimLink.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// A 10 degree move in half a second; its recording is complete 2 s later.
void RecordAMove(SimLink& link)
{
    QString reply;
    ASSERT_TRUE(link.dlg().Query("S3 G91.1G11A10F0.5\r\n", reply));
    link.Advance(3000);
}

} // namespace

TEST(SimLinkStreams, CaptureModesTakeExactlyTheLinesTheDriverSends)
{
    const struct {
        int mode;
        const char* command;
        bool motion;
    } cases[] = {{1, "L15", true}, {1, "L20", false}, {3, "L80 66", false}, {3, "L80 67", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        SimLink link;
        RecordAMove(link);
        const std::vector<int> expected = c.motion ? link.engine().RecordedMotion() : link.engine().RecordedCommand();
        // One line a millisecond: a thousand lines take 999 ms after the first.
        link.backend().SetLinePacing(1);
        link.dlg().SetRecvMode(c.mode);
        link.dlg().SendData(QString::fromLatin1(c.command) + "\r\n");
        link.Advance(c.mode == 1 ? 999 : 1000);
        ASSERT_EQ(link.dlg().GetRecvMode(), 0);
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), link.dlg().m_pValues.get()));
        // Nothing of the stream is left to pass for the next reply.
        QString reply;
        EXPECT_TRUE(link.dlg().Query("L21\r\n", reply));
        EXPECT_EQ(reply, "M1");
    }
}

TEST(SimLinkStreams, ARecordingStillBeingTakenArrivesWhenItIsComplete)
{
    SimLink link;
    QString reply;
    ASSERT_TRUE(link.dlg().Query("S3 G91.1G11A10F0.5\r\n", reply));
    link.dlg().SetRecvMode(3);
    link.dlg().SendData("L80 67\r\n");
    link.Advance(1000);
    EXPECT_EQ(link.dlg().GetRecvMode(), 3);
    link.Advance(1100);
    ASSERT_EQ(link.dlg().GetRecvMode(), 0);
    // The samples are the rotor's movement: they add up to the 10 degrees.
    const std::int32_t* v = link.dlg().m_pValues.get();
    EXPECT_NEAR(std::accumulate(v, v + 1000, 0LL), 540672 / 36, 2);
    link.dlg().SetRecvMode(3);
    link.dlg().SendData("L80 66\r\n");
    link.Pump();
    ASSERT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_EQ(std::accumulate(v, v + 1000, 0LL), 15019);   // the commanded move, rounded
}

TEST(SimLinkParameters, AValueWrittenEitherWayIsTheOneTheMFormReads)
{
    SimLink link;
    for (int n : {19, 36, 67, 80}) {
        for (int mForm : {0, 1}) {
            const QString value = QString::number(100 * n + mForm);
            EXPECT_TRUE(link.dlg().WriteParam(n, value, mForm, 1));
            QString reply;
            EXPECT_TRUE(link.dlg().ReadParamM(n, reply));
            EXPECT_EQ(reply, value) << n << " M form " << mForm;
        }
        // The "L9" form reads what "L7" stored, not the working value.
        QString stored = QStringLiteral("L9 %1\r\n").arg(n);
        EXPECT_TRUE(link.dlg().QueryInPlace(stored));
        EXPECT_EQ(stored, QString::number(100 * n));
    }
    EXPECT_TRUE(link.boxes().Records().empty());
}
