/*
 * Builds the trial-run dialog: a label, two grouped radio buttons whose choice is exchanged with
 * m_nOption (0 to disable the inputs for now, 1 to not use them), and OK and Cancel.
 */
#include "driver/TestDrvDlg.h"
#include "platform/DataExchange.h"

#include <QLabel>
#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CTestDrvDlg::CTestDrvDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Trial run"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("To run a trial without I/O wiring,\n"
                                              "the following functions can be disabled.")));
    auto* temporary = NewControl<QRadioButton>(1631);
    temporary->setText(Text(1631, QStringLiteral("Disable the emergency-stop input and the servo-on input\ntemporarily")));
    auto* never = NewControl<QRadioButton>(1633);
    never->setText(Text(1633, QStringLiteral("Do not use the emergency-stop input and the servo-on input")));
    auto* group = new QButtonGroup(this);
    group->addButton(temporary);
    group->addButton(never);
    box->addWidget(temporary);
    box->addWidget(never);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

BOOL CTestDrvDlg::OnInitDialog()
{
    // Reset on each showing, so the first radio is offered whatever was chosen before.
    m_nOption = 0;
    return CDialog::OnInitDialog();
}

// Keyed to the first radio's id; the value is the position of the checked button in the group.
void CTestDrvDlg::DoDataExchange(CDataExchange* pDX) { DDX_Radio(pDX, 1631, m_nOption); }
