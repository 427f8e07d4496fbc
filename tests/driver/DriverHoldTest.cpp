// Who may write to the driver: a hold lets its own holder through and no one
// else, says why in its own words, and a start meets another page's
// recording before it sends anything.
#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "support/SimLink.h"

#include <gtest/gtest.h>

namespace {

using Kind = CDriverHold::Kind;

TEST(DriverHold, OnlyAHolderWritesAndTheRefusalSaysWhoHolds)
{
    SimLink link(RvType::RP);
    int changes = 0;
    CDriverHold::SetChangeListener([&changes] { ++changes; });
    CDriverHold run;
    CDriverHold other;
    EXPECT_TRUE(CDriverHold::MayWrite());
    EXPECT_TRUE(CDriverHold::MayExchange());

    const struct {
        Kind kind;
        bool exchange;   // the driver dialogs may still read
        int box;
    } cases[] = {{Kind::Table, true, CDriverHold::IDS_TABLE_HOLDS}, {Kind::Run, false, CDriverHold::IDS_RUN_HOLDS}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        changes = 0;
        run.Set(c.kind);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(CDriverHold::MayWrite(&run));
        EXPECT_FALSE(CDriverHold::MayWrite(&other));
        EXPECT_FALSE(CDriverHold::MayWrite());
        EXPECT_EQ(CDriverHold::MayExchange(), c.exchange);
        link.boxes().Clear();
        EXPECT_TRUE(CDriverHold::CheckStart(nullptr, &run));
        EXPECT_FALSE(CDriverHold::CheckStart(nullptr, &other));
        EXPECT_EQ(link.BoxIds(), std::vector<int>({c.box}));
        run.Set(Kind::None);
        EXPECT_EQ(changes, 2);
    }

    // Letting go with nothing held changes nothing; a hold that goes lets go.
    changes = 0;
    run.Set(Kind::None);
    {
        CDriverHold going;
        going.Set(Kind::Table);
    }
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(CDriverHold::MayWrite());
    CDriverHold::SetChangeListener({});
}

TEST(DriverHold, AStartMeetsAnotherPagesRecordingBeforeItSendsAnything)
{
    SimLink link(RvType::RP);
    const ScopedCommDlg scoped(&link.dlg());
    const int recorder = 0;
    const int other = 0;
    link.dlg().SetRecvMode(2);
    link.dlg().SetRecordingStop(&recorder, [] {}, [] { return QStringLiteral("RvSuite2"); });
    link.ClearTranscript();

    // The recording's own page goes on; any other start is refused by name.
    EXPECT_TRUE(CDriverHold::CheckStart(nullptr, nullptr, &recorder));
    EXPECT_FALSE(CDriverHold::CheckStart(nullptr, nullptr, &other));
    EXPECT_FALSE(CDriverHold::CheckRecording(nullptr));
    ASSERT_EQ(link.BoxIds(), std::vector<int>({CDriverHold::IDS_RECORDING_ELSEWHERE, CDriverHold::IDS_RECORDING_ELSEWHERE}));
    EXPECT_TRUE(link.boxes().Records().front().text.contains(QStringLiteral("\"RvSuite2\"")));
    EXPECT_EQ(link.dlg().GetRecvMode(), 2);
    EXPECT_TRUE(link.Transcript().isEmpty());

    // A capture mode 2 that nobody records in is nobody's to keep.
    link.dlg().ClearRecordingStop(&recorder);
    link.boxes().Clear();
    EXPECT_TRUE(CDriverHold::CheckStart(nullptr));
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_TRUE(link.BoxIds().empty());
}

} // namespace
