/*
 * Builds the delete confirmation with two edits that only show the program; the caller fills
 * m_strNumber and m_strMemo, and the data exchange moves them between these fields and edits 1095
 * and 1096.
 */
#include "editdata/NcDelDlg.h"

#include "platform/DataExchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CNcDelDlg::CNcDelDlg(QWidget* parent) : CDialog(152, parent)
{
    SetCaption(QStringLiteral("Delete program"));
    auto* number = NewControl<QLineEdit>(1095);
    auto* memo = NewControl<QLineEdit>(1096);
    // Neither edit can be changed, so what is shown stays what the caller set.
    number->setReadOnly(true);
    memo->setReadOnly(true);
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));
    ok->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(NewLabel(-1, QStringLiteral("Program number :")), 0, 0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Memo :")), 1, 0);
    grid->addWidget(memo, 1, 1);
    grid->addWidget(NewLabel(-3, QStringLiteral("Is it O.K. to delete this program?")), 2, 0, 1, 2);
    grid->addLayout(ButtonRow({ok, cancel}), 3, 0, 1, 2);
}

CNcDelDlg::~CNcDelDlg() = default;

void CNcDelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The memo is exchanged before the number.
    DDX_Text(pDX, 1096, m_strMemo);
    DDX_Text(pDX, 1095, m_strNumber);
}
