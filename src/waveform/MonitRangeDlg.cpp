/*
 * Builds the monitor-length dialog: a seconds edit with a spin and a "sec" label, then OK and
 * Cancel. The spin's range and the exchange's check both use kMinSeconds..kMaxSeconds, so typed
 * and stepped values are held to the same lengths.
 */
#include "waveform/MonitRangeDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QVBoxLayout>

CMonitRangeDlg::CMonitRangeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Monitor Length"));
    auto* edit = NewControl<QLineEdit>(IDC_SECONDS);
    edit->setMaximumWidth(60);
    auto* spin = NewControl<CNumberSpin>(IDC_SPIN);
    spin->SetBuddy(edit);
    auto* row = new QHBoxLayout;
    // Labels take the negative ids -1 and -2, apart from the dialog's real control ids.
    row->addWidget(NewLabel(-1, QStringLiteral("Time :")));
    row->addWidget(edit);
    row->addWidget(spin);
    row->addWidget(NewLabel(-2, QStringLiteral("sec")));
    row->addStretch(1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(row);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CMonitRangeDlg::~CMonitRangeDlg() = default;

BOOL CMonitRangeDlg::OnInitDialog()
{
    GetDlgItemAs<CNumberSpin>(IDC_SPIN)->SetRange(kMinSeconds, kMaxSeconds);
    return CDialog::OnInitDialog();
}

void CMonitRangeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_SECONDS, m_nSeconds);
    // A typed length outside 1..10 fails here, matching the spin's range.
    DDV_MinMaxInt(pDX, m_nSeconds, kMinSeconds, kMaxSeconds);
}
