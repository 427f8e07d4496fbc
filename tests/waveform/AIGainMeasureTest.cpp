/*
 * Drives the AI gain tuner and search against a simulated RP-series driver. Each test checks the
 * commands the link recorded, the driver's parameter values and the message boxes shown. Together
 * they cover parameter backup and restore, the driver's auto tuning, drive preparation, storing
 * the test program, writing and range-checking a cell's gains, alarms during the check move,
 * motion detection, measuring cells, a capture that never completes, and the report for each
 * failure code. The tuner keeps its condition, working record and backup between calls, so calls
 * come in a run's order: a backup before any restore, the stored programs before a cell is
 * measured, and the cell's gains before its check move.
 */
#include "AIGainTestSupport.h"

#include "driver/GainPIDModels.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainSearch.h"

#include <QRegularExpression>

namespace {

// The engine against the simulated RP driver with an RV7124R actuator.
class MeasureTest : public AIGainTest {
protected:
    // Builds the gain table for the document's model and the RP series (asserting it returns 1),
    // then the result table, so every test has gains to look up.
    void SetUp() override
    {
        AIGainTest::SetUp();
        link.engine().SetModel(QStringLiteral("RV7124R"));
        ASSERT_EQ(Condition().CreatePidTable(doc->m_strModel, RvType::RP), 1);
        Tuner().InitResultTable(doc.get());
    }
    CMSCommDlg* Comm() { return &link.dlg(); }
    // The commands sent, without line ends.
    QStringList Sent()
    {
        QStringList out;
        // Each command is taken by value, so removing the line end edits the copy and the
        // transcript keeps its CRLFs.
        for (QString c : link.Transcript())
            out << c.remove(QStringLiteral("\r\n"));
        return out;
    }
    // The commands of the transcript that start with one of the prefixes.
    QStringList Sent(const QStringList& prefixes)
    {
        QStringList out;
        for (const QString& c : Sent())
            for (const QString& p : prefixes)
                if (c.startsWith(p)) {
                    out << c;
                    // The break lists a command once even when it matches several prefixes.
                    break;
                }
        return out;
    }
    std::vector<QString> BoxTexts()
    {
        std::vector<QString> out;
        for (const MessageBoxRecord& r : link.boxes().Records())
            out.push_back(r.text);
        return out;
    }
    // Declared before page, which is built from link.dlg(), because members are constructed in
    // declaration order.
    SimLink link{RvType::RP};
    FakePage page{link.dlg()};
};

TEST_F(MeasureTest, BackupReadsEveryParameterARunWritesAndRestoreWritesThemBack)
{
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    // The working values (L9M) of thirteen parameters are read first, then the stored values (L9)
    // of 81, 80, 82 and 83.
    EXPECT_EQ(Sent(), QStringList({"L9M 1", "L9M 16", "L9M 17", "L9M 19", "L9M 67", "L9M 81", "L9M 80", "L9M 82",
                                   "L9M 89", "L9M 13", "L9M 47", "L9M 72", "L9M 83", "L9 81", "L9 80", "L9 82", "L9 83"}));
    const QString p67 = link.engine().MParam(67), p72 = link.engine().MParam(72), p19 = link.engine().MParam(19);

    // What a run leaves: its motion parameters, a stage's limiter and multiplier.
    for (const char* w : {"L7M 19 1000", "L7M 67 5000", "L7M 72 0.5", "L7M 16 10000"})
        link.engine().Execute(QString::fromLatin1(w));
    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RestoreParameters(Comm()));
    // The response level was not touched by the run: it is not written.
    EXPECT_EQ(Sent(QStringList{"L7"}).size(), 12);
    EXPECT_EQ(Sent().first(), QStringLiteral("L7M 1 %1").arg(link.engine().MParam(1)));
    EXPECT_EQ(Sent().last(), QStringLiteral("L7M 72 %1").arg(p72));
    EXPECT_EQ(link.engine().MParam(67), p67);
    EXPECT_EQ(link.engine().MParam(72), p72);
    EXPECT_EQ(link.engine().MParam(19), p19);

    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RestoreMotionParameters(Comm()));
    EXPECT_EQ(Sent(QStringList{"L7M"}).size(), 5);
    EXPECT_TRUE(Sent().last().startsWith(QStringLiteral("L7M 89 ")));
}

TEST_F(MeasureTest, AFirstRefusalStopsTheBackupOrTheRestoreWithItsCommand)
{
    // The backup stops at the refused read, so that read is the last command sent and a single box
    // names it.
    link.engine().ForceRefusal(QStringLiteral("L9M 19"));
    EXPECT_FALSE(Tuner().BackupParameters(Comm()));
    EXPECT_EQ(Sent().last(), QStringLiteral("L9M 19"));
    ASSERT_EQ(link.BoxIds(), std::vector<int>({3111}));
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("Command [L9M 19] failed."));

    // A complete backup is taken again so the restore has values. Its box names the refused write
    // without the value, unlike refusals during the drive preparation.
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    link.engine().ForceRefusal(QStringLiteral("L7M 80 *"));
    link.ClearTranscript();
    EXPECT_FALSE(Tuner().RestoreParameters(Comm()));
    EXPECT_TRUE(Sent().last().startsWith(QStringLiteral("L7M 80 ")));
    EXPECT_EQ(BoxTexts().back(), QStringLiteral("Command [L7M 80] failed."));
}

TEST_F(MeasureTest, AfterTheAutoTuningTheResponseLevelGoesBackWithTheServoOnSoNoTuningStarts)
{
    ASSERT_TRUE(link.dlg().ServoOff(0));
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    const QString level = link.engine().MParam(83);
    const QString p80 = link.engine().MParam(80), p81 = link.engine().MParam(81), p82 = link.engine().MParam(82);
    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RunAutoTuning(Comm(), doc.get()));
    // The auto tuning writes 700 to working 89 and level 12 to stored 83 first, and ends with the
    // L1 query.
    EXPECT_EQ(Sent().mid(0, 2), QStringList({"L7M 89 700", "L7 83 12"}));
    EXPECT_EQ(Sent().last(), QStringLiteral("L1"));
    EXPECT_NE(link.engine().MParam(82), p82);   // the driver tuned itself
    EXPECT_FALSE(link.engine().IsMoving());

    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RestoreParameters(Comm()));
    const QStringList sent = Sent();
    const qsizetype write = sent.indexOf(QStringLiteral("L7M 83 %1").arg(level));
    ASSERT_GT(write, 0);
    // The working level goes back bracketed by L21 with M1 before and L21 with M5 after, right
    // behind a write of stored 83. Advancing 10000 then shows that no motion starts and the mode
    // ends at 5.
    EXPECT_EQ(sent.mid(write - 3), QStringList({"L21", "M1", QStringLiteral("L7 83 %1").arg(link.engine().Param(83)),
                                                QStringLiteral("L7M 83 %1").arg(level), "L21", "M5"}));
    link.Advance(10000);
    EXPECT_FALSE(link.engine().IsMoving());
    EXPECT_EQ(link.engine().MParam(83), level);
    EXPECT_EQ(link.engine().MParam(80), p80);
    EXPECT_EQ(link.engine().MParam(81), p81);
    EXPECT_EQ(link.engine().MParam(82), p82);
    EXPECT_EQ(link.engine().Mode(), 5);

    // Written once: a second restore leaves it alone.
    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RestoreParameters(Comm()));
    // Once written, the level is not written again: the second restore sends neither L7M 83 nor
    // any stored write.
    EXPECT_TRUE(Sent(QStringList{"L7M 83", "L7 "}).isEmpty());
}

TEST_F(MeasureTest, ABackupCutShortLeavesTheOneBeforeWithItsStoredGains)
{
    ASSERT_TRUE(link.dlg().ServoOff(0));
    // Taken before the first backup: these are the values the restore must bring back.
    const QString p16 = link.engine().MParam(16), p82 = link.engine().Param(82);
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    // The run's values: its motion parameters and the auto tuning's stored gains.
    ASSERT_TRUE(Tuner().RunAutoTuning(Comm(), doc.get()));
    link.engine().Execute(QStringLiteral("L7M 16 777"));
    ASSERT_NE(link.engine().Param(82), p82);

    // A second backup refused at its last working read, and one at its last stored read.
    for (const char* refused : {"L9M 83", "L9 83"}) {
        link.engine().ForceRefusal(QString::fromLatin1(refused));
        EXPECT_FALSE(Tuner().BackupParameters(Comm())) << refused;
    }
    ASSERT_TRUE(Tuner().RestoreParameters(Comm()));
    EXPECT_EQ(link.engine().MParam(16), p16);
    EXPECT_EQ(link.engine().Param(82), p82);
}

TEST_F(MeasureTest, AfterARunWithAutoTuningTheStoredAndWorkingGainsReadAsBefore)
{
    // The driver holds working gains set apart from its stored ones.
    const int params[] = {80, 81, 82, 83};
    const char* stored[] = {"0.0800", "5.0000", "130.0000", "10"};
    const char* working[] = {"0.0900", "5.5000", "140.0000", "11"};
    // Each reading is stored/working for one parameter, so a change to either side shows.
    auto readings = [&] {
        QStringList out;
        for (int n : params)
            out << link.engine().Param(n) + u'/' + link.engine().MParam(n);
        return out;
    };
    const struct {
        const char* name;
        bool abort;      // Cancel confirmed in the progress box once the auto tuning is done
        bool linkLost;   // the driver stops answering, the link closes and is opened again
    } cases[] = {{"the score table cancelled", false, false}, {"aborted", true, false}, {"link lost", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < std::size(params); ++i) {
            link.engine().SetParam(params[i], QString::fromLatin1(stored[i]));
            link.engine().SetMParam(params[i], QString::fromLatin1(working[i]));
        }
        const QStringList before = readings();
        link.ClearTranscript();
        ASSERT_TRUE(link.dlg().ServoOff(0));
        ASSERT_TRUE(Tuner().BackupParameters(Comm()));
        page.abort = 0;
        // The pump hook runs while the search waits, so the abort is seen at the next check after
        // the stored read of 82 has gone out.
        page.onPump = [&] {
            if (c.abort && link.Transcript().contains(QStringLiteral("L9 82\r\n")))
                page.abort = 1;
        };
        if (c.linkLost)
            link.engine().ForceSilence(QStringLiteral("L16 999"));
        Condition().m_bAutoTuning = 1;
        BOOL ok = FALSE;
        {
            // The block ends the search object before any check below runs.
            CAIGainSearch search(*doc, Comm(), page);
            ok = search.TuneWithAutoTuning();
        }
        // The driver stored the gains of its own tuning.
        ASSERT_NE(link.engine().Param(82), QString::fromLatin1(stored[2]));
        if (c.linkLost) {
            ASSERT_FALSE(link.dlg().IsPortOpen());
            link.dlg().Reset();
        }
        // A finished run is restored as closing the score table does; a failed one goes through
        // ReportFailure, which restores for both codes met here.
        if (ok) {
            ASSERT_TRUE(Tuner().RestoreParameters(Comm()));   // as closing the score table does
        } else {
            EXPECT_EQ(Tuner().GetFailureCode(), c.abort ? CAIGainTuner::kCancelled : CAIGainTuner::kCommandFailed);
            Tuner().ReportFailure(doc.get(), Comm());
        }
        EXPECT_EQ(ok, !c.abort && !c.linkLost);
        link.Advance(10000);
        EXPECT_FALSE(link.engine().IsMoving());
        // In all three paths the stored and working gains match their earlier readings, although
        // the driver stored new gains during its auto tuning.
        EXPECT_EQ(readings(), before);
        link.boxes().Clear();
    }
}

TEST_F(MeasureTest, DrivePreparationWritesTheMotionParametersAndTheFullScale)
{
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    link.ClearTranscript();
    EXPECT_EQ(Tuner().PrepareTuningDrive(Comm(), doc.get()), 1);
    EXPECT_EQ(Sent(), QStringList({"L7M 1 1", "L7M 16 10000", "L7M 17 1", "L7M 13 2", "L7M 47 0", "L7M 67 100000"}));

    // A refusal inside the preparation puts the backed-up values back.
    const struct {
        const char* refused;
        const char* shown;
        UINT icon;
    } cases[] = {{"L7M 16 10000", "Command [L7M 16 10000] failed.", MB_ICONWARNING},
                 {"L7M 67 100000", "Command [L7M 67 100000] failed.", MB_ICONINFORMATION}};
    // A refusal's box names the full command, and its icon depends on which write failed. The
    // command after the refused one is the restore of backup 0, parameter 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        link.boxes().Clear();
        link.ClearTranscript();
        link.engine().ForceRefusal(QString::fromLatin1(c.refused));
        EXPECT_EQ(Tuner().PrepareTuningDrive(Comm(), doc.get()), 0);
        ASSERT_EQ(link.boxes().Records().size(), 1u);
        EXPECT_EQ(link.boxes().Records()[0].text, QString::fromLatin1(c.shown));
        EXPECT_EQ(link.boxes().Records()[0].Icon(), c.icon);
        const QStringList sent = Sent();
        EXPECT_EQ(sent.mid(sent.indexOf(QString::fromLatin1(c.refused)) + 1, 1),
                  QStringList(QStringLiteral("L7M 1 %1").arg(Condition().GetBackup(0))));
        // Backup index 10 matches 47's place in the backup read order, so the restore writes 47
        // back with that value.
        EXPECT_EQ(Sent(QStringList{"L7M 47 "}).last(), QStringLiteral("L7M 47 %1").arg(Condition().GetBackup(10)));
    }
}

TEST_F(MeasureTest, TestProgramStoreSetsTheIntervalAndReadsThePulsesPerTurn)
{
    ASSERT_TRUE(Tuner().StoreProgram(Comm(), doc.get()));
    // Program O998 moves to -90 at F1.00, dwells, moves back to 90 and ends. The reply to L9M 1014
    // sets 540672 pulses a turn. The interval 2 becomes a 0.002 s sample period and 2.0 on the
    // document.
    EXPECT_EQ(Sent(), QStringList({"L7M 1011 2", "L9M 1014 ", "L13",
                                   "L11 O998;N1G105;N2G92.1A0;N3G11;N4G91.1;N5A-90.0F1.00;N6G4P0.1;N7A90.0F1.00;N8M30;"}));
    EXPECT_EQ(Condition().m_nPulsesPerRev, 540672);
    EXPECT_EQ(Condition().m_dSamplePeriod, 0.002);
    EXPECT_EQ(doc->m_dInterval1, 2.0);

    const struct {
        const char* command;
        const char* reply;
        int code;
        const char* text;
    } cases[] = {{"L7M 1011 2", "*", 1, "L7M 1011"},
                 {"L9M 1014 ", "*", 1, "L9M 1014"},
                 {"L9M 1014 ", "0", 1, "L9M 1014"},
                 {"L9M 1014 ", "RESOLUTION", 1, "L9M 1014"},
                 {"L11 *", "*", 5, ""}};
    // A refusal of either setup command, or a pulse reply of 0 or of text, gives code 1 with the
    // command's name and no argument. A refused program send gives code 5 and no text.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.reply);
        Tuner().ClearFailure();
        link.engine().ForceReply(QString::fromLatin1(c.command), QString::fromLatin1(c.reply));
        EXPECT_FALSE(Tuner().StoreProgram(Comm(), doc.get()));
        EXPECT_EQ(Tuner().GetFailureCode(), c.code);
        EXPECT_EQ(Tuner().GetFailureText(), QString::fromLatin1(c.text));
    }
}

TEST_F(MeasureTest, GainsOfACellAndWhetherTheyMayBeWritten)
{
    CPIDTableRPRV7124 table;
    Tuner().Table().SetFileIdentity(QStringLiteral("100000"), QStringLiteral("0.3"));
    Tuner().ResetRecord(8, 6);
    ASSERT_TRUE(Tuner().BeginCellRecord(&page, doc.get()));
    const CAIGainSpeedRecord& r = Tuner().Record();
    EXPECT_EQ(r.m_dP, table.GetPGain(8, 6));
    EXPECT_EQ(r.m_dD, table.GetDGain(8, 6));
    EXPECT_EQ(r.m_dI, table.GetIGain(8, 6));
    EXPECT_EQ(r.m_dIWritten, RoundToDecimals(table.GetIGain(8, 6) * 0.3, 4));
    EXPECT_EQ(r.m_nInRange, 1);
    // The time of the measurement is the caption of channel 1, the record and the page.
    EXPECT_EQ(page.captions, QStringList(r.m_strCaption));
    EXPECT_EQ(doc->m_strCaption1, r.m_strCaption);

    // All three gains are sent even when one is refused.
    link.engine().ForceRefusal(QStringLiteral("L7M 81 *"));
    // 81 is refused first, yet 80 and 82 are still sent; the call returns false and D comes last.
    EXPECT_FALSE(Tuner().WritePidGains(Comm()));
    EXPECT_EQ(Sent(QStringList{"L7M 8"}).size(), 3);
    EXPECT_EQ(Sent().last(), Format("L7M 82 %.4f", r.m_dD));

    // Gains beyond a parameter's limit: score 0, never written.
    LandscapeDriver::ScoreByLandscape(Tuner());
    // The landscape table puts every cell with g1 3 beyond the limits, so (3, 4) gets score 0 and
    // in-range 0 and its gains are not written.
    Condition().SetPidTable(std::make_unique<LandscapeGainTable>([](int g1, int) { return g1 == 3; }));
    Tuner().ResetRecord(3, 4);
    EXPECT_FALSE(Tuner().ComputeCellGains(doc.get()));
    EXPECT_EQ(Tuner().Record().m_nInRange, 0);
    EXPECT_EQ(Tuner().Record().m_nScore, 0);
    // The range marks go to every cell not measured, (0, 0) aside.
    Tuner().Table().SetRangeCheck(0, 0, 7);
    // Cells not measured get 0 beyond the limits and 1 within, so (3, 9) reads 0 and (4, 9) reads
    // 1, while (0, 0) keeps the 7 set just before.
    Tuner().MarkGridByRange(doc.get());
    EXPECT_EQ(Tuner().Table().GetRangeCheck(3, 9), 0);
    EXPECT_EQ(Tuner().Table().GetRangeCheck(4, 9), 1);
    EXPECT_EQ(Tuner().Table().GetRangeCheck(0, 0), 7);
}

struct AlarmCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> replies;   // forced, once each, in order
    BOOL result;
    int ok;
    int code;
    const char* text;
    bool started;
};

TEST_F(MeasureTest, CheckMoveAlarmsAndRefusals)
{
    // ok starts at 9 and is set only once an alarm query answers: 1 without an alarm, 0 with one.
    // Failures before that, such as a refused start or refused gains, leave the 9.
    const AlarmCase cases[] = {
        {"no alarm", {}, TRUE, 1, -1, "", true},
        {"alarm cleared by the reset", {{"L22", "11 "}}, TRUE, 0, -1, "", true},
        {"alarm persists", {{"L22", "11 "}, {"L22", "41 "}}, FALSE, 0, 11, "41 ", true},
        {"alarm query fails", {{"L22", "*"}}, FALSE, 9, 1, "L22", true},
        {"reset refused", {{"L22", "11 "}, {"S7", "*"}}, FALSE, 0, 1, "S7", true},
        {"position not read", {{"L22", "11 "}, {"L6", "*"}}, FALSE, 0, 1, "L6", true},
        {"program not selected", {{"L16 999", "*"}}, FALSE, 9, 1, "L16", false},
        {"start refused", {{"S1", "*"}}, FALSE, 9, 1, "S1", true},
        {"gains refused", {{"L7M 82 *", "*"}}, FALSE, 9, 7, "", false},
    };
    Tuner().ResetRecord(8, 6);
    // The gains of cell (8, 6) are computed once; every case writes them again in its check move.
    ASSERT_TRUE(Tuner().ComputeCellGains(doc.get()));
    for (const AlarmCase& c : cases) {
        SCOPED_TRACE(c.name);
        Tuner().ClearFailure();
        Tuner().Record().m_strAlarm = QStringLiteral("NO ALARM");
        link.ClearTranscript();
        for (const auto& [command, reply] : c.replies)
            link.engine().ForceReply(QString::fromLatin1(command), QString::fromLatin1(reply));
        int ok = 9;
        EXPECT_EQ(Tuner().RunCheckMove(Comm(), doc.get(), ok, 1), c.result);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(Tuner().GetFailureCode(), c.code);
        EXPECT_EQ(Tuner().GetFailureText(), QString::fromLatin1(c.text));
        EXPECT_EQ(Sent().contains(QStringLiteral("S1")), c.started);
        // Clearing the leftovers keeps one case's forced replies and alarms from reaching the next
        // case.
        link.engine().ClearForcedReplies();
        link.engine().SetAlarms({});
    }
    // The form-1 move writes the check limit first, then the gains, then runs program n + 1.
    Tuner().ClearFailure();
    link.ClearTranscript();
    int ok = 0;
    ASSERT_TRUE(Tuner().RunCheckMove(Comm(), doc.get(), ok, 1));
    EXPECT_EQ(Sent(QStringList{"L7M", "L16", "S1", "L22"}),
              QStringList({"L7M 19 200", Format("L7M 81 %.4f", Tuner().Record().m_dP),
                           Format("L7M 80 %.4f", Tuner().Record().m_dIWritten),
                           Format("L7M 82 %.4f", Tuner().Record().m_dD), "L16 999", "S1", "L22"}));
}

TEST_F(MeasureTest, AnAlarmFoundByTheCheckKeepsItsTextInTheRecord)
{
    Tuner().ResetRecord(8, 6);
    ASSERT_TRUE(Tuner().ComputeCellGains(doc.get()));
    link.engine().ForceReply(QStringLiteral("L22"), QStringLiteral("11 "));
    link.ClearTranscript();
    // With alarm 11 the check returns kAlarmCleared, and the record keeps that first alarm text.
    EXPECT_EQ(Tuner().CheckAlarm(Comm(), doc.get()), CAIGainTuner::kAlarmCleared);
    EXPECT_EQ(Tuner().Record().m_strAlarm, QStringLiteral("11 "));
    // The motor is seen standing before the servo goes off and the alarm is reset.
    EXPECT_EQ(Sent(QStringList{"L22", "L6", "M5", "S7"}), QStringList({"L22", "L6", "L6", "M5", "S7", "L22"}));
}

TEST_F(MeasureTest, MotionEitherWayCountsAsMoving)
{
    const struct {
        const char* first;
        const char* second;
        BOOL moving;
    } cases[] = {{"10.000", "10.500", TRUE}, {"10.500", "10.000", TRUE}, {"10.000", "10.005", FALSE},
                 {"10.000", "*", FALSE}};
    // Two L6 readings 0.5 apart count as moving in either direction, 0.005 apart do not, and a
    // refused second reading counts as standing.
    for (const auto& c : cases) {
        link.engine().ForceReply(QStringLiteral("L6"), QString::fromLatin1(c.first));
        link.engine().ForceReply(QStringLiteral("L6"), QString::fromLatin1(c.second));
        EXPECT_EQ(Tuner().IsMoving(Comm()), c.moving) << c.first << " " << c.second;
    }
    // A motor that keeps turning after an alarm: 300 rounds of two readings, then failure code 8.
    int position = 0;
    // Every L6 reply is one more than the last, so the motor always reads as moving. The wait runs
    // its full 300 rounds: 600 readings and 300000 ms slept, 1000 ms a round.
    link.engine().SetHandler([&](const QString& c) -> std::optional<QByteArray> {
        if (c != u"L6")
            return std::nullopt;
        return QByteArray::number(++position) + ".000\r\n";
    });
    const DWORD before = link.Slept();
    EXPECT_FALSE(Tuner().WaitMotorStop(Comm()));
    EXPECT_EQ(position, 600);
    EXPECT_EQ(link.Slept() - before, 300000u);
}

TEST_F(MeasureTest, OneCellOnTheSimulatedActuator)
{
    CAIGainSearch search(*doc, Comm(), page);
    ASSERT_TRUE(Tuner().StoreProgram(Comm(), doc.get()));
    ASSERT_TRUE(Tuner().StoreCheckProgram(Comm(), doc.get()));
    Tuner().ResetRecord(9, 6);
    link.ClearTranscript();
    const DWORD before = link.Slept();
    ASSERT_EQ(search.MeasureCell(), CAIGainSearch::kMeasured);
    const CAIGainSpeedRecord* r = Tuner().Table().GetCellRecord(9, 6);
    EXPECT_EQ(r->m_nMeasured, 1);
    EXPECT_GE(r->m_nScore, 80);
    EXPECT_EQ(r->m_strAlarm, QStringLiteral("NO ALARM"));
    EXPECT_EQ(Condition().m_nShownG1, 9);
    EXPECT_EQ(Condition().m_nShownG2, 6);
    // A fresh working record once the cell is stored; the page got its scale.
    EXPECT_EQ(Tuner().Record().m_nG1, 1);
    EXPECT_EQ(page.rpmScales, QStringList("3"));   // 90 degrees in 1 s peak near 26 rpm
    // The check move runs program 999 at limit 200. The limit then goes to 1000 for the test move
    // on program 998, and the two traces are fetched with L80 66 and L80 67.
    EXPECT_EQ(Sent(QStringList{"L7M 19", "L16", "S1", "L80"}),
              QStringList({"L7M 19 200", "L16 999", "S1", "L7M 19 1000", "L16 998", "S1", "L80 66", "L80 67"}));
    // Waits: check move 1 s, test move 3.1 s, five servo changes of 0.5 s.
    EXPECT_EQ(link.Slept() - before, 1000u + 3100u + 5 * 500u);

    // An aggressive cell within the limits alarms: scored -1.
    Tuner().ResetRecord(11, 11);
    // Depending on when the alarm is met the status is either code, but the score is -1 either way
    // and the alarm text is kept.
    const int status = search.MeasureCell();
    EXPECT_TRUE(status == CAIGainSearch::kMeasured || status == CAIGainSearch::kCheckAlarm) << status;
    EXPECT_EQ(Tuner().Table().GetScore(11, 11), -1);
    EXPECT_NE(Tuner().Table().GetCellRecord(11, 11)->m_strAlarm, QStringLiteral("NO ALARM"));
    // The cells beyond the limits are stepped over without a move.
    Tuner().ResetRecord(15, 15);
    link.ClearTranscript();
    EXPECT_EQ(search.MeasureCell(), CAIGainSearch::kOutOfRange);
    EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(MeasureTest, AutoTuningStageStartsAtTheCellOfTheActuatorsOwnTuning)
{
    // Level 12 on the default load tunes the gains of cell (6, 7).
    ASSERT_TRUE(link.dlg().ServoOff(0));
    CAIGainSearch search(*doc, Comm(), page);
    ASSERT_TRUE(search.TuneFromAutoTuning());
    EXPECT_EQ(Condition().m_nCurrentG1, 6);
    EXPECT_EQ(Condition().m_nCurrentG2, 7);
    EXPECT_EQ(Tuner().Table().IsMeasured(6, 7), 1);
    EXPECT_GT(Tuner().Table().GetScore(6, 7), 50);
}

TEST_F(MeasureTest, ACaptureThatNeverCompletesEndsWithItsCommandOrWithCancel)
{
    ASSERT_TRUE(Tuner().StoreProgram(Comm(), doc.get()));
    CAIGainSearch search(*doc, Comm(), page);
    Tuner().ResetRecord(9, 6);
    // The driver never answers the first trace request, so the capture waits out its whole limit;
    // receive mode returns to 0 after the failure.
    link.engine().ForceSilence(QStringLiteral("L80 66"));
    const DWORD before = link.Slept();
    EXPECT_EQ(page.CaptureSpeedRecord(doc.get()), 0);
    EXPECT_EQ(Tuner().GetFailureCode(), 1);
    EXPECT_EQ(Tuner().GetFailureText(), QStringLiteral("L80 66"));
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    // The limit: twice the wire time of the trace at 9600 baud, the recording and 5 s.
    EXPECT_GT(link.Slept() - before, 30000u);
    EXPECT_LT(link.Slept() - before, 40000u);

    // The silent driver still owes the trace: opening the port again lets it
    // go (the next exchange would give it up as a reply time-out).
    EXPECT_TRUE(link.dlg().IsOwed());
    link.dlg().Reset();
    EXPECT_FALSE(link.dlg().IsOwed());
    EXPECT_TRUE(link.BoxIds().empty());

    // Cancel confirmed while the second trace is awaited.
    Tuner().ClearFailure();
    link.engine().ForceSilence(QStringLiteral("L80 67"));
    // The abort is raised once the second trace request is sent, so Cancel arrives while that
    // trace is awaited. It leaves code 0 and the cell unmeasured.
    page.onPump = [&] {
        if (Sent().contains(QStringLiteral("L80 67")))
            page.abort = 1;
    };
    EXPECT_EQ(page.CaptureSpeedRecord(doc.get()), 0);
    EXPECT_EQ(Tuner().GetFailureCode(), 0);
    EXPECT_EQ(link.dlg().GetRecvMode(), 0);
    EXPECT_FALSE(Tuner().Table().IsMeasured(9, 6));
}

TEST_F(MeasureTest, FailuresAreReportedByTheirCode)
{
    // The backup gives the restoring codes values to write.
    ASSERT_TRUE(Tuner().BackupParameters(Comm()));
    const struct {
        int code;
        const char* text;
        std::vector<int> boxes;
        const char* lastText;
        bool restores;
    } cases[] = {
        {0, "", {}, nullptr, true},
        {1, "L22", {6043}, "AI gain tuning ended abnormally.\nSwitch the ROTIVEN off and on again.\nFailure : L22", true},
        {2, "", {}, nullptr, true},
        {3, "", {}, nullptr, true},
        {4, "", {}, nullptr, true},
        {5, "", {6043}, nullptr, true},
        {6, "", {6043}, nullptr, true},
        {7, "", {6042}, nullptr, true},
        {8, "", {3118}, nullptr, true},
        {9, "", {6049}, nullptr, true},
        {10, "", {0, 6043}, nullptr, true},
        {11, "41 ", {6043}, "AI gain tuning ended abnormally.\nSwitch the ROTIVEN off and on again.\nALM : 41 ", false},
    };
    // For each code, the test checks the boxes shown, the last box text where one is given,
    // whether the restore writes parameter 1, and whether results may be shown. Every code
    // restores except 11, every box carries the error icon, and codes 2, 3, 4 and 10 hide the
    // results.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        link.boxes().Clear();
        link.ClearTranscript();
        Tuner().SetFailure(c.code, QString::fromLatin1(c.text));
        Tuner().ReportFailure(doc.get(), Comm());
        EXPECT_EQ(link.BoxIds(), c.boxes);
        if (c.lastText) {
            EXPECT_EQ(BoxTexts().back(), QString::fromLatin1(c.lastText));
        }
        EXPECT_EQ(!Sent(QStringList{"L7M 1 "}).isEmpty(), c.restores);
        for (const MessageBoxRecord& r : link.boxes().Records())
            EXPECT_EQ(r.Icon(), MB_ICONERROR);
        EXPECT_EQ(Tuner().CanShowResult(), c.code != 2 && c.code != 3 && c.code != 4 && c.code != 10);
    }
    link.boxes().Clear();
    // Code 10's first box, the one with id 0, carries the temporary file text; the common box
    // follows it.
    Tuner().SetFailure(10, QString());
    Tuner().ReportFailure(doc.get(), Comm());
    EXPECT_EQ(BoxTexts().front(), QStringLiteral("Tmp file I/O failure"));
}

} // namespace
