/*
 * Shows the tuner's finer settings for editing and, on OK, writes them back into it. OnInitDialog
 * copies the tuner's fields into the members, enables the frequency and Q edits only for the
 * choices that use them, and pushes the members into the controls. DoDataExchange pairs each
 * member with its control; for a radio group the member is the index of the chosen button, counted
 * from the group's first id. OK reads and checks the controls, cuts Q to one decimal and copies
 * every member into the tuner before closing. A failed check leaves the box open and the tuner
 * unchanged.
 */
#include "waveform/AIFilterDetailSettingDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "shell/common/NumericInput.h"
#include "waveform/AIFilterTuner.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

CAIFilterDetailSettingDlg::CAIFilterDetailSettingDlg(QWidget* parent, CAIFilterTuner* tuner)
    : CDialog(IDD, parent), m_pTuner(tuner)
{
    SetCaption(QStringLiteral("Detail settings"));
    // Each call makes its own button group, so only the radios of one call exclude each other;
    // each text comes from Text with the given default.
    auto radios = [this](QBoxLayout* into, std::initializer_list<std::pair<int, const char*>> items) {
        auto* group = new QButtonGroup(this);
        for (const auto& [id, text] : items) {
            auto* radio = NewControl<QRadioButton>(id);
            radio->setText(Text(id, QString::fromUtf8(text)));
            group->addButton(radio);
            into->addWidget(radio);
        }
    };
    // The spin is the edit's buddy with the given range; DoDataExchange reads the edit's id, not
    // the spin's.
    auto spinEdit = [this](QBoxLayout* into, int editId, int spinId, int lower, int upper) {
        auto* edit = NewControl<QLineEdit>(editId);
        edit->setMaximumWidth(70);
        auto* spin = NewControl<CNumberSpin>(spinId);
        spin->SetBuddy(edit);
        spin->SetRange(lower, upper);
        into->addWidget(edit);
        into->addWidget(spin);
    };

    auto* lowPass = new QGroupBox(Text(-1, QStringLiteral("Low-pass filter")), this);
    auto* lowPassBox = new QVBoxLayout(lowPass);
    auto* lowPassRadios = new QVBoxLayout;
    radios(lowPassRadios, {{1937, "100 Hz (stability)"}, {1938, "200 Hz (standard)"}, {1939, "300 Hz (response)"},
                           {1940, "Specified"}});
    lowPassBox->addLayout(lowPassRadios);
    auto* specified = new QHBoxLayout;
    specified->addSpacing(20);
    spinEdit(specified, 1857, 1855, 10, 1000);
    specified->addWidget(NewLabel(-2, QStringLiteral("Hz")));
    specified->addStretch(1);
    lowPassBox->addLayout(specified);
    // Any preset disables the specified-frequency edit and 1940 enables it; only clicks change
    // this, so OnInitDialog sets the starting state itself.
    for (int id : {1937, 1938, 1939})
        connect(GetDlgItemAs<QRadioButton>(id), &QRadioButton::clicked, this, [this] { OnBnClickedLowPassPreset(); });
    connect(GetDlgItemAs<QRadioButton>(1940), &QRadioButton::clicked, this, [this] { OnBnClickedLowPassSpecified(); });

    auto* band = new QGroupBox(Text(-3, QStringLiteral("Frequency band searched")), this);
    auto* bandBox = new QGridLayout(band);
    auto* upper = new QHBoxLayout;
    spinEdit(upper, 1941, 1942, 10, 1000);
    auto* lower = new QHBoxLayout;
    spinEdit(lower, 1945, 1946, 10, 1000);
    bandBox->addWidget(NewLabel(-4, QStringLiteral("Upper limit")), 0, 0);
    bandBox->addLayout(upper, 0, 1);
    bandBox->addWidget(NewLabel(-5, QStringLiteral("Hz")), 0, 2);
    bandBox->addWidget(NewLabel(-6, QStringLiteral("Lower limit")), 1, 0);
    bandBox->addLayout(lower, 1, 1);
    bandBox->addWidget(NewLabel(-7, QStringLiteral("Hz")), 1, 2);
    bandBox->setColumnStretch(3, 1);

    auto* q = new QGroupBox(Text(-8, QStringLiteral("Notch filter Q")), this);
    auto* qBox = new QHBoxLayout(q);
    radios(qBox, {{1949, "Fixed"}, {1950, "Automatic"}});
    spinEdit(qBox, 1951, 1952, 1, 9);
    qBox->addStretch(1);
    // Only the Fixed choice, index 0 of this group, enables the Q edit.
    connect(GetDlgItemAs<QRadioButton>(1949), &QRadioButton::clicked, this, [this] { OnBnClickedQFixed(); });
    connect(GetDlgItemAs<QRadioButton>(1950), &QRadioButton::clicked, this, [this] { OnBnClickedQAuto(); });

    auto* count = new QGroupBox(Text(-9, QStringLiteral("Number of filters applied")), this);
    auto* countBox = new QHBoxLayout(count);
    // Index 0 ("Many") to 2 ("Few") becomes the tuner's count level, which puts its threshold that
    // many plus one deviations above the regression line.
    radios(countBox, {{1928, "Many"}, {1929, "Standard"}, {1930, "Few"}});

    auto* method = new QGroupBox(Text(-10, QStringLiteral("Notch frequency")), this);
    auto* methodBox = new QVBoxLayout(method);
    // Index 0 judges by the maximum, 1 by the largest excess over the line, 2 by the maximum only
    // when some row of the band lies above 0 dB.
    radios(methodBox, {{1934, "Judge by the maximum"}, {1935, "Judge by the difference from the regression line"},
                       {1936, "Judge by both"}});

    auto* box = new QVBoxLayout(this);
    for (QGroupBox* group : {lowPass, band, q, count, method})
        box->addWidget(group);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CAIFilterDetailSettingDlg::LoadFromTuner()
{
    // Without a tuner the members keep their defaults: preset 100 Hz, band 100 to 500 Hz, fixed Q
    // 1.0.
    if (!m_pTuner)
        return;
    m_nLowPassPreset = m_pTuner->m_nLowPassPreset;
    m_nLowPassHz = m_pTuner->m_nLowPassHz;
    m_nBandUpper = m_pTuner->m_nBandUpper;
    m_nBandLower = m_pTuner->m_nBandLower;
    m_nQMode = m_pTuner->m_nQMode;
    m_dQ = m_pTuner->m_dFixedQ;
    m_nCountLevel = m_pTuner->m_nCountLevel;
    m_nNotchMethod = m_pTuner->m_nNotchMethod;
}

BOOL CAIFilterDetailSettingDlg::OnInitDialog()
{
    LoadFromTuner();
    // Preset index 3 is the fourth radio, "Specified"; Q mode 0 is "Fixed". From here on the click
    // handlers keep these states.
    EnableLowPassEdit(m_nLowPassPreset == 3);
    EnableQEdit(m_nQMode == 0);
    // FALSE moves the members into the controls.
    UpdateData(FALSE);
    return TRUE;
}

void CAIFilterDetailSettingDlg::EnableLowPassEdit(bool on)
{
    GetDlgItem(1857)->setEnabled(on);
    GetDlgItem(1855)->setEnabled(on);
}

void CAIFilterDetailSettingDlg::EnableQEdit(bool on)
{
    GetDlgItem(1951)->setEnabled(on);
    GetDlgItem(1952)->setEnabled(on);
}

void CAIFilterDetailSettingDlg::OnBnClickedLowPassPreset() { EnableLowPassEdit(false); }
void CAIFilterDetailSettingDlg::OnBnClickedLowPassSpecified() { EnableLowPassEdit(true); }
void CAIFilterDetailSettingDlg::OnBnClickedQFixed() { EnableQEdit(true); }
void CAIFilterDetailSettingDlg::OnBnClickedQAuto() { EnableQEdit(false); }

void CAIFilterDetailSettingDlg::OnOK()
{
    // When a check in DoDataExchange fails, OK ends here: the box stays open and the tuner keeps
    // its values.
    if (!UpdateData(TRUE))
        return;
    // Cut to one decimal; the small margin keeps an exact entry such as 4.6
    // from becoming 4.5 through the binary form of 46.
    m_dQ = std::floor(m_dQ * 10.0 + 1e-9) / 10.0;
    // Q is cut, not rounded: 2.37 gives floor(23.7 + 1e-9) / 10 = 2.3. Without a tuner OK still
    // ends with IDOK, and the values stay only in the members.
    if (m_pTuner) {
        m_pTuner->m_nLowPassPreset = m_nLowPassPreset;
        m_pTuner->m_nLowPassHz = m_nLowPassHz;
        m_pTuner->m_nBandUpper = m_nBandUpper;
        m_pTuner->m_nBandLower = m_nBandLower;
        m_pTuner->m_nQMode = m_nQMode;
        m_pTuner->m_dFixedQ = m_dQ;
        m_pTuner->m_nCountLevel = m_nCountLevel;
        m_pTuner->m_nNotchMethod = m_nNotchMethod;
    }
    EndDialog(IDOK);
}

void CAIFilterDetailSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    // The index 0 to 3 is what the tuner's GetLowPassHz maps: 100, 200 or 300 Hz, else
    // m_nLowPassHz.
    DDX_Radio(pDX, 1937, m_nLowPassPreset);
    DDX_IntText(pDX, 1857, m_nLowPassHz);
    DDX_Text(pDX, 1857, m_nLowPassHz);
    // The specified frequency and both band limits must each lie within 10 to 1000 Hz, the range
    // the tuner also clamps written frequencies to.
    DDV_MinMaxInt(pDX, m_nLowPassHz, 10, 1000);
    DDX_IntText(pDX, 1941, m_nBandUpper);
    DDX_Text(pDX, 1941, m_nBandUpper);
    DDV_MinMaxInt(pDX, m_nBandUpper, 10, 1000);
    DDX_IntText(pDX, 1945, m_nBandLower);
    DDX_Text(pDX, 1945, m_nBandLower);
    DDV_MinMaxInt(pDX, m_nBandLower, 10, 1000);
    DDX_Radio(pDX, 1949, m_nQMode);
    DDX_DecimalText(pDX, 1951, m_dQ);
    DDX_Text(pDX, 1951, m_dQ);
    // Q must lie within 0.1 to 9.9, the same range the tuner clamps to when it writes a Q.
    DDV_MinMaxDouble(pDX, m_dQ, 0.1, 9.9);
    DDX_Radio(pDX, 1928, m_nCountLevel);
    DDX_Radio(pDX, 1934, m_nNotchMethod);
}
