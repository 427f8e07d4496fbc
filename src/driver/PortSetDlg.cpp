/*
 * Lists the COM ports in a combo box with the stored port preselected, and saves the chosen port
 * on OK.
 */
#include "driver/PortSetDlg.h"

#include "driver/ComPortList.h"
#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

CPortSetDlg::CPortSetDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Communication port setting"));
    auto* combo = NewControl<QComboBox>(1638);
    combo->setMinimumWidth(160);
    auto* box = new QVBoxLayout(this);
    box->addWidget(NewLabel(-1, QStringLiteral("Select the communication port")));
    box->addWidget(combo);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CPortSetDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, 1638, m_cbPort); }

BOOL CPortSetDlg::OnInitDialog()
{
    // m_cbPort is bound by DDX_Control, so it is touched only after the base initialisation.
    CDialog::OnInitDialog();
    m_cbPort->clear();
    GetDlgItem(IDOK)->setEnabled(true);

    const ComPortListing listing = ReadComPortListing();
    if (listing.opened) {
        int stored = 0;
        // A failed read of the stored port falls back to 0.
        if (LoadLastComPort(stored) != 0)
            stored = 0;
        // Values that could not be read are listed as COM0.
        AddComPortItems(m_cbPort, PortSetNumbers(listing), stored);
    }
    // A listing that failed or is incomplete gets item 4855 with data -1, the first item selected
    // and OK disabled.
    if (!listing.opened || !listing.complete) {
        m_cbPort->addItem(LoadStringId(4855), -1);
        m_cbPort->setCurrentIndex(0);
        GetDlgItem(IDOK)->setEnabled(false);
    }
    return TRUE;
}

void CPortSetDlg::OnOK()
{
    const int index = m_cbPort->currentIndex();
    const int port = index < 0 ? -1 : m_cbPort->itemData(index).toInt();
    // A missing choice, the -1 item or a failed save shows warning 4856. The dialog still ends
    // with IDOK in every case.
    if (index < 0 || port == -1 || SaveLastComPort(port) != 0)
        AfxMessageBox(4856, MB_ICONWARNING);
    EndDialog(IDOK);
}
