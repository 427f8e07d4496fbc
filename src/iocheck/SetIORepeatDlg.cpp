/*
 * Dialog that edits m_nRepeat, the repeat count, through a line edit paired with a spin control.
 * The value is range-checked to 1..999 on exchange, and the dialog tells the user that 999 means
 * infinity.
 */
#include "iocheck/SetIORepeatDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "shell/common/NumericInput.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CSetIORepeatDlg::CSetIORepeatDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Repeat time setting"));
    m_edit = NewControl<QLineEdit>(IDC_REPEAT);
    m_edit->setMaximumWidth(80);
    m_spin = NewControl<CNumberSpin>(IDC_REPEAT_SPIN);
    // The spin control drives the edit's text as its buddy, so both show one value.
    m_spin->SetBuddy(m_edit);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(NewLabel(-1, QStringLiteral("Repeat time :")));
    row->addSpacing(8);
    row->addWidget(m_edit);
    row->addWidget(m_spin);
    row->addStretch(1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addWidget(NewLabel(-2, QStringLiteral("Note: \"999\" means infinity")));
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CSetIORepeatDlg::~CSetIORepeatDlg() = default;

BOOL CSetIORepeatDlg::OnInitDialog()
{
    // The spin range is set before the base initialisation and matches the 1..999 check in
    // DoDataExchange.
    m_spin->SetRange(1, 999);
    return CDialog::OnInitDialog();
}

void CSetIORepeatDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_IntText(pDX, IDC_REPEAT, m_nRepeat);
    DDX_Text(pDX, IDC_REPEAT, m_nRepeat);
    // Input outside 1..999 fails the exchange, so a typed 0 or 1000 is rejected even though the
    // spin cannot reach it.
    DDV_MinMaxInt(pDX, m_nRepeat, 1, 999);
}
