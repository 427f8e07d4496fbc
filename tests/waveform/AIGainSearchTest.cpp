/*
 * Drives each stage of the AI gain search against a scripted driver whose 16 x 16 cells score,
 * alarm or lie beyond the gain limits as each test sets them. The expectations are read back from
 * the driver's log of check and test moves. The fixture files measured cells and sets the tuning
 * condition as an earlier stage would, so each stage can be called on its own. The search is built
 * last, on the document, the link's dialog and the fake page. The tests check the order of moves,
 * the adopted cell, the stable flags, failure codes and the parameters and files left behind.
 */
#include "AIGainTestSupport.h"

#include "driver/GainPIDModels.h"
#include "waveform/AIGainSearch.h"

#include <QFileInfo>
#include <set>

namespace {

// The searches on score landscapes: the scripted driver measures a cell as
// its landscape says, and logs every check move ("C g1,g2") and test move
// ("T g1,g2 prm67/prm72") in the order the search asked for them.
class SearchTest : public AIGainTest {
protected:
    void SetUp() override
    {
        AIGainTest::SetUp();
        // ScoreByLandscape installs a gain table of its own, and UseGainTable then replaces it
        // with one whose out-of-range cells follow the driver's cells, so this order matters.
        LandscapeDriver::ScoreByLandscape(Tuner());
        driver.UseGainTable(Tuner());
        Tuner().InitResultTable(doc.get());
        search = std::make_unique<CAIGainSearch>(*doc, &link.dlg(), page);
    }
    void TearDown() override
    {
        // No table holds a cell measured twice.
        std::set<QString> seen;
        // Only test moves are compared. Their entries carry the parameter 67/72 pair, so the same
        // cell tested under a different pair does not count as a repeat.
        for (const QString& e : driver.log) {
            if (e.startsWith(u'T')) {
                EXPECT_TRUE(seen.insert(e).second) << e.toStdString() << " measured twice";
            }
        }
        // The search was built on *doc, the link's dialog and the page, so it is released before
        // the base fixture tears down.
        search.reset();
        AIGainTest::TearDown();
    }
    // A measured cell in the table, as an earlier stage leaves it.
    void Seed(int g1, int g2, int score)
    {
        CAIGainSpeedRecord r;
        r.m_nG1 = g1;
        r.m_nG2 = g2;
        r.m_nScore = score;
        // The cell is filed as measured with its score, and the adjustment tests expect such a
        // cell never to get a test move.
        r.m_nMeasured = 1;
        ASSERT_TRUE(Tuner().Table().StoreRecord(r));
    }
    // A neighbour search starting at a measured cell, as the tuning command starts it.
    void StartAt(int g1, int g2, int score)
    {
        Seed(g1, g2, score);
        CAIGainTuneCondition& c = Condition();
        // Current, start and adopted cell all become the seed, so a search that finds nothing
        // better leaves the seed adopted, as 6,7 shows in
        // AdjustmentPriorityWithEveryNeighbourAlarmingSkipsThenGoesBack.
        c.m_nCurrentG1 = c.m_nStartG1 = g1;
        c.m_nCurrentG2 = c.m_nStartG2 = g2;
        c.CandidateG1UpG2Down(1);
        Tuner().Table().SetAdoptedCell(g1, g2);
        ASSERT_TRUE(Tuner().StoreProgram(&link.dlg(), doc.get()));
        ASSERT_TRUE(Tuner().StoreCheckProgram(&link.dlg(), doc.get()));
    }
    void SetScores(std::initializer_list<std::tuple<int, int, int>> scores)
    {
        for (const auto& [g1, g2, s] : scores)
            driver.At(g1, g2).score = s;
    }
    // Formats the adopted cell as "g1,g2", the form the driver logs cells in, so the two compare
    // as strings.
    QString Adopted() { return QStringLiteral("%1,%2").arg(Tuner().Table().GetAdoptedG1()).arg(Tuner().Table().GetAdoptedG2()); }
    // The G2 indices 0..15 whose stable flag is set, in ascending order.
    QList<int> StableFlags()
    {
        QList<int> out;
        for (int g2 = 0; g2 < 16; ++g2)
            if (Condition().m_stable[static_cast<size_t>(g2)])
                out << g2;
        return out;
    }

    // The driver installs its handler on the link and the page keeps the link's dialog, so both
    // must be declared after link.
    SimLink link{RvType::RP};
    LandscapeDriver driver{link};
    FakePage page{link.dlg()};
    std::unique_ptr<CAIGainSearch> search;
};

TEST_F(SearchTest, ScanFindsTheStableCellsThenWalksTheG2LineDownToTheBest)
{
    for (int g2 : {0, 1, 2, 3, 10, 11, 12, 13, 14, 15})
        driver.At(6, g2).checkAlarm = true;
    // Row 6 is stable only at G2 4..9. The score of 90 at 6,4 beats everything but lies past where
    // the walk ends.
    SetScores({{6, 9, 60}, {6, 8, 70}, {6, 7, 80}, {6, 6, 75}, {6, 5, 78}, {6, 4, 90}});
    ASSERT_TRUE(search->TuneByScan());
    // Alarms before the first stable cell do not count; two after it end the scan.
    EXPECT_EQ(driver.CheckCells(),
              QStringList({"6,0", "6,1", "6,2", "6,3", "6,4", "6,5", "6,6", "6,7", "6,8", "6,9", "6,10", "6,11"}));
    EXPECT_EQ(StableFlags(), QList<int>({4, 5, 6, 7, 8, 9}));
    // From G2 = 15 down over the stable cells; two declines since the best end it.
    EXPECT_EQ(driver.TestCells(), QStringList({"6,9", "6,8", "6,7", "6,6", "6,5"}));
    // 6,7 at 80 is the best. 6,6 at 75 and 6,5 at 78 are the two declines after it, so 6,4 is
    // never tested.
    EXPECT_EQ(Adopted(), QStringLiteral("6,7"));
    EXPECT_EQ(Condition().m_nCurrentG1, 6);
    EXPECT_EQ(Condition().m_nCurrentG2, 7);
    int g1 = 0, g2 = 0;
    ASSERT_TRUE(Condition().GetCandidate(g1, g2));
    EXPECT_EQ(QStringLiteral("%1,%2").arg(g1).arg(g2), QStringLiteral("7,6"));
    EXPECT_EQ(doc->m_nTuneResultView, 1);
    // -1 means no failure was recorded; SpeedPriorityEndsAtACandidatesCheckAlarm shows a false
    // return that also leaves it.
    EXPECT_EQ(Tuner().GetFailureCode(), -1);
    // The check limit for the scan, the motor limit for the line.
    const QStringList limits = link.Transcript().filter(QStringLiteral("L7M 19 "));
    EXPECT_EQ(limits, QStringList({"L7M 19 200\r\n", "L7M 19 1000\r\n"}));
}

TEST_F(SearchTest, ScanWithoutAStableCellAtSixTriesEightAndThenGivesUp)
{
    driver.Fill([](int g1, int g2) {
        LandCell c;
        c.checkAlarm = !(g1 == 8 && g2 >= 3 && g2 <= 5);
        return c;
    });
    ASSERT_TRUE(Tuner().StoreProgram(&link.dlg(), doc.get()));
    ASSERT_TRUE(search->FindStableG1());
    // Row 6 has no stable cell, so the scan moves on to row 8; row 7 is never scanned.
    EXPECT_EQ(Condition().m_nScanG1, 8);
    EXPECT_EQ(StableFlags(), QList<int>({3, 4, 5}));
    // All of row 6, then row 8 to two alarms after its stable cells.
    EXPECT_EQ(driver.CheckCells().size(), 16 + 8);
    // The 17th check is 8,0, so row 8 is scanned from G2 = 0 as row 6 was.
    EXPECT_EQ(driver.CheckCells().mid(16, 1), QStringList("8,0"));

    driver.log.clear();
    // With row 8 now alarming everywhere too, both rows are checked in full, 16 cells each, before
    // the failure. The log was cleared, so only this run counts.
    driver.At(8, 4).checkAlarm = driver.At(8, 3).checkAlarm = driver.At(8, 5).checkAlarm = true;
    EXPECT_FALSE(search->FindStableG1());
    EXPECT_EQ(Tuner().GetFailureCode(), CAIGainTuner::kNoStableCell);
    EXPECT_EQ(driver.CheckCells().size(), 32);
}

TEST_F(SearchTest, GainAdjustValueNarrowsTheStableCellsNextToWhereTheScanStopped)
{
    // Stable 4..9, then two alarms: the scan stops at 12 with two fails.
    const struct {
        const char* ini;
        QList<int> stable;
    } cases[] = {
        {"", {4, 5, 6, 7, 8, 9}},
        {"GainAdjustValue=1", {4, 5, 6, 7, 8, 9}},
        {"GainAdjustValue=15", {4, 5, 6, 7, 8, 9, 10}},
        {"GainAdjustValue=5", {4, 5, 6}},          // 7..10 cleared
        {"GainAdjustValue=10", {}},                // 2..10 cleared
        {"GainAdjustValue=0", {4, 5, 6, 7, 8, 9}}, // 12..10 is empty
        {"GainAdjustValue=12", {4, 5, 6, 7, 8, 9}},
        {"GainAdjustValue=16", {4, 5, 6, 7, 8, 9}},
        {"GainAdjustValue=-3", {4, 5, 6, 7, 8, 9}},
    };
    driver.Fill([](int, int g2) {
        LandCell c;
        c.checkAlarm = g2 < 4 || g2 > 9;
        return c;
    });
    ASSERT_TRUE(Tuner().StoreCheckProgram(&link.dlg(), doc.get()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini);
        ASSERT_TRUE(WriteFileBytes(Path("Setting.ini"), QByteArray("[AIGainSetting]\r\n") + c.ini + "\r\n"));
        // Each case rewrites Setting.ini, clears the flags and restarts at 6,0. That way the value
        // is read by this scan and no flags carry over from the case before.
        Condition().ClearCheckResults();
        Tuner().ResetRecord(6, 0);
        int found = 0;
        ASSERT_TRUE(search->ScanStableG2(found));
        // found is the scan's own count of stable cells, so it stays 6 while GainAdjustValue
        // changes only the flags.
        EXPECT_EQ(found, 6);
        EXPECT_EQ(Tuner().Record().m_nG2, 12);
        EXPECT_EQ(StableFlags(), c.stable);
    }

    // A scan that stops at G2 = 1 (gains beyond the limits) has no flag two below it.
    driver.Fill([](int, int g2) {
        LandCell c;
        c.outOfRange = g2 == 1;
        return c;
    });
    ASSERT_TRUE(WriteFileBytes(Path("Setting.ini"), "[AIGainSetting]\r\nGainAdjustValue=15\r\n"));
    Condition().ClearCheckResults();
    Tuner().ResetRecord(6, 0);
    int found = 0;
    ASSERT_TRUE(search->ScanStableG2(found));
    EXPECT_EQ(Tuner().Record().m_nG2, 1);
    EXPECT_EQ(StableFlags(), QList<int>({0}));
}

TEST_F(SearchTest, SpeedPriorityClimbsTheDiagonalMovingOnEqualScoresAndSkippingOneCell)
{
    StartAt(5, 9, 60);
    // From 5,9 at 60, 6,8 at 65 leads, and 7,7 ties it, so the climb moves on. 8,6 falls to 60,
    // but one lower cell is stepped over. 9,5 at 70 leads, then 10,4 and 11,3 both stay below 70
    // and the climb ends.
    SetScores({{6, 8, 65}, {7, 7, 65}, {8, 6, 60}, {9, 5, 70}, {10, 4, 50}, {11, 3, 55}});
    ASSERT_TRUE(search->SearchGainArea());
    EXPECT_EQ(driver.TestCells(), QStringList({"6,8", "7,7", "8,6", "9,5", "10,4", "11,3"}));
    // Each candidate gets a check move and then a test move, in the same order.
    EXPECT_EQ(driver.CheckCells(), driver.TestCells());
    EXPECT_EQ(Adopted(), QStringLiteral("9,5"));
}

TEST_F(SearchTest, SpeedPriorityStepsBelowACellBeyondTheLimitsAndStopsAtTheGridEdge)
{
    StartAt(10, 3, 60);
    // The diagonal cell 11,2 is beyond the limits, so 11,1 below it is measured instead. 12,0 lies
    // on G2 = 0, where the climb ends.
    driver.At(11, 2).outOfRange = true;
    SetScores({{11, 1, 70}, {12, 0, 75}});
    ASSERT_TRUE(search->SearchGainArea());
    EXPECT_EQ(driver.TestCells(), QStringList({"11,1", "12,0"}));
    EXPECT_EQ(Adopted(), QStringLiteral("12,0"));
    // The cell beyond the limits is filed, unmeasured, and nothing was written for it.
    const CAIGainSpeedRecord* r = Tuner().Table().GetCellRecord(11, 2);
    EXPECT_EQ(r->m_nInRange, 0);
    EXPECT_EQ(r->m_nMeasured, 0);
    EXPECT_FALSE(driver.CheckCells().contains(QStringLiteral("11,2")));
}

TEST_F(SearchTest, SpeedPriorityGoesBackFromTheStartAndStepsPastACellBeyondTheLimits)
{
    StartAt(6, 7, 80);
    // 7,6 and 8,5 both fall below 80, ending the forward climb. The search goes back past the
    // start, where 5,8 is beyond the limits, so 5,7 below it is measured; then 4,8 at 90 leads.
    SetScores({{7, 6, 50}, {8, 5, 40}, {5, 7, 85}, {4, 8, 90}, {3, 9, 70}});
    driver.At(5, 8).outOfRange = true;
    ASSERT_TRUE(search->SearchGainArea());
    EXPECT_EQ(driver.TestCells(), QStringList({"7,6", "8,5", "5,7", "4,8", "3,9"}));
    EXPECT_EQ(Adopted(), QStringLiteral("4,8"));
}

TEST_F(SearchTest, SpeedPriorityEndsAtACandidatesCheckAlarmKeepingTheTableToShow)
{
    StartAt(6, 7, 80);
    driver.At(7, 6).checkAlarm = true;
    // A check alarm on the first candidate makes the stage return false without a failure code.
    // The cell is filed as measured with score -1, and no test move follows.
    EXPECT_FALSE(search->SearchGainArea());
    EXPECT_EQ(Tuner().GetFailureCode(), -1);
    EXPECT_TRUE(Tuner().CanShowResult());
    EXPECT_EQ(Tuner().Table().GetScore(7, 6), -1);
    EXPECT_EQ(Tuner().Table().IsMeasured(7, 6), 1);
    EXPECT_TRUE(driver.TestCells().isEmpty());
}

TEST_F(SearchTest, AdjustmentPriorityClimbsAPlateauByTheLargerKeyAndSavesTheResult)
{
    Condition().m_bUsePrm67 = Condition().m_bUsePrm72 = 0;
    StartAt(6, 7, 80);
    // All five neighbours of 6,7 tie at 80. From 6,8 the neighbours 7,7 and 6,7 are already
    // measured, so only 7,8, 6,9 and 5,8 are tested, and each falls below 80.
    SetScores({{7, 6, 80}, {7, 7, 80}, {6, 8, 80}, {5, 7, 80}, {6, 6, 80}, {7, 8, 70}, {6, 9, 70}, {5, 8, 70}});
    ASSERT_TRUE(search->SearchGainAreaNext());
    EXPECT_EQ(driver.TestCells(), QStringList({"7,6", "7,7", "6,8", "5,7", "6,6", "7,8", "6,9", "5,8"}));
    EXPECT_EQ(Adopted(), QStringLiteral("6,8"));
    // With both parameter stages off, the saved values are the unchanged 100000 and 1.0, and the
    // result file is written under them.
    EXPECT_EQ(Tuner().Table().GetTunedScaleText(), QStringLiteral("100000"));
    EXPECT_EQ(Tuner().Table().GetTunedFactorText(), QStringLiteral("1.0"));
    EXPECT_TRUE(QFileInfo::exists(doc->GetAIGainFolder() + QStringLiteral("100000_10.aig")));
}

TEST_F(SearchTest, AdjustmentPriorityWithEveryNeighbourAlarmingSkipsThenGoesBack)
{
    Condition().m_bUsePrm67 = Condition().m_bUsePrm72 = 0;
    StartAt(6, 7, 50);
    // Each of these test moves alarms, so each neighbour scores -1. The search then skips two
    // along the diagonal to 8,5 and tries 5,8 on the other side. Neither beats 50, so 6,7 stays
    // adopted.
    for (const auto& [g1, g2] : {std::pair{7, 6}, {7, 7}, {6, 8}, {5, 7}, {6, 6}})
        driver.At(g1, g2).testAlarm = true;
    SetScores({{8, 5, 40}, {5, 8, 45}});
    ASSERT_TRUE(search->SearchGainAreaNext());
    EXPECT_EQ(driver.TestCells(), QStringList({"7,6", "7,7", "6,8", "5,7", "6,6", "8,5", "5,8"}));
    EXPECT_EQ(Tuner().Table().GetScore(7, 7), -1);
    EXPECT_EQ(Adopted(), QStringLiteral("6,7"));
}

TEST_F(SearchTest, AdjustmentPriorityGoesOnPastACheckAlarmButNotPastAFailure)
{
    Condition().m_bUsePrm67 = Condition().m_bUsePrm72 = 0;
    // A check alarm ends the round of neighbours; the search goes on by the skip.
    StartAt(6, 7, 60);
    // The check alarm at 7,6 ends the round before any test. The skip reaches 8,5, whose 70 beats
    // 60, and the round from 8,5 tests its five neighbours and then the skip 10,3.
    driver.At(7, 6).checkAlarm = true;
    SetScores({{8, 5, 70}});
    ASSERT_TRUE(search->SearchGainAreaNext());
    EXPECT_EQ(driver.CheckCells().first(), QStringLiteral("7,6"));
    EXPECT_EQ(driver.TestCells(), QStringList({"8,5", "9,4", "9,5", "8,6", "7,5", "8,4", "10,3"}));
    EXPECT_EQ(Adopted(), QStringLiteral("8,5"));

    // An alarm the reset does not clear, a refused gain write: the search ends there.
    const struct {
        const char* name;
        bool sticky;
        const char* refused;
        int code;
        int checks;
    } cases[] = {{"alarm persists", true, nullptr, 11, 1}, {"gains refused", false, "L7M 82 *", 7, 0}};
    // 7,6 keeps its check alarm from above in both cases. With stickyAlarm, S7 leaves the alarm,
    // giving code 11 after one check. With the parameter 82 write refused, no check move happens
    // at all, giving code 7.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tuner().Table().Reset();
        Tuner().ClearFailure();
        driver.log.clear();
        driver.stickyAlarm = c.sticky;
        if (c.refused)
            link.engine().ForceRefusal(QString::fromLatin1(c.refused));
        StartAt(6, 7, 60);
        EXPECT_FALSE(search->SearchGainAreaNext());
        EXPECT_EQ(Tuner().GetFailureCode(), c.code);
        EXPECT_EQ(driver.CheckCells().size(), c.checks);
        EXPECT_TRUE(driver.TestCells().isEmpty());
        // Forced replies are cleared so that a refusal does not reach the next case.
        link.engine().ClearForcedReplies();
    }
}

TEST_F(SearchTest, IntegralLimiterStageLowersParameter67WhileTheScoreImproves)
{
    Condition().m_bUsePrm72 = 0;
    StartAt(6, 7, 80);
    driver.stageScore = [](int, int, const QString& prm67, const QString&) -> std::optional<int> {
        if (prm67 == u"50000")
            return 85;
        if (prm67 == u"10000")
            return 83;
        return std::nullopt;
    };
    // Starting at 80 with parameter 67 at 100000, 50000 gives 85, which improves, and 10000 gives
    // 83, which is lower. The stage stops there, keeps 50000, and 10000 is the last value written.
    ASSERT_TRUE(search->FinishSearch(6, 7));
    EXPECT_EQ(driver.log.filter(QStringLiteral("T ")),
              QStringList({"T 6,7 50000/1.0", "T 6,7 10000/1.0"}));
    EXPECT_EQ(Tuner().Table().GetTunedScaleText(), QStringLiteral("50000"));
    EXPECT_EQ(Tuner().GetFileScaleText(), QStringLiteral("10000"));
    for (const char* name : {"100000_10.aig", "50000_10.aig", "10000_10.aig"})
        EXPECT_TRUE(QFileInfo::exists(doc->GetAIGainFolder() + QString::fromLatin1(name))) << name;
    // The table holds the last pair's measurement only.
    EXPECT_EQ(Tuner().Table().GetScore(6, 7), 83);
}

TEST_F(SearchTest, BothStagesTryAtMostTwentyFourPairsAndKeepTheBest)
{
    StartAt(6, 7, 80);
    driver.stageScore = [](int, int, const QString& prm67, const QString& prm72) -> std::optional<int> {
        if (prm67 == u"10000" && prm72 == u"2.0")
            return 95;
        if (prm67 == u"1000" && prm72 == u"3.0")
            return 90;
        return 60;
    };
    ASSERT_TRUE(search->FinishSearch(6, 7));
    // At 100000, four factors are tried, 1.0 being the start's own. Each of four lower values adds
    // five more, making 24 pairs.
    QStringList expected;
    for (const char* f : {"0.5", "2.0", "0.3", "3.0"})
        expected << QStringLiteral("T 6,7 100000/%1").arg(QLatin1String(f));
    for (const char* s : {"50000", "10000", "5000", "1000"})
        for (const char* f : {"1.0", "0.5", "2.0", "0.3", "3.0"})
            expected << QStringLiteral("T 6,7 %1/%2").arg(QLatin1String(s), QLatin1String(f));
    EXPECT_EQ(driver.log.filter(QStringLiteral("T ")), expected);
    // 10000/2.0 at 95 is kept, while 1000/3.0 at 90, the last pair tried, is what remains written
    // to the driver.
    EXPECT_EQ(Tuner().Table().GetTunedScaleText(), QStringLiteral("10000"));
    EXPECT_EQ(Tuner().Table().GetTunedFactorText(), QStringLiteral("2.0"));
    EXPECT_EQ(Tuner().GetFileScaleText(), QStringLiteral("1000"));
    EXPECT_EQ(Tuner().GetFileFactorText(), QStringLiteral("3.0"));

    // A refused write of parameter 72 is a failure, never a measurement under the old value.
    driver.log.clear();
    // The table is reset so the direct call starts fresh, and every write of parameter 72 is
    // refused.
    Tuner().InitResultTable(doc.get());
    link.engine().ForceRefusal(QStringLiteral("L7M 72 *"));
    EXPECT_FALSE(search->TunePrm67And72(6, 7, 80));
    EXPECT_EQ(Tuner().GetFailureCode(), 1);
    EXPECT_EQ(Tuner().GetFailureText(), QStringLiteral("L7M 72"));
    EXPECT_TRUE(driver.log.isEmpty());
}

TEST_F(SearchTest, SelectedAreaMeasuresEveryMarkedCellInRowOrderAndAdoptsTheLaterOfEqualBest)
{
    for (const auto& [g1, g2] : {std::pair{0, 0}, {2, 3}, {2, 5}, {4, 1}, {4, 2}})
        doc->m_cellMarks[static_cast<size_t>(g1)][static_cast<size_t>(g2)] = 1;
    driver.At(2, 5).outOfRange = true;
    SetScores({{2, 3, 70}, {4, 1, 80}, {4, 2, 80}});
    // Marked cells are measured in row order with no check moves. 2,5 is skipped as beyond the
    // limits, and of 4,1 and 4,2, both at 80, the later one is adopted.
    ASSERT_TRUE(search->TuneSelectedArea());
    EXPECT_EQ(driver.TestCells(), QStringList({"2,3", "4,1", "4,2"}));
    EXPECT_TRUE(driver.CheckCells().isEmpty());
    EXPECT_EQ(Adopted(), QStringLiteral("4,2"));
    // The page is shown once, and its first progress line names the first measured cell.
    EXPECT_EQ(page.progress.first(), QStringLiteral("2,3"));
    EXPECT_EQ(page.shows, 1);
    EXPECT_EQ(doc->m_nTuneResultView, 1);
    // The cell beyond the limits is skipped without a record.
    EXPECT_TRUE(Tuner().Table().GetCellRecord(2, 5)->m_strCaption.isEmpty());
}

TEST_F(SearchTest, CancelConfirmedEndsTheStepWithCodeZero)
{
    SetScores({{6, 9, 60}, {6, 8, 70}});
    for (int g2 : {0, 1, 2, 3, 10, 11})
        driver.At(6, g2).checkAlarm = true;
    page.onPump = [&] {
        if (Tuner().Table().IsMeasured(6, 8))
            page.abort = 1;
    };
    // The pump hook sets abort as soon as 6,8 is measured, so the line walk ends after its second
    // test.
    EXPECT_FALSE(search->TuneByScan());
    EXPECT_EQ(Tuner().GetFailureCode(), CAIGainTuner::kCancelled);
    EXPECT_EQ(driver.TestCells(), QStringList({"6,9", "6,8"}));
    // The line still adopts the best so far.
    EXPECT_EQ(Adopted(), QStringLiteral("6,8"));
}

TEST_F(SearchTest, AutoTuningStageStartsFromTheRowOfTheTunedDifferentialGain)
{
    driver.autoTunedD = 8.0;   // row 7 of the landscape table
    // FindNearestRow maps the read 8.0 to lround(8) - 1 = 7, so the stage checks, tests and adopts
    // G2 = 7 at G1 = 6.
    ASSERT_TRUE(search->TuneFromAutoTuning());
    EXPECT_EQ(link.Transcript().mid(0, 2), QStringList({"L7M 89 700\r\n", "L7 83 12\r\n"}));
    EXPECT_EQ(driver.CheckCells(), QStringList("6,7"));
    EXPECT_EQ(driver.TestCells(), QStringList("6,7"));
    EXPECT_EQ(Adopted(), QStringLiteral("6,7"));
    EXPECT_EQ(Condition().m_nCandidateG1, 7);
    EXPECT_EQ(Condition().m_nCandidateG2, 6);

    const struct {
        std::int16_t type;
        int answer;
        int code;
        std::vector<int> boxes;
    } cases[] = {{RvType::RK, IDOK, CAIGainTuner::kNoAutoTuning, {4792}},
                 {RvType::RP, IDCANCEL, CAIGainTuner::kAutoTuningDeclined, {3010}}};
    // An RK driver gets kNoAutoTuning after its box, and an RP driver whose box is cancelled gets
    // kAutoTuningDeclined. In both cases nothing is sent to the driver.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        doc->GetTypeMng().SetType(c.type);
        link.boxes().Clear();
        link.boxes().Answer(c.answer);
        link.ClearTranscript();
        EXPECT_FALSE(search->TuneWithAutoTuning());
        EXPECT_EQ(Tuner().GetFailureCode(), c.code);
        EXPECT_EQ(link.BoxIds(), c.boxes);
        EXPECT_TRUE(link.Transcript().isEmpty());
    }
}

} // namespace
