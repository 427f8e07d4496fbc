/*
 * Holds and derives the settings of an AI gain run: SetDefaults fills the type-dependent values
 * and the ten judgement conditions, the Format methods build the NC program texts from the angles
 * and times, and the conversion helpers turn times and arc-second amplitudes into samples and
 * pulses. The cell cursor methods step the candidate away from the current cell and keep it only
 * when it is a valid cell, otherwise store (-1, -1). Condition and backup accessors check their
 * index and ignore or default out-of-range ones.
 */
#include "waveform/AIGainTuneCondition.h"

#include "driver/GainPIDModels.h"
#include "driver/RvTypeCodes.h"
#include "platform/Format.h"
#include "shell/common/Utilities.h"
#include "waveform/DecimalCut.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Default conditions in index order as {check, amplitude, times, minus}; the first three take
// part, the other seven are off with a 30 arc-second band.
constexpr _STCONDITIONDATA kDefaultConditions[CAIGainTuneCondition::kConditions] = {
    {1, 30, 3, 10}, {1, 100, 3, 100}, {1, 1, 100, 10}, {0, 30, 1, 0}, {0, 30, 1, 0},
    {0, 30, 1, 0},  {0, 30, 1, 0},    {0, 30, 1, 0},   {0, 30, 1, 0}, {0, 30, 1, 0},
};

// Angles are cut down to one decimal and times to two before they go into a
// program, on their decimal text (a time of 0.29 s stays 0.29).
double CutAngle(double v) { return CDecimalCut::Cut(v, 1); }
double CutTime(double v) { return CDecimalCut::Cut(v, 2); }

// Valid condition indexes are 0..kConditions-1, that is 0..9.
bool InRange(int index) { return index >= 0 && index < CAIGainTuneCondition::kConditions; }

// Maps a driver type code and model name to a factory for that model's gain table.
struct PidFactoryRow {
    int type;
    const char* model;
    std::function<CGainPIDTable*()> make;
};

// Allocation failure gives null instead of throwing, which is why CreatePidTable can report
// success with no table.
template <typename T> CGainPIDTable* Make() { return new (std::nothrow) T; }

// Searched in order by CreatePidTable; a model name matches only together with its type code.
const PidFactoryRow kPidFactory[] = {
    {RvType::RK, "RV3152R", Make<CPIDTableRKRV3152>}, {RvType::RK, "RV3170R", Make<CPIDTableRKRV3170>},
    {RvType::RK, "RV710VR", Make<CPIDTableRKRV710V>}, {RvType::RK, "RV7152R", Make<CPIDTableRKRV7152>},
    {RvType::RK, "RV7190R", Make<CPIDTableRKRV7190>}, {RvType::RK, "RV7230R", Make<CPIDTableRKRV7230>},
    {RvType::RP, "RV3108R", Make<CPIDTableRPRV3108>}, {RvType::RP, "RV3116R", Make<CPIDTableRPRV3116>},
    {RvType::RP, "RV3124R", Make<CPIDTableRPRV3124>}, {RvType::RP, "RV5102R", Make<CPIDTableRPRV5102>},
    {RvType::RP, "RV5104R", Make<CPIDTableRPRV5104>}, {RvType::RP, "RV5106R", Make<CPIDTableRPRV5106>},
    {RvType::RP, "RV7103R", Make<CPIDTableRPRV7103>}, {RvType::RP, "RV7108R", Make<CPIDTableRKRV7108>},
    {RvType::RP, "RV7116R", Make<CPIDTableRPRV7116>}, {RvType::RP, "RV7124R", Make<CPIDTableRPRV7124>},
    {RvType::NV, "RV8101N", Make<CPIDTableNVRV8101>}, {RvType::NV, "RV8103N", Make<CPIDTableNVRV8103>},
    {RvType::YP, "RV9108Y", Make<CPIDTableYPRV9108>}, {RvType::YP, "RV9116Y", Make<CPIDTableYPRV9116>},
};

} // namespace

CAIGainTuneCondition::CAIGainTuneCondition() { SetDefaults(RvType::RP); }

CAIGainTuneCondition::~CAIGainTuneCondition() = default;

void CAIGainTuneCondition::SetDefaults(int typeCode)
{
    // The YP type gets larger check deviation, in-position range and motor deviation (2000, 80000,
    // 7500 against 200, 10000, 1000).
    const bool yp = typeCode == RvType::YP;
    m_dSamplePeriod = 0.0;
    m_nPulsesPerRev = 0;
    // The test program text is rebuilt from the present move angle and time, which SetDefaults
    // leaves as they are.
    m_strTestMove.clear();
    FormatTestMoveText();
    m_nCamCurve = 1;
    m_bAutoTuning = 0;
    m_nTuningMode = 0;
    m_bUsePrm67 = 1;
    m_bUsePrm72 = 1;
    m_nShownG1 = m_nShownG2 = 0;
    m_dCheckAngle = 0.1;
    m_dCheckTime = 0.1;
    // No candidate yet: (-1, -1) is the invalid marker that GetCandidate rejects.
    m_nCandidateG1 = m_nCandidateG2 = -1;
    m_nCurrentG1 = m_nCurrentG2 = 0;
    m_nCheckDeviation = yp ? 2000 : 200;
    // Rebuilt after the check angle and time are reset to 0.1.
    FormatCheckMoveText();
    m_nInPosSampling = 1;
    m_nInPosRange = yp ? 80000 : 10000;
    m_nMotorDeviation = yp ? 7500 : 1000;
    m_nStab1Amplitude = 30;
    m_dStab1Weight = 0.1;
    m_nStab2Amplitude = 5;
    m_dStab2Weight = 0.02;
    for (int i = 0; i < kConditions; ++i)
        m_conditions[static_cast<size_t>(i)] = kDefaultConditions[i];
    ClearCheckResults();
}

void CAIGainTuneCondition::FormatCheckMoveText()
{
    // Both values are cut before formatting, so the %.1f and %.2f fields show the cut digits
    // rather than rounded ones; e.g. an angle of 0.15 gives A0.1.
    const double angle = CutAngle(m_dCheckAngle);
    const double time = CutTime(m_dCheckTime);
    // Blocks N5 and N6 carry +angle and -angle with the same F time.
    m_strCheckMove = Format(QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A%.1fF%.2f;N6A-%.1fF%.2f;N7M30;"),
                            angle, time, angle, time);
}

void CAIGainTuneCondition::FormatTestMoveText()
{
    const double angle = CutAngle(m_dMoveAngle);
    const double time = CutTime(m_dMoveTime);
    // Block N5 carries -angle, N6 the wait time from GetAIGainWaitTime and N7 +angle, each move
    // with the same F time.
    m_strTestMove =
        Format(QStringLiteral("N1G105;N2G92.1A0;N3G11;N4G91.1;N5A-%.1fF%.2f;N6G4P%.1f;N7A%.1fF%.2f;N8M30;"), angle,
               time, GetAIGainWaitTime(), angle, time);
}

int CAIGainTuneCondition::CreatePidTable(const QString& model, int typeCode)
{
    // The old table is dropped first, so an unknown type or model leaves no table.
    m_pGainTable.reset();
    for (const PidFactoryRow& row : kPidFactory) {
        if (row.type == typeCode && model == QLatin1String(row.model)) {
            m_pGainTable.reset(row.make());
            return 1;
        }
    }
    return 0;
}

void CAIGainTuneCondition::SetPidTable(std::unique_ptr<CGainPIDTable> table) { m_pGainTable = std::move(table); }

double CAIGainTuneCondition::GetIGain(int g1, int g2) const
{
    return m_pGainTable ? m_pGainTable->GetIGain(g1, g2) : 0.0;
}

double CAIGainTuneCondition::GetPGain(int g1, int g2) const
{
    return m_pGainTable ? m_pGainTable->GetPGain(g1, g2) : 0.0;
}

double CAIGainTuneCondition::GetDGain(int g1, int g2) const
{
    return m_pGainTable ? m_pGainTable->GetDGain(g1, g2) : 0.0;
}

int CAIGainTuneCondition::GetMonitorInterval() const
{
    // Example: a move time of 1.0 s gives ceil(1.5) = 2 and 9 s gives 10; a NaN fails the range
    // test below and gives 0.
    const double v = std::ceil(m_dMoveTime + 0.5);
    // The start dialog keeps the move time within 0.01..9 s; anything else is not a time.
    if (!(v >= 0.0 && v <= 1000.0))
        return 0;
    return static_cast<int>(v);
}

int CAIGainTuneCondition::GetJudgeWindow() const
{
    // Example: a sample period of 0.002 s is 2 ms, so the window is 500 / 2 = 250 samples; 0.0004
    // s would need 1250 and gives 0, as does a zero, negative or NaN period.
    const double ms = m_dSamplePeriod * 1000;
    if (!(ms > 0.0))
        return 0;
    const double samples = 500 / ms;
    if (!(samples <= 1000.0))
        return 0;
    // Truncates: 3 ms gives 166 samples from 166.67.
    return static_cast<int>(samples);
}

int CAIGainTuneCondition::ArcsecToPulse(int arcsec) const
{
    // 1296000 is the arc-seconds in a revolution (360 × 3600); e.g. 30 arc-seconds at 2621440
    // pulses per revolution is 60.68 before RoundToInt. Multiplying as double keeps pulses times
    // arc-seconds from overflowing an int.
    return RoundToInt(static_cast<double>(m_nPulsesPerRev) * arcsec / 1296000);
}

int CAIGainTuneCondition::GetStabilityBand(int which) const
{
    if (which == 1)
        return ArcsecToPulse(m_nStab1Amplitude);
    if (which == 2)
        return ArcsecToPulse(m_nStab2Amplitude);
    return 0;
}

_STCONDITIONDATA CAIGainTuneCondition::GetConditionData(int index) const
{
    // Out-of-range indexes give a default-constructed condition with every field 0.
    return InRange(index) ? m_conditions[static_cast<size_t>(index)] : _STCONDITIONDATA{};
}

void CAIGainTuneCondition::SetConditionData(int index, const _STCONDITIONDATA& data)
{
    if (InRange(index))
        m_conditions[static_cast<size_t>(index)] = data;
}

BOOL CAIGainTuneCondition::IsConditionEnabled(int index) const
{
    if (!InRange(index))
        return FALSE;
    // Indexes 0..2 always take part whatever their check field holds; the others only when check
    // is non-zero.
    return index < 3 || m_conditions[static_cast<size_t>(index)].check ? TRUE : FALSE;
}

int CAIGainTuneCondition::GetConditionBand(int index) const
{
    // The condition's arc-second amplitude converted with the present pulses per revolution.
    return InRange(index) ? ArcsecToPulse(m_conditions[static_cast<size_t>(index)].amplitude) : 0;
}

int CAIGainTuneCondition::GetConditionTimes(int index) const
{
    return InRange(index) ? m_conditions[static_cast<size_t>(index)].times : 0;
}

int CAIGainTuneCondition::GetConditionMinus(int index) const
{
    return InRange(index) ? m_conditions[static_cast<size_t>(index)].minus : 0;
}

void CAIGainTuneCondition::SetConditionCheck(int index, int value)
{
    if (InRange(index))
        m_conditions[static_cast<size_t>(index)].check = value;
}

void CAIGainTuneCondition::SetConditionAmplitude(int index, int value)
{
    if (InRange(index))
        m_conditions[static_cast<size_t>(index)].amplitude = value;
}

void CAIGainTuneCondition::SetConditionTimes(int index, int value)
{
    if (InRange(index))
        m_conditions[static_cast<size_t>(index)].times = value;
}

void CAIGainTuneCondition::SetConditionMinus(int index, int value)
{
    if (InRange(index))
        m_conditions[static_cast<size_t>(index)].minus = value;
}

BOOL CAIGainTuneCondition::IsValidCell(int g1, int g2)
{
    // Both digits must be in 0..15 and the cell not (0, 0); e.g. (0, 1) is valid, (16, 3) and (0,
    // 0) are not.
    return g1 >= 0 && g1 <= 15 && g2 >= 0 && g2 <= 15 && !(g1 == 0 && g2 == 0) ? TRUE : FALSE;
}

BOOL CAIGainTuneCondition::GetCandidate(int& g1, int& g2) const
{
    // The outputs are left untouched when there is no valid candidate.
    if (!IsValidCell(m_nCandidateG1, m_nCandidateG2))
        return FALSE;
    g1 = m_nCandidateG1;
    g2 = m_nCandidateG2;
    return TRUE;
}

BOOL CAIGainTuneCondition::SetCandidate(int g1, int g2)
{
    // An invalid cell clears the candidate rather than keeping the old one.
    if (!IsValidCell(g1, g2)) {
        m_nCandidateG1 = m_nCandidateG2 = -1;
        return FALSE;
    }
    m_nCandidateG1 = g1;
    m_nCandidateG2 = g2;
    return TRUE;
}

BOOL CAIGainTuneCondition::IsStartCell(int g1, int g2) const
{
    // While the start cell is still (-1, -1), as constructed, no valid cell matches.
    return g1 == m_nStartG1 && g2 == m_nStartG2 ? TRUE : FALSE;
}

// Steps are small (1 or 2); a step that would overflow an int gives an invalid cell.
namespace {
// Adding in long long cannot overflow, and clamping to -1..16 keeps the result an int that
// IsValidCell rejects whenever it leaves 0..15; e.g. base 15 with k = 2 gives 16.
int Shift(int base, long long k) { return static_cast<int>(std::clamp<long long>(base + k, -1, 16)); }
} // namespace

// Steps from the current cell, not from the present candidate: current (5, 5) with k = 1 gives
// candidate (6, 4).
BOOL CAIGainTuneCondition::CandidateG1UpG2Down(int k)
{
    // k is negated as long long so even the most negative int negates without overflow.
    return SetCandidate(Shift(m_nCurrentG1, k), Shift(m_nCurrentG2, -static_cast<long long>(k)));
}

BOOL CAIGainTuneCondition::CandidateG1DownG2Up(int k)
{
    return SetCandidate(Shift(m_nCurrentG1, -static_cast<long long>(k)), Shift(m_nCurrentG2, k));
}

BOOL CAIGainTuneCondition::CandidateG1Up(int k) { return SetCandidate(Shift(m_nCurrentG1, k), m_nCurrentG2); }

BOOL CAIGainTuneCondition::CandidateG1Down(int k)
{
    return SetCandidate(Shift(m_nCurrentG1, -static_cast<long long>(k)), m_nCurrentG2);
}

BOOL CAIGainTuneCondition::CandidateG2Up(int k) { return SetCandidate(m_nCurrentG1, Shift(m_nCurrentG2, k)); }

BOOL CAIGainTuneCondition::CandidateG2Down(int k)
{
    return SetCandidate(m_nCurrentG1, Shift(m_nCurrentG2, -static_cast<long long>(k)));
}

BOOL CAIGainTuneCondition::LowerCandidateG2(int k)
{
    // Unlike the other steps this one moves the existing candidate; with no candidate its G1 stays
    // -1 and the result stays invalid.
    return SetCandidate(m_nCandidateG1, Shift(m_nCandidateG2, -static_cast<long long>(k)));
}

void CAIGainTuneCondition::ClearCheckResults()
{
    // Restarts the check scan at G1 0 and clears the stable flag of every G2.
    m_nScanG1 = 0;
    m_stable.fill(0);
}

QString CAIGainTuneCondition::GetBackup(int index) const
{
    // Indexes follow kBackupParams; an out-of-range index gives an empty string.
    return index >= 0 && index < kBackupCount ? m_backup[static_cast<size_t>(index)] : QString();
}

void CAIGainTuneCondition::SetBackup(int index, const QString& value)
{
    // Out-of-range indexes are ignored.
    if (index >= 0 && index < kBackupCount)
        m_backup[static_cast<size_t>(index)] = value;
}

QString CAIGainTuneCondition::GetStoredBackup(int index) const
{
    return index >= 0 && index < kStoredBackupCount ? m_storedBackup[static_cast<size_t>(index)] : QString();
}

void CAIGainTuneCondition::SetStoredBackup(int index, const QString& value)
{
    // Out-of-range writes are dropped, as with SetBackup.
    if (index >= 0 && index < kStoredBackupCount)
        m_storedBackup[static_cast<size_t>(index)] = value;
}
