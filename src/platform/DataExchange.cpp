/*
 * Moves values between a dialog's members and its controls in the direction CDataExchange carries,
 * and checks them while saving. Each DDX_ function first prepares its control through PrepareCtrl
 * or PrepareEditCtrl, which records it as the last control, and then reads or writes it. When
 * saving, integer and real text goes through ParseInteger or ParseReal. A refused text or failed
 * DDV_ check shows a message box and calls Fail, which puts the focus back on that recorded
 * control and throws CUserException. A DDV_ call must therefore come right after the DDX_ call for
 * the same control.
 */
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

// One C numeric locale, created on the first call and kept afterwards, so strtod_l always reads
// '.' as the decimal point whatever the process locale is.
locale_t CLocale()
{
    static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Only spaces and tabs count as blanks; a newline or other white space stays and later makes the
// text be refused.
const char* SkipBlanks(const char* p)
{
    while (*p == ' ' || *p == '\t')
        ++p;
    return p;
}

// An integer text as the framework reads it: blanks around it allowed, a text
// that converts to 0 must start with '0' (so "-0", "+0" and "" are refused).
// Numbers outside [lo, hi] are refused instead of being cut to the limit.
bool ParseInteger(const QString& text, bool isSigned, long long lo, long long hi, long long& out)
{
    const std::string s = text.toStdString();
    // first is the first non-blank character; the zero test below uses it to tell a written zero
    // from the 0 that strtoll returns when nothing converts.
    const char* p = SkipBlanks(s.c_str());
    const char first = *p;
    // For unsigned targets a '-' anywhere in the text refuses it before any conversion.
    if (!isSigned && s.find('-') != std::string::npos)
        return false;
    char* end = nullptr;
    // errno is cleared so that an ERANGE seen below can only come from this conversion.
    errno = 0;
    const long long v = std::strtoll(p, &end, 10);
    // On overflow strtoll clamps and sets ERANGE; both that and a value outside [lo, hi] refuse.
    // For UINT, "4294967296" gives v = 4294967296 > UINT_MAX and is refused.
    if (errno == ERANGE || v < lo || v > hi)
        return false;
    // "abc" converts to 0 with first 'a' and is refused; " 0 " has first '0' and passes; "+0" has
    // first '+' and is refused.
    if (v == 0 && first != '0')
        return false;
    // Blanks may trail the number; any other character, as in "12a", refuses the whole text.
    if (*SkipBlanks(end) != '\0')
        return false;
    // out is written only on success, so a caller's variable is untouched on refusal.
    out = v;
    return true;
}

// A real number text as the framework reads it, in the C conventions. Values
// that do not fit (overflow, infinity, not-a-number) are refused.
bool ParseReal(const QString& text, double& out)
{
    const std::string s = text.toStdString();
    const char* p = SkipBlanks(s.c_str());
    const char first = *p;
    char* end = nullptr;
    errno = 0;
    // With the C locale "1,5" stops at the ',', and the trailing check below then refuses it.
    const double d = strtod_l(p, &end, CLocale());
    // Same zero rule as for integers: "0.0" passes, while ".0" and "" have a first character other
    // than '0' and are refused.
    if (d == 0.0 && first != '0')
        return false;
    // Texts such as "inf" or "nan" give non-finite values and are refused, as is overflow, where
    // strtod_l returns HUGE_VAL with ERANGE.
    if (!std::isfinite(d) || (errno == ERANGE && std::fabs(d) == HUGE_VAL))
        return false;
    if (*SkipBlanks(end) != '\0')
        return false;
    out = d;
    return true;
}

// The message box is shown over the dialog window before Fail throws, so no caller continues past
// this call.
void ShowAndFail(CDataExchange* pDX, UINT id, const QString& text, UINT type)
{
    RvMessageBoxId(pDX->m_pDlgWnd, id, text, QString(), type);
    pDX->Fail();
}

// On save, a bad text fails before the assignment, because ShowAndFail throws, and the member
// keeps its old value. On load, the member is written with the printf-style format.
template <typename T>
void IntegerText(CDataExchange* pDX, int nIDC, T& value, const char* format, bool isSigned, long long lo,
                 long long hi, UINT nIDPrompt)
{
    QWidget* ctrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseInteger(ControlText(ctrl), isSigned, lo, hi, v))
            ShowAndFail(pDX, nIDPrompt, LoadStringId(nIDPrompt), MB_OK);
        // The cast keeps the number whole: ParseInteger has already held v inside [lo, hi], and
        // each caller gives the range of T, or the int range for long.
        value = static_cast<T>(v);
    } else {
        SetControlText(ctrl, Format(QString::fromLatin1(format), value));
    }
}

// limit is the largest magnitude T can hold. For float, "1e39" parses as a finite double but is
// above FLT_MAX, so it is refused instead of being narrowed to infinity.
template <typename T>
void RealText(CDataExchange* pDX, int nIDC, T& value, int digits, double limit)
{
    QWidget* ctrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        double d = 0.0;
        if (!ParseReal(ControlText(ctrl), d) || std::fabs(d) > limit)
            ShowAndFail(pDX, AFX_IDP_PARSE_REAL, LoadStringId(AFX_IDP_PARSE_REAL), MB_OK);
        value = static_cast<T>(d);
    } else {
        // The value is written with digits significant digits. With FLT_DIG (6) a float 0.1f shows
        // as "0.1", not as its longer double expansion.
        SetControlText(ctrl, Format(QStringLiteral("%.*g"), digits, static_cast<double>(value)));
    }
}

// Fills %1 and %2 of the range message with the two bound texts; for example "1" and "10" turn
// "%1..%2" into "1..10".
void FailMinMax(CDataExchange* pDX, UINT nIDPrompt, const QString& minText, const QString& maxText)
{
    ShowAndFail(pDX, nIDPrompt, AfxFormatString(nIDPrompt, {minText, maxText}), MB_ICONEXCLAMATION);
}

// The buttons of the radio group that starts with first.
QList<QAbstractButton*> RadioGroup(QWidget* firstCtrl)
{
    // Throws logic_error when the control is not a button. A button with no QButtonGroup that is
    // not a QRadioButton never matches r == first below, so its list stays empty.
    auto* first = qobject_cast<QAbstractButton*>(firstCtrl);
    QList<QAbstractButton*> list;
    if (!first)
        throw std::logic_error("radio group does not start with a button");
    if (QButtonGroup* g = first->group()) {
        const QList<QAbstractButton*> all = g->buttons();
        // Buttons added to the group before first are left out; the list follows the group's order
        // from first onward.
        return all.mid(all.indexOf(first));
    }
    bool started = false;
    // Children that are not radio buttons are skipped but do not end the list, so every radio
    // sibling after first in the parent's child order joins it.
    for (QObject* o : first->parent()->children()) {
        auto* r = qobject_cast<QRadioButton*>(o);
        if (r == first)
            started = true;
        if (started && r)
            list << r;
    }
    return list;
}

} // namespace

CDataExchange::CDataExchange(QWidget* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Records nIDC as the control Fail returns to and clears the edit flag; PrepareEditCtrl sets that
// flag again after this call.
QWidget* CDataExchange::PrepareCtrl(int nIDC)
{
    QWidget* w = FindDlgItem(m_pDlgWnd, nIDC);
    if (!w)
        throw std::logic_error("dialog has no control " + std::to_string(nIDC));
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return w;
}

QWidget* CDataExchange::PrepareEditCtrl(int nIDC)
{
    QWidget* w = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return w;
}

void CDataExchange::Fail()
{
    // Focus moves only while saving and only after some control was prepared; an id of 0 means
    // none was prepared.
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (QWidget* w = FindDlgItem(m_pDlgWnd, m_idLastControl)) {
            w->setFocus(Qt::OtherFocusReason);
            // The text of an edit control is selected whole so the user can type a replacement
            // straight away.
            if (m_bEditLastControl) {
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    e->selectAll();
                else if (auto* e = qobject_cast<QPlainTextEdit*>(w))
                    e->selectAll();
                else if (auto* e = qobject_cast<QTextEdit*>(w))
                    e->selectAll();
            }
        }
    }
    // Thrown in both directions; CDialog::UpdateData turns it into FALSE.
    throw CUserException();
}

// No validation: the text is taken as it stands, and multi-line edits give "\r\n" line ends
// through ControlText.
void DDX_Text(CDataExchange* pDX, int nIDC, QString& value)
{
    QWidget* ctrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(ctrl);
    else
        SetControlText(ctrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    IntegerText(pDX, nIDC, value, "%d", true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    IntegerText(pDX, nIDC, value, "%u", false, 0, UINT_MAX, AFX_IDP_PARSE_UINT);
}

// The framework's long is 32 bits wide; the same range is kept here.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    // long is held to the int range, so on a 64-bit long "3000000000" is refused.
    IntegerText(pDX, nIDC, value, "%ld", true, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) { RealText(pDX, nIDC, value, DBL_DIG, DBL_MAX); }

void DDX_Text(CDataExchange* pDX, int nIDC, float& value) { RealText(pDX, nIDC, value, FLT_DIG, FLT_MAX); }

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    auto* b = qobject_cast<QAbstractButton*>(pDX->PrepareCtrl(nIDC));
    if (!b)
        throw std::logic_error("check control is not a button");
    auto* check = qobject_cast<QCheckBox*>(b);
    if (pDX->m_bSaveAndValidate) {
        // Only a QCheckBox has a third state; any other button gives 1 or 0 from isChecked.
        value = check && check->checkState() == Qt::PartiallyChecked ? 2 : b->isChecked() ? 1 : 0;
    } else {
        // An out-of-range member is reset to 0 in place before it is shown, so the member itself
        // changes.
        if (value < 0 || value > 2)
            value = 0;
        if (check)
            check->setCheckState(value == 2 ? Qt::PartiallyChecked : value ? Qt::Checked : Qt::Unchecked);
        else
            b->setChecked(value != 0);
    }
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    const QList<QAbstractButton*> group = RadioGroup(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate) {
        // With several buttons checked, the loop keeps the index of the last one. With none
        // checked, value stays -1.
        value = -1;
        for (int i = 0; i < group.size(); ++i)
            if (group[i]->isChecked())
                value = i;
        return;
    }
    // Exclusivity off while setting, so that "none checked" (-1) can be shown.
    QButtonGroup* bg = group.isEmpty() ? nullptr : group.first()->group();
    const bool exclusive = bg && bg->exclusive();
    if (bg)
        bg->setExclusive(false);
    for (int i = 0; i < group.size(); ++i) {
        // Both group exclusivity and each button's auto-exclusivity block unchecking the checked
        // button, so both are turned off. Each button's own setting is restored afterwards. A
        // value outside the group unchecks every button.
        const bool autoExclusive = group[i]->autoExclusive();
        group[i]->setAutoExclusive(false);
        group[i]->setChecked(i == value);
        group[i]->setAutoExclusive(autoExclusive);
    }
    if (bg)
        bg->setExclusive(exclusive);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* c = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        throw std::logic_error("control is not a combo box");
    if (pDX->m_bSaveAndValidate)
        index = c->currentIndex();
    else
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, QString& value)
{
    auto* c = qobject_cast<QComboBox*>(pDX->PrepareCtrl(nIDC));
    if (!c)
        throw std::logic_error("control is not a combo box");
    if (pDX->m_bSaveAndValidate) {
        value = c->currentText();
        return;
    }
    // The first item that begins with the text (any case) is selected; an
    // editable box without such an item shows the text itself.
    if (!value.isEmpty()) {
        for (int i = 0; i < c->count(); ++i)
            if (c->itemText(i).startsWith(value, Qt::CaseInsensitive)) {
                c->setCurrentIndex(i);
                return;
            }
    }
    // A non-editable box with no matching item keeps its current selection. An empty value in an
    // editable box clears the edit text.
    if (c->isEditable())
        c->setEditText(value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    auto* l = qobject_cast<QListWidget*>(pDX->PrepareCtrl(nIDC));
    if (!l)
        throw std::logic_error("control is not a list box");
    if (pDX->m_bSaveAndValidate) {
        // A current row counts only while its item is selected, so a list with a focus row but no
        // selection reads as -1.
        index = l->currentItem() && l->currentItem()->isSelected() ? l->currentRow() : -1;
    } else if (index >= 0 && index < l->count()) {
        l->setCurrentRow(index);
    } else {
        l->setCurrentRow(-1);
        // Clearing the current row alone may leave items selected in lists that allow several, so
        // the selection is cleared too.
        l->clearSelection();
    }
}

void DDV_MaxChars(CDataExchange* pDX, const QString& value, int nChars)
{
    // Counts QString units, so a character outside the Basic Multilingual Plane counts as two.
    if (pDX->m_bSaveAndValidate && value.size() > nChars)
        ShowAndFail(pDX, AFX_IDP_PARSE_STRING_SIZE, Format(LoadStringId(AFX_IDP_PARSE_STRING_SIZE), nChars),
                    MB_ICONEXCLAMATION);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, AFX_IDP_PARSE_INT_RANGE, Format("%ld", minVal), Format("%ld", maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, AFX_IDP_PARSE_INT_RANGE, Format("%lu", minVal), Format("%lu", maxVal));
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        FailMinMax(pDX, AFX_IDP_PARSE_INT_RANGE, Format("%ld", minVal), Format("%ld", maxVal));
}

void DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // The negated form also refuses NaN, for which both comparisons are false.
    if (pDX->m_bSaveAndValidate && !(value >= minVal && value <= maxVal))
        FailMinMax(pDX, AFX_IDP_PARSE_REAL_RANGE, Format("%.*g", DBL_DIG, minVal), Format("%.*g", DBL_DIG, maxVal));
}

void DDV_MinMaxFloat(CDataExchange* pDX, const float& value, float minVal, float maxVal)
{
    if (pDX->m_bSaveAndValidate && !(value >= minVal && value <= maxVal))
        FailMinMax(pDX, AFX_IDP_PARSE_REAL_RANGE, Format("%.*g", FLT_DIG, minVal), Format("%.*g", FLT_DIG, maxVal));
}

QString AfxFormatString(UINT nIDS, std::initializer_list<QString> args)
{
    const QString format = LoadStringId(nIDS);
    const std::vector<QString> list(args);
    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // Only one digit is read, so "%10" is %1 followed by '0'. A '%' before any other character
        // is copied as it stands.
        if (c == u'%' && i + 1 < format.size() && format[i + 1] >= u'1' && format[i + 1] <= u'9') {
            const size_t n = static_cast<size_t>(format[i + 1].unicode() - u'1');
            // A number with no matching argument, such as %3 with two arguments, is dropped from
            // the output.
            if (n < list.size())
                out += list[n];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
