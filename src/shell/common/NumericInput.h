#pragma once
// Checks of number texts in dialog edits, called from DoDataExchange next to
// the data exchange's own conversions. They only check: a bad entry shows its
// message and fails the exchange (the focus goes back to the field, the dialog
// stays open); nothing is converted or stored here.
#include "platform/Types.h"

#include <QString>

class CDataExchange;

constexpr UINT IDS_ENTER_VALID_NUMBER = 3092;
constexpr UINT IDS_RANGE_WITH_VALUES = 3093;
constexpr UINT IDS_TWO_RANGES = 3095;
constexpr UINT IDS_VALUE_OR_RANGE = 3096;

// The characters a number text may hold: "0123456789+-." or "0123456789+-".
QString GetNumberCharset(BOOL bDecimal);

// While saving: the edit's text must be a number (digits, one leading sign
// followed by a non-zero digit somewhere, with bDecimal at most one point);
// else message 3092 and failure.
void DDX_NumberText(CDataExchange* pDX, int nIDC, BOOL bDecimal);

template <typename T> void DDX_IntText(CDataExchange* pDX, int nIDC, const T& /*unused*/)
{
    DDX_NumberText(pDX, nIDC, FALSE);
}
template <typename T> void DDX_DecimalText(CDataExchange* pDX, int nIDC, const T& /*unused*/)
{
    DDX_NumberText(pDX, nIDC, TRUE);
}
namespace numeric_input {
void CheckDigitsText(CDataExchange* pDX, int nIDC);
}
// While saving: the text must be one or more of the digits 0-9 only (message 3092).
template <typename T> void DDX_DigitsText(CDataExchange* pDX, int nIDC, const T& /*unused*/)
{
    numeric_input::CheckDigitsText(pDX, nIDC);
}

// value == special or min <= value <= max; else message 3096.
void DDV_IntRangeCheck(CDataExchange* pDX, int value, int special, int minVal, int maxVal);
// min..max or one of 16896, 33792, 67584; else message 3093.
void DDV_RangeWithSpecial3(CDataExchange* pDX, int value, int minVal, int maxVal);
// min..max or one of 65536, 131072, 262144, 524288, 1048576; else message 3093.
void DDV_RangeWithSpecial5(CDataExchange* pDX, int value, int minVal, int maxVal);
// lo1..hi1 or lo2..hi2; else message 3095.
void DDV_FloatRanges(CDataExchange* pDX, const double* value, double lo1, double hi1, double lo2, double hi2);
