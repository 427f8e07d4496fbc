/*
 * Lays out the I/O page as two group boxes, inputs and outputs, with one grid line per point
 * number. Points found in IoRows get a drop-down list bound to their parameter's m_strValue, plus
 * a store box when the row has one. Every other point shows a fixed function read from the string
 * table. OnInitDialog fills the lists once. Each activation then applies the model's series rules,
 * which lock some lists to fixed items before the values are shown again.
 */
#include "params/ParaPageIO.h"

#include "driver/RvTypeSBookMng.h"
#include "platform/DataExchange.h"
#include "platform/PropertySheet.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int kTemplate = 189;
// A point's number is also its line in the grid, so these counts are the number of lines in each
// column.
constexpr int kInputs = 14;   // DI_0 .. DI_13
constexpr int kOutputs = 18;  // DO_0 .. DO_17

// One assignable point; items are the string ids offered in its list, in order.
struct IoRow {
    int n;            // parameter
    bool input;       // DI or DO
    int point;        // its number
    int combo;
    int box;          // store box (0: none; the list is then fixed)
    std::vector<int> items;
};

const std::vector<IoRow>& IoRows()
{
    // The table is static, so its element addresses stay valid and RowOfPoint can return pointers
    // into it.
    static const std::vector<IoRow> rows = {
        {52, true, 9, 1214, 1413, {4644, 4645}},  {53, true, 10, 1215, 1414, {4646, 4647}},
        {54, true, 11, 1216, 1415, {4648, 4649}}, {55, true, 13, 1217, 0, {4650}},
        {56, false, 13, 1218, 1416, {4651, 4652}}, {57, false, 14, 1219, 1417, {4653, 4654}},
        {58, false, 15, 1220, 0, {4655}},         {59, false, 16, 1221, 0, {4656}},
        {60, false, 17, 1222, 0, {4657}},
    };
    return rows;
}

// Returns the row of an assignable point, or null for a point with a fixed function.
const IoRow* RowOfPoint(bool input, int point)
{
    for (const IoRow& r : IoRows())
        if (r.input == input && r.point == point)
            return &r;
    return nullptr;
}

QString PointName(const IoRow& r)
{
    // Example: input point 9 of parameter 52 gives "DI_9 (PRM52)".
    return QStringLiteral("%1_%2 (PRM%3)").arg(r.input ? QStringLiteral("DI") : QStringLiteral("DO")).arg(r.point).arg(r.n);
}
} // namespace

CParaPageIO::CParaPageIO(CParaWizardModel& model) : CParaPageBase(kTemplate, model)
{
    SetCaptionFallback(QStringLiteral("I/O setting"));
}

CParaPageIO::~CParaPageIO() = default;

void CParaPageIO::CreateControls()
{
    auto* columns = new QHBoxLayout(this);
    for (const bool input : {true, false}) {
        // The group titles use the text ids -1 and -2, with English fallbacks.
        auto* frame = new QGroupBox(Text(input ? -1 : -2, input ? QStringLiteral("Input") : QStringLiteral("Output")), this);
        auto* grid = new QGridLayout(frame);
        const int count = input ? kInputs : kOutputs;
        for (int k = 0; k < count; ++k) {
            if (const IoRow* r = RowOfPoint(input, k)) {
                QWidget* name = nullptr;
                if (r->box) {
                    auto* box = NewControl<QCheckBox>(r->box);
                    box->setText(Text(r->box, PointName(*r)));
                    name = box;
                } else {
                    name = new QLabel(PointName(*r), frame);
                }
                grid->addWidget(name, k, 0);
                auto* combo = NewControl<QComboBox>(r->combo);
                // The points without a store box have one fixed function.
                combo->setEnabled(r->box != 0);
                grid->addWidget(combo, k, 1);
            } else {
                // The fixed functions, as the listing names them.
                QString text = LoadStringId(static_cast<UINT>((input ? 4405 : 4419) + k));
                // A tab splits the string into the point's name and its function. Without a tab
                // the whole text becomes the name and the second column stays empty.
                const qsizetype tab = text.indexOf(u'\t');
                grid->addWidget(new QLabel(tab < 0 ? text : text.left(tab), frame), k, 0);
                grid->addWidget(new QLabel(tab < 0 ? QString() : text.mid(tab + 1), frame), k, 1);
            }
        }
        // A stretching line below the last point keeps the points packed at the top of the group.
        grid->setRowStretch(count, 1);
        columns->addWidget(frame);
    }
}

// Each list is refilled and left unselected, so the data exchange that follows selects by value.
void CParaPageIO::FillAssignmentCombos()
{
    const bool newGen = m_pTypeMng && m_pTypeMng->IsEditTypeNewGen();
    std::vector<QComboBox*> combos;
    for (const IoRow& r : IoRows()) {
        auto* combo = GetDlgItemAs<QComboBox>(r.combo);
        combo->clear();
        // On older series, parameter 58's list holds the single item "0:" followed by string 4100,
        // in place of its table items.
        if (r.n == 58 && !newGen)
            combo->addItem(QStringLiteral("0:") + LoadStringId(4100));
        else
            for (int id : r.items)
                combo->addItem(LoadStringId(static_cast<UINT>(id)));
        combo->setCurrentIndex(-1);
        combos.push_back(combo);
    }
    FitChoiceWidths(combos);
}

// The lists are filled before UpdateData(FALSE), because ExchangeChoice can only select items that
// already exist.
BOOL CParaPageIO::OnInitDialog()
{
    CParaPageBase::OnInitDialog();
    FillAssignmentCombos();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CParaPageIO::OnSetActive()
{
    GetSheet()->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    bool olderSeries = false;
    bool fixed53 = false;
    // The model first resets the values and store boxes of the fixed parameters; the controls are
    // then forced to match.
    m_model.ApplyIoTypeRules(olderSeries, fixed53);
    // Selects the given item, disables the list and its box, and clears the box.
    auto fix = [this](int combo, int box, int item) {
        GetDlgItemAs<QComboBox>(combo)->setCurrentIndex(item);
        GetDlgItem(combo)->setEnabled(false);
        GetDlgItem(box)->setEnabled(false);
        CheckDlgButton(box, 0);
    };
    if (olderSeries) {
        fix(1214, 1413, 1);
        fix(1215, 1414, 1);
        fix(1218, 1416, 0);
        fix(1219, 1417, 0);
        // Parameter 54's list is set to its first item and its box is cleared; both are then
        // hidden.
        GetDlgItemAs<QComboBox>(1216)->setCurrentIndex(0);
        CheckDlgButton(1415, 0);
        GetDlgItem(1216)->hide();
        GetDlgItem(1415)->hide();
        // Loads the reset model values into the controls.
        UpdateData(FALSE);
    }
    // On NV only parameter 53 is locked, to its second item.
    if (fixed53)
        fix(1215, 1414, 1);
    // On the first showing OnInitDialog has just filled the controls.
    if (m_bActivated)
        UpdateData(FALSE);
    m_bActivated = true;
    return CParaPageBase::OnSetActive();
}

// Only list texts and store boxes are exchanged; this page checks no ranges.
void CParaPageIO::DoDataExchange(CDataExchange* pDX)
{
    for (const IoRow& r : IoRows()) {
        ExchangeChoice(pDX, r.combo, m_model.m_strValue[r.n]);
        if (r.box)
            DDX_Check(pDX, r.box, m_model.m_nStoreBox[r.n]);
    }
}
