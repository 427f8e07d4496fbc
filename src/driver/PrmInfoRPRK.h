#pragma once
// Parameter information of the RK and RP series (driver types 8 and 9).
#include "driver/PrmInfo.h"

class CPrmInfoRPRK : public CPrmInfo {
public:
    CPrmInfoRPRK();
    ~CPrmInfoRPRK() override;

    int IsPresent(int n) const override;
    short GetValueType(int n) const override;
    int GetIntMin(int n) const override;
    double GetRealMin(int n) const override;
    int GetIntMax(int n) const override;
    double GetRealMax(int n) const override;
    int GetIntDefault(int n) const override;
    int GetLongDefault(int n) const override;
    double GetRealDefault(int n) const override;
    int HasSpecialCheck(int n) const override;
    int CheckSpecialValue(int n, const QString& valueText) const override;
    int GetFlagA(int n) const override;
    int GetFlagB(int n) const override;
    int GetFlagC(int n) const override;
    short GetDisplayKind(int n) const override;
    int GetFlagD(int n) const override;

    // Parameter 21: the deceleration rate, or 999 for deceleration with the
    // maximum torque.
    int IsValidDecelRate(int n, const QString& valueText) const;
    // Parameter 50: the encoder output resolution, or one of the fixed
    // resolutions 16896, 33792, 67584.
    int IsValidEncoderResolution(int n, const QString& valueText) const;
};
