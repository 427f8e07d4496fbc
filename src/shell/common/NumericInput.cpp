/*
 * Checks number texts and value ranges during dialog data exchange. Each public check returns at
 * once unless the exchange is saving. When an entry is bad, it shows a string-table message with
 * the allowed values formatted in, then fails the exchange. IsNumberText holds the character and
 * sign rules behind DDX_NumberText, while CheckDigitsText accepts digits only. The range checks
 * share FailWithRange, and RangeWithValues joins its list of accepted extra values into the
 * message text.
 */
#include "shell/common/NumericInput.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <initializer_list>

namespace {

// Three tests in turn: every character must be in the charset, a sign may only sit at index 0, and
// a signed text must hold a digit 1-9. Example: "-0.5" passes because of the 5, while "1-2" fails
// because lastIndexOf('-') is 1.
bool IsNumberText(const QString& text, bool decimal)
{
    // A blank edit is not a number, so an empty field fails the exchange.
    if (text.isEmpty())
        return false;
    const QString charset = GetNumberCharset(decimal);
    for (QChar c : text)
        if (!charset.contains(c))
            return false;
    // One sign at most, and only in front.
    if (text.lastIndexOf(u'+') > 0 || text.lastIndexOf(u'-') > 0)
        return false;
    // A sign needs a non-zero digit behind it: "-", "+0" and "-0.0" are refused.
    if (text[0] == u'+' || text[0] == u'-') {
        const QString rest = text.mid(1);
        // Points and zeros do not count here, so "-00" and "+.0" are refused.
        if (std::none_of(rest.begin(), rest.end(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
            return false;
    }
    // An integer text cannot hold a point anyway (the charset has none), so only decimal texts are
    // counted: "1.2.3" fails here.
    return !decimal || text.count(u'.') <= 1;
}

// Shared failure path of the range checks: the same id goes to the message box with the formatted
// text and a warning icon, then the exchange is failed.
[[noreturn]] void FailWithRange(CDataExchange* pDX, UINT id, const QString& text)
{
    RvMessageBoxId(pDX->m_pDlgWnd, id, text, QString(), MB_OK | MB_ICONWARNING);
    pDX->Fail();
}

void RangeWithValues(CDataExchange* pDX, int value, int minVal, int maxVal, std::initializer_list<int> extra)
{
    // Example with extra {16896, 33792, 67584} and range 1..100: 33792 and 50 return at once,
    // while 200 falls through to the message.
    if (std::find(extra.begin(), extra.end(), value) != extra.end() || (value >= minVal && value <= maxVal))
        return;
    // The extra values become one comma-separated list, filled into the message after min and max.
    QStringList values;
    for (int v : extra)
        values << Format("%d", v);
    FailWithRange(pDX, IDS_RANGE_WITH_VALUES,
                  Format(LoadStringId(IDS_RANGE_WITH_VALUES), minVal, maxVal, values.join(QStringLiteral(", "))));
}

} // namespace

QString GetNumberCharset(BOOL bDecimal)
{
    return bDecimal ? QStringLiteral("0123456789+-.") : QStringLiteral("0123456789+-");
}

void DDX_NumberText(CDataExchange* pDX, int nIDC, BOOL bDecimal)
{
    // Only the saving direction reads the edit; filling the dialog passes straight through.
    if (!pDX->m_bSaveAndValidate)
        return;
    const QString text = ControlText(pDX->PrepareEditCtrl(nIDC));
    if (!IsNumberText(text, bDecimal)) {
        RvMessageBoxId(pDX->m_pDlgWnd, IDS_ENTER_VALID_NUMBER, LoadStringId(IDS_ENTER_VALID_NUMBER), QString(), MB_OK);
        pDX->Fail();
    }
}

void numeric_input::CheckDigitsText(CDataExchange* pDX, int nIDC)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    const QString text = ControlText(pDX->PrepareEditCtrl(nIDC));
    // Stricter than IsNumberText: no sign or point is allowed, and an empty text fails too.
    const bool digitsOnly =
        !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digitsOnly) {
        RvMessageBoxId(pDX->m_pDlgWnd, IDS_ENTER_VALID_NUMBER, LoadStringId(IDS_ENTER_VALID_NUMBER), QString(), MB_OK);
        pDX->Fail();
    }
}

// The range checks below are meant for the saving direction only; while the
// dialog is being filled they stay quiet, so a stored value out of range never
// stops the remaining controls from being filled.
void DDV_IntRangeCheck(CDataExchange* pDX, int value, int special, int minVal, int maxVal)
{
    // Example with special 0 and range 10..50: 0 and 30 pass, 5 fails, and the message shows
    // special, min and max in that order.
    if (!pDX->m_bSaveAndValidate || value == special || (value >= minVal && value <= maxVal))
        return;
    FailWithRange(pDX, IDS_VALUE_OR_RANGE, Format(LoadStringId(IDS_VALUE_OR_RANGE), special, minVal, maxVal));
}

void DDV_RangeWithSpecial3(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate)
        RangeWithValues(pDX, value, minVal, maxVal, {16896, 33792, 67584});
}

void DDV_RangeWithSpecial5(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (pDX->m_bSaveAndValidate)
        RangeWithValues(pDX, value, minVal, maxVal, {65536, 131072, 262144, 524288, 1048576});
}

void DDV_FloatRanges(CDataExchange* pDX, const double* value, double lo1, double hi1, double lo2, double hi2)
{
    // A null value pointer is skipped rather than failed.
    if (!pDX->m_bSaveAndValidate || !value)
        return;
    const double v = *value;
    // Both bounds are inclusive. A NaN compares false everywhere, so it always reaches the
    // message.
    if ((v >= lo1 && v <= hi1) || (v >= lo2 && v <= hi2))
        return;
    // The bounds are shown to two places, so a range of 0.001..0.999 appears as 0.00..1.00.
    FailWithRange(pDX, IDS_TWO_RANGES,
                  Format(LoadStringId(IDS_TWO_RANGES), Format("%.2f", lo1), Format("%.2f", hi1), Format("%.2f", lo2),
                         Format("%.2f", hi2)));
}
