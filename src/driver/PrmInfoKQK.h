/*
 * Declares the K and QK series' overrides of each per-series query except SetFirmwareVersion, so
 * every table answer for these two types comes from this class while the shared rules stay in
 * CPrmInfo. The static IsValidProgramSelect adds the value check of parameter 36 and needs no
 * object.
 */
#pragma once
// Parameter information of the K and QK series (driver types 3 and 4).
#include "driver/PrmInfo.h"

class CPrmInfoKQK : public CPrmInfo {
public:
    CPrmInfoKQK();
    ~CPrmInfoKQK() override;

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

    // Parameter 36: the I/O program number selection 1 to 3.
    static int IsValidProgramSelect(int n, const QString& valueText);
};
