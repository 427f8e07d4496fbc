#pragma once
// "Confirmation of program rewriting": the driver already has this program
// number. Ends with 6 (Yes), 7 (No), 1006 (Rewriting all) or 2 (Cancel).
#include "platform/Dialog.h"

class CSaveChkDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kRewriteAll = 1006;

    explicit CSaveChkDlg(QWidget* parent = nullptr);
    ~CSaveChkDlg() override;

    void DoDataExchange(CDataExchange* pDX) override;
    void OnYes() { EndDialog(IDYES); }
    void OnNo() { EndDialog(IDNO); }
    void OnRewriteAll() { EndDialog(kRewriteAll); }

    QString m_strMemo;
    QString m_strNumber;
};
