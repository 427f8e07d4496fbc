#pragma once
// The AI gain tuning engine's data, held by the speed document: the failure
// state of the last run, the score table, the working record of the cell
// being measured and the tuning condition. The measuring and searching
// operations build on these members.
#include "waveform/AIGainScoreMatrixTable.h"
#include "waveform/AIGainSpeedRecord.h"
#include "waveform/AIGainTuneCondition.h"

#include <QString>

class CAIGainTuner {
public:
    static constexpr int kNoFailure = -1;

    CAIGainTuner();
    ~CAIGainTuner();
    CAIGainTuner(const CAIGainTuner&) = delete;
    CAIGainTuner& operator=(const CAIGainTuner&) = delete;

    void SetFailure(int code, const QString& text);
    void ClearFailure();
    int GetFailureCode() const { return m_nFailure; }
    QString GetFailureText() const { return m_strFailure; }

    CAIGainScoreMatrixTable& Table() { return m_table; }
    const CAIGainScoreMatrixTable& Table() const { return m_table; }
    CAIGainSpeedRecord& Record() { return m_record; }
    const CAIGainSpeedRecord& Record() const { return m_record; }
    CAIGainTuneCondition& Condition() { return m_condition; }
    const CAIGainTuneCondition& Condition() const { return m_condition; }

private:
    int m_nFailure = kNoFailure;
    QString m_strFailure;
    CAIGainScoreMatrixTable m_table;
    CAIGainSpeedRecord m_record;
    CAIGainTuneCondition m_condition;
};
