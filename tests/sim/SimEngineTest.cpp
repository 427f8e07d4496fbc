/*
 * Drives the simulated actuator engine directly, with no link: bytes go in through Receive, are
 * assembled into lines and answered with reply bytes, and each test checks the replies and the
 * engine's state after them. Ask wraps one command and insists on exactly one CRLF-terminated
 * reply line, and Lines splits multi-line streams. Tests that depend on time go through
 * EngineDriver, whose Wait advances a simulated clock, so moves, dwells, monitor timestamps and
 * recordings are checked to the millisecond without real waiting. Setters such as SetParam,
 * SetAlarms and ForceReply shape the engine's state before a command, and getters such as Position
 * and Transcript check it afterwards.
 */
#include "engine/SimEngine.h"

#include "driver/RvTypeCodes.h"
#include "generators/codec/TableProgramCodec.h"
#include "sim/EngineDriver.h"

#include <gtest/gtest.h>

namespace {

using sim::SimEngine;

// The single reply line of a command (without its line end).
QString Ask(SimEngine& e, const QString& command)
{
    // Any reply of more than one line fails the test here: the reply must end in CRLF, and nothing
    // left after chopping it may contain a line feed.
    QByteArray out = e.Receive(command.toLatin1() + "\r\n");
    EXPECT_TRUE(out.endsWith("\r\n")) << command.toStdString();
    out.chop(2);
    EXPECT_FALSE(out.contains('\n')) << command.toStdString();
    return QString::fromLatin1(out);
}

QStringList Lines(const QByteArray& bytes)
{
    // Splitting "A\r\nB\r\n" gives "A", "B" and an empty string; the empty last element is
    // dropped, and empty input gives an empty list.
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

TEST(SimEngine, IdentificationPerSeries)
{
    // Each row is a series and its expected identification replies; iface is "*" where the engine
    // refuses that read for the series.
    const struct {
        std::int16_t type;
        const char* rom;
        const char* model;
        const char* r1019;
        const char* iface;   // "*" when the series has no interface kind
    } cases[] = {
        {RvType::K, "Ver3.40K.A", "RV3108", "0", "*"},
        {RvType::QK, "Ver3.30QK.A", "RV3108", "0", "*"},
        {RvType::P, "Ver3.70P.A", "RV3116", "0", "*"},
        {RvType::QP, "Ver3.70QP.A", "RV7124", "0", "*"},
        {RvType::RK, "Ver4.02.00QP3", "RV7152", "8", "2"},
        {RvType::RP, "Ver4.02.00QP3", "RV7124", "3", "2"},
        {RvType::NV, "Ver6.00.00NV", "RV8101", "0", "2"},
        {RvType::YP, "Ver7.01.00YP", "RV9108", "0", "2"},
    };
    for (const auto& c : cases) {
        SimEngine e(c.type);
        EXPECT_EQ(Ask(e, "L88"), c.rom);
        EXPECT_EQ(Ask(e, "L9M 1006"), c.model);
        EXPECT_EQ(Ask(e, "L9M 1019"), c.r1019);
        EXPECT_EQ(Ask(e, "L9M 1020"), c.iface);
        EXPECT_EQ(Ask(e, "L9M 1015"), "00");
        EXPECT_FALSE(Ask(e, "L89").isEmpty());
        // The engine's series name maps back to the same type code.
        EXPECT_EQ(SimEngine::TypeFromSeriesName(e.SeriesName()), c.type);
    }
    // Lowercase "yp" still maps to YP, while an unknown name maps to Undefined rather than
    // failing.
    EXPECT_EQ(SimEngine::TypeFromSeriesName("yp"), RvType::YP);
    EXPECT_EQ(SimEngine::TypeFromSeriesName("ZZ"), RvType::Undefined);
}

TEST(SimEngine, SeriesParameterDefaults)
{
    const struct {
        std::int16_t type;
        int number;
        const char* value;
    } cases[] = {
        {RvType::K, 11, "60"},   {RvType::RP, 11, "999"},   {RvType::YP, 16, "15000"},
        {RvType::P, 16, "2000"}, {RvType::NV, 101, "8"},    {RvType::RP, 101, "0"},
        {RvType::QK, 72, "0.3"}, {RvType::RK, 72, "0.3"},   {RvType::RP, 72, "1"},
        {RvType::YP, 21, "9999"}, {RvType::NV, 53, "1"},    {RvType::RK, 53, "0"},
        {RvType::P, 26, "1"},    {RvType::YP, 50, "32768"}, {RvType::QP, 6, "0.1"},
        {RvType::K, 120, "0"},
    };
    // Each case uses a fresh engine, so the default is read untouched; one parameter number has
    // different defaults per series, for example 11 is 60 on K and 999 on RP.
    for (const auto& c : cases) {
        SimEngine e(c.type);
        EXPECT_EQ(Ask(e, QStringLiteral("L9 %1").arg(c.number)), c.value)
            << e.SeriesName().toStdString() << " " << c.number;
    }
}

TEST(SimEngine, ParametersAndTheirMForm)
{
    SimEngine e(RvType::RP);
    EXPECT_EQ(Ask(e, "L7 7 1"), "0");
    EXPECT_EQ(Ask(e, "L9 7"), "1");
    EXPECT_EQ(Ask(e, "L7 2 1.2500"), "0");
    EXPECT_EQ(Ask(e, "L9 2"), "1.2500");
    // The M form of 1-120 reads the parameter until an M-form value is set.
    EXPECT_EQ(Ask(e, "L9M 7"), "1");
    EXPECT_EQ(Ask(e, "L7M 52 999"), "0");
    EXPECT_EQ(Ask(e, "L9M 52"), "999");
    // After "L7M 52 999" the M form reads 999, but the plain form still reads the stored 0: L7M
    // sets a working value apart from the stored one.
    EXPECT_EQ(Ask(e, "L9 52"), "0");
    EXPECT_EQ(Ask(e, "L9 40"), "0");      // the setting
    EXPECT_EQ(Ask(e, "L9M 40"), "240");   // the maximum speed
    EXPECT_EQ(Ask(e, "L9m 90"), "0");
    // A trailing space after the number is tolerated.
    EXPECT_EQ(Ask(e, "L9M 1014 "), "540672");
    // Parameter numbers run from 1 to 120, so 121 is refused for both reading and writing.
    EXPECT_EQ(Ask(e, "L9 121"), "*");
    EXPECT_EQ(Ask(e, "L7 121 1"), "*");
    EXPECT_EQ(Ask(e, "L7 7 abc"), "*");
    // "L7" writes the stored value, which the M form reads from then on, also
    // where a working value was set apart with "L7M" before.
    for (int n : {19, 36, 40, 52, 80}) {
        EXPECT_EQ(Ask(e, QStringLiteral("L7M %1 11").arg(n)), "0");
        // Between the L7M write and the L7 write, the plain read still gives the series default,
        // or 0 for 52.
        EXPECT_EQ(Ask(e, QStringLiteral("L9 %1").arg(n)), n == 52 ? "0" : e.DefaultParam(n)) << n;
        EXPECT_EQ(Ask(e, QStringLiteral("L7 %1 22").arg(n)), "0");
        EXPECT_EQ(Ask(e, QStringLiteral("L9M %1").arg(n)), "22") << n;
        EXPECT_EQ(Ask(e, QStringLiteral("L9 %1").arg(n)), "22") << n;
    }
}

TEST(SimEngine, PointTableOnlyInPointTableSeries)
{
    SimEngine rp(RvType::RP);
    EXPECT_EQ(Ask(rp, "L9 197"), "1");
    EXPECT_EQ(Ask(rp, "L7 203 90500"), "0");
    EXPECT_EQ(Ask(rp, "L9 203"), "90500");
    EXPECT_EQ(Ask(rp, "L9 519"), "0");
    // 519 is the last readable point-table number; 520 is refused.
    EXPECT_EQ(Ask(rp, "L9 520"), "*");
    // A row set directly on the engine reads back through L9, here 8 at 515 and 45000 at 518 for
    // row 63.
    rp.SetPointRow(63, 8, 1, 1, "45000", "2000");
    EXPECT_EQ(Ask(rp, "L9 515"), "8");
    EXPECT_EQ(Ask(rp, "L9 518"), "45000");

    SimEngine p(RvType::P);
    // On the P series, point-table numbers are refused for both reading and writing.
    EXPECT_FALSE(p.HasPointTable());
    EXPECT_EQ(Ask(p, "L9 197"), "*");
    EXPECT_EQ(Ask(p, "L7 200 1"), "*");
}

TEST(SimEngine, ProgramsAndDirectory)
{
    SimEngine e(RvType::RP);
    EXPECT_EQ(Ask(e, "L13"), "[000]");
    EXPECT_EQ(Ask(e, "L11 O5;G90A10F2;M30;"), "0");
    EXPECT_EQ(Ask(e, "L11 O0;M30;"), "0");
    EXPECT_EQ(Ask(e, "L11 O1;M30;"), "0");
    // The directory lists its count in three digits, then the program numbers in ascending order,
    // each followed by a space, whatever order they were written in.
    EXPECT_EQ(Ask(e, "L13"), "[003] 0 1 5 ");
    EXPECT_EQ(Ask(e, "L12 5"), "O5;G90A10F2;M30;");
    // A program that does not exist is refused by L12 and by L17.
    EXPECT_EQ(Ask(e, "L12 6"), "*");
    EXPECT_EQ(Ask(e, "L17 6"), "*");
    EXPECT_EQ(Ask(e, "L17 0"), "0");
    EXPECT_EQ(Ask(e, "L13"), "[002] 1 5 ");
    // L17 9999 deletes every program, not one numbered 9999.
    EXPECT_EQ(Ask(e, "L17 9999"), "0");
    EXPECT_TRUE(e.ProgramNumbers().empty());
    // A program without its O number, with O1000, without its terminator, or with no text at all
    // is refused.
    for (const char* bad : {"L11 5;M30;", "L11 O1000;M30;", "L11 O5", "L11"})
        EXPECT_EQ(Ask(e, bad), "*") << bad;
    EXPECT_EQ(Ask(e, "L16 5"), "0");
    EXPECT_EQ(Ask(e, "L10"), "5");
}

TEST(SimEngine, FactoryResetRestoresDefaultsAndClearsPrograms)
{
    SimEngine e(RvType::NV);
    e.SetProgram(3, "O3;M30;");
    e.SetParam(7, "1");
    e.SetFactoryResetGuard("24680");
    // A wrong guard code is refused and leaves the reset count at zero.
    EXPECT_EQ(Ask(e, "L17 13579"), "*");
    EXPECT_EQ(e.FactoryResetCount(), 0);
    EXPECT_EQ(Ask(e, "L17 24680"), "0");
    EXPECT_EQ(e.FactoryResetCount(), 1);
    EXPECT_FALSE(e.HasProgram(3));
    // Parameter 7 goes back to the NV default of "2", and programs are cleared along with it.
    EXPECT_EQ(e.Param(7), "2");
    EXPECT_EQ(Ask(e, "L9M 1020"), "2");
}

TEST(SimEngine, EveryModeOfTheTerminalsListIsAccepted)
{
    SimEngine e(RvType::RP);
    // After each accepted mode, L21 reads that mode back.
    for (const char* mode : {"M1", "M2", "M3", "M4", "M5", "M6", "M7", "M10"}) {
        EXPECT_EQ(Ask(e, mode), "0") << mode;
        EXPECT_EQ(Ask(e, "L21"), mode);
    }
    // M0, M8, M9 and M11 are outside the list, and "M 1" is refused because of its space.
    for (const char* bad : {"M0", "M8", "M9", "M11", "M 1"})
        EXPECT_EQ(Ask(e, bad), "*") << bad;
}

TEST(SimEngine, AlarmsAndTheirReset)
{
    SimEngine e(RvType::RP);
    EXPECT_EQ(Ask(e, "L1"), "NO ALARM");
    e.SetAlarms({"41", "C0"});
    // L1 shows "ALM" with the first character of each code, so "41" gives ALM4 and "C0" gives
    // ALMC, each followed by a space.
    EXPECT_EQ(Ask(e, "L1"), "ALM4 ALMC ");
    EXPECT_EQ(Ask(e, "L22"), "41 C0 ");
    EXPECT_EQ(Ask(e, "S7"), "0");
    EXPECT_EQ(Ask(e, "L1"), "NO ALARM");
    // S7 clears the active alarms, but L91 still lists them afterwards.
    EXPECT_EQ(Ask(e, "L91"), "41 C0 ");
}

TEST(SimEngine, PositionsInTheFourFormsFollowTheMoves)
{
    EngineDriver d;
    // A turn is 540672 counts, so a quarter, 135168, reads 90.000 degrees in L4.
    d.engine.SetPosition(540672 / 4);
    EXPECT_EQ(d.Ask("L3"), "135168");
    EXPECT_EQ(d.Ask("L4"), "90.000");
    // With parameter 3 set to the current count, the position relative to it, from L5 and L6, is
    // zero.
    d.engine.SetParam(3, "135168");
    EXPECT_EQ(d.Ask("L5"), "0");
    EXPECT_EQ(d.Ask("L6"), "0.000");
    // Moves take their time: 45 degrees at 2 rpm take 3.75 s.
    EXPECT_EQ(d.Ask("S3 G90.1A45.000F2"), "0");
    // 2 rpm is 12 degrees a second, so 45 degrees take 3.75 s; the target of 540672 / 8 counts is
    // set at once, while L6 follows the clock.
    EXPECT_EQ(d.engine.Position(), 135168 + 540672 / 8);   // where it is going
    EXPECT_EQ(d.Ask("L6"), "0.000");
    d.Wait(6000);
    EXPECT_EQ(d.Ask("L6"), "45.000");
    EXPECT_EQ(d.Ask("S3 G91.1A-90F2"), "0");
    // Moving -90 degrees at 2 rpm takes 7.5 s, so 10 s of simulated time is enough.
    d.Wait(10000);
    EXPECT_EQ(d.Ask("L6"), "-45.000");
    // "G92" gives the position a new user coordinate; S4 returns to the
    // origin of parameter 3, 55 degrees on in the new coordinates.
    EXPECT_EQ(d.Ask("S3 G92A10"), "0");
    EXPECT_EQ(d.Ask("L6"), "10.000");
    EXPECT_EQ(d.Ask("S4"), "0");
    d.Wait(10000);
    EXPECT_EQ(d.Ask("L3"), "135168");
    // After G92, the actuator at -45 degrees reads 10, so the origin, 45 degrees on, reads 10 + 45
    // = 55.
    EXPECT_EQ(d.Ask("L6"), "55.000");
    // A driver with its servo off does not move.
    EXPECT_EQ(d.Ask("M5"), "0");
    EXPECT_EQ(d.Ask("S3 G91.1A30F10"), "0");
    d.Wait(5000);
    EXPECT_EQ(d.Ask("L3"), "135168");
    EXPECT_EQ(d.Ask("L2 5FFFFC0"), "0000");
    // The I/O word is set with a lowercase address and read back with uppercase, so address
    // matching ignores case.
    d.engine.SetIoWord("5ffffc0", "0008");
    EXPECT_EQ(d.Ask("L2 5FFFFC0"), "0008");
}

TEST(SimEngine, GainSwitchInTheOldRamDumpForm)
{
    SimEngine e(RvType::P);
    e.SetGainSwitch("35");
    // Two addresses give three lines; every line shows the digits of "35" split into 03 and 05 at
    // columns 11 and 14.
    const QStringList lines = Lines(e.Receive("L99 FFFF83B0 FFFF83B1\r\n"));
    ASSERT_EQ(lines.size(), 3);
    for (const QString& l : lines) {
        EXPECT_EQ(l.mid(11, 2), "03");
        EXPECT_EQ(l.mid(14, 2), "05");
    }
}

TEST(SimEngine, SpeedStreamsSendAThousandLinesAndTheMonitorFormsACloser)
{
    SimEngine e(RvType::YP);
    std::vector<int> samples(1000);
    samples[0] = -12;
    samples[999] = 345;
    e.SetSpeedSamples(samples);
    const struct {
        const char* command;
        int lines;
    } cases[] = {{"L15", 1000}, {"L20", 1000}, {"L80 66", 1001}, {"L80 67", 1001}};
    for (const auto& c : cases) {
        const QStringList lines = Lines(e.Receive(QByteArray(c.command) + "\r\n"));
        ASSERT_EQ(lines.size(), c.lines) << c.command;
        EXPECT_EQ(lines[0], "-12");
        EXPECT_EQ(lines[999], "345");
    }
    // Without a recording the actuator has been still: zeros.
    SimEngine fresh(RvType::RP);
    // With no samples set, a fresh engine streams 1000 zeros.
    EXPECT_EQ(Lines(fresh.Receive("L15\r\n")), QStringList(1000, "0"));
}

TEST(SimEngine, MonitorLinesCarryTheMillisecondTheyWereSampledAt)
{
    EngineDriver d(RvType::YP);
    // With four lines per request, every L81 reply below has at most four lines.
    d.engine.SetIoMonitorLinesPerRequest(4);
    EXPECT_EQ(d.Ask("L80 2"), "0");
    EXPECT_TRUE(d.engine.IoMonitorOn());
    // Asked at once: the samples of the milliseconds up to now, time 0 for
    // the first line the driver sends.
    EXPECT_EQ(d.Lines("L81"), QStringList({"0 0000 0000 0", "1 0000 0000 0", "2 0000 0000 0", "3 0000 0000 0"}));
    EXPECT_TRUE(d.Lines("L81").isEmpty());   // no time has passed since
    d.Wait(2);
    EXPECT_EQ(d.Lines("L81"), QStringList({"4 0000 0000 0", "5 0000 0000 0"}));
    // Spread over the time since, the last one sampled now: no time lost.
    d.Wait(1000);
    // The last line carries the current millisecond, 1005, and the other lines step back by 250
    // from it: 755, 505 and 255.
    EXPECT_EQ(d.Lines("L81"), QStringList({"255 0000 0000 0", "505 0000 0000 0", "755 0000 0000 0", "1005 0000 0000 0"}));
    d.Wait(999);
    EXPECT_EQ(d.Lines("L81"), QStringList({"1254 0000 0000 0", "1504 0000 0000 0", "1754 0000 0000 0", "2004 0000 0000 0"}));
    EXPECT_EQ(d.Ask("L80 0"), "0");
    EXPECT_FALSE(d.engine.IoMonitorOn());

    // Switched on again after a while: the lines start from that moment, on
    // the same clock.
    d.Wait(60000);
    EXPECT_EQ(d.Ask("L80 2"), "0");
    d.Wait(400);
    // The clock kept running while the monitor was off: 2004 + 60000 + 400 = 62404, and the lines
    // step back by 100 over the 400 ms.
    EXPECT_EQ(d.Lines("L81"), QStringList({"62104 0000 0000 0", "62204 0000 0000 0", "62304 0000 0000 0", "62404 0000 0000 0"}));
}

TEST(SimEngine, WaveformAcquisitionStopsWhenItsRecordingIsComplete)
{
    EngineDriver d;
    // 1000 samples at 3 ms each make the recording take 3 s, which is the delay of the STOP reply.
    EXPECT_EQ(d.Ask("L7M 1011 3"), "0");   // 3 ms a sample: 3 s
    const std::vector<SimEngine::TimedReply> replies = d.engine.ReceiveTimed("L23\r\n");
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].delayMs, 0u);
    EXPECT_EQ(replies[0].bytes, "MONITOR START\r\n");
    EXPECT_EQ(replies[1].delayMs, 3000u);
    EXPECT_EQ(replies[1].bytes, "MONITOR STOP\r\n");
    // Asked for while it is being taken, the recording comes when it is complete.
    d.Wait(1000);
    const std::vector<SimEngine::TimedReply> trace = d.engine.ReceiveTimed("L80 67\r\n");
    ASSERT_EQ(trace.size(), 1u);
    // One second into the three-second recording, the trace is held back for the 2000 ms that
    // remain, then sent as 1001 lines.
    EXPECT_EQ(trace[0].delayMs, 2000u);
    EXPECT_EQ(Lines(trace[0].bytes).size(), 1001);
}

TEST(SimEngine, UnknownAndMalformedCommandsAreRefused)
{
    SimEngine e(RvType::RP);
    // Refusals cover an empty line, unknown commands, missing, extra or non-numeric arguments, and
    // arguments on commands that take none.
    for (const char* bad : {"", "X1", "L999", "L9", "L9 x", "L9 1 2", "L7 5", "L21 1", "L2 XYZ",
                            "L12", "L17", "L80 5", "S9", "M1 2", "L88 1"})
        EXPECT_EQ(Ask(e, bad), "*") << bad;
}

TEST(SimEngine, TranscriptAndLineAssembly)
{
    SimEngine e(RvType::RP);
    EXPECT_TRUE(e.Receive("L2").isEmpty());
    EXPECT_EQ(e.PendingInput(), "L2");
    // The pending "L2" is completed by "1\r\n" into L21, a bare LF also ends "L13", and the
    // trailing "L8" waits for its line end.
    EXPECT_EQ(e.Receive("1\r\nL13\nL8"), "M1\r\n[000]\r\n");
    // The transcript keeps each completed line with its own line ending; the pending "L8" is not
    // in it.
    EXPECT_EQ(e.Transcript(), QStringList({"L21\r\n", "L13\n"}));
    EXPECT_EQ(e.PendingInput(), "L8");
}

TEST(SimEngine, ReceiveBufferHoldsTheLongestProgramAndRefusesLongerLines)
{
    // The longest program the table editor writes: 91 rows of the longest kind.
    _STTABLEDATA table;
    table.prgNo = 999;
    // 91 rows (0 to 90) with the widest values in every field make the longest NC text the codec
    // produces for one program.
    for (std::uint16_t n = 0; n <= 90; ++n) {
        _STTABLEPARAM r;
        r.rowNo = n;
        r.order = TableOrder::Rotation;
        r.motion = 1;   // the shorter way within a turn
        r.value1 = QStringLiteral("-359.999");
        r.unit2 = 1;    // speed
        r.value2 = QStringLiteral("299.99");
        r.brake = 1;
        r.delayTime = QStringLiteral("99.99");
        r.mcodeKind = 2;
        r.mcodeBit[0] = 7;
        r.mcodeBit[1] = 6;
        r.mcodeBit[2] = 5;
        r.waitStart = 1;
        r.nextAction = 1;
        r.jumpNo = 90;
        table.rows.push_back(r);
    }
    QString text;
    CTableProgramCodec().TableDataToNcText(table, text);
    // Only the text after the first ':' of the codec's output is sent as the program.
    const QByteArray program = text.mid(text.indexOf(u':') + 1).toLatin1();
    const QByteArray line = "L11 " + program + "\r\n";
    ASSERT_GT(line.size(), 9000);
    ASSERT_LE(line.size(), SimEngine::kReceiveBufferSize);
    SimEngine e(RvType::RP);
    EXPECT_EQ(e.Receive(line), "0\r\n");
    EXPECT_EQ(Ask(e, "L12 999"), QString::fromLatin1(program));

    // A line one character longer than the buffer: nothing beyond the buffer
    // is kept while it comes, "*" once its line feed is in, and the next
    // command is answered as ever.
    QByteArray filler(SimEngine::kReceiveBufferSize - 10, 'N');
    // The 7 bytes of "L11 O1;", the filler and the 3 bytes of ";\r\n" add up to exactly
    // kReceiveBufferSize.
    EXPECT_EQ(e.Receive("L11 O1;" + filler + ";\r\n"), "0\r\n");   // exactly the buffer
    // The added "1" makes the line one byte too long; a CR alone does not end it, so nothing is
    // answered yet.
    EXPECT_TRUE(e.Receive("L11 O2;" + filler + "1;\r").isEmpty());
    EXPECT_EQ(e.Receive("\n"), "*\r\n");
    EXPECT_FALSE(e.HasProgram(2));
    const QByteArray chunk(4096, 'A');
    for (int i = 0; i < 256; ++i) {   // a megabyte without a line feed
        EXPECT_TRUE(e.Receive(chunk).isEmpty());
        // A megabyte, 256 chunks of 4096 bytes, never grows the pending input beyond the buffer
        // size.
        ASSERT_LE(e.PendingInput().size(), SimEngine::kReceiveBufferSize);
    }
    // The CRLF ends the overlong line with a refusal, and the L21 behind it is answered as usual.
    EXPECT_EQ(e.Receive("\r\nL21\r\n"), "*\r\nM1\r\n");
    EXPECT_TRUE(e.PendingInput().isEmpty());
}

TEST(SimEngine, ForcedRepliesAndSilence)
{
    SimEngine e(RvType::RP);
    // The forced reply is given twice, and the third L21 gets the engine's own answer.
    e.ForceReply("L21", "M6", 2);
    e.ForceRefusal("L7 *", -1);
    e.ForceSilence("L88");
    // A raw reply goes out verbatim, even when it has more than one line.
    e.ForceRawReply("L89", "A\r\nB\r\n");
    EXPECT_EQ(Ask(e, "L21"), "M6");
    EXPECT_EQ(Ask(e, "L21"), "M6");
    EXPECT_EQ(Ask(e, "L21"), "M1");
    EXPECT_EQ(Ask(e, "L7 1 1"), "*");
    EXPECT_EQ(Ask(e, "L7 2 1"), "*");
    EXPECT_EQ(Ask(e, "L7M 2 1"), "0");   // "L7 *" does not match L7M
    // The silence applies to the first L88 only; the next one is answered normally.
    EXPECT_TRUE(e.Receive("L88\r\n").isEmpty());
    EXPECT_EQ(Ask(e, "L88"), "Ver4.02.00QP3");
    EXPECT_EQ(e.Receive("L89\r\n"), "A\r\nB\r\n");
    e.SetSilent(true);
    EXPECT_TRUE(e.Receive("L21\r\n").isEmpty());
    // Ten commands so far: three L21, three L7 or L7M, two L88, one L89 and the silent L21.
    EXPECT_EQ(e.Transcript().size(), 10);   // silent commands are still recorded

    e.SetSilent(false);
    // The handler answers L23 itself; by returning nullopt it leaves every other command, such as
    // L21, to the engine.
    e.SetHandler([](const QString& c) -> std::optional<QByteArray> {
        if (c == u"L23")
            return QByteArray("MONITOR START\r\n");
        return std::nullopt;
    });
    EXPECT_EQ(Ask(e, "L23"), "MONITOR START");
    EXPECT_EQ(Ask(e, "L21"), "M1");
}

} // namespace

TEST(SimEngine, StartRunsTheSelectedProgramsNumberedBlocks)
{
    EngineDriver d;
    // Block N5 follows M30, so it is never run; a G91 move of 90 degrees would otherwise change
    // the readings below.
    d.engine.SetProgram(1, QStringLiteral("O1;N1G91A90F10;N2G4P0.5;N3G11;N4A-30F2;N999M30;N5A90;"));
    EXPECT_EQ(d.Ask("L16 1"), "0");
    EXPECT_EQ(d.Ask("S1"), "0");
    // The 1000 ms added after the blocks' durations is slack; 90 minus 30 leaves the rotor at 60
    // degrees.
    d.Wait(1500 + 500 + 2000 + 1000);   // 90 degrees at 10 rpm, the dwell, 30 degrees in 2 s
    EXPECT_EQ(d.Ask("L4"), "60.000");
    EXPECT_EQ(d.Ask("S1"), "0");
    d.Wait(6000);
    // A second S1 runs the relative program again from where the first ended, so 60 + 60 = 120.
    EXPECT_EQ(d.Ask("L4"), "120.000");
}
