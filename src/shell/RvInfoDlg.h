#pragma once
// The driver information dialog: the identification texts with tool tips
// naming the driver command behind each, the alarms translated, and Save,
// which writes everything with a memo as a text file.
#include "platform/Dialog.h"
#include "shell/RvInfoRecord.h"

class CRvInfoDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 173 };
    explicit CRvInfoDlg(QWidget* parent = nullptr);
    ~CRvInfoDlg() override;

    BOOL OnInitDialog() override;
    void OnSaveText();

    CRvInfoRecord m_info;
};
