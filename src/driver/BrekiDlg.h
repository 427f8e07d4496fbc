#pragma once
// Brake choice of the operation panel: 0 ON, 1 OFF, -1 nothing chosen.
#include "platform/Dialog.h"

class CBrekiDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 144 };
    explicit CBrekiDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nBrake = -1;
};
