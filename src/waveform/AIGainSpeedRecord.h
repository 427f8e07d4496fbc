#pragma once
// The result of measuring one gain cell (G1, G2) of AI gain tuning: the
// gains used, the two captured traces, the alarm text and the score. The
// tuner keeps one working record; the score table keeps one per cell.
#include "platform/Types.h"

#include <QString>
#include <array>

class CAIGainSpeedRecord {
public:
    static constexpr int kSamples = 1000;
    using Trace = std::array<double, kSamples>;

    CAIGainSpeedRecord();

    void SetFirstTrace(const double* samples);
    void SetSecondTrace(const double* samples);
    BOOL HasNoAlarm() const;
    // Where the commanded motion ends: one past the last non-zero sample of
    // the first trace among indexes 1..999 (index 0 is never examined); 0
    // when they are all zero.
    int CountSamples() const;
    // The deviation from the final position, in pulses: the running sum of
    // the second trace minus the mean of its last 100 sums.
    void Integrate(double* out) const;

    QString m_strCaption;          // local time of the measurement ("%c")
    double m_dP = 0.0;             // written to parameter 81
    double m_dIWritten = 0.0;      // written to parameter 80: raw I times the PRM72 value under test
    double m_dI = 0.0;             // raw integral gain from the gain table
    double m_dD = 0.0;             // written to parameter 82
    int m_nG1 = 1;
    int m_nG2 = 0;
    Trace m_second{};              // capture of "L80 67"
    Trace m_first{};               // capture of "L80 66"
    QString m_strAlarm;            // "NO ALARM" unless an alarm was found
    int m_nInRange = 1;            // gains within the driver's parameter limits
    int m_nScore = 0;              // 0..100, -1 for an alarm
    int m_nMeasured = 0;
};
