#pragma once
// "CC-Link Monitor": shows the CC-Link station readings that the live I/O
// display fills in before running it; it only shows them and closes.
#include "platform/Dialog.h"

#include <QString>

class CCCLinkMonitDlg : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_STATION = 1194,
        IDC_OCCUPIED = 1195,
        IDC_BAUD = 1196,
        IDC_ERRORS = 1197,
        IDC_HIDDEN1 = 1198,
        IDC_HIDDEN2 = 1199,
    };

    explicit CCCLinkMonitDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strOccupied;
    QString m_strStation;
    QString m_strErrors;
    QString m_strHidden1;
    QString m_strHidden2;
    QString m_strBaud;
};
