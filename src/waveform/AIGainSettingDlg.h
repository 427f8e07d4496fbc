#pragma once
// The detail settings of an AI gain tuning run: cam curve, tuning mode and
// the parameters it may tune, auto tuning, the alarm-check move, the motor
// settings of the run and the settling judgement (two weighted bands and ten
// conditions). The dialog works on a copy; OK writes it into the tuning
// condition at once (the registry keeps it only when the start dialog is
// confirmed).
#include "platform/Dialog.h"
#include "waveform/AIGainTuneCondition.h"

#include <array>

class CRvSpeedDoc;

class CAIGainSettingDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 305,
        IDC_CAM = 1651,
        IDC_AUTO_TUNING = 1676,
        IDC_AUTO_TUNING_GROUP = 1677,
        IDC_SPEED_MODE = 1678,
        IDC_ADJUST_MODE = 1679,
        IDC_USE_PRM67 = 1680,
        IDC_USE_PRM72 = 1681,
        IDC_CHECK_ANGLE = 1886,
        IDC_CHECK_TIME = 1887,
        IDC_CHECK_DEVIATION = 1888,
        IDC_INPOS_RANGE = 1661,
        IDC_INPOS_SAMPLING = 1674,
        IDC_MOTOR_DEVIATION = 1663,
        IDC_BAND1_AMPLITUDE = 1893,
        IDC_BAND1_WEIGHT = 1897,
        IDC_BAND2_AMPLITUDE = 1901,
        IDC_BAND2_WEIGHT = 1905,
        IDC_INITIALIZE = 1713,
        IDC_CONDITION4 = 1908,   // to 1914 for condition 10
    };
    static constexpr int kConditions = CAIGainTuneCondition::kConditions;
    // Edits of the ten conditions; each edit's caption is the id before it,
    // its spin the id after it and its unit text two ids on.
    static constexpr std::array<int, kConditions> kAmplitudeIds{1688, 1702, 1750, 1763, 1776,
                                                                1789, 1802, 1815, 1828, 1841};
    static constexpr std::array<int, kConditions> kTimesIds{1692, 1706, 1754, 1767, 1780,
                                                            1793, 1806, 1819, 1832, 1845};
    static constexpr std::array<int, kConditions> kMinusIds{1696, 1710, 1758, 1771, 1784,
                                                            1797, 1810, 1823, 1836, 1849};
    // Cam curve texts (strings 6028 "MS", 6029 "MT", 6030 "TR").
    static constexpr UINT IDS_CAM_MS = 6028;

    CAIGainSettingDlg(QWidget* parent, CRvSpeedDoc* doc);
    ~CAIGainSettingDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBnClickedInitialize();
    void OnBnClickedSpeedMode();
    void OnBnClickedAdjustMode();
    // Check box of condition index (3 to 9) clicked.
    void OnBnClickedCondition(int index);

    void LoadFromCondition();
    void StoreToCondition();
    // Conditions 4 to 10: their edits and texts follow their check box.
    void EnableCondition(int index);

    CRvSpeedDoc* m_pDoc;
    QString m_strCam;
    int m_nCamCurve = 1;
    int m_bAutoTuning = 0;
    int m_nTuningMode = 0;
    int m_bUsePrm67 = 1;
    int m_bUsePrm72 = 1;
    double m_dCheckAngle = 0.1;
    double m_dCheckTime = 0.1;
    int m_nCheckDeviation = 200;
    int m_nInPosRange = 10000;
    int m_nInPosSampling = 1;
    int m_nMotorDeviation = 1000;
    int m_nBand1Amplitude = 30;
    double m_dBand1Weight = 0.1;
    int m_nBand2Amplitude = 5;
    double m_dBand2Weight = 0.02;
    std::array<_STCONDITIONDATA, kConditions> m_conditions{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CAIGainTuneCondition* Condition() const;
    bool IsYP() const;
    bool IsAutoTunable() const;
    void EnablePrmChecks(bool enable);
};
