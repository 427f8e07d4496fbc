#pragma once
// "Program storage into ROTIVEN": the user picks the programs to store.
// m_strList holds the entries offered (each ended by ';') on entry and the
// chosen ones after OK.
#include "platform/Dialog.h"

class QListWidget;

class CSaveToRvDlg : public CDialog {
    Q_OBJECT
public:
    explicit CSaveToRvDlg(QWidget* parent = nullptr);
    ~CSaveToRvDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnSelectAll();

    QString m_strList;
    QListWidget* m_listPrograms;
};
