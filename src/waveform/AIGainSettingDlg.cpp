/*
 * Builds the detail settings dialog of an AI gain tuning run in code, fills it from the document
 * tuner's condition and writes it back on OK. The constructor lays out a left column (cam curve,
 * tuning mode, auto tuning, alarm check, motor) and a right column (two settling bands and the
 * ten-row condition grid), pairing each number edit with a spin. OnInitDialog fills the cam list,
 * enables auto tuning only for auto-tunable types, sets spin ranges (wider on YP types) and then
 * calls LoadFromCondition, which copies the condition into the members and pushes them to the
 * controls. OnOK validates through DoDataExchange before StoreToCondition copies the members back.
 * Initialize only resets the members and controls; the condition changes on OK.
 */
#include "waveform/AIGainSettingDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/StringTable.h"
#include "waveform/DecimalCut.h"
#include "waveform/RvSpeedDoc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Maps cam combo index to cam curve code: index 0 is 1, index 1 is 3, index 2 is 4.
// LoadFromCondition and StoreToCondition both go through this table, so its order must match the
// three strings loaded from IDS_CAM_MS.
constexpr int kCamCurves[3] = {1, 3, 4};

// Spins of the edits that are not condition edits.
constexpr int kCheckAngleSpin = 1889;
constexpr int kCheckTimeSpin = 1881;
constexpr int kCheckDeviationSpin = 1882;
constexpr int kInPosRangeSpin = 1683;
constexpr int kInPosSamplingSpin = 1684;
constexpr int kMotorDeviationSpin = 1685;
constexpr int kBand1AmplitudeSpin = 1892;
constexpr int kBand1WeightSpin = 1896;
constexpr int kBand2AmplitudeSpin = 1900;
constexpr int kBand2WeightSpin = 1904;

// Upper limits shared by the spin ranges in OnInitDialog and the validation in DoDataExchange; the
// YP values apply when the document's type is YP.
constexpr int kDeviationMax = 540672;
constexpr int kDeviationMaxYP = 4194304;
constexpr int kInPosMax = 10000;
constexpr int kInPosMaxYP = 80000;

} // namespace

CAIGainSettingDlg::CAIGainSettingDlg(QWidget* parent, CRvSpeedDoc* doc) : CDialog(IDD, parent), m_pDoc(doc)
{
    SetCaption(QStringLiteral("Detail Settings"));
    // Labels without an id of their own get negative ids counting down from -1 in creation order,
    // so each caption and unit text stays distinct; adding or moving a row renumbers every later
    // label.
    int nextStatic = -1;
    auto staticText = [&](const char* text) { return NewLabel(nextStatic--, QString::fromUtf8(text)); };
    // caption, edit with its spin, unit text (none: nullptr), in one row of
    // a grid; the texts without ids are numbered in this order.
    auto numberRow = [&](QGridLayout* grid, int row, const char* caption, int editId, int spinId, const char* unit) {
        grid->addWidget(staticText(caption), row, 0);
        auto* edit = NewControl<QLineEdit>(editId);
        edit->setFixedWidth(64);
        auto* spin = NewControl<CNumberSpin>(spinId);
        spin->SetBuddy(edit);
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(spin);
        grid->addLayout(pair, row, 1);
        if (unit)
            grid->addWidget(staticText(unit), row, 2);
    };
    // The object name derived from the id lets GetDlgItem find a group box, as OnInitDialog does
    // for IDC_AUTO_TUNING_GROUP.
    auto group = [&](int id, const char* title) {
        auto* g = new QGroupBox(Text(id, QString::fromUtf8(title)), this);
        g->setObjectName(DlgItemObjectName(id));
        return g;
    };

    // ---- left column ----
    QGroupBox* cam = group(1650, "Cam curve");
    auto* camRow = new QHBoxLayout(cam);
    camRow->addWidget(NewControl<QComboBox>(IDC_CAM));
    camRow->addStretch(1);

    QGroupBox* mode = group(1682, "Tuning mode");
    auto* modeBox = new QVBoxLayout(mode);
    // The button group makes the two radios exclusive; DDX_Radio starting at IDC_SPEED_MODE gives
    // m_nTuningMode 0 for speed and 1 for adjustment, so the list order is the stored value.
    auto* modeGroup = new QButtonGroup(this);
    for (const auto& [id, text] : {std::pair{IDC_SPEED_MODE, "Speed priority mode (recommended)"},
                                   std::pair{IDC_ADJUST_MODE, "Adjustment priority mode"}}) {
        auto* radio = NewControl<QRadioButton>(id);
        radio->setText(Text(id, QString::fromUtf8(text)));
        modeGroup->addButton(radio);
        modeBox->addWidget(radio);
    }
    // The PRM 67 and 72 checks are enabled only in adjustment mode, the same rule
    // LoadFromCondition applies with m_nTuningMode != 0.
    connect(GetDlgItemAs<QRadioButton>(IDC_SPEED_MODE), &QRadioButton::clicked, this, [this] { OnBnClickedSpeedMode(); });
    connect(GetDlgItemAs<QRadioButton>(IDC_ADJUST_MODE), &QRadioButton::clicked, this, [this] { OnBnClickedAdjustMode(); });
    for (const auto& [id, text] : {std::pair{IDC_USE_PRM67, "Use PRM67."}, std::pair{IDC_USE_PRM72, "Use PRM72."}}) {
        auto* check = NewControl<QCheckBox>(id);
        check->setText(Text(id, QString::fromUtf8(text)));
        auto* indented = new QHBoxLayout;
        indented->addSpacing(20);
        indented->addWidget(check);
        modeBox->addLayout(indented);
    }

    QGroupBox* autoTuning = group(IDC_AUTO_TUNING_GROUP, "Auto tuning settings");
    auto* autoBox = new QVBoxLayout(autoTuning);
    auto* autoCheck = NewControl<QCheckBox>(IDC_AUTO_TUNING);
    autoCheck->setText(Text(IDC_AUTO_TUNING, QStringLiteral("Use auto tuning.")));
    autoBox->addWidget(autoCheck);

    QGroupBox* alarm = group(1686, "Alarm check settings");
    auto* alarmGrid = new QGridLayout(alarm);
    // These spins get the range 0 to 1 in OnInitDialog, while DoDataExchange accepts 0.01 to 1.0
    // for the typed value.
    numberRow(alarmGrid, 0, "Small angle", IDC_CHECK_ANGLE, kCheckAngleSpin, "deg");
    numberRow(alarmGrid, 1, "Small time", IDC_CHECK_TIME, kCheckTimeSpin, "s");
    numberRow(alarmGrid, 2, "PRM 19 Position deviation limit", IDC_CHECK_DEVIATION, kCheckDeviationSpin,
              "pulse");
    alarmGrid->setColumnStretch(3, 1);

    QGroupBox* motor = group(1659, "Motor settings");
    auto* motorGrid = new QGridLayout(motor);
    numberRow(motorGrid, 0, "PRM16 In-position range", IDC_INPOS_RANGE, kInPosRangeSpin,
              "pulse");
    numberRow(motorGrid, 1, "PRM17 In-position sampling count", IDC_INPOS_SAMPLING, kInPosSamplingSpin,
              "times");
    numberRow(motorGrid, 2, "PRM19 Position deviation limit", IDC_MOTOR_DEVIATION, kMotorDeviationSpin,
              "pulse");
    motorGrid->setColumnStretch(3, 1);

    QLabel* notSaved = NewLabel(1747, QStringLiteral("* The motor settings are not saved."));
    notSaved->setWordWrap(true);

    auto* left = new QVBoxLayout;
    // Widgets stack top to bottom in this order; the stretch keeps them at the top when the dialog
    // is taller.
    for (QWidget* w : std::initializer_list<QWidget*>{cam, mode, autoTuning, alarm, motor, notSaved})
        left->addWidget(w);
    left->addStretch(1);

    // ---- right column ----
    QGroupBox* settling = group(1890, "Settling time judgement");
    auto* settlingBox = new QHBoxLayout(settling);
    QGroupBox* judge1 = group(1915, "Judgement 1");
    auto* judge1Grid = new QGridLayout(judge1);
    numberRow(judge1Grid, 0, "Amplitude", IDC_BAND1_AMPLITUDE, kBand1AmplitudeSpin, "arcsec");
    numberRow(judge1Grid, 1, "Weight", IDC_BAND1_WEIGHT, kBand1WeightSpin, nullptr);
    QGroupBox* judge2 = group(1916, "Judgement 2");
    auto* judge2Grid = new QGridLayout(judge2);
    numberRow(judge2Grid, 0, "Amplitude", IDC_BAND2_AMPLITUDE, kBand2AmplitudeSpin, "arcsec");
    numberRow(judge2Grid, 1, "Weight", IDC_BAND2_WEIGHT, kBand2WeightSpin, nullptr);
    settlingBox->addWidget(judge1);
    settlingBox->addWidget(judge2);

    // Conditions 1 to 3 always take part and carry a title; 4 to 10 a check box.
    auto* conditions = new QGridLayout;
    conditions->setHorizontalSpacing(4);
    constexpr int kTitleIds[3] = {1699, 1700, 1748};
    // Row i of the grid is condition i + 1; conditions 4 to 10 take check box ids from
    // IDC_CONDITION4, so i = 3 gives 1908 and i = 9 gives 1914.
    for (int i = 0; i < kConditions; ++i) {
        QWidget* title = nullptr;
        const QString fallback = QStringLiteral("Condition %1").arg(i + 1);
        if (i < 3) {
            title = NewLabel(kTitleIds[i], fallback);
        } else {
            auto* check = NewControl<QCheckBox>(IDC_CONDITION4 + i - 3);
            check->setText(Text(IDC_CONDITION4 + i - 3, fallback));
            // i is captured by value so each box reports its own condition index to
            // OnBnClickedCondition.
            connect(check, &QCheckBox::clicked, this, [this, i] { OnBnClickedCondition(i); });
            title = check;
        }
        conditions->addWidget(title, i, 0);
        int column = 1;
        // Each edit uses three grid columns: caption (id - 1), edit with its spin (id, id + 1),
        // unit (id + 2), filling columns 1 to 9. For condition 1's amplitude that is 1687, 1688
        // and 1689, and 1690.
        for (const auto& [id, caption, unit] :
             {std::tuple{kAmplitudeIds[static_cast<size_t>(i)], "Amplitude", "arcsec"},
              std::tuple{kTimesIds[static_cast<size_t>(i)], "Times", "times"},
              std::tuple{kMinusIds[static_cast<size_t>(i)], "Minus", "points"}}) {
            auto* edit = NewControl<QLineEdit>(id);
            edit->setFixedWidth(52);
            auto* spin = NewControl<CNumberSpin>(id + 1);
            spin->SetBuddy(edit);
            auto* pair = new QHBoxLayout;
            pair->setSpacing(0);
            pair->addWidget(edit);
            pair->addWidget(spin);
            conditions->addWidget(NewLabel(id - 1, QString::fromUtf8(caption)), i, column++);
            conditions->addLayout(pair, i, column++);
            conditions->addWidget(NewLabel(id + 2, QString::fromUtf8(unit)), i, column++);
        }
    }

    QLabel* explanation = NewLabel(
        1917, QStringLiteral("Score = 100 - Time - Condition\n"
                             "Time (settling judgements 1 and 2): amplitude x weight\n"
                             "Condition (settings 1 to 10): points are deducted when the amplitude is\n"
                             "exceeded the set number of times or more"));

    auto* right = new QVBoxLayout;
    right->addWidget(settling);
    right->addLayout(conditions);
    right->addWidget(explanation);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);

    QPushButton* initialize = NewButton(IDC_INITIALIZE, QStringLiteral("Initialize"));
    connect(initialize, &QPushButton::clicked, this, [this] { OnBnClickedInitialize(); });
    auto* box = new QVBoxLayout(this);
    box->addLayout(columns);
    box->addLayout(ButtonRow({initialize, NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

CAIGainSettingDlg::~CAIGainSettingDlg() = default;

// Without a document there is no condition, and LoadFromCondition and StoreToCondition then do
// nothing.
CAIGainTuneCondition* CAIGainSettingDlg::Condition() const
{
    return m_pDoc ? &m_pDoc->GetTuner().Condition() : nullptr;
}

// False without a document, so the non-YP limits and defaults apply.
bool CAIGainSettingDlg::IsYP() const { return m_pDoc && m_pDoc->GetTypeMng().IsTypeYP(); }

// False without a document, which leaves the auto tuning group and box disabled.
bool CAIGainSettingDlg::IsAutoTunable() const { return m_pDoc && m_pDoc->GetTypeMng().IsAutoTunableType(); }

// The combo is filled and the spin ranges set before LoadFromCondition selects the stored cam and
// pushes values, so the loaded values land in prepared controls. Focus is set to the cam combo
// here, and the function returns FALSE.
BOOL CAIGainSettingDlg::OnInitDialog()
{
    auto* cam = GetDlgItemAs<QComboBox>(IDC_CAM);
    cam->clear();
    // Three consecutive string ids; their index i must correspond to kCamCurves[i].
    for (UINT id = IDS_CAM_MS; id < IDS_CAM_MS + 3; ++id)
        cam->addItem(LoadStringId(id));
    cam->setCurrentIndex(0);
    m_strCam = cam->currentText();

    const bool autoTunable = IsAutoTunable();
    GetDlgItem(IDC_AUTO_TUNING_GROUP)->setEnabled(autoTunable);
    GetDlgItem(IDC_AUTO_TUNING)->setEnabled(autoTunable);
    // Starts disabled; LoadFromCondition enables them again when the stored mode is adjustment.
    EnablePrmChecks(false);

    const int deviationMax = IsYP() ? kDeviationMaxYP : kDeviationMax;
    const struct {
        int spin, lower, upper;
    } ranges[] = {{kCheckAngleSpin, 0, 1},
                  {kCheckTimeSpin, 0, 1},
                  {kCheckDeviationSpin, 1, deviationMax},
                  {kInPosRangeSpin, 1, IsYP() ? kInPosMaxYP : kInPosMax},
                  {kInPosSamplingSpin, 1, 2000},
                  {kMotorDeviationSpin, 1, deviationMax},
                  {kBand1AmplitudeSpin, 1, 10000},
                  {kBand1WeightSpin, 0, 1},
                  {kBand2AmplitudeSpin, 1, 10000},
                  {kBand2WeightSpin, 0, 1}};
    for (const auto& r : ranges)
        GetDlgItemAs<CNumberSpin>(r.spin)->SetRange(r.lower, r.upper);
    for (int i = 0; i < kConditions; ++i) {
        GetDlgItemAs<CNumberSpin>(kAmplitudeIds[static_cast<size_t>(i)] + 1)->SetRange(1, 10000);
        GetDlgItemAs<CNumberSpin>(kTimesIds[static_cast<size_t>(i)] + 1)->SetRange(1, 1000);
        GetDlgItemAs<CNumberSpin>(kMinusIds[static_cast<size_t>(i)] + 1)->SetRange(0, 100);
    }

    LoadFromCondition();
    cam->setFocus();
    return FALSE;
}

// Runs both ways through UpdateData: FALSE writes members to controls, TRUE reads them back and
// stops on the first value outside its range, which makes UpdateData fail. The rows of unchecked
// conditions are still read and validated.
void CAIGainSettingDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBString(pDX, IDC_CAM, m_strCam);
    DDX_Radio(pDX, IDC_SPEED_MODE, m_nTuningMode);
    DDX_Check(pDX, IDC_USE_PRM67, m_bUsePrm67);
    DDX_Check(pDX, IDC_USE_PRM72, m_bUsePrm72);
    DDX_Check(pDX, IDC_AUTO_TUNING, m_bAutoTuning);
    // Only conditions 4 to 10 have a check box; the check of conditions 1 to 3 comes from the
    // stored data or Initialize and is never read from a control.
    for (int i = 3; i < kConditions; ++i)
        DDX_Check(pDX, IDC_CONDITION4 + i - 3, m_conditions[static_cast<size_t>(i)].check);

    const int deviationMax = IsYP() ? kDeviationMaxYP : kDeviationMax;
    DDX_Text(pDX, IDC_CHECK_ANGLE, m_dCheckAngle);
    DDV_MinMaxDouble(pDX, m_dCheckAngle, 0.01, 1.0);
    DDX_Text(pDX, IDC_CHECK_TIME, m_dCheckTime);
    DDV_MinMaxDouble(pDX, m_dCheckTime, 0.01, 1.0);
    DDX_Text(pDX, IDC_CHECK_DEVIATION, m_nCheckDeviation);
    DDV_MinMaxInt(pDX, m_nCheckDeviation, 1, deviationMax);
    DDX_Text(pDX, IDC_INPOS_RANGE, m_nInPosRange);
    DDV_MinMaxInt(pDX, m_nInPosRange, 1, IsYP() ? kInPosMaxYP : kInPosMax);
    DDX_Text(pDX, IDC_INPOS_SAMPLING, m_nInPosSampling);
    DDV_MinMaxInt(pDX, m_nInPosSampling, 1, 2000);
    DDX_Text(pDX, IDC_MOTOR_DEVIATION, m_nMotorDeviation);
    DDV_MinMaxInt(pDX, m_nMotorDeviation, 1, deviationMax);
    DDX_Text(pDX, IDC_BAND1_AMPLITUDE, m_nBand1Amplitude);
    DDV_MinMaxInt(pDX, m_nBand1Amplitude, 1, 10000);
    DDX_Text(pDX, IDC_BAND1_WEIGHT, m_dBand1Weight);
    DDV_MinMaxDouble(pDX, m_dBand1Weight, 0.01, 1.0);
    DDX_Text(pDX, IDC_BAND2_AMPLITUDE, m_nBand2Amplitude);
    DDV_MinMaxInt(pDX, m_nBand2Amplitude, 1, 10000);
    DDX_Text(pDX, IDC_BAND2_WEIGHT, m_dBand2Weight);
    DDV_MinMaxDouble(pDX, m_dBand2Weight, 0.01, 1.0);
    for (int i = 0; i < kConditions; ++i) {
        _STCONDITIONDATA& c = m_conditions[static_cast<size_t>(i)];
        DDX_Text(pDX, kAmplitudeIds[static_cast<size_t>(i)], c.amplitude);
        DDV_MinMaxInt(pDX, c.amplitude, 1, 10000);
        DDX_Text(pDX, kTimesIds[static_cast<size_t>(i)], c.times);
        DDV_MinMaxInt(pDX, c.times, 1, 1000);
        DDX_Text(pDX, kMinusIds[static_cast<size_t>(i)], c.minus);
        DDV_MinMaxInt(pDX, c.minus, 0, 100);
    }
}

void CAIGainSettingDlg::EnablePrmChecks(bool enable)
{
    GetDlgItem(IDC_USE_PRM67)->setEnabled(enable);
    GetDlgItem(IDC_USE_PRM72)->setEnabled(enable);
}

void CAIGainSettingDlg::LoadFromCondition()
{
    const CAIGainTuneCondition* c = Condition();
    if (!c)
        return;
    auto* cam = GetDlgItemAs<QComboBox>(IDC_CAM);
    // A stored cam curve that matches none of the three codes leaves the combo at its current
    // selection (index 0 after OnInitDialog), while m_nCamCurve keeps the stored code.
    for (int i = 0; i < 3; ++i)
        if (c->m_nCamCurve == kCamCurves[i])
            cam->setCurrentIndex(i);
    m_strCam = cam->currentText();
    m_nCamCurve = c->m_nCamCurve;
    // For types that cannot auto tune the box shows unchecked, and StoreToCondition then writes 0
    // back to the condition.
    m_bAutoTuning = IsAutoTunable() ? c->m_bAutoTuning : 0;
    m_nTuningMode = c->m_nTuningMode;
    EnablePrmChecks(m_nTuningMode != 0);
    m_bUsePrm67 = c->m_bUsePrm67;
    m_bUsePrm72 = c->m_bUsePrm72;
    m_dCheckAngle = c->m_dCheckAngle;
    m_dCheckTime = c->m_dCheckTime;
    m_nCheckDeviation = c->m_nCheckDeviation;
    m_nInPosRange = c->m_nInPosRange;
    m_nInPosSampling = c->m_nInPosSampling;
    m_nMotorDeviation = c->m_nMotorDeviation;
    // The condition's Stab fields are the dialog's band 1 and band 2 values.
    m_nBand1Amplitude = c->m_nStab1Amplitude;
    m_dBand1Weight = c->m_dStab1Weight;
    m_nBand2Amplitude = c->m_nStab2Amplitude;
    m_dBand2Weight = c->m_dStab2Weight;
    for (int i = 0; i < kConditions; ++i) {
        // EnableCondition reads the member just loaded, so it must follow the copy for the row to
        // match its check.
        m_conditions[static_cast<size_t>(i)] = c->GetConditionData(i);
        EnableCondition(i);
    }
    // Pushes all loaded members into the controls, including the check boxes of conditions 4 to
    // 10.
    UpdateData(FALSE);
}

// Works from the member check, not the control, so callers update the member first. For each of
// the row's three edits it enables or disables the caption, the edit and the unit text.
void CAIGainSettingDlg::EnableCondition(int index)
{
    // Conditions 1 to 3 have no check box and are never disabled here; an index past the last
    // condition is ignored.
    if (index < 3 || index >= kConditions)
        return;
    const bool on = m_conditions[static_cast<size_t>(index)].check == 1;
    for (int id : {kAmplitudeIds[static_cast<size_t>(index)], kTimesIds[static_cast<size_t>(index)],
                   kMinusIds[static_cast<size_t>(index)]})
        for (int part : {id - 1, id, id + 2})
            GetDlgItem(part)->setEnabled(on);
}

void CAIGainSettingDlg::OnBnClickedCondition(int index)
{
    // Only the clicked box is read: another field's bad entry must not stop
    // the condition's edits from following their box.
    if (index < 3 || index >= kConditions)
        return;
    // Any state other than checked, 1, is stored as 0.
    m_conditions[static_cast<size_t>(index)].check = IsDlgButtonChecked(IDC_CONDITION4 + index - 3) == 1 ? 1 : 0;
    EnableCondition(index);
}

void CAIGainSettingDlg::OnBnClickedSpeedMode() { EnablePrmChecks(false); }

void CAIGainSettingDlg::OnBnClickedAdjustMode() { EnablePrmChecks(true); }

// Resets the members to their defaults and shows them; the condition itself is written only if OK
// follows. YP types get their own deviation and in-position defaults.
void CAIGainSettingDlg::OnBnClickedInitialize()
{
    const bool yp = IsYP();
    auto* cam = GetDlgItemAs<QComboBox>(IDC_CAM);
    cam->setCurrentIndex(0);
    m_strCam = cam->currentText();
    m_nCamCurve = 1;
    m_bAutoTuning = 0;
    m_nTuningMode = 0;
    // Both PRM checks are set on but stay disabled, since the default mode is speed priority.
    m_bUsePrm67 = 1;
    m_bUsePrm72 = 1;
    EnablePrmChecks(false);
    m_dCheckAngle = 0.1;
    m_dCheckTime = 0.1;
    m_nCheckDeviation = yp ? 2000 : 200;
    m_nInPosSampling = 1;
    m_nInPosRange = yp ? 80000 : 10000;
    m_nMotorDeviation = yp ? 7500 : 1000;
    m_nBand1Amplitude = 30;
    m_dBand1Weight = 0.1;
    m_nBand2Amplitude = 5;
    m_dBand2Weight = 0.02;
    // Conditions 1 to 3 each get their own default and conditions 4 to 10 share one;
    // EnableCondition then matches each row to its new check.
    for (int i = 0; i < kConditions; ++i) {
        m_conditions[static_cast<size_t>(i)] = i == 0   ? _STCONDITIONDATA{1, 30, 3, 10}
                                               : i == 1 ? _STCONDITIONDATA{1, 100, 3, 100}
                                               : i == 2 ? _STCONDITIONDATA{1, 1, 100, 10}
                                                        : _STCONDITIONDATA{0, 30, 1, 0};
        EnableCondition(i);
    }
    UpdateData(FALSE);
}

void CAIGainSettingDlg::OnOK()
{
    // A value out of range keeps the dialog open and leaves the condition unchanged.
    if (!UpdateData(TRUE))
        return;
    StoreToCondition();
    EndDialog(IDOK);
}

void CAIGainSettingDlg::StoreToCondition()
{
    CAIGainTuneCondition* c = Condition();
    if (!c)
        return;
    // Reads the combo index rather than m_strCam; an index outside 0 to 2, such as -1 with nothing
    // selected, leaves the condition's cam curve as it was.
    const int item = GetDlgItemAs<QComboBox>(IDC_CAM)->currentIndex();
    if (item >= 0 && item < 3) {
        m_nCamCurve = kCamCurves[item];
        c->m_nCamCurve = m_nCamCurve;
    }
    c->m_bAutoTuning = m_bAutoTuning;
    c->m_nTuningMode = m_nTuningMode;
    c->m_bUsePrm67 = m_bUsePrm67;
    c->m_bUsePrm72 = m_bUsePrm72;
    // Cut on the decimal text the user typed: 0.29 stays 0.29.
    c->m_dCheckAngle = CDecimalCut::Cut(m_dCheckAngle, 1);
    c->m_dCheckTime = CDecimalCut::Cut(m_dCheckTime, 2);
    c->m_nCheckDeviation = m_nCheckDeviation;
    // Called only after the check angle, time and deviation are written, so whatever it formats
    // from the condition sees the new values.
    c->FormatCheckMoveText();
    c->m_nInPosRange = m_nInPosRange;
    c->m_nInPosSampling = m_nInPosSampling;
    c->m_nMotorDeviation = m_nMotorDeviation;
    c->m_nStab1Amplitude = m_nBand1Amplitude;
    c->m_dStab1Weight = CDecimalCut::Cut(m_dBand1Weight, 2);
    c->m_nStab2Amplitude = m_nBand2Amplitude;
    c->m_dStab2Weight = CDecimalCut::Cut(m_dBand2Weight, 2);
    // All ten conditions are written, including the checks of conditions 1 to 3, which this dialog
    // never changes.
    for (int i = 0; i < kConditions; ++i)
        c->SetConditionData(i, m_conditions[static_cast<size_t>(i)]);
}
