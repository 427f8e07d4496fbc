#pragma once
// "Select sample program": one of nine built-in NC programs for the NC
// program editing dialog.
#include "platform/Dialog.h"

class QListWidget;

class CNcSampleDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kSampleCount = 9;

    explicit CNcSampleDlg(QWidget* parent = nullptr);
    ~CNcSampleDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    // The program of sample index 0..8 in edit form (one block per line);
    // empty for any other index.
    static QString SampleText(int index);
    // The name of a sample (string 4146 + index).
    static QString SampleName(int index);

    QString m_strSample;
    QListWidget* m_lbSamples;
    int m_nSample = -1;
};
