#pragma once
// The "Semi auto" dialog (template 170): the servo gain (response level 1 to
// 32) to try, and the angle and time of the test move; it shows the gains and
// the position deviation the driver reports. 1 Start, 2 Close.
#include "platform/Dialog.h"

#include <QString>

class CNumberSpin;
class QLineEdit;
class QSlider;

class CSGainThurnDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 170 };
    explicit CSGainThurnDlg(QWidget* parent = nullptr);
    ~CSGainThurnDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Edit 1202 changed (typed or by the spin): the slider follows a valid gain.
    void OnUpdateServoGain();

    int m_nAngle = 90;
    double m_dTime = 0.5;
    int m_nServoGain = 0;
    QString m_strDeviation;
    QString m_strPrm80;
    QString m_strPrm81;
    QString m_strPrm82;

private:
    QSlider* m_pSlider = nullptr;       // 1170
    CNumberSpin* m_pSpin = nullptr;     // 1203
    QLineEdit* m_pGainEdit = nullptr;   // 1202
};
