/*
 * Builds the monitor as a form of read-only fields above an error box and an OK button, and copies
 * six strings between members and controls by control id.
 */
#include "driver/CCLinkMonitDlg.h"

#include "platform/DataExchange.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCCLinkMonitDlg::CCCLinkMonitDlg(QWidget* parent) : CDialog(187, parent)
{
    SetCaption(QStringLiteral("CC-Link Monitor"));
    // Every field is made read-only because the dialog only displays values.
    auto readOnlyEdit = [this](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setReadOnly(true);
        return e;
    };
    auto* form = new QFormLayout;
    // Labels take negative ids, which keeps them apart from the positive control ids that
    // DoDataExchange uses.
    form->addRow(NewLabel(-1, QStringLiteral("Station No. :")), readOnlyEdit(IDC_STATION));
    form->addRow(NewLabel(-2, QStringLiteral("Occupated stations :")), readOnlyEdit(IDC_OCCUPIED));
    form->addRow(NewLabel(-3, QStringLiteral("Baud rate :")), readOnlyEdit(IDC_BAUD));

    auto* group = new QGroupBox(Text(-4, QStringLiteral("Error information")), this);
    auto* errors = NewControl<QPlainTextEdit>(IDC_ERRORS);
    errors->setReadOnly(true);
    // The error text sits inside the group box, whose own layout holds it.
    errors->setParent(group);
    auto* groupBox = new QVBoxLayout(group);
    groupBox->addWidget(errors);
    // The two hidden fields still exist, so their members take part in the exchange, but they are
    // never shown.
    for (int id : {IDC_HIDDEN1, IDC_HIDDEN2})
        readOnlyEdit(id)->hide();

    auto* box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addWidget(group);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK"))}));
}

// The exchange direction comes from pDX; each member pairs with the control of its id.
void CCCLinkMonitDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_OCCUPIED, m_strOccupied);
    DDX_Text(pDX, IDC_STATION, m_strStation);
    DDX_Text(pDX, IDC_ERRORS, m_strErrors);
    DDX_Text(pDX, IDC_HIDDEN1, m_strHidden1);
    DDX_Text(pDX, IDC_HIDDEN2, m_strHidden2);
    DDX_Text(pDX, IDC_BAUD, m_strBaud);
}
