#pragma once
// Parameter information of the P and QP series (driver types 5 and 6).
#include "driver/PrmInfo.h"

class CPrmInfoPQP : public CPrmInfo {
public:
    CPrmInfoPQP();
    ~CPrmInfoPQP() override;

    void SetFirmwareVersion(double version) override;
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
    QString GetChoiceText(int n, int index) const override;

    // Firmware version of the driver; parameter 72 is read and listed only
    // above 3.62.
    double m_dVersion = 0.0;
};
