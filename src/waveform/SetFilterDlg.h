#pragma once
// "Set Filter": the driver's low-pass and notch filters, their enable bits
// (bit 0 low-pass 1, bit 1 low-pass 2, bit 2 notch 1, bit 3 notch 2), the
// notch Q values and the random gain. The caller sets the members and the
// frequency limits before DoModal and reads them after IDOK.
#include "platform/Dialog.h"

class CSetFilterDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 134 };

    explicit CSetFilterDlg(QWidget* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    // Checks and edits follow the enable bits.
    void ApplyEnableBits();
    // A check box of a filter was clicked: its edits follow it.
    void OnFilterCheck(int checkId);
    // "Default value" (1004).
    void OnDefaultValue();
    // The focus left an edit: an entry that does not pass goes back to its default text.
    void OnEditKillFocus(int editId);

    int m_bLowPass1 = 1;
    int m_nLowPass1 = 200;
    int m_bLowPass2 = 0;
    int m_nLowPass2 = 500;
    int m_bNotch1 = 0;
    int m_nNotch1 = 500;
    float m_fQ1 = 1.0f;
    int m_bNotch2 = 0;
    int m_nNotch2 = 500;
    float m_fQ2 = 1.0f;
    int m_nGain = 500;
    int m_nEnableBits = 1;
    int m_nMinFreq = 10;
    int m_nMaxFreq = 1000;
    int m_bCancelled = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_bCheckingFocus = false;
};
