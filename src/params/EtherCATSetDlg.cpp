/*
 * Dialog for the EtherCAT register: the device ID edit and the alias radio pair feed EtherCATHex,
 * whose text is shown read-only in hexadecimal and decimal. The caller sets m_nDeviceId and
 * m_nIncomingAlias before DoModal. OnInitDialog copies the alias into m_nAliasMode and shows the
 * register, and every edit or radio click recomputes it. OnOK parses the decimal text into
 * m_nRegister for the caller to write.
 */
#include "params/EtherCATSetDlg.h"

#include "editdata/NumberSpin.h"
#include "params/FieldbusCodec.h"
#include "platform/DataExchange.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kDeviceIdEdit = 2126;
constexpr int kDeviceIdSpin = 2127;
constexpr int kHexEdit = 2128;
constexpr int kDecEdit = 2129;
constexpr int kNoAlias = 2130;
constexpr int kSetAlias = 2131;
} // namespace

CEtherCATSetDlg::CEtherCATSetDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("EtherCAT settings register"));
    m_deviceId = NewControl<QLineEdit>(kDeviceIdEdit);
    m_spin = NewControl<CNumberSpin>(kDeviceIdSpin);
    m_spin->SetBuddy(m_deviceId);
    auto* hex = NewControl<QLineEdit>(kHexEdit);
    auto* dec = NewControl<QLineEdit>(kDecEdit);
    // The register texts are derived and never typed, so both are read-only.
    hex->setReadOnly(true);
    dec->setReadOnly(true);

    auto* aliasFrame = new QGroupBox(Text(-2, QStringLiteral("Station alias")), this);
    auto* noAlias = NewControl<QRadioButton>(kNoAlias);
    noAlias->setText(Text(kNoAlias, QStringLiteral("Do not set")));
    auto* setAlias = NewControl<QRadioButton>(kSetAlias);
    setAlias->setText(Text(kSetAlias, QStringLiteral("Set")));
    // The button group makes the two radios exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(noAlias);
    group->addButton(setAlias);
    auto* aliasBox = new QVBoxLayout(aliasFrame);
    aliasBox->addWidget(noAlias);
    aliasBox->addWidget(setAlias);
    aliasBox->addWidget(NewLabel(-3, QStringLiteral("* Normally choose \"Set\".")));

    auto* grid = new QGridLayout;
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(m_deviceId);
    idRow->addWidget(m_spin);
    idRow->addStretch(1);
    grid->addWidget(NewLabel(-1, QStringLiteral("Device ID")), 0, 0);
    grid->addLayout(idRow, 0, 1);
    grid->addWidget(aliasFrame, 1, 0, 1, 2);
    grid->addWidget(NewLabel(-4, QStringLiteral("Register (HEX)")), 2, 0);
    grid->addWidget(hex, 2, 1);
    grid->addWidget(NewLabel(-5, QStringLiteral("Register (DEC)")), 3, 0);
    grid->addWidget(dec, 3, 1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Set (ROTIVEN)")),
                              NewButton(IDCANCEL, QStringLiteral("Close"))}));

    // Recomputing on every text change keeps the register in step with what is typed, before any
    // data exchange.
    connect(m_deviceId, &QLineEdit::textChanged, this, [this] { OnEnUpdateDeviceId(); });
    connect(noAlias, &QRadioButton::clicked, this, [this] { OnNoAliasClicked(); });
    connect(setAlias, &QRadioButton::clicked, this, [this] { OnSetAliasClicked(); });
}

CEtherCATSetDlg::~CEtherCATSetDlg() = default;

void CEtherCATSetDlg::DoDataExchange(CDataExchange* pDX)
{
    // The radio index counts from the first radio, so 0 is "Do not set" and 1 is "Set", the same
    // values the click handlers store.
    DDX_Radio(pDX, kNoAlias, m_nAliasMode);
    DDX_Text(pDX, kHexEdit, m_strRegisterHex);
    DDX_Text(pDX, kDecEdit, m_strRegisterDec);
    DDX_Text(pDX, kDeviceIdEdit, m_nDeviceId);
    // Rejects device IDs above 65535, the most that the four low hexadecimal digits hold.
    DDV_MinMaxUInt(pDX, m_nDeviceId, 0, 65535);
}

BOOL CEtherCATSetDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spin->SetRange(0, 65535);
    // Five characters are enough for 65535.
    m_deviceId->setMaxLength(5);
    // The incoming alias replaces m_nAliasMode's default of 1 before UpdateData(FALSE) pushes the
    // members into the controls.
    m_nAliasMode = m_nIncomingAlias;
    UpdateData(FALSE);
    // The first display uses m_nDeviceId; later updates read the edit text instead. Device 300
    // with alias 1 gives "0001012C".
    const QString hex = CFieldbusCodec::EtherCATHex(m_nAliasMode, static_cast<int>(m_nDeviceId));
    SetDlgItemText(kHexEdit, hex);
    // "0001012C" is shown as "65836", that is 65536 + 300.
    SetDlgItemText(kDecEdit, CFieldbusCodec::HexToDecText(hex));
    m_deviceId->setFocus();
    return TRUE;
}

void CEtherCATSetDlg::UpdateRegisterDisplay()
{
    // LeadingInt reads the typed text, so "12x" counts as 12, and empty or unreadable text counts
    // as 0.
    const QString hex = CFieldbusCodec::EtherCATHex(m_nAliasMode, CFieldbusCodec::LeadingInt(m_deviceId->text()));
    SetDlgItemText(kHexEdit, hex);
    SetDlgItemText(kDecEdit, CFieldbusCodec::HexToDecText(hex));
}

void CEtherCATSetDlg::OnNoAliasClicked()
{
    m_nAliasMode = 0;
    UpdateRegisterDisplay();
}

void CEtherCATSetDlg::OnSetAliasClicked()
{
    m_nAliasMode = 1;
    UpdateRegisterDisplay();
}

void CEtherCATSetDlg::OnOK()
{
    // The register comes from the decimal text on screen, not from the exchanged members, so it is
    // whatever the last display update produced.
    m_nRegister = CFieldbusCodec::ParseRegister(GetDlgItemText(kDecEdit));
    CDialog::OnOK();
}
