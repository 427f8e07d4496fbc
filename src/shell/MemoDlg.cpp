/*
 * Builds the memo dialog as a label, a multi-line edit with control id 1039 and an OK and Cancel
 * row. Data exchange moves the edit's text to and from m_strMemo.
 */
#include "shell/MemoDlg.h"
#include "platform/DataExchange.h"

#include <QLabel>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CMemoDlg::CMemoDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Memo"));
    auto* edit = NewControl<QPlainTextEdit>(1039);
    edit->setMinimumSize(320, 120);
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("Memo:")));
    box->addWidget(edit);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

// This uses the same id 1039 as the edit made in the constructor. The direction comes from pDX, so
// after OK the caller reads the typed memo from m_strMemo.
void CMemoDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, 1039, m_strMemo); }
