/*
 * Dialog for the three EtherNet/IP address registers. The caller sets the packed values before
 * DoModal, OnInitDialog loads them into three IP address controls, and OnOK reads the controls
 * back into the same members.
 */
#include "params/EtherNetIPSetDlg.h"

#include "platform/IPAddressCtrl.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CEtherNetIPSetDlg::CEtherNetIPSetDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("EtherNet/IP settings register"));
    m_ipAddress = NewControl<CIPAddressCtrl>(2132);
    m_subnetMask = NewControl<CIPAddressCtrl>(2133);
    m_gateway = NewControl<CIPAddressCtrl>(2134);
    auto* grid = new QGridLayout;
    grid->addWidget(NewLabel(-1, QStringLiteral("IP address:")), 0, 0);
    grid->addWidget(m_ipAddress, 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Subnet mask:")), 1, 0);
    grid->addWidget(m_subnetMask, 1, 1);
    grid->addWidget(NewLabel(-3, QStringLiteral("Default gateway:")), 2, 0);
    grid->addWidget(m_gateway, 2, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Set (ROTIVEN)")),
                              NewButton(IDCANCEL, QStringLiteral("Close"))}));
}

CEtherNetIPSetDlg::~CEtherNetIPSetDlg() = default;

BOOL CEtherNetIPSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The values are copied into the table here, after the caller has set them and before the
    // controls are loaded.
    const struct {
        CIPAddressCtrl* control;
        std::uint32_t value;
    } fields[] = {{m_ipAddress, m_nIpAddress}, {m_subnetMask, m_nSubnetMask}, {m_gateway, m_nGateway}};
    for (const auto& f : fields) {
        for (int i = 0; i < 4; ++i)
            f.control->SetFieldRange(i, 0, 255);
        f.control->SetAddress(f.value);
    }
    m_ipAddress->setFocus();
    return TRUE;
}

void CEtherNetIPSetDlg::OnOK()
{
    // One DWORD is reused for the three reads, and each value is copied out before the next read.
    DWORD address = 0;
    m_ipAddress->GetAddress(address);
    m_nIpAddress = address;
    m_subnetMask->GetAddress(address);
    m_nSubnetMask = address;
    m_gateway->GetAddress(address);
    m_nGateway = address;
    CDialog::OnOK();
}
