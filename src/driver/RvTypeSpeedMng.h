#pragma once
// Type manager of the speed-waveform document: sample period, channel count,
// full scale and time factor of each type, and the full-scale and time-scale
// choices of the speed display. 0 (or "0", "0.0") means the type has none.
#include "driver/RvTypeMng.h"

class CRvTypeSpeedMng : public CRvTypeMng {
public:
    CRvTypeSpeedMng();
    ~CRvTypeSpeedMng() override;

    int GetSamplePeriod() override;
    int GetChannelCount() override;
    int GetFullScale() override;
    double GetTimeFactor(const QString& model) override;

    // The new-generation group, with the waveform functions' own message.
    BOOL CheckNewGenType(int flag);
    // Full-scale choice 0..4, and the next smaller full scale.
    QString GetRangeText(int index);
    QString GetLowerRange(const QString& current);
    // Time-scale choice 0..4, and the next time scale of the cycle.
    QString GetTimeScaleText(int index, const QString& model);
    QString GetNextTimeScale(const QString& current, const QString& model);

    // The RK models that sample three times faster.
    static bool IsLargeRkModel(const QString& model);

private:
    const char* const* RangeList() const;
    const char* const* TimeScaleList(const QString& model) const;
    const char* const* TimeScaleCycle(const QString& model) const;
};
