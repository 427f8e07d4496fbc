#pragma once
// Asks for the memo printed with a chart. The caller sets m_strMemo before
// DoModal and reads it back after IDOK.
#include "platform/Dialog.h"

class CPrintSetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 147, IDC_MEMO = 1039 };
    static constexpr int kMaxMemoChars = 200;

    explicit CPrintSetDlg(QWidget* parent = nullptr);

    QString m_strMemo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
