#pragma once
// Shared body of the dialogs that ask for a program number (0 to 999, with
// up-down arrows) and a memo (at most 50 characters, never ";" or ":", which
// separate the memo and the blocks in a program text): new program, change
// program and copy program.
#include "platform/Dialog.h"

class CNumberSpin;
class QLabel;
class QLineEdit;

class CNcNumberDlg : public CDialog {
    Q_OBJECT
public:
    // Ids of one dialog's controls and explanation strings.
    struct Ids {
        int dialog;
        const char* caption;
        int number;
        int spin;
        int memo;
        UINT explainNumber;
        UINT explainMemo;
        bool numberFirst;  // exchange order: a dialog reports the first bad field of its own order
    };

    CNcNumberDlg(const Ids& ids, QWidget* parent);
    ~CNcNumberDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A memo change that put ";" or ":" into the memo, or typed it past its
    // 50 characters, is taken back.
    void OnUpdateMemo();

    int m_nNumber = 0;
    QString m_strMemo;

    QLineEdit* NumberEdit() const { return m_editNumber; }
    QLineEdit* MemoEdit() const { return m_editMemo; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ExchangeNumber(CDataExchange* pDX);
    void ExchangeMemo(CDataExchange* pDX);

    Ids m_ids;
    QLineEdit* m_editNumber;
    CNumberSpin* m_spin;
    QLineEdit* m_editMemo;
    QLabel* m_explain;
    // The memo as it stood after the last accepted change.
    QString m_strMemoBefore;
};
