/*
 * Fills a gain cell's two traces from raw sample buffers and derives from them where the commanded
 * motion ends and how far the position strays from where it settles.
 */
#include "waveform/AIGainSpeedRecord.h"
#include "shell/common/Utilities.h"

#include <algorithm>

CAIGainSpeedRecord::CAIGainSpeedRecord() : m_strAlarm(QStringLiteral("NO ALARM")) {}

void CAIGainSpeedRecord::SetFirstTrace(const double* samples)
{
    // A null buffer leaves the trace as it was; otherwise exactly kSamples values are read from
    // it.
    if (samples)
        std::copy(samples, samples + kSamples, m_first.begin());
}

void CAIGainSpeedRecord::SetSecondTrace(const double* samples)
{
    if (samples)
        std::copy(samples, samples + kSamples, m_second.begin());
}

BOOL CAIGainSpeedRecord::HasNoAlarm() const { return IsNoAlarm(m_strAlarm) ? TRUE : FALSE; }

int CAIGainSpeedRecord::CountSamples() const
{
    for (int i = kSamples - 1; i >= 1; --i)
        if (m_first[static_cast<size_t>(i)] != 0.0)
            return i + 1;
    return 0;
}

void CAIGainSpeedRecord::Integrate(double* out) const
{
    if (!out)
        return;
    out[0] = m_second[0];
    for (int k = 1; k < kSamples; ++k)
        out[k] = out[k - 1] + m_second[static_cast<size_t>(k)];
    // The settled position is the mean of the last 100 running sums (indexes 900..999);
    // subtracting it makes a settled trace read about 0, e.g. sums levelling off at 500 pulses end
    // near 0.
    double sum = 0.0;
    for (int k = 900; k < kSamples; ++k)
        sum += out[k];
    const double final = sum / 100.0;
    for (int k = 0; k < kSamples; ++k)
        out[k] -= final;
}
