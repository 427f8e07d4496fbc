/*
 * Builds the "Semi auto" dialog's controls and binds them to its public members by control id. The
 * layout is the servo gain edit with its spin, a disabled slider under a 0 to 32 tick scale, three
 * read-only gain edits, the move's angle and time edits, and a deviation label. DoDataExchange
 * moves the members to and from those controls and checks the angle, time and gain ranges when
 * reading back. OnUpdateServoGain keeps the slider on whatever valid gain the edit holds. The
 * caller fills the members before the dialog runs and reads angle, time and gain back after OK.
 */
#include "waveform/SGainThurnDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "shell/common/NumericInput.h"
#include "waveform/TuningScaleBar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

CSGainThurnDlg::CSGainThurnDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Semi auto"));
    // Texts with no control of their own get negative ids counting down from -1, so they stay
    // apart from the numbered controls and from one another.
    int textId = -1;
    // Makes a line edit registered under the given id; the read-only ones only display values and
    // take no input.
    auto edit = [this](int id, bool readOnly) {
        auto* e = NewControl<QLineEdit>(id);
        e->setReadOnly(readOnly);
        return e;
    };

    m_pGainEdit = edit(1202, false);
    // Wide enough for four digits plus 12 pixels of frame, which is ample for a gain limited to
    // two digits in OnInitDialog.
    m_pGainEdit->setMaximumWidth(m_pGainEdit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    // Every change of the edit's text, not only typing, goes through OnUpdateServoGain so the
    // slider keeps up.
    connect(m_pGainEdit, &QLineEdit::textChanged, this, [this] { OnUpdateServoGain(); });
    m_pSpin = NewControl<CNumberSpin>(1203);
    m_pSpin->SetBuddy(m_pGainEdit);
    m_pSlider = NewControl<QSlider>(1170);
    m_pSlider->setOrientation(Qt::Horizontal);
    // The slider only displays the gain; the value is changed in the edit or with the spin.
    m_pSlider->setEnabled(false);
    m_pSlider->setRange(0, 32);
    // The tick scale covers the same 0 to 32 range as the slider and is named like control 1213 so
    // it can be looked up by that id.
    auto* scale = new CTuningScaleBar(CTuningScaleBar::Style::Ticks, 0, 32, this);
    scale->setObjectName(DlgItemObjectName(1213));

    auto* gainRow = new QHBoxLayout;
    gainRow->addWidget(NewLabel(1204, QStringLiteral("Servo Gain :")));
    gainRow->addWidget(m_pGainEdit);
    gainRow->addWidget(m_pSpin);
    gainRow->addStretch(1);
    auto* sliderColumn = new QVBoxLayout;
    sliderColumn->setSpacing(0);
    sliderColumn->addWidget(scale);
    sliderColumn->addWidget(m_pSlider);

    auto* gains = new QGridLayout;
    // Each row pairs a label id with the read-only edit that DoDataExchange fills from m_strPrm80,
    // m_strPrm81 and m_strPrm82.
    const struct {
        int label, edit;
        const char* text;
    } rows[] = {{1205, 1151, "I Gain(PRM80):"}, {1206, 1152, "P Gain(PRM81):"}, {1207, 1153, "D Gain(PRM82):"}};
    int row = 0;
    for (const auto& r : rows) {
        gains->addWidget(NewLabel(r.label, QString::fromUtf8(r.text)), row, 0);
        gains->addWidget(edit(r.edit, true), row, 1);
        ++row;
    }

    auto* move = new QGroupBox(Text(textId--, QStringLiteral("Move")), this);
    auto* moveGrid = new QGridLayout(move);
    moveGrid->addWidget(NewLabel(textId--, QStringLiteral("Angle :")), 0, 0);
    moveGrid->addWidget(edit(1171, false), 0, 1);
    moveGrid->addWidget(NewLabel(textId--, QStringLiteral("Deg")), 0, 2);
    moveGrid->addWidget(NewLabel(textId--, QStringLiteral("Time :")), 1, 0);
    moveGrid->addWidget(edit(1172, false), 1, 1);
    moveGrid->addWidget(NewLabel(textId--, QStringLiteral("sec")), 1, 2);

    auto* deviationRow = new QHBoxLayout;
    deviationRow->addWidget(NewLabel(textId--, QStringLiteral("Position deviation :")));
    // Label 1138 is a value field filled from m_strDeviation; right alignment and a minimum width
    // keep the number in one place as its digit count changes.
    QLabel* deviation = NewLabel(1138, QStringLiteral("0"));
    deviation->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    deviation->setMinimumWidth(80);
    deviationRow->addWidget(deviation);
    deviationRow->addWidget(NewLabel(textId--, QStringLiteral("pulse")));
    deviationRow->addStretch(1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(gainRow);
    box->addLayout(sliderColumn);
    box->addLayout(gains);
    box->addWidget(move);
    box->addLayout(deviationRow);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Start")), NewButton(IDCANCEL, QStringLiteral("Close"))}));
}

CSGainThurnDlg::~CSGainThurnDlg() = default;

BOOL CSGainThurnDlg::OnInitDialog()
{
    // The spin's range and the two-digit limit are set before the base OnInitDialog. The slider's
    // position is set after it from m_nServoGain, so a level of 12 read by the caller shows at 12,
    // and a 0 left in the member puts it at the left end, below the spin's lower bound of 1.
    m_pSpin->SetRange(1, 32);
    m_pGainEdit->setMaxLength(2);
    m_pSlider->setRange(0, 32);
    CDialog::OnInitDialog();
    m_pSlider->setValue(m_nServoGain);
    return TRUE;
}

void CSGainThurnDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_IntText(pDX, 1171, m_nAngle);
    DDX_DecimalText(pDX, 1172, m_dTime);
    DDX_IntText(pDX, 1202, m_nServoGain);
    DDX_Control(pDX, 1170, m_pSlider);
    DDX_Control(pDX, 1203, m_pSpin);
    DDX_Control(pDX, 1202, m_pGainEdit);
    DDX_Text(pDX, 1171, m_nAngle);
    // When reading back, each DDV line checks the value exchanged just before it: angle 0 to 360
    // degrees, time 0.1 to 10.0 seconds, gain 1 to 32.
    DDV_MinMaxInt(pDX, m_nAngle, 0, 360);
    DDX_Text(pDX, 1172, m_dTime);
    DDV_MinMaxDouble(pDX, m_dTime, 0.1, 10.0);
    DDX_Text(pDX, 1202, m_nServoGain);
    DDV_MinMaxInt(pDX, m_nServoGain, 1, 32);
    // The deviation and the three gains are exchanged as plain text, exactly as they were stored,
    // with no parsing or range check.
    DDX_Text(pDX, 1138, m_strDeviation);
    DDX_Text(pDX, 1151, m_strPrm80);
    DDX_Text(pDX, 1152, m_strPrm81);
    DDX_Text(pDX, 1153, m_strPrm82);
}

void CSGainThurnDlg::OnUpdateServoGain()
{
    bool ok = false;
    // Text that is not a number, or a number outside 1 to 32 such as 0 or 40, leaves the slider
    // where it was; " 7" trims to 7 and moves it to 7.
    const int gain = m_pGainEdit->text().trimmed().toInt(&ok);
    if (ok && gain >= 1 && gain <= 32)
        m_pSlider->setValue(gain);
}
