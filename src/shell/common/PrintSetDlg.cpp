/*
 * Builds the memo dialog in code: a labelled single-line edit above OK and Cancel. DoDataExchange
 * moves the edit text to and from m_strMemo.
 */
#include "shell/common/PrintSetDlg.h"
#include "platform/DataExchange.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPrintSetDlg::CPrintSetDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Print Setting"));
    auto* memo = NewControl<QLineEdit>(IDC_MEMO);
    memo->setMinimumWidth(360);
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("Memo:")));
    box->addWidget(memo);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CPrintSetDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MEMO, m_strMemo);
    // Caps the memo at kMaxMemoChars characters when saving.
    DDV_MaxChars(pDX, m_strMemo, kMaxMemoChars);
}
