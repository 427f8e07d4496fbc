/*
 * Builds the Tuning dialog out of Qt widgets, each made under a numeric control id so the rest of
 * the dialog reaches it by that id through GetDlgItem and the data-exchange helpers. OnInitDialog
 * sets the slider ranges and the alarm text, then hides the marker response scale and every
 * Manual-method control, so a plain run shows the response slider, the friction and angle sliders
 * and the gain edits. DoDataExchange moves the three gain values, the sliders and the write check
 * boxes between the controls and the member fields. The Write, Alarm reset and Store buttons end
 * the dialog with their own result codes; Write and Alarm reset first read the fields back. Arrow
 * keys on the read-only edits reach StepByKey through the event filter.
 */
#include "waveform/AutoThurnDlg.h"

#include "platform/DataExchange.h"
#include "shell/common/NumericInput.h"
#include "waveform/TuningScaleBar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// One row of the Gain setting group: the ids of its check box, label and edit, and the text that
// the label and the check box share.
struct GainRow {
    int check;
    int label;
    int edit;
    const char* text;
};
// The order is PRM80, 81, 82, so index i lines up with m_bWritePrm80..82 in OnInitDialog and
// OnWriteCheck.
constexpr GainRow kGainRows[] = {
    {1148, 1511, 1151, "Integral gain (PRM80) :"},
    {1149, 1512, 1152, "Proportional gain (PRM81) :"},
    {1150, 1513, 1153, "Differential gain (PRM82) :"},
};

// The slider counterpart of the DDX helpers: in the save direction it reads the slider's position
// into value, otherwise it moves the slider to value.
void ExchangeSlider(CDataExchange* pDX, QSlider* slider, int nIDC, int& value)
{
    pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = slider->value();
    else
        slider->setValue(value);
}

} // namespace

// These ids cover the setting-method group with its two radios, both gain groups with their
// labels, scales, edits and spins, and the Store button; OnInitDialog hides them together (1529
// and 1534 are not among them).
std::vector<int> CAutoThurnDlg::ManualIds()
{
    return {1515, 1516, 1517, 1518, 1519, 1520, 1521, 1522, 1523, 1524,
            1525, 1526, 1527, 1528, 1530, 1531, 1532, 1533, 1535, 1536};
}

CAutoThurnDlg::CAutoThurnDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("Tuning"));

    auto group = [this](int id, const char* title) {
        auto* g = NewControl<QGroupBox>(id);
        g->setTitle(Text(id, QString::fromUtf8(title)));
        return g;
    };
    // A page step of 1 and a tick on every step make each click in the groove move the slider by
    // exactly one level.
    auto slider = [this](int id, int lo, int hi) {
        auto* s = NewControl<QSlider>(id);
        s->setOrientation(Qt::Horizontal);
        s->setRange(lo, hi);
        s->setPageStep(1);
        s->setTickPosition(QSlider::TicksBelow);
        s->setTickInterval(1);
        return s;
    };
    // The width fits chars + 2 zero digits plus 12 pixels; for chars 2 that is the width of "0000"
    // plus 12. The filter routes the edit's key presses to eventFilter.
    auto readOnlyEdit = [this](int id, int chars) {
        auto* e = NewControl<QLineEdit>(id);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(chars + 2, u'0')) + 12);
        e->installEventFilter(this);
        return e;
    };
    // Up-down arrows: up is a negative change, as the spin controls report it.
    auto spin = [this](int id, std::function<void(int)> onDelta) {
        auto* w = NewControl<QWidget>(id);
        auto* box = new QVBoxLayout(w);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        // -1 gives the up arrow and +1 the down arrow; auto repeat sends repeated clicks while an
        // arrow is held.
        for (int delta : {-1, 1}) {
            auto* arrow = new QToolButton(w);
            arrow->setArrowType(delta < 0 ? Qt::UpArrow : Qt::DownArrow);
            arrow->setAutoRepeat(true);
            arrow->setFocusPolicy(Qt::NoFocus);
            arrow->setFixedSize(18, 12);
            connect(arrow, &QToolButton::clicked, this, [onDelta, delta] { onDelta(delta); });
            box->addWidget(arrow);
        }
        return w;
    };
    // Three labels spread by stretches to the left, centre and right under a 1-to-3 slider.
    auto threeLabels = [this](int a, int b, int c, const char* ta, const char* tb, const char* tc) {
        auto* row = new QHBoxLayout;
        row->addWidget(NewLabel(a, QString::fromUtf8(ta)));
        row->addStretch(1);
        row->addWidget(NewLabel(b, QString::fromUtf8(tb)));
        row->addStretch(1);
        row->addWidget(NewLabel(c, QString::fromUtf8(tc)));
        return row;
    };

    // Setting method (NV).
    QGroupBox* method = group(1517, "Setting method");
    auto* methodRow = new QHBoxLayout(method);
    m_pMethodGroup = new QButtonGroup(this);
    // Both radios go in one button group, so they exclude each other, and they are re-parented
    // into the method box.
    for (const auto& [id, text] : {std::pair{1515, "Auto"}, std::pair{1516, "Manual"}}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, QString::fromUtf8(text)));
        radio->setParent(method);
        m_pMethodGroup->addButton(radio);
        methodRow->addWidget(radio);
    }
    methodRow->addStretch(1);

    // Response: the slider of the P and QP types, the painted scale of the others.
    QGroupBox* response = group(1500, "Response");
    auto* responseBox = new QVBoxLayout(response);
    m_pResponseSlider = slider(1143, 1, 9);
    auto* sliderRow = new QHBoxLayout;
    sliderRow->addWidget(NewLabel(1498, QStringLiteral("Soft")));
    auto* sliderColumn = new QVBoxLayout;
    sliderColumn->setSpacing(0);
    sliderColumn->addWidget(m_pResponseSlider);
    // The tick bar under the slider has the slider's own range (1 to 9), so its marks sit under
    // the slider's positions.
    auto* sliderScale = new CTuningScaleBar(CTuningScaleBar::Style::Ticks, 1, 9, this);
    sliderScale->setObjectName(DlgItemObjectName(1492));
    sliderColumn->addWidget(sliderScale);
    sliderRow->addLayout(sliderColumn, 1);
    sliderRow->addWidget(NewLabel(1499, QStringLiteral("Hard")));
    responseBox->addWidget(NewLabel(1501, QString()));
    responseBox->addLayout(sliderRow);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(NewLabel(1496, QStringLiteral("Soft")));
    // A 1-to-32 marker scale with its edit 1494 and its spin 1495; OnInitDialog hides this whole
    // row.
    m_pResponseScale = new CTuningScaleBar(CTuningScaleBar::Style::Marker, 1, 32, this);
    m_pResponseScale->setObjectName(DlgItemObjectName(1493));
    scaleRow->addWidget(m_pResponseScale, 1);
    scaleRow->addWidget(NewLabel(1497, QStringLiteral("Hard")));
    scaleRow->addWidget(readOnlyEdit(1494, 2));
    scaleRow->addWidget(spin(1495, [this](int d) { OnSpinDelta(d); }));
    responseBox->addLayout(scaleRow);

    // Friction load and oscillation angle.
    QGroupBox* friction = group(1502, "Friction load");
    auto* frictionBox = new QVBoxLayout(friction);
    m_pFrictionSlider = slider(1327, 1, 3);
    frictionBox->addWidget(m_pFrictionSlider);
    frictionBox->addLayout(threeLabels(1503, 1504, 1505, "Small", "Medium", "Large"));
    QGroupBox* osc = group(1506, "Oscillation angle");
    auto* oscBox = new QVBoxLayout(osc);
    m_pOscSlider = slider(1328, 1, 3);
    oscBox->addWidget(m_pOscSlider);
    oscBox->addLayout(threeLabels(1507, 1508, 1509, "Small", "Medium", "Large"));
    auto* levelRow = new QHBoxLayout;
    levelRow->addWidget(friction);
    levelRow->addWidget(osc);

    // Gain 1 and gain 2 of the Manual method (NV).
    auto gainGroup = [&](int id, const char* title, int before, int after, int lo, int hi, const char* loText,
                         const char* hiText, int scaleId, CTuningScaleBar::Style style, int min, int edit,
                         int spinId, std::function<void(int)> onDelta) {
        QGroupBox* g = group(id, title);
        auto* grid = new QGridLayout(g);
        auto* scale = new CTuningScaleBar(style, min, 15, this);
        scale->setObjectName(DlgItemObjectName(scaleId));
        grid->addWidget(NewLabel(before, QStringLiteral("Before change")), 0, 0);
        grid->addWidget(NewLabel(after, QStringLiteral("After change")), 1, 0);
        grid->addWidget(scale, 0, 1, 2, 3);
        grid->addWidget(NewLabel(lo, QString::fromUtf8(loText)), 2, 1);
        grid->addWidget(NewLabel(hi, QString::fromUtf8(hiText)), 2, 3, Qt::AlignRight);
        grid->addWidget(readOnlyEdit(edit, 2), 0, 4, 2, 1);
        grid->addWidget(spin(spinId, std::move(onDelta)), 0, 5, 2, 1);
        grid->setColumnStretch(2, 1);
        return std::pair{g, scale};
    };
    // The spin's delta is negated, so the up arrow (-1) becomes a step of +1 on the edit, as the
    // Up key gives in eventFilter.
    auto [gain1, g1Scale] = gainGroup(1518, "Gain 1 (response)", 1526, 1528, 1527, 1530, "Soft", "Hard", 1520,
                                      CTuningScaleBar::Style::BeforeAfter, 0, 1522, 1524,
                                      [this](int d) { StepByKey(1522, -d); });
    auto [gain2, g2Scale] = gainGroup(1519, "Gain 2 (load inertia moment)", 1531, 1532, 1533, 1535, "Small",
                                      "Large", 1521, CTuningScaleBar::Style::Bars, 0, 1523, 1525,
                                      [this](int d) { StepByKey(1523, -d); });
    m_pG1Scale = g1Scale;
    m_pG2Scale = g2Scale;
    m_pG1Scale->setMinimumWidth(300);
    m_pG2Scale->setMinimumWidth(300);
    auto* manualRow = new QVBoxLayout;
    manualRow->addWidget(gain1);
    manualRow->addWidget(gain2);

    // Gain setting: the values the driver holds.
    QGroupBox* gains = group(1510, "Gain setting");
    auto* gainGrid = new QGridLayout(gains);
    int row = 0;
    for (const GainRow& g : kGainRows) {
        auto* check = NewControl<QCheckBox>(g.check);
        check->setText(Text(g.check, QString::fromUtf8(g.text)));
        connect(check, &QCheckBox::clicked, this, [this] { OnWriteCheck(); });
        auto* edit = NewControl<QLineEdit>(g.edit);
        edit->setReadOnly(true);
        gainGrid->addWidget(NewLabel(g.label, QString::fromUtf8(g.text)), row, 0);
        // The label and the check box share cell (row, 0). The check boxes start hidden, so the
        // label shows in their place.
        gainGrid->addWidget(check, row, 0);
        gainGrid->addWidget(edit, row, 1);
        ++row;
    }

    auto* alarmRow = new QHBoxLayout;
    alarmRow->addWidget(NewLabel(1514, QStringLiteral("Alarm status :")));
    alarmRow->addWidget(NewLabel(1330, QStringLiteral("NO ALARM")), 1);

    QPushButton* write = NewButton(1155, QStringLiteral("Write(&W)"));
    connect(write, &QPushButton::clicked, this, [this] { OnWrite(); });
    QPushButton* reset = NewButton(1217, QStringLiteral("Alarm &reset"));
    connect(reset, &QPushButton::clicked, this, [this] { OnAlarmReset(); });
    QPushButton* defaults = NewButton(1326, QStringLiteral("Default"));
    connect(defaults, &QPushButton::clicked, this, [this] { SetDefaults(); });
    QPushButton* store = NewButton(1536, QStringLiteral("Store"));
    connect(store, &QPushButton::clicked, this, [this] { EndDialog(kStore); });
    QPushButton* start = NewButton(IDOK, QStringLiteral("Tuning &Start"));
    QPushButton* close = NewButton(IDCANCEL, QStringLiteral("Close"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(method);
    box->addWidget(response);
    box->addLayout(levelRow);
    box->addLayout(manualRow);
    box->addWidget(gains);
    box->addLayout(alarmRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(write);
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(defaults);
    buttons->addWidget(store);
    buttons->addWidget(start);
    buttons->addWidget(close);
    box->addLayout(buttons);

    // The template's state: Write and its check boxes hidden and disabled.
    for (int id : {1155, 1148, 1149, 1150}) {
        GetDlgItem(id)->setVisible(false);
        GetDlgItem(id)->setEnabled(false);
    }
}

CAutoThurnDlg::~CAutoThurnDlg() = default;

void CAutoThurnDlg::SetShown(const std::vector<int>& ids, bool shown)
{
    for (int id : ids)
        if (QWidget* w = GetDlgItem(id))
            w->setVisible(shown);
}

void CAutoThurnDlg::InitCommon()
{
    m_pResponseSlider->setRange(1, 9);
    m_pFrictionSlider->setRange(1, 3);
    m_pOscSlider->setRange(1, 3);
    SetDlgItemText(1330, m_strAlarm);
}

BOOL CAutoThurnDlg::OnInitDialog()
{
    InitCommon();
    CDialog::OnInitDialog();
    // Each gain edit is editable only while its write box is checked, and Write is enabled when
    // any box is; OnWriteCheck repeats this rule after every click.
    const int checks[] = {m_bWritePrm80, m_bWritePrm81, m_bWritePrm82};
    for (int i = 0; i < 3; ++i)
        GetDlgItemAs<QLineEdit>(kGainRows[i].edit)->setReadOnly(checks[i] == 0);
    GetDlgItem(1155)->setEnabled(m_bWritePrm80 || m_bWritePrm81 || m_bWritePrm82);
    SetShown({1493, 1494, 1495, 1496, 1497}, false);
    SetShown(ManualIds(), false);
    return TRUE;
}

// The validation ranges are 0 to 32 for PRM80, 0 to 256 for PRM81 and 0 to 2048 for PRM82; a PRM81
// of 300, for example, fails its check. With responseSlider false, m_nResponse is neither read nor
// written.
void CAutoThurnDlg::ExchangeCommon(CDataExchange* pDX, bool responseSlider)
{
    DDX_DecimalText(pDX, 1151, m_dPrm80);
    DDX_DecimalText(pDX, 1152, m_dPrm81);
    DDX_DecimalText(pDX, 1153, m_dPrm82);
    DDX_Text(pDX, 1151, m_dPrm80);
    DDV_MinMaxDouble(pDX, m_dPrm80, 0.0, 32.0);
    DDX_Text(pDX, 1152, m_dPrm81);
    DDV_MinMaxDouble(pDX, m_dPrm81, 0.0, 256.0);
    DDX_Text(pDX, 1153, m_dPrm82);
    DDV_MinMaxDouble(pDX, m_dPrm82, 0.0, 2048.0);
    if (responseSlider)
        ExchangeSlider(pDX, m_pResponseSlider, 1143, m_nResponse);
    ExchangeSlider(pDX, m_pOscSlider, 1328, m_nOscAngle);
    ExchangeSlider(pDX, m_pFrictionSlider, 1327, m_nFriction);
    DDX_Check(pDX, 1148, m_bWritePrm80);
    DDX_Check(pDX, 1149, m_bWritePrm81);
    DDX_Check(pDX, 1150, m_bWritePrm82);
}

void CAutoThurnDlg::DoDataExchange(CDataExchange* pDX) { ExchangeCommon(pDX, true); }

void CAutoThurnDlg::SetDefaults()
{
    // Only the three levels change: response 5, angle 3, friction 2. UpdateData(FALSE) then also
    // pushes the gain values and write checks as the members hold them.
    m_nResponse = 5;
    m_nOscAngle = 3;
    m_nFriction = 2;
    UpdateData(FALSE);
}

int CAutoThurnDlg::OnSpinDelta(int) { return 0; }
void CAutoThurnDlg::SetGainSelection(int, int) {}
void CAutoThurnDlg::CommitGainPair() {}
void CAutoThurnDlg::SetGainPair(int, int) {}
void CAutoThurnDlg::SetAfterValues(int, int) {}
void CAutoThurnDlg::MarkStored() {}
int CAutoThurnDlg::IsManualMethod() { return 0; }
BOOL CAutoThurnDlg::StepByKey(int, int) { return FALSE; }

// A gain the driver holds may lie outside the dialog's range (PRM81 goes to
// 512, the edit to 256): the range message shows, but the dialog still ends,
// or an alarm could never be reset from it.
void CAutoThurnDlg::OnAlarmReset()
{
    UpdateData(TRUE);
    EndDialog(kAlarmReset);
}

void CAutoThurnDlg::OnWrite()
{
    // As in OnAlarmReset, the dialog ends with kWrite whatever UpdateData returns.
    UpdateData(TRUE);
    EndDialog(kWrite);
}

void CAutoThurnDlg::OnWriteCheck()
{
    // All fields are read back so the check members hold the boxes' current states before the
    // edits and the Write button follow them.
    UpdateData(TRUE);
    const int checks[] = {m_bWritePrm80, m_bWritePrm81, m_bWritePrm82};
    for (int i = 0; i < 3; ++i)
        GetDlgItemAs<QLineEdit>(kGainRows[i].edit)->setReadOnly(checks[i] == 0);
    GetDlgItem(1155)->setEnabled(m_bWritePrm80 || m_bWritePrm81 || m_bWritePrm82);
}

bool CAutoThurnDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // Controls are named "ctl" followed by their id, so "ctl1522" gives id 1522.
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->objectName().startsWith(u"ctl")) {
            const int id = w->objectName().mid(3).toInt();
            int step = 0;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left: case Qt::Key_Down: step = -1; break;
            case Qt::Key_Right: case Qt::Key_Up: step = 1; break;
            default: break;
            }
            // The key is consumed only when StepByKey accepts the step; otherwise the base class
            // filter handles it.
            if (step && StepByKey(id, step))
                return true;
        }
    }
    return CDialog::eventFilter(watched, event);
}
