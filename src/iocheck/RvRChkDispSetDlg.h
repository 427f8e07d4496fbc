#pragma once
// Display settings of the resolver check page: whether the movement after
// servo-off and the wait of the movement check are shown.
#include "platform/Dialog.h"

class CRvRChkDispSetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 197 };
    enum { IDC_SHOW_MOVE = 2113, IDC_SHOW_WAIT = 2114, IDC_GROUP = 2115 };

    explicit CRvRChkDispSetDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    int m_nShowMove = 0;
    int m_nShowWait = 0;
};
