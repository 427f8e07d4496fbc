#pragma once
// "Test Mode": what the measurement captures (the test motion's speed, or
// the response of the driver's filters) and the slot it goes into.
#include "platform/Dialog.h"

class CTestModeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 132 };

    CTestModeDlg(QWidget* parent, int slot);

    BOOL OnInitDialog() override;
    void OnOK() override;

    int m_nMode = 0;   // 0 test motion, 1 filter response
    int m_nSlot;       // 1..10

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
