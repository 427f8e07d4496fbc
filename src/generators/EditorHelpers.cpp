/*
 * Helpers shared by the generator dialogs. They fill and read combo boxes by item code, size
 * columns and drop-down lists, show explanation text and format decimals. The SettingCheck
 * functions validate one control's entry. Each runs its steps in a saving CDataExchange and
 * returns 0 on success or 1 when a step throws CUserException. On success it fills normal with the
 * value's normalized text.
 */
#include "generators/EditorHelpers.h"

#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"
#include "shell/common/NumericInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QStyle>

#include <algorithm>
#include <cmath>

// Returns the loaded string of the first item whose value matches, or an empty string when none
// matches.
QString GetItemText(const CMBDATA_ARRAY& list, int code)
{
    for (const CCmbData& item : list)
        if (item.itemValue == code)
            return LoadStringId(static_cast<UINT>(item.stringId));
    return QString();
}

void FillComboFromList(const CMBDATA_ARRAY& list, QComboBox* box)
{
    box->clear();
    // Each item's value is stored as the entry's data, which SelectComboCode and SelectedComboCode
    // look up.
    for (const CCmbData& item : list)
        box->addItem(LoadStringId(static_cast<UINT>(item.stringId)), item.itemValue);
    FitDroppedWidth(box);
}

void SetColumnWidthFor(CVSFlexGrid* grid, int column, long twips, const QStringList& texts)
{
    grid->SetColWidth(column, twips);
    grid->WidenColToShow(column, texts);
}

// Widens the drop-down list, not the box itself, to its widest item plus one average character,
// two frame edges and a scroll bar.
void FitDroppedWidth(QComboBox* box)
{
    const QFontMetrics metrics(box->font());
    int widest = 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)) + metrics.averageCharWidth());
    // Falls back to the application style when the box has none.
    const QStyle* style = box->style() ? box->style() : QApplication::style();
    const int edges = 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (box->view())
        box->view()->setMinimumWidth(widest + edges + scrollBar);
}

bool SelectComboCode(QComboBox* box, int code)
{
    // findData returns -1 when no item has the code. The selection is then left unchanged and
    // false is returned.
    const int index = box->findData(code);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    return true;
}

int SelectedComboCode(const QComboBox* box, int fallback)
{
    // When nothing is selected, or the data is not an int, the fallback is returned.
    if (box->currentIndex() < 0)
        return fallback;
    bool ok = false;
    const int code = box->currentData().toInt(&ok);
    return ok ? code : fallback;
}

void SetExplanationText(QPlainTextEdit* line, const QString& text)
{
    QString shown = text;
    // CR LF is replaced first, then any lone CR. So "a\r\nb\rc" shows as three lines, with no
    // extra blank line.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    line->setPlainText(shown);
}

void ClearExplanation(QPlainTextEdit* line) { line->clear(); }

// Rounds half up at the given number of decimals, then strips trailing zeros and a trailing point.
// FormatDecimal(2.50, 2) gives "2.5", and FormatDecimal(3.004, 2) gives "3".
QString FormatDecimal(double value, int decimals)
{
    QString text;
    if (decimals != 0) {
        const double scale = std::pow(10.0, decimals);
        double rounded = std::floor(value * scale + 0.5) / scale;
        // When value times scale overflows, the rounding is not finite and the unrounded value is
        // used.
        if (!std::isfinite(rounded))
            rounded = value;
        if (rounded == 0.0)
            rounded = 0.0; // never "-0"
        text = Format("%.*f", decimals, rounded);
    } else {
        // With zero decimals, %f prints six decimals and the trimming then shortens them. So 1.5
        // gives "1.5", not "2".
        text = Format("%f", value == 0.0 ? 0.0 : value);
    }
    // Trimming happens only when a point is present, so "100" keeps its zeros.
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

QString RangeText(const QString& lower, const QString& upper)
{
    // The wording comes from the string table, with lower and upper filled in that order.
    return Format(LoadStringId(4776), lower, upper);
}

namespace SettingCheck {

namespace {

// A step that throws CUserException stops the remaining steps. Since normal is assigned last, it
// keeps its old value on failure.
template <class F> int Run(QWidget* dlg, F steps)
{
    CDataExchange dx(dlg, TRUE);
    try {
        steps(&dx);
        return 0;
    } catch (const CUserException&) {
        return 1;
    }
}

} // namespace

int Decimal(QWidget* dlg, int id, double lo, double hi, int decimals, QString& normal)
{
    // The text is checked in three steps: first its form as decimal text, then its conversion,
    // then the range.
    return Run(dlg, [&](CDataExchange* dx) {
        double value = 0;
        DDX_DecimalText(dx, id, value);
        DDX_Text(dx, id, value);
        DDV_MinMaxDouble(dx, value, lo, hi);
        normal = FormatDecimal(value, decimals);
    });
}

// Like Decimal, but without the range check.
int DecimalOnly(QWidget* dlg, int id, int decimals, QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        double value = 0;
        DDX_DecimalText(dx, id, value);
        DDX_Text(dx, id, value);
        normal = FormatDecimal(value, decimals);
    });
}

int Integer(QWidget* dlg, int id, int lo, int hi, QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        int value = 0;
        DDX_IntText(dx, id, value);
        DDX_Text(dx, id, value);
        DDV_MinMaxInt(dx, value, lo, hi);
        normal = Format("%d", value);
    });
}

int IntegerOnly(QWidget* dlg, int id, QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        int value = 0;
        DDX_IntText(dx, id, value);
        DDX_Text(dx, id, value);
        normal = Format("%d", value);
    });
}

// The special value is passed to the range check alongside lo and hi.
int IntegerOrSpecial(QWidget* dlg, int id, int special, int lo, int hi, QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        int value = 0;
        DDX_IntText(dx, id, value);
        DDX_Text(dx, id, value);
        DDV_IntRangeCheck(dx, value, special, lo, hi);
        normal = Format("%d", value);
    });
}

// The converted value is checked against the two ranges, lo1 to hi1 and lo2 to hi2.
int DecimalTwoRanges(QWidget* dlg, int id, double lo1, double hi1, double lo2, double hi2, int decimals,
                     QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        double value = 0;
        DDX_DecimalText(dx, id, value);
        DDX_Text(dx, id, value);
        DDV_FloatRanges(dx, &value, lo1, hi1, lo2, hi2);
        normal = FormatDecimal(value, decimals);
    });
}

int Digits(QWidget* dlg, int id, QString& normal)
{
    return Run(dlg, [&](CDataExchange* dx) {
        int value = 0;
        DDX_DigitsText(dx, id, value);
        // A run of digits too long for a number is refused by the conversion.
        DDX_Text(dx, id, value);
        normal = Format("%d", value);
    });
}

} // namespace SettingCheck
