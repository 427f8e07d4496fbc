/*
 * Lays out the first parameter step from the static Rows() table. CreateControls builds the rows
 * and the extra "Infinity" box, OnInitDialog sets the rows up, and DoDataExchange moves each row
 * and the infinity state between the controls and the shared model. Both click handlers first save
 * the controls into the model with UpdateData(TRUE) and only then change which controls can be
 * used or seen, so the model is current before the page changes. Row 20 has no box, and its spin
 * is hidden and disabled.
 */
#include "params/ParaPage1.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/PropertySheet.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kTemplate = 180;
constexpr int kHomeOffsetEdit = 1146;
constexpr int kHomeOffsetBox = 1161;
constexpr int kAnswerTimeEdit = 1153;
constexpr int kAnswerTimeSpin = 1244;
constexpr int kInfinityBox = 1206;
constexpr int kInfinityEdit = 1207;
constexpr int kSpeedOverSpin = 1251;

using Row = CParaPageBase::Row;
using K = CParaPageBase::Kind;
using T = CParaPageBase::TextCheck;
using L = CParaPageBase::Limit;
using S = CParaPageBase::Spin;
using A = CParaPageBase::Args;
} // namespace

const std::vector<Row>& CParaPage1::Rows()
{
    // The table is built once, on the first call. The numbers skip 18, so an entry's index equals
    // n - 1 only up to parameter 17: parameter 19 sits at index 17 and parameter 20 at index 18.
    static const std::vector<Row> rows = {
        {.n = 1, .kind = K::Choice, .control = 1152, .box = 1245, .label = "1  Cam curve", .explain = 4155,
         .items = {{4658}, {4659}, {4660}, {4661}, {4662}}},
        {.n = 2, .kind = K::Real, .control = 1012, .box = 1252, .label = "2  MC2 acceleration and deceleration time",
         .text = T::Decimal, .limit = L::Fixed, .lo = 0.01, .hi = 50, .spin = 1238, .spinRange = S::Fixed,
         .spinLo = 1, .spinHi = 50, .explain = 4156, .unit = "sec", .unitId = -102},
        {.n = 3, .kind = K::Long, .control = kHomeOffsetEdit, .box = kHomeOffsetBox,
         .label = "3  Home position offset amount", .text = T::Int, .limit = L::MinMax, .spin = 1239,
         .spinRange = S::MinMax, .explain = 4157, .args = A::MinMax, .boxExplain = 4158, .unit = "Pulse",
         .unitId = -103},
        {.n = 4, .kind = K::Choice, .control = 1011, .box = 1253, .label = "4  Home positioning direction",
         .explain = 4159, .explainOld = 4790, .items = {{4663}, {4664}, {4665, true}}},
        {.n = 5, .kind = K::Real, .control = 1147, .box = 1254, .label = "5  Home positioning speed",
         .text = T::Decimal, .limit = L::MinMax, .spin = 1240, .spinRange = S::RealTrunc, .explain = 4160,
         .args = A::MinMaxReal, .unit = "rpm", .unitId = -105},
        {.n = 6, .kind = K::Real, .control = 1151, .box = 1255,
         .label = "6  Home positioning acceleration and deceleration time", .text = T::Decimal, .limit = L::MinMax,
         .spin = 1241, .spinRange = S::RealTrunc, .explain = 4161, .args = A::MinMaxRealDefault, .unit = "sec",
         .unitId = -106},
        {.n = 7, .kind = K::Choice, .control = 1013, .box = 1256, .label = "7  Home return stop", .explain = 4162,
         .items = {{4666}, {4667}}},
        {.n = 8, .kind = K::Long, .control = 1149, .box = 1257, .label = "8  Software limit coordinate A (+ direction)",
         .text = T::Int, .limit = L::MinMax, .spin = 1242, .spinRange = S::MinMax, .explain = 4163,
         .args = A::MinMaxDefault, .unit = "Pulse", .unitId = -108},
        {.n = 9, .kind = K::Long, .control = 1150, .box = 1258, .label = "9  Software limit coordinate B (- direction)",
         .text = T::Int, .limit = L::MinMax, .spin = 1243, .spinRange = S::MinMax, .explain = 4164,
         .args = A::MinMaxDefault, .unit = "Pulse", .unitId = -109},
        {.n = 10, .kind = K::Choice, .control = 1014, .box = 1259, .label = "10  Software limit effective or not",
         .explain = 4165, .items = {{4668}, {4669}}},
        {.n = 11, .kind = K::Integer, .control = kAnswerTimeEdit, .box = 1350, .label = "11  No answer time",
         .text = T::Int, .limit = L::Fixed, .lo = 1, .hi = 100, .spin = kAnswerTimeSpin, .spinRange = S::Fixed,
         .spinLo = 1, .spinHi = 100, .explain = 4166, .args = A::Default, .unit = "sec", .unitId = -111},
        {.n = 12, .kind = K::Choice, .control = 1015, .box = 1230, .label = "12  M answer setting", .explain = 4168,
         .items = {{4670}, {4671}}},
        {.n = 13, .kind = K::Choice, .control = 1016, .box = 1231,
         .label = "13  Answer input for positioning and home return", .explain = 4169, .items = {{4672}, {4673}}},
        {.n = 14, .kind = K::Real, .control = 1154, .box = 1232, .label = "14  Jog speed", .text = T::Decimal,
         .limit = L::Fixed, .lo = 0.01, .hi = 100, .spin = 1246, .spinRange = S::Fixed, .spinLo = 1, .spinHi = 100,
         .explain = 4170, .unit = "rpm", .unitId = -114},
        {.n = 15, .kind = K::Real, .control = 1155, .box = 1233,
         .label = "15  Jog acceleration and deceleration times", .text = T::Decimal, .limit = L::MinMax, .spin = 1247,
         .spinRange = S::RealTrunc, .explain = 4171, .args = A::MinMaxReal, .unit = "sec", .unitId = -115},
        {.n = 16, .kind = K::Integer, .control = 1156, .box = 1234, .label = "16  In-position range", .text = T::Int,
         .limit = L::MinMax, .spin = 1248, .spinRange = S::MinMax, .explain = 4172, .args = A::MinMaxDefault,
         .unit = "Pulse", .unitId = -116},
        {.n = 17, .kind = K::Integer, .control = 1157, .box = 1235, .label = "17  In-position sampling times",
         .text = T::Int, .limit = L::Fixed, .lo = 1, .hi = 2000, .spin = 1249, .spinRange = S::Fixed, .spinLo = 1,
         .spinHi = 2000, .explain = 4173, .unit = "Time", .unitId = -117},
        {.n = 19, .kind = K::Long, .control = 1159, .box = 1237, .label = "19  Upper limit for position deviation amount",
         .text = T::Int, .limit = L::MinMax, .spin = 1250, .spinRange = S::Fixed, .spinLo = 1, .spinHi = 540672,
         .explain = 4175, .args = A::MinMaxDefault, .unit = "Pulse", .unitId = -119},
        {.n = 20, .kind = K::Display, .control = 1160, .label = "20  Speed over limit", .spin = kSpeedOverSpin,
         .explain = 4176, .args = A::MaxDefault, .unit = "Pulse", .unitId = -120},
    };
    return rows;
}

CParaPage1::CParaPage1(CParaWizardModel& model) : CParaPageBase(kTemplate, model)
{
    SetCaptionFallback(QStringLiteral("Parameter setting No.1~20"));
}

CParaPage1::~CParaPage1() = default;

void CParaPage1::CreateControls()
{
    auto* grid = new QGridLayout;
    MakeRows(grid, 0, Rows());
    // Parameter 11: the box "Infinity" and the value it stands for.
    auto* infinity = MakeStandInBox(grid, 10, kInfinityBox, QStringLiteral("Infinity"), kInfinityEdit);
    // Focusing the box shows string 4167 rather than a row's explanation.
    ExplainOnFocus(infinity, [] { return LoadStringId(4167); });
    connect(infinity, &QCheckBox::clicked, this, [this] { OnInfinityClicked(); });
    // The store box of parameter 3 is looked up by id 1161, the .box of that row, so MakeRows must
    // have created it before this line.
    connect(GetDlgItemAs<QCheckBox>(kHomeOffsetBox), &QCheckBox::clicked, this, [this] { OnHomeOffsetStoreClicked(); });
    // Parameter 20 is only shown.
    GetDlgItem(kSpeedOverSpin)->hide();
    // The spin is disabled as well as hidden, so it takes no input. Of row 20, only control 1160
    // remains in use.
    GetDlgItem(kSpeedOverSpin)->setEnabled(false);

    // The explanation beside the rows above "Infinity".
    PlaceExplanationBeside(grid, 0, 10, -1);

    auto* box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addStretch(1);
}

BOOL CParaPage1::OnInitDialog()
{
    CParaPageBase::OnInitDialog();
    SetUpRows(Rows());
    GetDlgItem(1152)->setFocus();
    // FALSE tells the dialog framework that focus was already set here, on control 1152 of
    // parameter 1.
    return FALSE;
}

BOOL CParaPage1::OnSetActive()
{
    // Only Next is offered, because there is no step before this one.
    GetSheet()->SetWizardButtons(PSWIZB_NEXT);
    // On the first showing the sheet has just filled the controls.
    if (m_bActivated)
        UpdateData(FALSE);
    // The flag is set after the check, so only the second and later showings reload the controls
    // from the model.
    m_bActivated = true;
    return CParaPageBase::OnSetActive();
}

void CParaPage1::DoDataExchange(CDataExchange* pDX)
{
    // Every row's text is checked before any value moves, and the infinity edit gets its own
    // integer check before ExchangeRows.
    TextChecks(pDX, Rows());
    DDX_IntText(pDX, kInfinityEdit, m_model.m_nInfinityValue);
    ExchangeRows(pDX, Rows());
    DDX_Text(pDX, kInfinityEdit, m_model.m_nInfinityValue);
    // On save the infinity value must be exactly 999. A typed 998 or 1000 falls outside 999..999
    // and fails validation.
    if (pDX->m_bSaveAndValidate)
        DDV_MinMaxInt(pDX, m_model.m_nInfinityValue, 999, 999);
    // The box state reaches m_bInfinity only after the rows and the infinity value have been
    // exchanged.
    DDX_Check(pDX, kInfinityBox, m_model.m_bInfinity);
}

void CParaPage1::EnableHomeOffset(bool enable) { GetDlgItem(kHomeOffsetEdit)->setEnabled(enable); }

void CParaPage1::ShowInfinity(bool infinity)
{
    // The answer time edit and its spin share visibility, and edit 1207 takes the opposite, so
    // only one of the two values is on view.
    GetDlgItem(kAnswerTimeEdit)->setVisible(!infinity);
    GetDlgItem(kAnswerTimeSpin)->setVisible(!infinity);
    GetDlgItem(kInfinityEdit)->setVisible(infinity);
}

void CParaPage1::OnHomeOffsetStoreClicked()
{
    // Saving first stores the box state and the offset into the model, before the edit is
    // disabled.
    UpdateData(TRUE);
    // IsDlgButtonChecked returns 1 only for a ticked box; any other state disables the offset
    // edit.
    EnableHomeOffset(IsDlgButtonChecked(kHomeOffsetBox) == 1);
    // Shows string 4158, row 3's box explanation, instead of the focused row's text.
    ExplanationLabel()->setText(LoadStringId(4158));
}

void CParaPage1::OnInfinityClicked()
{
    // The answer time is set to 60 before the save. Since 60 lies inside row 11's range 1..100,
    // the model gets a valid answer time whether the box was just ticked or cleared, and the edit
    // shows 60 when it comes back.
    SetDlgItemText(kAnswerTimeEdit, QStringLiteral("60"));
    UpdateData(TRUE);
    ShowInfinity(IsDlgButtonChecked(kInfinityBox) == 1);
}
