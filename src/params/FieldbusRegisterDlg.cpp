/*
 * Builds the register dialog shared by the fieldbus subclasses. The constructor makes every
 * control from a Layout; after that, each change of the station text or the baud choice, and of
 * the size choice where the layout asks for it, runs OnRegisterInputChange. That method gets the
 * hexadecimal text from the subclass's RegisterHex and derives the decimal text from it.
 * OnInitDialog first shows the register the dialog was given, and OnOK reads the register back
 * from the decimal text. The size list exists only when the layout names size items, and each use
 * of it tests m_size first.
 */
#include "params/FieldbusRegisterDlg.h"

#include "editdata/NumberSpin.h"
#include "params/FieldbusCodec.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kStationEdit = 1189;
constexpr int kStationSpin = 1190;
constexpr int kBaudList = 1188;
constexpr int kSizeList = 1191;
} // namespace

// m_bHasSize is true only when sizeItems is not empty. Otherwise m_size stays null, so no size
// label is made and no size index is exchanged.
CFieldbusRegisterDlg::CFieldbusRegisterDlg(const Layout& layout, std::uint32_t reg, int baud, UINT station,
                                           QWidget* parent)
    : CDialog(layout.templateId, parent), m_nRegister(reg), m_nBaudIndex(baud), m_nStation(station),
      m_nStationMin(layout.stationMin), m_nStationMax(layout.stationMax), m_nDecId(layout.decId),
      m_nHexId(layout.hexId), m_bHasSize(layout.sizeItems.size() > 0)
{
    SetCaption(QString::fromUtf8(layout.caption));

    m_station = NewControl<QLineEdit>(kStationEdit);
    m_station->setMaxLength(layout.stationChars);
    m_spin = NewControl<CNumberSpin>(kStationSpin);
    m_spin->SetBuddy(m_station);
    // This is the same station range that DoDataExchange enforces on save, cast from UINT to int
    // for the spin.
    m_spin->SetRange(static_cast<int>(layout.stationMin), static_cast<int>(layout.stationMax));

    m_baud = NewControl<QComboBox>(kBaudList);
    for (UINT id : layout.baudItems)
        m_baud->addItem(LoadStringId(id));
    if (m_bHasSize) {
        m_size = NewControl<QComboBox>(kSizeList);
        for (UINT id : layout.sizeItems)
            m_size->addItem(LoadStringId(id));
    }
    auto* dec = NewControl<QLineEdit>(m_nDecId);
    auto* hex = NewControl<QLineEdit>(m_nHexId);
    dec->setReadOnly(true);
    hex->setReadOnly(true);

    auto* grid = new QGridLayout;
    int row = 0;
    // Labels get the ids -1, -2 and so on in the order they are made. With a size list, station is
    // -1, baud -2, size -3, DEC -4 and HEX -5; without one, DEC becomes -3 and HEX -4.
    int label = 0;
    auto* stationRow = new QHBoxLayout;
    stationRow->addWidget(m_station);
    stationRow->addWidget(m_spin);
    stationRow->addStretch(1);
    grid->addWidget(NewLabel(--label, QStringLiteral("Station No.")), row, 0);
    grid->addLayout(stationRow, row++, 1);
    QLabel* baudLabel = NewLabel(--label, QStringLiteral("Baud rate"));
    grid->addWidget(baudLabel, row, 0);
    grid->addWidget(m_baud, row++, 1);
    QLabel* sizeLabel = nullptr;
    if (m_size) {
        sizeLabel = NewLabel(--label, QStringLiteral("I/O size"));
        grid->addWidget(sizeLabel, row, 0);
        grid->addWidget(m_size, row++, 1);
    }
    grid->addWidget(NewLabel(--label, QStringLiteral("Register (DEC)")), row, 0);
    grid->addWidget(dec, row++, 1);
    grid->addWidget(NewLabel(--label, QStringLiteral("Register (HEX)")), row, 0);
    grid->addWidget(hex, row++, 1);
    // Hiding keeps the lists, so DoDataExchange still exchanges their indexes. The null entries
    // for a missing size list and its label are skipped.
    if (layout.hideLists) {
        for (QWidget* w : {static_cast<QWidget*>(m_baud), static_cast<QWidget*>(baudLabel),
                           static_cast<QWidget*>(m_size), static_cast<QWidget*>(sizeLabel)})
            if (w)
                w->hide();
    }
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Set (ROTIVEN)")),
                              NewButton(IDCANCEL, QStringLiteral("Close"))}));

    connect(m_station, &QLineEdit::textChanged, this, [this] { OnRegisterInputChange(); });
    connect(m_baud, &QComboBox::currentIndexChanged, this, [this] { OnRegisterInputChange(); });
    // Without sizeTriggers, a size choice only reaches m_nIoSizeIndex at the next exchange, and
    // the register texts are not rebuilt.
    if (m_size && layout.sizeTriggers)
        connect(m_size, &QComboBox::currentIndexChanged, this, [this] { OnRegisterInputChange(); });
}

CFieldbusRegisterDlg::~CFieldbusRegisterDlg() = default;

void CFieldbusRegisterDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, kBaudList, m_nBaudIndex);
    DDX_Text(pDX, kStationEdit, m_nStation);
    DDV_MinMaxUInt(pDX, m_nStation, m_nStationMin, m_nStationMax);
    DDX_Text(pDX, m_nDecId, m_strRegisterDec);
    DDX_Text(pDX, m_nHexId, m_strRegisterHex);
    if (m_size)
        DDX_CBIndex(pDX, kSizeList, m_nIoSizeIndex);
}

BOOL CFieldbusRegisterDlg::OnInitDialog()
{
    // The texts are written after the base call, so they replace any texts that signals produced
    // during it. For example, a register of 1025 shows 0401 in hex (padded to four digits) and
    // 1025 in decimal.
    CDialog::OnInitDialog();
    // The texts show the register as it was read, whatever the fields made of it.
    SetDlgItemText(m_nHexId, Format("%04X", m_nRegister));
    SetDlgItemText(m_nDecId, Format("%u", m_nRegister));
    m_station->setFocus();
    return TRUE;
}

void CFieldbusRegisterDlg::OnOK()
{
    // The register is assigned before the base call runs, so m_nRegister holds the parsed decimal
    // text whatever that call then does.
    m_nRegister = CFieldbusCodec::ParseRegister(GetDlgItemText(m_nDecId));
    CDialog::OnOK();
}

void CFieldbusRegisterDlg::OnRegisterInputChange()
{
    const int station = CFieldbusCodec::LeadingInt(m_station->text());
    const int baud = CFieldbusCodec::LeadingInt(m_baud->currentText());
    // Without a size list, RegisterHex receives 0 as the size.
    const int size = m_size ? CFieldbusCodec::LeadingInt(m_size->currentText()) : 0;
    const QString hex = RegisterHex(size, baud, station);
    SetDlgItemText(m_nHexId, hex);
    // Both texts come from the single RegisterHex result, so the decimal text is derived from the
    // hex text rather than from the controls.
    SetDlgItemText(m_nDecId, CFieldbusCodec::HexToDecText(hex));
}
