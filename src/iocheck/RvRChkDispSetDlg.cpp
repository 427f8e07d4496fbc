/*
 * Builds the two-checkbox display-settings dialog of the resolver check page under a group box,
 * with OK and Cancel, and moves the two ints in and out of the checkboxes by data exchange.
 */
#include "iocheck/RvRChkDispSetDlg.h"

#include "platform/DataExchange.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

CRvRChkDispSetDlg::CRvRChkDispSetDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Display Settings"));
    auto* group = NewControl<QGroupBox>(IDC_GROUP);
    group->setTitle(Text(IDC_GROUP, QStringLiteral("Display")));
    auto* move = NewControl<QCheckBox>(IDC_SHOW_MOVE);
    move->setText(Text(IDC_SHOW_MOVE, QStringLiteral("Movement at servo off (&C)")));
    auto* wait = NewControl<QCheckBox>(IDC_SHOW_WAIT);
    wait->setText(Text(IDC_SHOW_WAIT, QStringLiteral("&Wait of the movement check")));
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(move);
    inner->addWidget(wait);
    auto* box = new QVBoxLayout(this);
    box->addWidget(group);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CRvRChkDispSetDlg::DoDataExchange(CDataExchange* pDX)
{
    // Each int follows its checkbox's checked state; the int fields are the values callers set
    // before showing the dialog and read after OK.
    DDX_Check(pDX, IDC_SHOW_MOVE, m_nShowMove);
    DDX_Check(pDX, IDC_SHOW_WAIT, m_nShowWait);
}
