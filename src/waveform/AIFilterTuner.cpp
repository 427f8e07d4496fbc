/*
 * Carries out AI filter tuning over the driver link: test motions, spectrum analysis, and the
 * choice and writing of low-pass and notch filters. Start clears an alarm, reads the parameter set
 * once into m_readSet, copies the filter values into m_applied, writes parameters 69 and 19 and
 * turns on the first filter. RunRounds then repeats a trial up to kMaxTrials times; each trial
 * starts the test motion, captures a waveform, builds the spectrum table and adds one filter
 * chosen from the current mask, parameter 66. Every write records its text in m_applied first,
 * which the progress box and StoreFilterParameters then use. RestoreFilterParameters writes back
 * only values read in this run.
 */
#include "waveform/AIFilterTuner.h"

#include "driver/MSCommDlg.h"
#include "platform/CommandWait.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"
#include "waveform/FFTMeasurement.h"
#include "waveform/RvFFTWinDoc.h"

#include <algorithm>
#include <cmath>

namespace {

// Status texts given to the host during a run.
const QString kReceiving = QStringLiteral("Receiving...");
const QString kRunning = QStringLiteral("Running Auto...");
// Levels that differ by no more than rounding count as equal: a flat
// spectrum has no row above its line.
constexpr double kLevelTolerance = 1e-9;
// Between two looks at a running capture.
constexpr DWORD kPollMs = 10;

// The link builds the failure text for the command; the message has no owner window.
void WarnCommandFailed(CMSCommDlg& link, const QString& command)
{
    QString text;
    link.FormatCommandFailed(text, command);
    RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
}

} // namespace

CAIFilterTuner::CAIFilterTuner() = default;

int CAIFilterTuner::ReadIndex(int param)
{
    // The position of param in kReadParams, or -1 when it is not read.
    const auto it = std::find(kReadParams.begin(), kReadParams.end(), param);
    return it == kReadParams.end() ? -1 : static_cast<int>(it - kReadParams.begin());
}

int CAIFilterTuner::AppliedIndex(int param)
{
    const auto it = std::find(kAppliedParams.begin(), kAppliedParams.end(), param);
    return it == kAppliedParams.end() ? -1 : static_cast<int>(it - kAppliedParams.begin());
}

QString CAIFilterTuner::GetAppliedValue(int param) const
{
    const int i = AppliedIndex(param);
    // An unknown parameter gives an empty text.
    return i < 0 ? QString() : m_applied[static_cast<size_t>(i)];
}

void CAIFilterTuner::SetAppliedValue(int param, const QString& value)
{
    const int i = AppliedIndex(param);
    // Writes to a parameter outside kAppliedParams are dropped.
    if (i >= 0)
        m_applied[static_cast<size_t>(i)] = value;
}

QString CAIFilterTuner::GetReadValue(int param) const
{
    const int i = ReadIndex(param);
    // Only the first m_nReadThisRun values count: after a read that stopped at the third
    // parameter, the third and later give an empty text, as does any value left from an earlier
    // run.
    return i < 0 || i >= m_nReadThisRun ? QString() : m_readSet[static_cast<size_t>(i)];
}

int CAIFilterTuner::GetLowPassHz() const
{
    // Preset index 0 to 2 gives a fixed frequency; index 3, "Specified", uses m_nLowPassHz.
    switch (m_nLowPassPreset) {
    case 0: return 100;
    case 1: return 200;
    case 2: return 300;
    default: return m_nLowPassHz;
    }
}

// Bin 1 is 3.90625 Hz and bin 256 is 1000 Hz.
double CAIFilterTuner::BinToFrequency(double number) { return number / 0.256; }

// Zero amplitude maps to -100 dB instead of log10(0); an amplitude of 1 is 0 dB and 10 is 20 dB.
double CAIFilterTuner::AmplitudeToDb(double x) { return x == 0.0 ? -100.0 : 20.0 * std::log10(x); }

// ---- reading and writing the filter parameters ----

BOOL CAIFilterTuner::ReadParameterSet(CMSCommDlg& link)
{
    // Cleared first, so when the first read fails no value of this run or an earlier one is
    // visible; each success raises the count by one.
    m_nReadThisRun = 0;
    for (size_t i = 0; i < kReadParams.size(); ++i) {
        QString reply;
        if (!link.ReadParamM(kReadParams[i], reply)) {
            // The warning names the read command and its parameter, and the rest of the set stays
            // unread.
            WarnCommandFailed(link, Format(QStringLiteral("L9M %d"), kReadParams[i]));
            return FALSE;
        }
        m_readSet[i] = reply;
        m_nReadThisRun = static_cast<int>(i) + 1;
    }
    return TRUE;
}

void CAIFilterTuner::KeepAppliedValues()
{
    // A parameter not read in this run gets an empty applied text.
    for (int p : kAppliedParams)
        SetAppliedValue(p, GetReadValue(p));
}

BOOL CAIFilterTuner::WriteFrequencyParameter(CMSCommDlg& link, int param, int value)
{
    // Only 62 to 66 are written; any other number succeeds without sending anything.
    if (param < 62 || param > 66)
        return TRUE;
    // Frequencies 62 to 65 are held to 10..1000 Hz, so 5 is sent as "10"; 66, the filter mask, is
    // sent as it comes.
    if (param <= 65)
        value = std::clamp(value, 10, 1000);
    const QString text = Format(QStringLiteral("%d"), value);
    // The applied value is recorded before the write, so it holds the text even when the write
    // fails.
    SetAppliedValue(param, text);
    return link.WriteParam(param, text, 1, 1);
}

BOOL CAIFilterTuner::WriteQParameter(CMSCommDlg& link, int param, double q)
{
    if (param != 70 && param != 71)
        return TRUE;
    // Q 12.34 is sent as "9.9", 0.04 as "0.1", and 2.37 as "2.4" because %.1f rounds.
    q = std::clamp(q, 0.1, 9.9);
    const QString text = Format(QStringLiteral("%.1f"), q);
    SetAppliedValue(param, text);
    return link.WriteParam(param, text, 1, 1);
}

BOOL CAIFilterTuner::ApplyLowPass(CMSCommDlg& link)
{
    // Pattern 2 (notch only) starts with no filter on, mask 0; otherwise low-pass 1 gets its
    // frequency before the mask turns it on with mask 1.
    if (m_nPattern == 2)
        return WriteFrequencyParameter(link, 66, 0);
    if (!WriteFrequencyParameter(link, 62, GetLowPassHz()))
        return FALSE;
    return WriteFrequencyParameter(link, 66, 1);
}

BOOL CAIFilterTuner::StoreFilterParameters(CMSCommDlg& link)
{
    // 19 and 69 go back to the values read at the start, skipped when not read.
    for (int p : {19, 69})
        if (!GetReadValue(p).isEmpty() && !link.WriteParam(p, GetReadValue(p), 1, 1))
            return FALSE;
    const QString bitsText = GetAppliedValue(66);
    if (!link.WriteParam(66, bitsText, 0, 1))
        return FALSE;
    // Only active filters are written: a mask of 5 writes 62, then 64 and its Q 70. A 0 in a pair
    // means that filter has no Q.
    const int bits = CFFTMeasurement::LeadingInt(bitsText);
    const struct {
        int bit;
        int params[2];
    } filters[] = {{1, {62, 0}}, {2, {63, 0}}, {4, {64, 70}}, {8, {65, 71}}};
    for (const auto& f : filters) {
        if ((bits & f.bit) == 0)
            continue;
        for (int p : f.params)
            if (p != 0 && !link.WriteParam(p, GetAppliedValue(p), 0, 1))
                return FALSE;
    }
    return TRUE;
}

BOOL CAIFilterTuner::RestoreFilterParameters(CMSCommDlg& link, int source)
{
    // Only what this start has read goes back: a value of an earlier run (or
    // none at all) is never written.
    for (int p : {19, 69, 62, 63, 64, 65, 66, 70, 71}) {
        // Skipped when not read in this run.
        const QString read = GetReadValue(p);
        if (read.isEmpty())
            continue;
        // Source 1 writes back every read value; any other source keeps the tuned filter values
        // and restores only 19 and 69, the two that Start changes for the trials.
        const bool applied = source != 1 && p != 19 && p != 69;
        if (!link.WriteParam(p, applied ? GetAppliedValue(p) : read, applied ? 0 : 1, 1))
            return FALSE;
    }
    return TRUE;
}

// ---- the spectrum ----

void CAIFilterTuner::BuildSpectrumTable(const double* gain, Table& table) const
{
    // gain must hold kRows values; gain[i] becomes the level of row number i + 1.
    table.assign(kRows, _ST_AI_FILTER_VIB_DATA());
    const double n = kRows;
    double sx = 0.0, sxx = 0.0, sxy = 0.0, sy = 0.0, syy = 0.0;
    for (int i = 0; i < kRows; ++i) {
        _ST_AI_FILTER_VIB_DATA& row = table[static_cast<size_t>(i)];
        row.number = i + 1;
        // Row i holds bin i, at the frequency the driver's filters use.
        row.frequency = BinToFrequency(row.number);
        row.level = AmplitudeToDb(gain[i]);
        sx += row.number;
        sxx += row.number * row.number;
        sxy += row.number * row.level;
        sy += row.level;
        syy += row.level * row.level;
    }
    // Least-squares line of level over row number: slope = (nΣxy − ΣxΣy) / (nΣxx − (Σx)²),
    // intercept = (ΣxxΣy − ΣxΣxy) over the same denominator.
    const double denominator = n * sxx - sx * sx;
    const double slope = (n * sxy - sx * sy) / denominator;
    const double intercept = (sxx * sy - sx * sxy) / denominator;
    // The spread of the levels about their mean (rounding may leave a tiny
    // negative variance for a flat spectrum).
    const double sigma = std::sqrt(std::max(0.0, syy / n - (sy / n) * (sy / n)));
    // Count level 0 ("Many") puts the threshold one deviation above the line and 2 ("Few") three:
    // a line at -20 dB with sigma 4 dB gives -16, -12 or -8 dB.
    const int k = std::clamp(m_nCountLevel, 0, 2) + 1;
    for (_ST_AI_FILTER_VIB_DATA& row : table) {
        row.line = intercept + slope * row.number;
        row.threshold = row.line + k * sigma;
    }
}

BOOL CAIFilterTuner::FindNotchCandidate(const Table& table, Candidate& candidate) const
{
    int maximum = -1;
    int excess = -1;
    double excessAmount = 0.0;
    int above0 = 0;
    int aboveThreshold = 0;
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const _ST_AI_FILTER_VIB_DATA& row = table[static_cast<size_t>(i)];
        // Only rows with lower ≤ frequency < upper are searched: with a 100 to 500 Hz band, 100 Hz
        // counts and 500 Hz does not. An empty band leaves both counts at 0 and gives no
        // candidate.
        if (row.frequency < m_nBandLower || row.frequency >= m_nBandUpper)
            continue;
        // On a tie the first, lowest-frequency row is kept.
        if (maximum < 0 || row.level > table[static_cast<size_t>(maximum)].level)
            maximum = i;
        // The excess row is the band row rising furthest above its line; a row on the line, within
        // the tolerance, qualifies with an excess of 0.
        if (row.level >= row.line - kLevelTolerance && (excess < 0 || row.level - row.line > excessAmount)) {
            excess = i;
            excessAmount = row.level - row.line;
        }
        // 0 dB is an amplitude of 1.
        if (row.level > 0.0)
            ++above0;
        if (row.level > row.threshold + kLevelTolerance)
            ++aboveThreshold;
    }
    if (above0 == 0 && aboveThreshold == 0)
        return FALSE;
    // Method 2 uses the maximum when some row is above 0 dB, else the largest excess over the
    // line.
    const bool byMaximum = m_nNotchMethod == 0 || (m_nNotchMethod == 2 && above0 > 0);
    const int row = byMaximum ? maximum : excess;
    // No row of the band rises to the line: there is nothing to put a notch on.
    if (row < 0)
        return FALSE;
    candidate.row = row;
    candidate.frequency = table[static_cast<size_t>(row)].frequency;
    return TRUE;
}

double CAIFilterTuner::ComputeNotchQ(const Table& table, const Candidate& candidate) const
{
    // Fixed mode ignores the spectrum.
    if (m_nQMode == 0)
        return m_dFixedQ;
    const int c = candidate.row;
    const int rows = static_cast<int>(table.size());
    // A candidate outside the table gives Q 1.0.
    if (c < 0 || c >= rows)
        return 1.0;
    auto at = [&](int i) -> const _ST_AI_FILTER_VIB_DATA& { return table[static_cast<size_t>(i)]; };
    int found = -1;
    // When the candidate stays under its threshold, the edge is searched from the candidate
    // downward for a rise through 0 dB; otherwise the edge is the nearest row below the candidate
    // that lies under the line.
    if (at(c).threshold > at(c).level) {
        // Where the level rises through 0 dB below the candidate.
        for (int i = c; i >= 0 && found < 0; --i)
            if (i + 1 < rows && at(i).level < 0.0 && at(i + 1).level >= 0.0)
                found = i;
    } else {
        // Where the level last lies below the line.
        for (int i = c - 1; i >= 0 && found < 0; --i)
            if (at(i).line > at(i).level)
                found = i;
    }
    // When no edge is found, Q is 1.0.
    if (found < 0)
        return 1.0;
    // A candidate at 100 Hz with its edge at 80 Hz gives 100 / 20 = 5, so Q 0.5; 200 Hz with 190
    // Hz gives 2.0. A ratio of 100 or more gives 10.0 or more, which the write clamps to 9.9.
    const double f0 = candidate.frequency;
    const double f1 = at(found).frequency;
    // The narrowest notch there is when the edge is the candidate itself.
    if (f0 - f1 <= 0.0)
        return 9.9;
    // f0 / (f0 - f1) cut to a whole number, tenths of it; the margin keeps an
    // exact ratio from losing a step to rounding.
    return std::floor(10.0 * f0 / (2.0 * 5.0 * (f0 - f1)) + 1e-9) / 10.0;
}

int CAIFilterTuner::ApplyNotch(const Table& table, const Candidate& candidate, CMSCommDlg& link, int notch)
{
    // Notch 1 uses 64 and Q 70; notch 2 uses 65 and Q 71.
    const int freqParam = notch == 1 ? 64 : 65;
    const int qParam = notch == 1 ? 70 : 71;
    // The frequency is rounded half away from zero (97.65625 Hz gives 98) and held to 10..1000 by
    // the write. It is written before its Q, so a failed write stops before the Q.
    if (!WriteFrequencyParameter(link, freqParam, RoundToInt(candidate.frequency)))
        return kFailed;
    return WriteQParameter(link, qParam, ComputeNotchQ(table, candidate)) ? kFilterSet : kFailed;
}

int CAIFilterTuner::DecideFilter(const Table& table, const Candidate& candidate, CMSCommDlg& link)
{
    // The mask is compared as text, and any spelling but these fails. Pattern 0 goes 1, 3, 7, 15,
    // pattern 1 goes 1, 3 and pattern 2 goes 0, 4, 12; the next step after the last reports no
    // free filter. The mask is written before the filter it turns on, and a low-pass step ignores
    // the candidate.
    const QString bits = GetAppliedValue(66);
    auto set = [&](int value) { return WriteFrequencyParameter(link, 66, value); };
    if (bits == u"0") {
        if (m_nPattern == 2)
            return set(4) ? ApplyNotch(table, candidate, link, 1) : kFailed;
        if (!set(1))
            return kFailed;
        return WriteFrequencyParameter(link, 62, GetLowPassHz()) ? kFilterSet : kFailed;
    }
    if (bits == u"1") {
        if (!set(3))
            return kFailed;
        // Low-pass 2 takes low-pass 1's frequency.
        return WriteFrequencyParameter(link, 63, CFFTMeasurement::LeadingInt(GetAppliedValue(62))) ? kFilterSet : kFailed;
    }
    if (bits == u"3") {
        if (m_nPattern == 1)
            return kNoFreeFilter;
        return set(7) ? ApplyNotch(table, candidate, link, 1) : kFailed;
    }
    if (bits == u"4")
        return set(12) ? ApplyNotch(table, candidate, link, 2) : kFailed;
    if (bits == u"7")
        return set(15) ? ApplyNotch(table, candidate, link, 2) : kFailed;
    if (bits == u"12" || bits == u"15")
        return kNoFreeFilter;
    return kFailed;
}

int CAIFilterTuner::AnalyseSpectrum(CRvFFTWinDoc& doc, CMSCommDlg& link)
{
    Table table;
    table.reserve(kRows);
    BuildSpectrumTable(doc.GetGain(1), table);
    Candidate candidate;
    // Without a candidate the run ends with kNoCandidate before anything is written.
    if (!FindNotchCandidate(table, candidate))
        return kNoCandidate;
    return DecideFilter(table, candidate, link);
}

// ---- the run ----

BOOL CAIFilterTuner::Start(Host* host, CMSCommDlg& link, CRvFFTWinDoc& doc)
{
    // Cleared first, so a restore after a start that fails before reading writes nothing.
    m_nReadThisRun = 0;
    doc.m_nPointCount = doc.GetTypeMng().GetFftParamB();
    // A failed exchange is no serial number: the last good one stays. A "*"
    // may be the link's refusal as well as the driver's.
    QString serial;
    // When the query fails, the serial number and the host's text keep their last values.
    if (link.Query(QStringLiteral("L89\r\n"), serial)) {
        doc.m_strSerialNo = serial;
        if (host)
            host->SetSerialText(serial);
    }
    if (host)
        host->SetStatusText(kRunning);

    const QString alarmQuery = QStringLiteral("L1\r\n");
    QString alarm;
    if (!link.Query(alarmQuery, alarm)) {
        WarnCommandFailed(link, alarmQuery);
        return FALSE;
    }
    // An alarm must be reset with S7 before the trials; a failed reset ends the start with message
    // 6050.
    if (!IsNoAlarm(alarm)) {
        QString reset = QStringLiteral("S7\r\n");
        if (!link.QueryInPlace(reset)) {
            RvMessageBoxId(nullptr, 6050, LoadStringId(6050), QString(), MB_OK | MB_ICONWARNING);
            return FALSE;
        }
    }

    // The set is read before 69 and 19 are changed, so it holds the values to restore.
    m_nTrial = 1;
    if (!ReadParameterSet(link))
        return FALSE;
    KeepAppliedValues();
    // Parameter 19 gets a value that depends on the drive type; 69 is set to 500.
    const QString limit = doc.GetTypeMng().IsTypeYP() ? QStringLiteral("4194304") : QStringLiteral("540672");
    if (!link.QueryWithMessage(QStringLiteral("L7M 69 500\r\n"), 1)
        || !link.QueryWithMessage(QStringLiteral("L7M 19 ") + limit + QStringLiteral("\r\n"), 1))
        return FALSE;
    // The last step turns on the first low-pass, or no filter for pattern 2.
    return ApplyLowPass(link);
}

void CAIFilterTuner::RequestWaveform(CMSCommDlg& link)
{
    // Receive mode 1 is set before the request goes out; WaitWhileBusy then waits for it to fall
    // back to 0.
    link.SetRecvMode(1);
    link.SendData(QStringLiteral("L15\r\n"));
}

BOOL CAIFilterTuner::WaitWhileBusy(CMSCommDlg& link, CCommandWait& wait)
{
    // Polls every kPollMs through the command wait until the receive mode is 0; a stalled stream
    // shows the timeout and fails.
    while (link.GetRecvMode() != 0) {
        // A driver that stops sending is lost as if a reply never came.
        if (link.IsStreamStalled()) {
            link.ShowTimeOut();
            return FALSE;
        }
        wait.Wait(kPollMs);
    }
    // A link closed half-way leaves a part of a capture: no measurement.
    return link.IsPortOpen() ? TRUE : FALSE;
}

int CAIFilterTuner::RunRounds(Host* host, CMSCommDlg& link, CRvFFTWinDoc& doc)
{
    // Without a host there is no status display or abort flag, so the run fails at once.
    if (!host) {
        AfxMessageBox(QStringLiteral("FFT View NULL"), MB_ICONWARNING);
        return kFailed;
    }
    CCommandWait wait;
    host->KeepInput(wait);
    // Stays kFilterSet when each of the kMaxTrials trials sets a filter.
    int result = kFilterSet;
    while (m_nTrial <= kMaxTrials) {
        // Each trial: MDI mode and S8 start the test motion, a 2 s wait, servo off, the capture,
        // then an analysis that adds at most one filter.
        if (!link.SelectMdiMode(1) || !link.QueryWithMessage(QStringLiteral("S8\r\n"), 1)) {
            result = kFailed;
            break;
        }
        // The test motion.
        wait.Wait(2000);
        host->SetStatusText(kReceiving);
        if (!link.ServoOff(1)) {
            result = kFailed;
            break;
        }
        RequestWaveform(link);
        if (!WaitWhileBusy(link, wait)) {
            // What came in is no measurement.
            link.SetRecvMode(0);
            result = kFailed;
            break;
        }
        host->AnalyseSpeedData();
        const int r = AnalyseSpectrum(doc, link);
        // No candidate, no free filter or a failure ends the loop with that result.
        if (r != kFilterSet) {
            result = r;
            break;
        }
        // The counter moves on only after a filter has been set, so the box shows the number of
        // the next trial.
        ++m_nTrial;
        host->ShowTrial();
        host->SetStatusText(kRunning);
        // The program's close ends the run as the Stop does.
        if (host->GetAbortFlag() == 1 || wait.CloseAsked()) {
            // A stop is seen only here, after a whole trial, so the filter set by that trial
            // stays.
            result = kAborted;
            break;
        }
    }
    // A closed port takes no more commands: the link has said why.
    if (!link.IsPortOpen() || !link.ServoOff(1))
        result = kFailed;
    // The servo is switched off after every ending, aborts included, but not when the port has
    // closed; when the port is closed or the servo-off fails, the result becomes kFailed even over
    // kAborted or kNoFreeFilter.
    return result;
}
