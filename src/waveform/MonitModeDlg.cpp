/*
 * Builds the monitor-mode dialog from code. There are two scope group boxes, each with speed and
 * movement check boxes and a filter edit paired with a spin. Below them come the maximum check
 * box, a hidden acceleration check box, and OK and Cancel. OnInitDialog gives both spins the range
 * 0..10 before the base initialisation runs. DoDataExchange moves the check states and the two
 * filter counts between the controls and the public members, and holds each filter count to 0..10,
 * the same range as its spin.
 */
#include "waveform/MonitModeDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "shell/common/NumericInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Control ids and the default group title for one scope, so that a single construction loop builds
// both groups.
struct ScopeIds {
    int frame;
    const char* title;
    int speed;
    int move;
    int filter;
    int spin;
};

} // namespace

CMonitModeDlg::CMonitModeDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Monitor Mode"));
    auto* scopes = new QHBoxLayout;
    // Text labels get negative ids counting down from -3, because -1 and -2 are the scope frames'
    // ids: the first scope's "Filter :" label gets -3 and the second's gets -4.
    int label = -3;
    for (const ScopeIds& s : {ScopeIds{IDC_SCOPE1, "Scope1", IDC_SPEED1, IDC_MOVE1, IDC_FILTER1, IDC_SPIN1},
                              ScopeIds{IDC_SCOPE2, "Scope2", IDC_SPEED2, IDC_MOVE2, IDC_FILTER2, IDC_SPIN2}}) {
        auto* frame = new QGroupBox(Text(s.frame, QString::fromLatin1(s.title)), this);
        auto* speed = NewControl<QCheckBox>(s.speed);
        speed->setText(Text(s.speed, QStringLiteral("Speed")));
        auto* move = NewControl<QCheckBox>(s.move);
        move->setText(Text(s.move, QStringLiteral("Move")));
        auto* filter = NewControl<QLineEdit>(s.filter);
        filter->setMaximumWidth(50);
        auto* spin = NewControl<CNumberSpin>(s.spin);
        spin->SetBuddy(filter);
        auto* filterRow = new QHBoxLayout;
        filterRow->addWidget(NewLabel(label--, QStringLiteral("Filter :")));
        filterRow->addWidget(filter);
        filterRow->addWidget(spin);
        filterRow->addStretch(1);
        auto* inner = new QVBoxLayout(frame);
        inner->addWidget(speed);
        inner->addWidget(move);
        inner->addLayout(filterRow);
        scopes->addWidget(frame);
    }
    auto* maximum = NewControl<QCheckBox>(IDC_MAXIMUM);
    maximum->setText(Text(IDC_MAXIMUM, QStringLiteral("Maximum value")));
    auto* accel = NewControl<QCheckBox>(IDC_ACCEL);
    accel->setText(Text(IDC_ACCEL, QStringLiteral("Acceleration")));
    // The box is still created while hidden, so the exchange of m_bAccel through IDC_ACCEL has a
    // control to read and write.
    accel->hide();

    auto* box = new QVBoxLayout(this);
    box->addLayout(scopes);
    box->addWidget(maximum);
    box->addWidget(accel);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CMonitModeDlg::~CMonitModeDlg() = default;

BOOL CMonitModeDlg::OnInitDialog()
{
    GetDlgItemAs<CNumberSpin>(IDC_SPIN1)->SetRange(0, 10);
    GetDlgItemAs<CNumberSpin>(IDC_SPIN2)->SetRange(0, 10);
    return CDialog::OnInitDialog();
}

void CMonitModeDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_IntText(pDX, IDC_FILTER1, m_nFilter1);
    DDX_IntText(pDX, IDC_FILTER2, m_nFilter2);
    DDX_Check(pDX, IDC_ACCEL, m_bAccel);
    DDX_Check(pDX, IDC_MOVE1, m_bMove1);
    DDX_Check(pDX, IDC_SPEED1, m_bSpeed1);
    DDX_Text(pDX, IDC_FILTER1, m_nFilter1);
    // A filter count outside 0..10 fails this check, the same limits the spin offers.
    DDV_MinMaxInt(pDX, m_nFilter1, 0, 10);
    DDX_Text(pDX, IDC_FILTER2, m_nFilter2);
    DDV_MinMaxInt(pDX, m_nFilter2, 0, 10);
    DDX_Check(pDX, IDC_MOVE2, m_bMove2);
    DDX_Check(pDX, IDC_SPEED2, m_bSpeed2);
    DDX_Check(pDX, IDC_MAXIMUM, m_bMaximum);
}
