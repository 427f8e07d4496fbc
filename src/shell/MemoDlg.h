#pragma once
// Asks for the memo written into the driver information text file.
#include "platform/Dialog.h"

class CMemoDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 1183 };
    explicit CMemoDlg(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strMemo;
};
