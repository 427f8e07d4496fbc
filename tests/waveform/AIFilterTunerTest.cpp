// The AI filter tuning engine: the spectrum table, the notch candidate, its
// Q, the choice of the next filter, and whole runs against the simulated
// actuator.
#include "FFTTestSupport.h"

#include "platform/Format.h"
#include "platform/SerialPort.h"
#include "platform/StringTable.h"
#include "waveform/FftCalc.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>

namespace {

using Table = CAIFilterTuner::Table;

// A table row by hand: frequency, level, line and threshold.
_ST_AI_FILTER_VIB_DATA Row(double hz, double level, double line, double threshold)
{
    _ST_AI_FILTER_VIB_DATA r;
    r.frequency = hz;
    r.number = hz * 0.256;
    r.level = level;
    r.line = line;
    r.threshold = threshold;
    return r;
}

// 256 gains: every one at base dB, some rows at their own level.
std::vector<double> Gains(double baseDb, std::initializer_list<std::pair<int, double>> peaks = {})
{
    std::vector<double> gain(256, std::pow(10.0, baseDb / 20.0));
    for (const auto& [row, db] : peaks)
        gain[static_cast<size_t>(row)] = std::pow(10.0, db / 20.0);
    return gain;
}

int PeakBin(const double* gain, int from, int to)
{
    return static_cast<int>(std::max_element(gain + from, gain + to) - gain);
}

} // namespace

TEST_F(FFTTest, SpectrumTableFitsTheLineAndSpreadsTheThreshold)
{
    // Levels exactly on a line of slope 0.1 dB per row: the fit finds it,
    // and sigma is the spread about the mean (not about the line).
    std::vector<double> gain(256);
    for (int i = 0; i < 256; ++i)
        gain[static_cast<size_t>(i)] = std::pow(10.0, (-40.0 + 0.1 * (i + 1)) / 20.0);
    const double sigma = 0.1 * std::sqrt((256.0 * 256.0 - 1.0) / 12.0);
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        Tuner().m_nCountLevel = level;
        Table table;
        Tuner().BuildSpectrumTable(gain.data(), table);
        ASSERT_EQ(table.size(), 256u);
        for (int i : {0, 127, 255}) {
            const auto& r = table[static_cast<size_t>(i)];
            EXPECT_EQ(r.number, i + 1);
            EXPECT_EQ(r.frequency, (i + 1) / 0.256);
            EXPECT_NEAR(r.line, r.level, 1e-9);
            EXPECT_NEAR(r.threshold - r.line, (level + 1) * sigma, 1e-9);
        }
    }

    // Flat: sigma 0, the threshold is the line; nothing is above it.
    Table flat;
    Tuner().BuildSpectrumTable(Gains(6.0).data(), flat);
    for (const auto& r : flat) {
        EXPECT_NEAR(r.level, 6.0, 1e-12);
        EXPECT_NEAR(r.threshold, r.level, 1e-9);
    }
    // No gain at all reads as -100 dB.
    Table zero;
    Tuner().BuildSpectrumTable(std::vector<double>(256, 0.0).data(), zero);
    EXPECT_EQ(zero[17].level, -100.0);
}

TEST_F(FFTTest, NotchCandidateComesFromTheBandOnly)
{
    // Band 100..500 Hz is rows 25 (101.6 Hz) to 126 (496.1 Hz): row 24
    // (97.7 Hz) and row 127 (500 Hz exactly) lie outside.
    const struct {
        std::vector<double> gain;
        bool found;
        int row;
    } cases[] = {
        {Gains(-20.0, {{60, 5.0}, {24, 10.0}, {127, 10.0}}), true, 60},
        {Gains(-20.0, {{25, 5.0}}), true, 25},
        {Gains(-20.0, {{126, 5.0}}), true, 126},
        {Gains(-20.0, {{24, 30.0}}), false, 0},
        {Gains(-20.0, {{127, 30.0}}), false, 0},
        {Gains(6.0), true, 25},               // flat above 0 dB: the first band row
        {Gains(-6.0), false, 0},              // flat below 0 dB: nothing exceeds anything
        {std::vector<double>(256, 0.0), false, 0},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        Table table;
        Tuner().BuildSpectrumTable(c.gain.data(), table);
        CAIFilterTuner::Candidate candidate;
        ASSERT_EQ(Tuner().FindNotchCandidate(table, candidate) != 0, c.found);
        if (c.found) {
            EXPECT_EQ(candidate.row, c.row);
            EXPECT_EQ(candidate.frequency, (c.row + 1) / 0.256);
        }
    }
    // A band whose lower limit lies above its upper one holds no row.
    Tuner().m_nBandLower = 600;
    Tuner().m_nBandUpper = 300;
    Table table;
    Tuner().BuildSpectrumTable(Gains(-20.0, {{100, 20.0}}).data(), table);
    CAIFilterTuner::Candidate candidate;
    EXPECT_FALSE(Tuner().FindNotchCandidate(table, candidate));
}

TEST_F(FFTTest, NotchMethodChoosesMaximumOrExcess)
{
    Tuner().m_nBandLower = 10;
    Tuner().m_nBandUpper = 1000;
    // Above 0 dB: row 0 is the maximum, row 1 lies furthest above the line.
    const Table loud = {Row(100, 5, 4, 20), Row(200, 3, -2, 20), Row(300, -1, 0, 20)};
    // Below 0 dB, one row over its threshold: row 0 the maximum, row 1 the excess.
    const Table quiet = {Row(100, -1, -3, -1.5), Row(200, -2, -6, 5), Row(300, -9, -8, 5)};
    // Above 0 dB but nowhere up to the line: no row to judge the excess by.
    const Table under = {Row(100, 3, 5, 20), Row(200, 2, 4, 20)};
    const struct {
        const Table* table;
        int method;
        bool found;
        int row;
    } cases[] = {
        {&loud, 0, true, 0},   {&loud, 1, true, 1},   {&loud, 2, true, 0},
        {&quiet, 0, true, 0},  {&quiet, 1, true, 1},  {&quiet, 2, true, 1},
        {&under, 0, true, 0},  {&under, 1, false, 0}, {&under, 2, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << (c.table == &loud ? "loud" : c.table == &quiet ? "quiet" : "under"));
        Tuner().m_nNotchMethod = c.method;
        CAIFilterTuner::Candidate candidate;
        ASSERT_EQ(Tuner().FindNotchCandidate(*c.table, candidate) != 0, c.found);
        if (c.found) {
            EXPECT_EQ(candidate.row, c.row);
        }
    }
}

TEST_F(FFTTest, NotchQFromTheSpectrum)
{
    // Rows 250 .. 300 Hz; the candidate is the last one.
    auto below = [](double edgeHz) {
        Table t;
        for (double hz = 250; hz <= 300; hz += 10)
            t.push_back(Row(hz, 10, hz <= edgeHz ? 20 : 0, 5));   // line above level up to the edge
        return t;
    };
    const Table crossing = {Row(280, -5, 0, 10), Row(290, 2, 0, 10), Row(300, -1, 0, 10), Row(310, 1, 0, 10)};
    const Table noRise = {Row(290, 3, 0, 10), Row(300, 4, 0, 10)};
    const Table never = {Row(290, 5, 0, 1), Row(300, 9, 0, 1)};
    const struct {
        Table table;
        int candidate;
        int qMode;
        double q;
    } cases[] = {
        {below(250), 5, 1, 0.6},       // 300 / (300 - 250) = 6
        {below(290), 5, 1, 3.0},       // 300 / 10 = 30
        {below(250), 5, 0, 2.5},       // the fixed Q
        {crossing, 2, 1, 9.9},         // the rise through 0 dB is the candidate itself
        {crossing, 1, 1, 2.9},         // rises through 0 dB at 280 Hz: 290 / 10
        {noRise, 1, 1, 1.0},           // under its threshold, no rise below it
        {never, 1, 1, 1.0},            // over its threshold, no row under the line below it
    };
    Tuner().m_dFixedQ = 2.5;
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i++);
        Tuner().m_nQMode = c.qMode;
        const CAIFilterTuner::Candidate candidate{c.candidate, c.table[static_cast<size_t>(c.candidate)].frequency};
        EXPECT_DOUBLE_EQ(Tuner().ComputeNotchQ(c.table, candidate), c.q);
    }
    // A candidate in the last row below 0 dB under its threshold has no next row to look at.
    Table last(256, Row(500, 1, 0, 0.5));
    last.back() = Row(1000, -1, 0, 5);
    Tuner().m_nQMode = 1;
    EXPECT_EQ(Tuner().ComputeNotchQ(last, {255, 1000}), 1.0);
}

TEST_F(FFTTest, FilterWritesKeepTheirRanges)
{
    SimLink& link = Link();
    const struct {
        int param;
        double value;
        bool q;
        const char* command;  // null: nothing is sent
    } cases[] = {
        {64, 1200, false, "L7M 64 1000\r\n"}, {62, 5, false, "L7M 62 10\r\n"}, {66, 12, false, "L7M 66 12\r\n"},
        {67, 5, false, nullptr},              {70, 12.0, true, "L7M 70 9.9\r\n"}, {71, 0.04, true, "L7M 71 0.1\r\n"},
        {70, 2.25, true, "L7M 70 2.3\r\n"},   {72, 1.0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.param);
        link.ClearTranscript();
        const BOOL ok = c.q ? Tuner().WriteQParameter(link.dlg(), c.param, c.value)
                            : Tuner().WriteFrequencyParameter(link.dlg(), c.param, static_cast<int>(c.value));
        EXPECT_TRUE(ok);
        EXPECT_EQ(link.Transcript(), c.command ? QStringList{QString::fromLatin1(c.command)} : QStringList());
        if (c.command) {
            EXPECT_EQ(Tuner().GetAppliedValue(c.param), QString::fromLatin1(c.command).section(u' ', 2).trimmed());
        }
    }
    link.engine().ForceRefusal(QStringLiteral("L7M 63 *"));
    EXPECT_FALSE(Tuner().WriteFrequencyParameter(link.dlg(), 63, 300));
    EXPECT_EQ(link.BoxIds(), std::vector<int>{3111});
}

TEST_F(FFTTest, DecideFilterAddsOneFilterAtATime)
{
    SimLink& link = Link();
    Table table(256, Row(305, 10, 0, 5));
    const CAIFilterTuner::Candidate candidate{77, 304.6875};
    const struct {
        const char* bits;
        int pattern;
        QStringList writes;
        int result;
    } cases[] = {
        {"0", 2, {"L7M 66 4\r\n", "L7M 64 305\r\n", "L7M 70 1.0\r\n"}, 1},
        {"0", 0, {"L7M 66 1\r\n", "L7M 62 100\r\n"}, 1},
        {"0", 1, {"L7M 66 1\r\n", "L7M 62 100\r\n"}, 1},
        {"1", 1, {"L7M 66 3\r\n", "L7M 63 150\r\n"}, 1},
        {"3", 1, {}, 3},
        {"3", 0, {"L7M 66 7\r\n", "L7M 64 305\r\n", "L7M 70 1.0\r\n"}, 1},
        {"3", 2, {"L7M 66 7\r\n", "L7M 64 305\r\n", "L7M 70 1.0\r\n"}, 1},
        {"4", 2, {"L7M 66 12\r\n", "L7M 65 305\r\n", "L7M 71 1.0\r\n"}, 1},
        {"7", 0, {"L7M 66 15\r\n", "L7M 65 305\r\n", "L7M 71 1.0\r\n"}, 1},
        {"12", 2, {}, 3},
        {"15", 0, {}, 3},
        {"5", 0, {}, 2},
        {"", 0, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " pattern " << c.pattern);
        Tuner().m_nPattern = c.pattern;
        Tuner().SetAppliedValue(66, QString::fromLatin1(c.bits));
        Tuner().SetAppliedValue(62, QStringLiteral("150"));
        link.ClearTranscript();
        EXPECT_EQ(Tuner().DecideFilter(table, candidate, link.dlg()), c.result);
        EXPECT_EQ(link.Transcript(), c.writes);
    }
    // A refused write ends the trial as a failure.
    link.engine().ForceRefusal(QStringLiteral("L7M 66 *"));
    Tuner().SetAppliedValue(66, QStringLiteral("4"));
    EXPECT_EQ(Tuner().DecideFilter(table, candidate, link.dlg()), 2);
}

TEST_F(FFTTest, StartReadsTheFilterSetThenOpensTheLimitAndSetsLowPassOne)
{
    const struct {
        std::int16_t type;
        int pattern;
        const char* limit;
        QStringList writes;
    } cases[] = {
        {RvType::RP, 0, "540672", {"L7M 62 100\r\n", "L7M 66 1\r\n"}},
        {RvType::YP, 1, "4194304", {"L7M 62 100\r\n", "L7M 66 1\r\n"}},
        {RvType::NV, 2, "540672", {"L7M 66 0\r\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_scoped.reset();
        m_link.reset();
        SimLink& link = Link(c.type);
        const QString lowPass1 = link.engine().MParam(62);
        Tuner().m_nPattern = c.pattern;
        FakeFFTPage page(link, Doc());
        ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
        QStringList expected = {"L89\r\n", "L1\r\n"};
        for (int p : CAIFilterTuner::kReadParams)
            expected << QStringLiteral("L9M %1\r\n").arg(p);
        expected << "L7M 69 500\r\n" << QStringLiteral("L7M 19 %1\r\n").arg(QLatin1String(c.limit));
        expected << c.writes;
        EXPECT_EQ(link.Transcript(), expected);
        EXPECT_EQ(page.statuses, QStringList{"Running Auto..."});
        EXPECT_EQ(Doc().m_strSerialNo, page.serial);
        EXPECT_EQ(Doc().m_nPointCount, 1000);
        EXPECT_EQ(Tuner().GetTrialCounter(), 1);
        EXPECT_EQ(Tuner().GetReadValue(62), lowPass1);
    }
}

TEST_F(FFTTest, FailedStartRestoresOnlyWhatItRead)
{
    SimLink& link = Link();
    FakeFFTPage page(link, Doc());
    // A first run leaves its read set behind.
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    ASSERT_TRUE(Tuner().RestoreFilterParameters(link.dlg(), 1));

    // An alarm that will not reset: message 6050, nothing changed, nothing to restore.
    link.engine().SetAlarms({QStringLiteral("41")});
    link.engine().ForceRefusal(QStringLiteral("S7"));
    link.ClearTranscript();
    EXPECT_FALSE(Tuner().Start(&page, link.dlg(), Doc()));
    EXPECT_EQ(link.Transcript(), (QStringList{"L89\r\n", "L1\r\n", "S7\r\n"}));
    EXPECT_EQ(link.BoxIds(), std::vector<int>{6050});
    link.ClearTranscript();
    EXPECT_TRUE(Tuner().RestoreFilterParameters(link.dlg(), 1));
    EXPECT_TRUE(link.Transcript().isEmpty());

    // A read that fails half-way: its command named, only the values read go back.
    link.engine().SetAlarms({});
    link.engine().ForceRefusal(QStringLiteral("L9M 64"));
    link.boxes().Clear();
    EXPECT_FALSE(Tuner().Start(&page, link.dlg(), Doc()));
    ASSERT_EQ(link.BoxIds(), std::vector<int>{3111});
    EXPECT_EQ(link.boxes().Records().front().text, Format(LoadStringId(3111), QStringLiteral("L9M 64")));
    link.ClearTranscript();
    EXPECT_TRUE(Tuner().RestoreFilterParameters(link.dlg(), 1));
    EXPECT_EQ(Only(link.Transcript(), {"L7"}),
              QStringList({"L7M 19 " + link.engine().MParam(19) + "\r\n", "L7M 62 " + link.engine().MParam(62) + "\r\n",
                           "L7M 63 " + link.engine().MParam(63) + "\r\n"}));
}

// A "*" is no serial number either: the link's refusal reads the same as
// the driver's.
TEST_F(FFTTest, AFailedSerialReadKeepsTheLastSerialNumber)
{
    const struct {
        const char* name;
        std::function<void(sim::SimEngine&)> answer;
    } cases[] = {
        {"silent", [](sim::SimEngine& e) { e.ForceSilence(QStringLiteral("L89")); }},
        {"refused", [](sim::SimEngine& e) { e.ForceRefusal(QStringLiteral("L89")); }},
        {"empty", [](sim::SimEngine& e) { e.ForceReply(QStringLiteral("L89"), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_scoped.reset();
        m_link.reset();
        SimLink& link = Link();
        FakeFFTPage page(link, Doc());
        Doc().m_strSerialNo = QStringLiteral("SN-7");
        c.answer(link.engine());
        Tuner().Start(&page, link.dlg(), Doc());
        EXPECT_EQ(Doc().m_strSerialNo, QStringLiteral("SN-7"));
        EXPECT_TRUE(page.serial.isEmpty());
    }
}

TEST_F(FFTTest, StoreAndRestoreWriteTheirSets)
{
    SimLink& link = Link();
    link.engine().SetMParam(19, QStringLiteral("20000"));
    link.engine().SetMParam(64, QStringLiteral("480"));
    link.engine().SetMParam(69, QStringLiteral("450"));
    const QString gain69 = QStringLiteral("450");
    FakeFFTPage page(link, Doc());
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    for (const auto& [p, v] : {std::pair{66, "7"}, std::pair{62, "100"}, std::pair{63, "100"}, std::pair{64, "305"},
                               std::pair{70, "1.0"}, std::pair{65, "777"}})
        Tuner().SetAppliedValue(p, QString::fromLatin1(v));

    link.ClearTranscript();
    ASSERT_TRUE(Tuner().StoreFilterParameters(link.dlg()));
    // Notch 2 is not in the switch: its value is not stored.
    EXPECT_EQ(link.Transcript(), QStringList({"L7M 19 20000\r\n", "L7M 69 " + gain69 + "\r\n", "L7 66 7\r\n",
                                              "L7 62 100\r\n", "L7 63 100\r\n", "L7 64 305\r\n", "L7 70 1.0\r\n"}));

    link.ClearTranscript();
    ASSERT_TRUE(Tuner().RestoreFilterParameters(link.dlg(), 1));
    QStringList readBack;
    for (int p : {19, 69, 62, 63, 64, 65, 66, 70, 71})
        readBack << QStringLiteral("L7M %1 %2\r\n").arg(p).arg(Tuner().GetReadValue(p));
    EXPECT_EQ(link.Transcript(), readBack);
    EXPECT_TRUE(readBack.contains("L7M 64 480\r\n"));

    link.ClearTranscript();
    link.engine().ForceRefusal(QStringLiteral("L7 63 *"));
    EXPECT_FALSE(Tuner().RestoreFilterParameters(link.dlg(), 0));
    EXPECT_EQ(link.Transcript(), QStringList({"L7M 19 20000\r\n", "L7M 69 " + gain69 + "\r\n", "L7 62 100\r\n",
                                              "L7 63 100\r\n"}));
}

TEST_F(FFTTest, TuningPutsNotchOneOnTheResonanceAndTheResonanceDrops)
{
    SimLink& link = Link();
    link.engine().SetResonanceHz(300);
    FakeFFTPage page(link, Doc());
    double before = 0.0;
    int peak = 0;
    page.afterAnalysis = [&](int trial) {
        if (trial == 1) {
            peak = PeakBin(Doc().GetGain(1), 25, 127);
            before = Doc().GetGain(1)[peak];
        }
    };
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    const int result = Tuner().RunRounds(&page, link.dlg(), Doc());
    // Low-pass 1 (start), low-pass 2, notch 1, then nothing stands out any more.
    EXPECT_EQ(result, CAIFilterTuner::kNoCandidate);
    EXPECT_EQ(page.trials, (std::vector<int>{2, 3}));
    EXPECT_EQ(Tuner().GetAppliedValue(66), QStringLiteral("7"));
    EXPECT_EQ(Tuner().GetAppliedValue(63), QStringLiteral("100"));
    const int notch = Tuner().GetAppliedValue(64).toInt();
    EXPECT_NEAR(notch, 300, 2 * 1000 / 256.0);
    EXPECT_NEAR(CFftCalc::BinFrequency(peak, 1000), notch, 0.5);
    EXPECT_EQ(link.engine().Mode(), 5);   // servo off at the end
    ASSERT_TRUE(Tuner().StoreFilterParameters(link.dlg()));
    EXPECT_EQ(link.engine().Param(64), QString::number(notch));
    EXPECT_EQ(link.engine().Param(66), QStringLiteral("7"));

    // A Test Mode measurement now: the resonance bin is far down.
    ASSERT_TRUE(CFFTMeasurement::StartTestMode(link.dlg(), Doc(), CFFTMeasurement::kTestMotion, {}));
    for (int i = 0; i < 200 && link.dlg().GetRecvMode() != 0; ++i)
        link.Advance(10);
    ASSERT_EQ(link.dlg().GetRecvMode(), 0);
    CFFTMeasurement::AnalyseSpeedData(link.dlg().m_pValues.get(), Doc());
    EXPECT_LT(20 * std::log10(Doc().GetGain(1)[peak] / before), -20.0);
}

TEST_F(FFTTest, PatternsEndWhenNoFilterIsLeft)
{
    // Low-pass only: the second trial finds both low-passes in use.
    SimLink& link = Link();
    Tuner().m_nPattern = 1;
    Tuner().m_nLowPassPreset = 2;
    FakeFFTPage page(link, Doc());
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    EXPECT_EQ(Tuner().RunRounds(&page, link.dlg(), Doc()), CAIFilterTuner::kNoFreeFilter);
    EXPECT_EQ(page.analysed, 2);
    EXPECT_EQ(Only(link.Transcript(), {"L7M 6"}),
              QStringList({"L7M 69 500\r\n", "L7M 62 300\r\n", "L7M 66 1\r\n", "L7M 66 3\r\n", "L7M 63 300\r\n"}));
}

TEST_F(FFTTest, RunStopsAfterTheTrialInWhichStopWasPressed)
{
    SimLink& link = Link();
    FakeFFTPage page(link, Doc());
    page.afterAnalysis = [&](int trial) {
        if (trial == 1)
            page.abort = 1;
    };
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    EXPECT_EQ(Tuner().RunRounds(&page, link.dlg(), Doc()), CAIFilterTuner::kAborted);
    EXPECT_EQ(page.analysed, 1);
    // The trial's filter was set before the stop was seen.
    EXPECT_EQ(Tuner().GetAppliedValue(66), QStringLiteral("3"));
}

TEST_F(FFTTest, RunWithoutCandidateEndsInTheFirstTrial)
{
    SimLink& link = Link();
    link.engine().SetSpeedSamples(std::vector<int>(1000, 0));
    FakeFFTPage page(link, Doc());
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    link.ClearTranscript();
    EXPECT_EQ(Tuner().RunRounds(&page, link.dlg(), Doc()), CAIFilterTuner::kNoCandidate);
    EXPECT_TRUE(Only(link.Transcript(), {"L7"}).isEmpty());
    // What the start wrote is what gets stored.
    link.ClearTranscript();
    ASSERT_TRUE(Tuner().StoreFilterParameters(link.dlg()));
    EXPECT_EQ(Only(link.Transcript(), {"L7 "}), QStringList({"L7 66 1\r\n", "L7 62 100\r\n"}));
}

TEST_F(FFTTest, ACaptureThatDoesNotCompleteIsNoMeasurementAndWritesNothingMore)
{
    // No complete line for 10 s ends the capture as a reply time-out; a link
    // lost on the way ends it too. Nothing more is sent to the driver.
    const struct {
        const char* name;
        std::function<void(SimLink&)> driver;
        DWORD atLeast;   // virtual time the run takes
    } cases[] = {
        {"silent", [](SimLink& l) { l.engine().ForceSilence(QStringLiteral("L15"), -1); }, 2000 + 10000},
        {"a digit a second, never a line feed",
         [](SimLink& l) {
             l.engine().SetHandler([&l](const QString& c) -> std::optional<QByteArray> {
                 if (!c.startsWith(u"L15"))
                     return std::nullopt;
                 for (DWORD ms = 1000; ms <= 30000; ms += 1000)
                     l.backend().Inject(QByteArray("2"), ms);
                 return QByteArray("1");
             });
         },
         2000 + 10000},
        {"the device gone half-way",
         [](SimLink& l) {
             l.engine().SetHandler([&l](const QString& c) -> std::optional<QByteArray> {
                 if (!c.startsWith(u"L15"))
                     return std::nullopt;
                 l.backend().InjectError(CommEvent::DeviceLost);
                 return QByteArray("5\r\n6\r\n");
             });
         },
         2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimLink& link = Link();
        FakeFFTPage page(link, Doc());
        ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
        link.boxes().Clear();
        c.driver(link);
        const DWORD start = GetTickCount();
        EXPECT_EQ(Tuner().RunRounds(&page, link.dlg(), Doc()), CAIFilterTuner::kFailed);
        EXPECT_GE(GetTickCount() - start, c.atLeast);
        EXPECT_LT(GetTickCount() - start, c.atLeast + 2000);
        EXPECT_EQ(page.analysed, 0);
        EXPECT_FALSE(link.dlg().IsPortOpen());
        EXPECT_EQ(link.BoxIds(), std::vector<int>({3018}));
        EXPECT_EQ(link.Transcript().last(), QStringLiteral("L15\r\n"));
        // The next case on a driver of its own.
        m_scoped.reset();
        m_link.reset();
    }
}

TEST_F(FFTTest, ServoThatWillNotSwitchOffFailsTheRun)
{
    SimLink& link = Link();
    FakeFFTPage page(link, Doc());
    ASSERT_TRUE(Tuner().Start(&page, link.dlg(), Doc()));
    link.engine().ForceRefusal(QStringLiteral("M5"), -1);
    EXPECT_EQ(Tuner().RunRounds(&page, link.dlg(), Doc()), CAIFilterTuner::kFailed);
    EXPECT_EQ(page.analysed, 0);
    EXPECT_EQ(link.BoxIds(), (std::vector<int>{3108, 3108}));
    // No page: nothing runs.
    link.boxes().Clear();
    EXPECT_EQ(Tuner().RunRounds(nullptr, link.dlg(), Doc()), CAIFilterTuner::kFailed);
    EXPECT_EQ(link.boxes().Records().back().text, QStringLiteral("FFT View NULL"));
}
