#pragma once
// Servo choice of the operation panel: 0 Servo ON, 1 Servo OFF, -1 nothing chosen.
#include "platform/Dialog.h"

class CDModeDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 159 };
    explicit CDModeDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nServo = -1;
};
