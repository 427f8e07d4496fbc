#pragma once
// The "Tuning" dialog (template 165) in which the user sets up the driver's
// auto tuning: response level, friction load and oscillation angle, with the
// gains the driver holds and its alarm status. It only edits values; the auto
// tuning sequence fills the fields before each run, reads them afterwards and
// acts on the result:
//   1 Tuning Start, 2 Close (also the close box), 3 Write, 4 Alarm reset,
//   5 Store (the NV type's gain switch).
// This class serves the P and QP types (response level 1 to 9 on a slider);
// CAutoThurnRPTypeDlg and CAutoThurnNVTypeDlg derive from it.
#include "platform/Dialog.h"

#include <QString>
#include <vector>

class CTuningScaleBar;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QSlider;

class CAutoThurnDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 165 };
    enum Result { kStart = 1, kClose = 2, kWrite = 3, kAlarmReset = 4, kStore = 5 };

    explicit CAutoThurnDlg(QWidget* parent = nullptr);
    ~CAutoThurnDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Button "Default".
    virtual void SetDefaults();
    // Spin 1495 moved by delta (negative: one level up); 0.
    virtual int OnSpinDelta(int delta);
    // NV type operations; nothing in the other types.
    virtual void SetGainSelection(int g1, int g2);
    virtual void CommitGainPair();
    virtual void SetGainPair(int g1, int g2);
    virtual void SetAfterValues(int g1, int g2);
    virtual void MarkStored();
    // 1 while the NV type's Manual method is chosen.
    virtual int IsManualMethod();

    // Buttons "Alarm reset" and "Write": the values are taken and checked
    // (a failed check shows its message), and the dialog ends either way.
    void OnAlarmReset();
    void OnWrite();
    // Check boxes 1148 to 1150.
    void OnWriteCheck();

    QString m_strAlarm;
    double m_dPrm80 = 0;
    double m_dPrm81 = 0;
    double m_dPrm82 = 0;
    double m_dPrm80Alt = 0;
    double m_dPrm81Alt = 0;
    double m_dPrm82Alt = 0;
    int m_nResponse = 5;
    int m_nOscAngle = 3;
    int m_nFriction = 2;
    int m_bWritePrm80 = 0;
    int m_bWritePrm81 = 0;
    int m_bWritePrm82 = 0;
    int m_nMethod = 0;
    int m_nG1Before = 0;
    int m_nG2Before = 0;
    int m_nG1 = 8;
    int m_nG2 = 0;

protected:
    // The exchange every class shares; responseSlider: slider 1143 carries the level.
    void ExchangeCommon(CDataExchange* pDX, bool responseSlider);
    // Init steps every class shares: slider ranges, gain edits, Write, alarm text.
    void InitCommon();
    void SetShown(const std::vector<int>& ids, bool shown);
    // Arrow keys in a level edit step its value; FALSE when the edit has none.
    virtual BOOL StepByKey(int controlId, int step);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Redraws the painted scales from the fields.
    virtual void UpdateMarkers() {}

    QSlider* m_pResponseSlider = nullptr;   // 1143
    QSlider* m_pFrictionSlider = nullptr;   // 1327
    QSlider* m_pOscSlider = nullptr;        // 1328
    CTuningScaleBar* m_pResponseScale = nullptr;  // 1493
    CTuningScaleBar* m_pG1Scale = nullptr;        // 1520
    CTuningScaleBar* m_pG2Scale = nullptr;        // 1521
    QButtonGroup* m_pMethodGroup = nullptr;       // 1515, 1516

    // Every control of the Manual method.
    static std::vector<int> ManualIds();
};
