#pragma once
// "Repeat time setting": how many captures an I/O monitoring runs (1 to 999;
// 999 runs until it is stopped).
#include "platform/Dialog.h"

class CNumberSpin;
class QLineEdit;

class CSetIORepeatDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 148, IDC_REPEAT = 1044, IDC_REPEAT_SPIN = 1045 };

    explicit CSetIORepeatDlg(QWidget* parent = nullptr);
    ~CSetIORepeatDlg() override;

    BOOL OnInitDialog() override;

    int m_nRepeat = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    QLineEdit* m_edit = nullptr;
    CNumberSpin* m_spin = nullptr;
};
