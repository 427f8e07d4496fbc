/*
 * Lays out the second parameter step from its static Rows() table and adds the box that replaces
 * the parameter 21 rate. Each time the step is shown, OnSetActive hides the rows the model does
 * not offer. It then asks ApplyMaxTorqueDecel whether the box is offered and whether the special
 * rate applies, and reloads every control from the model. DoDataExchange checks the texts,
 * exchanges the rows and holds the read-only special rate fixed. The click handler saves the
 * controls into the model before swapping which rate control is visible.
 */
#include "params/ParaPage2.h"

#include "platform/DataExchange.h"
#include "platform/PropertySheet.h"
#include "shell/common/NumericInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTemplate = 184;
constexpr int kDecelEdit = 1161;
constexpr int kDecelSpin = 1252;
constexpr int kMaxTorqueBox = 1186;
constexpr int kMaxTorqueEdit = 1174;

using Row = CParaPageBase::Row;
using K = CParaPageBase::Kind;
using T = CParaPageBase::TextCheck;
using L = CParaPageBase::Limit;
using S = CParaPageBase::Spin;
using A = CParaPageBase::Args;
} // namespace

const std::vector<Row>& CParaPage2::Rows()
{
    // The table is built once, on the first call. Parameter 21 must stay the first entry, because
    // CreateControls takes Rows().front() for the box's explanation and places the box on grid row
    // 0. Entries marked offeredOnly are hidden by OnSetActive when the model does not offer their
    // number.
    static const std::vector<Row> rows = {
        {.n = 21, .kind = K::Integer, .control = kDecelEdit, .box = 1334,
         .label = "21  Deceleration rate for emergency stop", .text = T::Int, .limit = L::MinMax, .spin = kDecelSpin,
         .spinRange = S::MinMax, .explain = 4177, .args = A::DecelRate, .unit = "p/ms2", .unitId = -121},
        {.n = 22, .kind = K::Integer, .control = 1162, .box = 1262,
         .label = "22  Delay time for emergency stop servo-off", .text = T::Int, .limit = L::Fixed, .lo = 0,
         .hi = 2000, .spin = 1253, .spinRange = S::Fixed, .spinLo = 0, .spinHi = 2000, .explain = 4179,
         .unit = "msec", .unitId = -122},
        {.n = 23, .kind = K::Choice, .control = 1163, .box = 1270, .label = "23  Emergency stop input",
         .explain = 4180, .args = A::Default, .items = {{4674}, {4675}, {4676}}},
        {.n = 26, .kind = K::Choice, .control = 1166, .box = 1273, .label = "26  NC program output", .explain = 4183,
         .offeredOnly = true, .items = {{4677}, {4678}}},
        {.n = 27, .kind = K::Integer, .control = 1263, .box = 1274, .label = "27  Delay time after brake output",
         .text = T::Int, .limit = L::MinMax, .spin = 1254, .spinRange = S::MinMax, .explain = 4184,
         .args = A::MinMaxDefault, .unit = "msec", .unitId = -127},
        {.n = 28, .kind = K::Choice, .control = 1264, .box = 1275, .label = "28  Brake initial status",
         .explain = 4185, .items = {{4679}, {4680}}},
        {.n = 29, .kind = K::Choice, .control = 1265, .box = 1276, .label = "29  Mode setting for power-on",
         .explain = 4186, .items = {{4681}, {4682}, {4683}, {4860}}},
        {.n = 33, .kind = K::Integer, .control = 1170, .box = 1280, .label = "33  Output 1 during indexing",
         .text = T::Int, .limit = L::Fixed, .lo = 0, .hi = 99, .spin = 1257, .spinRange = S::Fixed, .spinLo = 0,
         .spinHi = 99, .explain = 4190, .unit = "%", .unitId = -133},
        {.n = 34, .kind = K::Integer, .control = 1171, .box = 1281, .label = "34  Output 2 during indexing",
         .text = T::Int, .limit = L::Fixed, .lo = 0, .hi = 99, .spin = 1258, .spinRange = S::Fixed, .spinLo = 0,
         .spinHi = 99, .explain = 4191, .unit = "%", .unitId = -134},
        {.n = 35, .kind = K::Choice, .control = 1266, .box = 1282, .label = "35  Pulse rate change", .explain = 4192,
         .items = {{4686}, {4687}, {4688}, {4689}, {4690}}},
        {.n = 36, .kind = K::Choice, .control = 1267, .box = 1283,
         .label = "36  Selection switching of I/O program numbers", .explain = 4193, .explainOld = 4791,
         .items = {{4691}, {4692}, {4693}, {4694, true}, {4695, true}}},
        {.n = 37, .kind = K::Long, .control = 1172, .box = 1295, .label = "37  Segment position range width",
         .text = T::Int, .limit = L::MinMax, .spin = 1259, .spinRange = S::MinMax, .explain = 4194,
         .args = A::MinMaxDefault, .unit = "Pulse", .unitId = -137},
        {.n = 38, .kind = K::Choice, .control = 1268, .box = 1296,
         .label = "38  Rotation direction for equal segment designation", .explain = 4195,
         .items = {{4696}, {4697}, {4698}, {4699}}},
        {.n = 39, .kind = K::Integer, .control = 1173, .box = 1297, .label = "39  Torque limit", .text = T::Int,
         .limit = L::Fixed, .lo = 1, .hi = 100, .spin = 1261, .spinRange = S::Fixed, .spinLo = 1, .spinHi = 100,
         .explain = 4196, .unit = "%", .unitId = -139},
        {.n = 42, .kind = K::Choice, .control = 1269, .box = 1321, .label = "42  Pulse string input", .explain = 4197,
         .offeredOnly = true, .items = {{4700}, {4701}, {4702}, {4703}}},
        {.n = 45, .kind = K::Long, .control = 1333, .box = 1401, .label = "45  Power-on coordinate recognition range",
         .limit = L::MinMax, .spin = 1335, .spinRange = S::MinMax, .explain = 4739, .args = A::PowerOnRange,
         .unit = "Pulse", .unitId = 1340, .offeredOnly = true},
        {.n = 46, .kind = K::Integer, .control = 1351, .box = 1402, .label = "46  Home position output range",
         .limit = L::MinMax, .spin = 1339, .spinRange = S::MinMax, .explain = 4740, .args = A::HomeOutputRange,
         .unit = "Pulse", .unitId = 1341, .offeredOnly = true},
        {.n = 47, .kind = K::Integer, .control = 1352, .box = 1403,
         .label = "47  Positioning completion output time", .limit = L::Fixed, .lo = 0, .hi = 1000, .spin = 1354,
         .spinRange = S::Fixed, .spinLo = 0, .spinHi = 1000, .explain = 4741, .unit = "msec", .unitId = 1342,
         .offeredOnly = true},
        {.n = 48, .kind = K::Choice, .control = 1337, .box = 1404, .label = "48  Controlled stop upon alarm",
         .explain = 4742, .offeredOnly = true, .items = {{4464}, {4465}}},
        {.n = 50, .kind = K::Long, .control = 1353, .box = 1407, .label = "50  Encoder output resolution",
         .limit = L::Special50, .spin = 1355, .spinRange = S::MinMax, .explain = 4743,
         .args = A::EncoderResolution, .unit = "P/rev", .unitId = 1343, .offeredOnly = true},
        {.n = 51, .kind = K::Choice, .control = 1357, .box = 1405, .label = "51  In-position signal output mode",
         .explain = 4744, .offeredOnly = true, .items = {{4469}, {4470}}},
    };
    return rows;
}

CParaPage2::CParaPage2(CParaWizardModel& model) : CParaPageBase(kTemplate, model)
{
    SetCaptionFallback(QStringLiteral("Parameter setting No.21~42"));
}

CParaPage2::~CParaPage2() = default;

void CParaPage2::CreateControls()
{
    auto* grid = new QGridLayout;
    MakeRows(grid, 0, Rows());
    // Parameter 21: the box "Deceleration with maximum torque" and the rate it stands for.
    auto* maxTorque = MakeStandInBox(grid, 0, kMaxTorqueBox, QStringLiteral("Deceleration with maximum torque"),
                                     kMaxTorqueEdit);
    // decel refers into the static table, which lives until the program ends, so the focus lambda
    // can hold the reference.
    const Row& decel = Rows().front();
    ExplainOnFocus(maxTorque, [this, &decel] { return Explanation(decel, false); });
    connect(maxTorque, &QCheckBox::clicked, this, [this] { OnMaxTorqueDecelClicked(); });

    // The explanation beside the rows below the box.
    PlaceExplanationBeside(grid, 1, static_cast<int>(Rows().size()) - 1, -1);

    // The explanation placed just above covers grid rows 1 to 20. Rows() holds 21 entries, so
    // size() - 1 is 20, which leaves row 0 and its box outside that range.
    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addStretch(1);
}

BOOL CParaPage2::OnInitDialog()
{
    CParaPageBase::OnInitDialog();
    SetUpRows(Rows());
    GetDlgItem(kDecelEdit)->setFocus();
    // FALSE tells the framework that focus was set here, on the rate edit of parameter 21.
    return FALSE;
}

BOOL CParaPage2::OnSetActive()
{
    // Back and Next are both offered because this is a middle step.
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    // A row is hidden only when it is marked offeredOnly and the model does not offer its
    // parameter number; other rows are left as they are.
    for (const Row& row : Rows())
        if (row.offeredOnly && !m_model.IsOffered(row.n))
            ShowRow(row, false);
    bool special = false;
    // special is passed by reference and may be set by the call. The return value tells whether
    // the box is offered at all.
    const bool offered = m_model.ApplyMaxTorqueDecel(special);
    if (special)
        ShowMaxTorqueDecel(true);
    // This runs after the special check. So when the box is not offered, the box is disabled and
    // the rate edit and spin are shown, even if special was set just before.
    if (!offered) {
        GetDlgItem(kMaxTorqueBox)->setEnabled(false);
        ShowMaxTorqueDecel(false);
    }
    // Unlike the first step, the controls are reloaded on every showing, the first one included.
    UpdateData(FALSE);
    return CParaPageBase::OnSetActive();
}

void CParaPage2::DoDataExchange(CDataExchange* pDX)
{
    TextChecks(pDX, Rows());
    DDX_IntText(pDX, kMaxTorqueEdit, m_model.m_nMaxTorqueDecelValue);
    ExchangeRows(pDX, Rows());
    // The read-only edit shows the special rate and must still hold it.
    int shown = m_model.m_nMaxTorqueDecelValue;
    DDX_Text(pDX, kMaxTorqueEdit, shown);
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, shown, m_model.m_nMaxTorqueDecelValue, m_model.m_nMaxTorqueDecelValue);
    DDX_Check(pDX, kMaxTorqueBox, m_model.m_bMaxTorqueDecel);
}

void CParaPage2::OnMaxTorqueDecelClicked()
{
    // The rate edit gets "2" before the save, so the model receives that rate whether the box was
    // just ticked or cleared, and the edit shows 2 when it is visible again.
    SetDlgItemText(kDecelEdit, QStringLiteral("2"));
    UpdateData(TRUE);
    ShowMaxTorqueDecel(IsDlgButtonChecked(kMaxTorqueBox) == 1);
}

void CParaPage2::ShowMaxTorqueDecel(bool ticked)
{
    // The special edit and the rate edit with its spin have opposite visibility, so one rate is on
    // view at a time.
    GetDlgItem(kMaxTorqueEdit)->setVisible(ticked);
    GetDlgItem(kDecelEdit)->setVisible(!ticked);
    GetDlgItem(kDecelSpin)->setVisible(!ticked);
}
