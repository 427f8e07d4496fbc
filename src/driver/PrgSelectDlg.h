#pragma once
// Chooses one program number from the driver's program directory (the reply
// of "L13"), which the caller puts into m_strPrgList before running it.
#include "platform/Dialog.h"

class QComboBox;

class CPrgSelectDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 161 };
    explicit CPrgSelectDlg(QWidget* parent = nullptr);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    QString m_strPrgList;
    QComboBox* m_cbPrg = nullptr;
    QString m_strPrgNo;
};
