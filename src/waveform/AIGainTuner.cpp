#include "waveform/AIGainTuner.h"

CAIGainTuner::CAIGainTuner() = default;
CAIGainTuner::~CAIGainTuner() = default;

void CAIGainTuner::SetFailure(int code, const QString& text)
{
    m_nFailure = code;
    m_strFailure = text;
}

void CAIGainTuner::ClearFailure() { SetFailure(kNoFailure, QString()); }
