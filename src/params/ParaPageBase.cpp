/*
 * Builds the wizard pages' rows from Row tables and moves their values between the controls and
 * the shared model. While creating its controls, a page calls MakeRows and then MakeExplanation or
 * PlaceExplanationBeside. Once the controls exist, SetUpRows gives the spins their ranges and the
 * lists their items for the current series. During data exchange, TextChecks validates each row's
 * text before ExchangeRows reads the values and checks their limits. Every row control registers a
 * text producer through ExplainOnFocus, and eventFilter writes that text into the explanation
 * static when the control gains focus. Series-dependent numbers come from m_pTypeMng; a null
 * manager gives 0 for every limit and default.
 */
#include "params/ParaPageBase.h"

#include "driver/RvTypeSBookMng.h"
#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace {
// Control id of the static that shows the focus explanation; eventFilter writes to it only after
// MakeExplanation has created it.
constexpr int kExplanation = 1103;
// The narrowest a drop-down list of a page is.
constexpr int kChoiceWidth = 200;
// Rows stand closer than the style's spacing, so the longest page fits a small screen.
constexpr int kRowSpacing = 2;
// Characters of the explanation's line beside the rows.
constexpr int kExplanationChars = 32;
// The extra encoder resolutions of parameter 50, as the explanation lists them.
QString EncoderValues(bool yp)
{
    // The result starts with a comma and a blank so it can follow the Max value directly in the
    // explanation's format. YP gets five extra values and the other series three.
    return yp ? Format(", %ld, %ld, %ld, %ld, %ld", 65536, 131072, 262144, 524288, 1048576)
              : Format(", %ld, %ld, %ld", 16896, 33792, 67584);
}
} // namespace

// The type manager pointer is taken from the model, so a page and its model always consult the
// same series. The pointer may be null, and every use below tests it.
CParaPageBase::CParaPageBase(int templateId, CParaWizardModel& model)
    : CPropertyPage(templateId), m_model(model), m_pTypeMng(model.m_pTypeMng)
{
}

CParaPageBase::~CParaPageBase() = default;

// The string id is chosen first, then formatted with the arguments row.args names. A store box
// with its own boxExplain returns that text without formatting. Example: a row with explain 10 and
// explainOld 20 uses id 20 on an older series and 10 on a newer one. An EncoderResolution row on
// YP uses id 4858 in either case.
QString CParaPageBase::Explanation(const Row& row, bool forBox) const
{
    if (forBox && row.boxExplain)
        return LoadStringId(static_cast<UINT>(row.boxExplain));
    CRvTypeSBookMng* mng = m_pTypeMng;
    const bool newGen = mng && mng->IsEditTypeNewGen();
    const bool yp = mng && mng->IsEditTypeYP();
    int id = row.explain;
    // explainOld replaces explain only on series that are not the newer generation, and only when
    // it is non-zero.
    if (!newGen && row.explainOld)
        id = row.explainOld;
    if (row.args == Args::EncoderResolution && yp)
        id = 4858;
    const QString format = LoadStringId(static_cast<UINT>(id));
    const int n = row.n;
    // With no manager every limit and default is 0, so the format still gets the number of
    // arguments it expects.
    const int min = mng ? mng->GetIntMin(n) : 0;
    const int max = mng ? mng->GetIntMax(n) : 0;
    const int def = mng ? mng->GetIntDefault(n) : 0;
    const int longDef = mng ? mng->GetLongDefault(n) : 0;
    const double rmin = mng ? mng->GetRealMin(n) : 0.0;
    const double rmax = mng ? mng->GetRealMax(n) : 0.0;
    const double rdef = mng ? mng->GetRealDefault(n) : 0.0;
    switch (row.args) {
    case Args::None:
        return format;
    case Args::MinMax:
        return Format(format, min, max);
    case Args::MinMaxReal:
        return Format(format, rmin, rmax);
    case Args::MinMaxDefault:
        // Long rows take their default from GetLongDefault; all other rows take it from
        // GetIntDefault.
        return Format(format, min, max, row.kind == Kind::Long ? longDef : def);
    case Args::MinMaxRealDefault:
        return Format(format, rmin, rmax, rdef);
    case Args::Default:
        return Format(format, def);
    case Args::MaxDefault:
        return Format(format, max, def);
    case Args::DecelRate:
        // Two series-dependent constants (YP or other) come before Min, Max and the default, and
        // the format uses the default twice.
        return Format(format, yp ? 4194304 : 540672, yp ? "1.498" : "11.6", min, max, def, def);
    case Args::PowerOnRange:
        return Format(format, yp ? 4194303 : 540671, min, max, longDef);
    case Args::HomeOutputRange:
        return Format(format, yp ? 15000 : 2000, yp ? 15000 : 2000, min, max, longDef);
    case Args::EncoderResolution:
        return Format(format, min, max, EncoderValues(yp), longDef);
    }
    // Reached only when row.args holds a value outside the enum.
    return format;
}

// Each row takes one grid line. Column 0 holds its store box or a plain label. Column 1 holds a
// horizontal cell with either the drop-down list or the edit, its optional spin and its unit. A
// trailing stretch keeps those controls packed to the left.
void CParaPageBase::MakeRows(QGridLayout* grid, int first, const std::vector<Row>& rows)
{
    grid->setVerticalSpacing(kRowSpacing);
    int line = first;
    for (const Row& row : rows) {
        if (row.box) {
            auto* box = NewControl<QCheckBox>(row.box);
            box->setText(Text(row.box, QString::fromUtf8(row.label)));
            grid->addWidget(box, line, 0);
            // The lambda holds a reference to the table element, so the rows vector has to live as
            // long as the page handles focus.
            ExplainOnFocus(box, [this, &row] { return Explanation(row, true); });
        } else {
            // A row without a box gets a label whose id is the parameter number negated; parameter
            // 21, for example, gets -21.
            grid->addWidget(NewLabel(-row.n, QString::fromUtf8(row.label)), line, 0);
        }
        auto* cell = new QHBoxLayout;
        cell->setSpacing(0);
        QWidget* control = nullptr;
        if (row.kind == Kind::Choice) {
            auto* combo = NewControl<QComboBox>(row.control);
            combo->setMinimumWidth(kChoiceWidth);
            control = combo;
            cell->addWidget(combo);
        } else {
            auto* edit = NewControl<QLineEdit>(row.control);
            edit->setMaximumWidth(100);
            // Display rows are read-only edits but are still exchanged as integers by
            // ExchangeRows.
            edit->setReadOnly(row.kind == Kind::Display);
            control = edit;
            cell->addWidget(edit);
            // The spin steps the edit to its left. Its range is set later by SetUpRows, because it
            // can depend on the series.
            if (row.spin) {
                auto* spin = NewControl<CNumberSpin>(row.spin);
                spin->SetBuddy(edit);
                cell->addWidget(spin);
            }
            // unit defaults to an empty string and is never null, so its first character alone
            // decides whether a unit label is added.
            if (*row.unit) {
                cell->addSpacing(4);
                cell->addWidget(NewLabel(row.unitId, QString::fromUtf8(row.unit)));
            }
        }
        cell->addStretch(1);
        grid->addLayout(cell, line, 1);
        // The control's explanation uses the row text; the box registered above uses its own text
        // when boxExplain is set.
        ExplainOnFocus(control, [this, &row] { return Explanation(row, false); });
        ++line;
    }
}

// Creates the explanation static and keeps it in m_explain. The method returns the separate
// "Explanation :" label, and the caller places both. The minimum height leaves room for three
// lines of text.
QLabel* CParaPageBase::MakeExplanation(int labelId)
{
    m_explain = NewLabel(kExplanation, QString());
    m_explain->setWordWrap(true);
    m_explain->setMinimumHeight(3 * m_explain->fontMetrics().height());
    m_explain->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explain->setFrameShape(QFrame::StyledPanel);
    return NewLabel(labelId, QStringLiteral("Explanation :"));
}

void CParaPageBase::PlaceExplanationBeside(QGridLayout* grid, int line, int lines, int labelId)
{
    grid->addWidget(MakeExplanation(labelId), line, 2);
    m_explain->setMinimumWidth(m_explain->fontMetrics().averageCharWidth() * kExplanationChars);
    grid->addWidget(m_explain, line + 1, 2, lines - 1, 1);
    grid->setColumnStretch(2, 1);
}

// Works in two passes. The first finds the widest size hint among the lists, never less than
// kChoiceWidth. The second gives every list that width as its minimum. Example: hints of 150 and
// 260 give both lists 260; hints of 120 and 180 give both 200.
void CParaPageBase::FitChoiceWidths(const std::vector<QComboBox*>& combos)
{
    int width = kChoiceWidth;
    for (QComboBox* combo : combos) {
        // The size the list asks for with its items as they are now.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        width = std::max(width, combo->sizeHint().width());
    }
    for (QComboBox* combo : combos)
        combo->setMinimumWidth(width);
}

// Looks the controls up by id, so it must run after they are created. Each call refills the lists
// and leaves them with no selection, which lets a later ExchangeChoice select an item by value.
void CParaPageBase::SetUpRows(const std::vector<Row>& rows)
{
    CRvTypeSBookMng* mng = m_pTypeMng;
    const bool newGen = mng && mng->IsEditTypeNewGen();
    std::vector<QComboBox*> combos;
    for (const Row& row : rows) {
        if (row.spin) {
            auto* spin = GetDlgItemAs<CNumberSpin>(row.spin);
            const int n = row.n;
            switch (row.spinRange) {
            case Spin::Fixed:
                spin->SetRange(row.spinLo, row.spinHi);
                break;
            case Spin::MinMax:
                spin->SetRange(mng ? mng->GetIntMin(n) : 0, mng ? mng->GetIntMax(n) : 0);
                break;
            // Real limits are cut toward zero; for example, limits of 0.5 and 99.9 give a spin
            // range of 0 to 99.
            case Spin::RealTrunc:
                spin->SetRange(mng ? static_cast<int>(mng->GetRealMin(n)) : 0,
                               mng ? static_cast<int>(mng->GetRealMax(n)) : 0);
                break;
            case Spin::None:
                break;
            }
        }
        if (row.kind == Kind::Choice) {
            auto* combo = GetDlgItemAs<QComboBox>(row.control);
            combo->clear();
            // Items marked newGenOnly are skipped on older series, so an item's position can
            // differ between series. ExchangeChoice therefore matches items by text, not by index.
            for (const Item& item : row.items)
                if (!item.newGenOnly || newGen)
                    combo->addItem(LoadStringId(static_cast<UINT>(item.id)));
            combo->setCurrentIndex(-1);
            combos.push_back(combo);
        }
    }
    FitChoiceWidths(combos);
}

// Only rows with a TextCheck take part. Each validates its control's text into the model's integer
// or real slot for parameter n.
void CParaPageBase::TextChecks(CDataExchange* pDX, const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        if (row.text == TextCheck::Int)
            DDX_IntText(pDX, row.control, m_model.m_nValue[row.n]);
        else if (row.text == TextCheck::Decimal)
            DDX_DecimalText(pDX, row.control, m_model.m_dValue[row.n]);
    }
}

// Integer, Long and Display rows share m_nValue, Real rows use m_dValue, and choice rows use
// m_strValue, all indexed by parameter number. Limits are checked only when saving; loading just
// fills the controls.
void CParaPageBase::ExchangeRows(CDataExchange* pDX, const std::vector<Row>& rows)
{
    CRvTypeSBookMng* mng = m_pTypeMng;
    for (const Row& row : rows) {
        const int n = row.n;
        const int min = mng ? mng->GetIntMin(n) : 0;
        const int max = mng ? mng->GetIntMax(n) : 0;
        switch (row.kind) {
        case Kind::Choice:
            ExchangeChoice(pDX, row.control, m_model.m_strValue[n]);
            break;
        case Kind::Integer:
        case Kind::Long:
        case Kind::Display: {
            int& value = m_model.m_nValue[n];
            DDX_Text(pDX, row.control, value);
            if (!pDX->m_bSaveAndValidate)
                break;
            // The first matching limit applies. Fixed casts lo and hi to int. MinMax uses the
            // series' limits, with the long check for Long rows. Special50 uses the five-value
            // check on YP and the three-value check on other series. Limit::None checks nothing.
            if (row.limit == Limit::Fixed)
                DDV_MinMaxInt(pDX, value, static_cast<int>(row.lo), static_cast<int>(row.hi));
            else if (row.limit == Limit::MinMax && row.kind == Kind::Long)
                DDV_MinMaxLong(pDX, value, min, max);
            else if (row.limit == Limit::MinMax)
                DDV_MinMaxInt(pDX, value, min, max);
            else if (row.limit == Limit::Special50 && mng && mng->IsEditTypeYP())
                DDV_RangeWithSpecial5(pDX, value, min, max);
            else if (row.limit == Limit::Special50)
                DDV_RangeWithSpecial3(pDX, value, min, max);
            break;
        }
        case Kind::Real: {
            double& value = m_model.m_dValue[n];
            DDX_Text(pDX, row.control, value);
            if (!pDX->m_bSaveAndValidate)
                break;
            if (row.limit == Limit::Fixed)
                DDV_MinMaxDouble(pDX, value, row.lo, row.hi);
            else if (row.limit == Limit::MinMax)
                DDV_MinMaxDouble(pDX, value, mng ? mng->GetRealMin(n) : 0.0, mng ? mng->GetRealMax(n) : 0.0);
            break;
        }
        }
        // The store box is exchanged for every row kind, after the value.
        if (row.box)
            DDX_Check(pDX, row.box, m_model.m_nStoreBox[n]);
    }
}

// Does nothing when the id is missing or is not a drop-down list.
void CParaPageBase::ExchangeChoice(CDataExchange* pDX, int id, QString& value)
{
    auto* combo = qobject_cast<QComboBox*>(pDX->PrepareCtrl(id));
    if (!combo)
        return;
    if (pDX->m_bSaveAndValidate) {
        // With nothing selected the stored text is kept, so a list the user never touched does not
        // empty the value.
        if (combo->currentIndex() >= 0)
            value = combo->currentText();
        return;
    }
    // Loading matches a case-insensitive prefix: the value "2" selects the first item whose text
    // begins with "2". An empty value or a value with no match leaves the list unselected.
    int found = -1;
    if (!value.isEmpty())
        for (int i = 0; i < combo->count() && found < 0; ++i)
            if (combo->itemText(i).startsWith(value, Qt::CaseInsensitive))
                found = i;
    combo->setCurrentIndex(found);
}

// Requires that the grid cell at (line, 1) already holds a horizontal layout, as MakeRows puts
// there, because that layout is cast and used without a check. The read-only edit is inserted
// first in that cell and starts hidden, and the box goes into column 2. The box is returned so the
// caller can act on it.
QCheckBox* CParaPageBase::MakeStandInBox(QGridLayout* grid, int line, int boxId, const QString& fallback, int editId)
{
    auto* box = NewControl<QCheckBox>(boxId);
    box->setText(Text(boxId, fallback));
    auto* edit = NewControl<QLineEdit>(editId);
    edit->setReadOnly(true);
    edit->setMaximumWidth(100);
    edit->hide();
    qobject_cast<QHBoxLayout*>(grid->itemAtPosition(line, 1)->layout())->insertWidget(0, edit);
    grid->addWidget(box, line, 2);
    return box;
}

// Ids of 0 are skipped, and so is a negative unitId, which marks a label without an id. Ids that
// find no control are ignored.
void CParaPageBase::ShowRow(const Row& row, bool show)
{
    for (int id : {row.box, row.control, row.spin, row.unitId > 0 ? row.unitId : 0})
        if (id)
            if (QWidget* w = GetDlgItem(id))
                w->setVisible(show);
}

// Registering the same widget again replaces its earlier text producer.
void CParaPageBase::ExplainOnFocus(QWidget* widget, std::function<QString()> text)
{
    m_focusTexts.insert(widget, std::move(text));
    widget->installEventFilter(this);
}

// Acts only on focus-in events and only once the explanation static exists. Every path ends in the
// base filter, so no event is consumed here.
bool CParaPageBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_explain) {
        const auto it = m_focusTexts.constFind(watched);
        if (it != m_focusTexts.constEnd())
            m_explain->setText((*it)());
    }
    return CPropertyPage::eventFilter(watched, event);
}
