#pragma once
// "Terminal mode": the engineer types a command of the driver's protocol, or
// picks one from the code list, sends it and sees the reply. Modeless: the
// main frame builds it (after making sure the link is open), calls Create and
// show(). The rules live in CTermSession.
#include "driver/DialogControlView.h"
#include "driver/TermSession.h"
#include "platform/Dialog.h"

#include <QFont>
#include <optional>

class CMSCommDlg;
class QComboBox;
class QListWidget;

class CTermDlg : public CDialog {
    Q_OBJECT
public:
    enum : int {
        IDC_REPLY_LIST = 1040,
        IDC_CODE_LIST = 1042,
        IDC_INPUT = 1043,
        IDC_EXPLANATION = 1103,
        IDC_SEND = 1208,
    };

    // codes: the access codes (read from Setting.ini when not given).
    explicit CTermDlg(CMSCommDlg* link, QWidget* parent = nullptr,
                      std::optional<CTermAccessCodes> codes = std::nullopt);
    ~CTermDlg() override;

    // The main frame's fixed-pitch font for the code list (before Create).
    void SetCodeListFont(const QFont& font) { m_listFont = font; }

    // Modeless creation: fills the dialog as its template's creation would.
    BOOL Create();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void UpdateListExtent();
    void OnSetfocusHistory();
    void OnSetfocusCodeList();
    void OnDblclkCodeList();
    void OnSelchangeHistory(int index);
    void OnOK() override;       // "Send" and the Enter key
    void OnCancel() override;   // "Close": asks first
    int IsDefinedCode(const QString& text) const { return m_session.IsDefinedCode(text); }
    void SendCode();

    CTermSession& Session() { return m_session; }
    int ListExtent() const { return m_nListExtent; }

    int m_bListFocus = 0;
    QListWidget* m_lstCodes = nullptr;
    QComboBox* m_cmbInput = nullptr;
    QListWidget* m_lstReplies = nullptr;
    QString m_strInput;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddCodeLines(int from, int to);
    void RefreshHistoryLists();

    DialogControlView m_view;
    CTermSession m_session;
    std::optional<QFont> m_listFont;
    int m_nListExtent = 0;
};
