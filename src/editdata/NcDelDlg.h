#pragma once
// "Delete program": shows the number and memo of the program about to be
// deleted; OK confirms.
#include "platform/Dialog.h"

class CNcDelDlg : public CDialog {
    Q_OBJECT
public:
    explicit CNcDelDlg(QWidget* parent = nullptr);
    ~CNcDelDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strMemo;
    QString m_strNumber;
};
