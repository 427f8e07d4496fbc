/*
 * Shows the last parameter step. Most values here are read-only copies of model values, grouped
 * into filter, auto tuning and gain tables, each group with its own store box; only parameters 67
 * and 72 can be edited. The three ShownValue tables drive both the layout in CreateControls and
 * the exchange in DoDataExchange, where each entry's parameter number indexes m_dValue or
 * m_nValue. OnSetActive asks the model for a FilterPageLook and hides or disables parts according
 * to it. Limits for parameter 67 come from the type manager, or are 0..0 when there is none.
 */
#include "params/ParaPage4.h"

#include "driver/RvTypeSBookMng.h"
#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/PropertySheet.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kTemplate = 190;
constexpr int kFilterBox = 1361;
constexpr int kTuningBox = 1148;
constexpr int kGainBox = 1389;
constexpr int kTuningGroup = 1539;
constexpr int kGainGroup = 1543;
constexpr int kBox67 = 1377;
constexpr int kEdit67 = 1379;
constexpr int kSpin67 = 1378;
constexpr int kBox72 = 1380;
constexpr int kEdit72 = 1381;
constexpr int kHeadings[] = {1420, 1421};

// A value shown but not edited here.
struct ShownValue {
    // n is the parameter number and indexes the model's value arrays; real picks m_dValue over
    // m_nValue.
    int n;
    // This is the id of the read-only edit, and also the id used to hide it.
    int edit;
    bool real;
    int label;         // label id (negative: a text without id)
    const char* name;
    int unitId;        // 0: no unit
    const char* unit;
};

// The filter labels get negative ids, while the tuning and gain labels have positive ids that
// HideTuningRows and HideGainRows look up.
constexpr ShownValue kFilterValues[] = {
    {62, 1359, false, -62, "62  Cut-off frequency for low pass filter 1", -162, "Hz"},
    {63, 1363, false, -63, "63  Cut-off frequency for low pass filter 2", -163, "Hz"},
    {64, 1366, false, -64, "64  Cut-off frequency for notch filter 1", -164, "Hz"},
    {65, 1369, false, -65, "65  Cut-off frequency for notch filter 2", -165, "Hz"},
    {66, 1372, false, -66, "66  Filter switch", 0, ""},
    {70, 1374, true, -70, "70  Q value of notch filter 1", 0, ""},
    {71, 1376, true, -71, "71  Q value of notch filter 2", 0, ""},
};
// Only 88 and 89 carry unit labels in this table.
constexpr ShownValue kTuningValues[] = {
    {80, 1151, true, 1382, "80  Integral gain", 0, ""},
    {81, 1152, true, 1383, "81  Proportional gain", 0, ""},
    {82, 1153, true, 1384, "82  Differential gain", 0, ""},
    {83, 1391, false, 1385, "83  Auto tuning command", 0, ""},
    {87, 1392, false, 1386, "87  Auto tuning torque", 0, ""},
    {88, 1393, false, 1387, "88  Auto tuning measurement starting speed", 1398, "P/ms"},
    {89, 1394, false, 1388, "89  Auto tuning measurement termination speed", 1399, "P/ms"},
};
// Gain rows have no units, so HideGainRows hides only the label and the edit of each row.
constexpr ShownValue kGainValues[] = {
    {101, 1395, false, 1418, "101  Gain 1 (response)", 0, ""},
    {102, 1396, false, 1390, "102  Gain 2 (load moment of inertia)", 0, ""},
};

// Each entry goes through m_dValue or m_nValue according to its real flag. For example, 70 and 71
// use m_dValue[70] and m_dValue[71], while 66 uses m_nValue[66].
template <size_t N> void ExchangeShown(CDataExchange* pDX, CParaWizardModel& model, const ShownValue (&values)[N])
{
    for (const ShownValue& v : values) {
        if (v.real)
            DDX_Text(pDX, v.edit, model.m_dValue[v.n]);
        else
            DDX_Text(pDX, v.edit, model.m_nValue[v.n]);
    }
}
} // namespace

CParaPage4::CParaPage4(CParaWizardModel& model) : CParaPageBase(kTemplate, model)
{
    SetCaptionFallback(QStringLiteral("Parameter setting No.62~102"));
}

CParaPage4::~CParaPage4() = default;

void CParaPage4::CreateControls()
{
    auto addValues = [this](QGridLayout* grid, int line, auto& values) {
        for (const ShownValue& v : values) {
            grid->addWidget(NewLabel(v.label, QString::fromUtf8(v.name)), line, 0);
            auto* edit = NewControl<QLineEdit>(v.edit);
            edit->setReadOnly(true);
            edit->setMinimumWidth(80);
            edit->setMaximumWidth(100);
            auto* cell = new QHBoxLayout;
            cell->addWidget(edit);
            // A unit label is added only when unitId is not 0.
            if (v.unitId)
                cell->addWidget(NewLabel(v.unitId, QString::fromUtf8(v.unit)));
            cell->addStretch(1);
            grid->addLayout(cell, line++, 1);
        }
    };
    // The box text comes from Text(id, fallback), and focusing the box shows the given
    // explanation.
    auto storeBox = [this](int id, const char* text, std::function<QString()> explain) {
        auto* box = NewControl<QCheckBox>(id);
        box->setText(Text(id, QString::fromUtf8(text)));
        ExplainOnFocus(box, std::move(explain));
        return box;
    };

    // Left: the filter group and the two values edited here.
    auto* filter = new QGroupBox(Text(-1, QStringLiteral("Filter")), this);
    auto* filterGrid = new QGridLayout(filter);
    filterGrid->addWidget(storeBox(kFilterBox, "Store the filter parameters", [] { return LoadStringId(4745); }), 0, 0,
                          1, 2);
    addValues(filterGrid, 1, kFilterValues);

    // Fills string 4746 with the minimum, maximum and default of parameter 67 from the type
    // manager; without a manager all three are 0.
    auto explain67 = [this] {
        CRvTypeSBookMng* mng = m_pTypeMng;
        return Format(LoadStringId(4746), mng ? mng->GetIntMin(67) : 0, mng ? mng->GetIntMax(67) : 0,
                      mng ? mng->GetLongDefault(67) : 0);
    };
    auto explain72 = [] { return LoadStringId(4747); };
    auto* edited = new QGridLayout;
    edited->addWidget(storeBox(kBox67, "67  Integral limiter", explain67), 0, 0);
    auto* edit67 = NewControl<QLineEdit>(kEdit67);
    edit67->setMaximumWidth(100);
    // Kept as a member because OnInitDialog sets its range.
    m_spin67 = NewControl<CNumberSpin>(kSpin67);
    m_spin67->SetBuddy(edit67);
    auto* cell67 = new QHBoxLayout;
    // Zero spacing keeps the spin directly against its edit.
    cell67->setSpacing(0);
    cell67->addWidget(edit67);
    cell67->addWidget(m_spin67);
    cell67->addSpacing(4);
    cell67->addWidget(NewLabel(-167, QStringLiteral("Pulse")));
    cell67->addStretch(1);
    edited->addLayout(cell67, 0, 1);
    ExplainOnFocus(edit67, explain67);
    edited->addWidget(storeBox(kBox72, "72  Integral gain magnification", explain72), 1, 0);
    auto* edit72 = NewControl<QLineEdit>(kEdit72);
    edit72->setMaximumWidth(100);
    edited->addWidget(edit72, 1, 1, Qt::AlignLeft);
    ExplainOnFocus(edit72, explain72);

    auto* left = new QVBoxLayout;
    left->addWidget(filter);
    left->addLayout(edited);
    left->addStretch(1);

    // Right: the auto-tuning results and the gains.
    auto* headings = new QHBoxLayout;
    // The headings get ids 1420 and 1421 so OnSetActive can hide them.
    headings->addWidget(NewLabel(kHeadings[0], QStringLiteral("Parameter")));
    headings->addStretch(1);
    headings->addWidget(NewLabel(kHeadings[1], QStringLiteral("Setting value")));
    // Made with NewControl and an id, unlike the filter group, so HideTuningRows can find and hide
    // it by id; the gain group below is made the same way.
    auto* tuning = NewControl<QGroupBox>(kTuningGroup);
    tuning->setTitle(Text(kTuningGroup, QStringLiteral("Auto tuning results")));
    auto* tuningGrid = new QGridLayout(tuning);
    tuningGrid->addWidget(storeBox(kTuningBox, "Store the auto tuning results", [] { return LoadStringId(4748); }), 0,
                          0, 1, 2);
    addValues(tuningGrid, 1, kTuningValues);
    auto* gain = NewControl<QGroupBox>(kGainGroup);
    gain->setTitle(Text(kGainGroup, QStringLiteral("Manual tuning gains")));
    auto* gainGrid = new QGridLayout(gain);
    gainGrid->addWidget(storeBox(kGainBox, "Store the gains", [] { return LoadStringId(4749); }), 0, 0, 1, 2);
    addValues(gainGrid, 1, kGainValues);

    auto* right = new QVBoxLayout;
    right->addLayout(headings);
    right->addWidget(tuning);
    right->addWidget(gain);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    // Equal stretch factors split the width evenly between the two columns.
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(columns);
    box->addWidget(MakeExplanation(-2));
    box->addWidget(ExplanationLabel());
}

BOOL CParaPage4::OnInitDialog()
{
    CParaPageBase::OnInitDialog();
    CRvTypeSBookMng* mng = m_pTypeMng;
    // These are the same limits DoDataExchange uses to validate parameter 67, and 0..0 without a
    // type manager.
    m_spin67->SetRange(mng ? mng->GetIntMin(67) : 0, mng ? mng->GetIntMax(67) : 0);
    GetDlgItem(kFilterBox)->setFocus();
    return TRUE;
}

BOOL CParaPage4::OnSetActive()
{
    // Back and Finish are offered because this is the last step.
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
    const CParaWizardModel::FilterPageLook look = m_model.ApplyFilterPageRules();
    if (!look.show72) {
        GetDlgItem(kBox72)->hide();
        GetDlgItem(kEdit72)->hide();
    }
    if (!look.filterBoxEnabled)
        GetDlgItem(kFilterBox)->setEnabled(false);
    // A group that is not shown is hidden whole, so its box is only disabled when the group stays
    // visible.
    if (!look.tuningShown)
        HideTuningRows();
    else if (!look.tuningBoxEnabled)
        GetDlgItem(kTuningBox)->setEnabled(false);
    if (!look.gainShown)
        HideGainRows();
    else if (!look.gainBoxEnabled)
        GetDlgItem(kGainBox)->setEnabled(false);
    if (!look.headingsShown)
        for (int id : kHeadings)
            GetDlgItem(id)->hide();
    // The controls are reloaded from the model on every showing.
    UpdateData(FALSE);
    return CParaPageBase::OnSetActive();
}

void CParaPage4::DoDataExchange(CDataExchange* pDX)
{
    CRvTypeSBookMng* mng = m_pTypeMng;
    // A group emptied when the wizard opened shows empty edits.
    if (!m_model.m_bFilterCleared)
        ExchangeShown(pDX, m_model, kFilterValues);
    // Parameter 67 is exchanged as an integer through m_nValue. On save it is checked against the
    // type manager's limits, so without a manager only 0 passes.
    DDX_Text(pDX, kEdit67, m_model.m_nValue[67]);
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxLong(pDX, m_model.m_nValue[67], mng ? mng->GetIntMin(67) : 0, mng ? mng->GetIntMax(67) : 0);
    DDX_Text(pDX, kEdit72, m_model.m_dValue[72]);
    // The 0.1..10 range applies only while the model offers parameter 72, so a hidden 72 is not
    // held to it. When 72 is offered, 0.05 fails.
    if (pDX->m_bSaveAndValidate && m_model.IsOffered(72))
        DDV_MinMaxDouble(pDX, m_model.m_dValue[72], 0.1, 10);
    if (!m_model.m_bTuningCleared)
        ExchangeShown(pDX, m_model, kTuningValues);
    if (!m_model.m_bGainCleared)
        ExchangeShown(pDX, m_model, kGainValues);
    // The store boxes are exchanged after all values; those of 67 and 72 keep their state in
    // m_nStoreBox, indexed by parameter number.
    DDX_Check(pDX, kBox67, m_model.m_nStoreBox[67]);
    DDX_Check(pDX, kBox72, m_model.m_nStoreBox[72]);
    DDX_Check(pDX, kFilterBox, m_model.m_bStoreFilter);
    DDX_Check(pDX, kTuningBox, m_model.m_bStoreTuning);
    DDX_Check(pDX, kGainBox, m_model.m_bStoreGain);
}

void CParaPage4::HideTuningRows()
{
    GetDlgItem(kTuningBox)->hide();
    for (const ShownValue& v : kTuningValues) {
        GetDlgItem(v.label)->hide();
        GetDlgItem(v.edit)->hide();
        // Unit labels exist only where unitId is set, which in this table means 88 and 89.
        if (v.unitId)
            GetDlgItem(v.unitId)->hide();
    }
    // The group is hidden after its contents, so nothing inside it stays visible on its own.
    GetDlgItem(kTuningGroup)->hide();
}

void CParaPage4::HideGainRows()
{
    GetDlgItem(kGainBox)->hide();
    for (const ShownValue& v : kGainValues) {
        GetDlgItem(v.label)->hide();
        GetDlgItem(v.edit)->hide();
    }
    GetDlgItem(kGainGroup)->hide();
}
