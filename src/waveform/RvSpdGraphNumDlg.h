#pragma once
// Asks which graph (1 to 10) a speed capture is stored to.
#include "platform/Dialog.h"

class QComboBox;

class CRvSpdGraphNumDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 196, IDC_GROUP = 1962, IDC_GRAPH = 1963 };

    CRvSpdGraphNumDlg(QWidget* parent, int graphNo);
    ~CRvSpdGraphNumDlg() override;

    BOOL OnInitDialog() override;
    // Takes the chosen number (1 when none of 1 to 10 is chosen).
    void OnOK() override;

    int m_nGraphNo;

private:
    QComboBox* m_combo;
};
