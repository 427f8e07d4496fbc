#pragma once
// The EtherNet/IP address registers: IP address, subnet mask and default
// gateway, each a packed IPv4 address (first field most significant).
#include "platform/Dialog.h"

#include <cstdint>

class CIPAddressCtrl;

class CEtherNetIPSetDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 321 };
    explicit CEtherNetIPSetDlg(QWidget* parent = nullptr);
    ~CEtherNetIPSetDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CIPAddressCtrl* m_ipAddress;
    CIPAddressCtrl* m_subnetMask;
    CIPAddressCtrl* m_gateway;
    std::uint32_t m_nIpAddress = 0;
    std::uint32_t m_nSubnetMask = 0;
    std::uint32_t m_nGateway = 0;
};
