#pragma once
// String ids of the I/O check page's own texts (resources/<language>/strings/iocheck.tsv).
#include "platform/Types.h"

constexpr UINT IDS_IOCHK_RECEIVING = 47101;      // "Receiving..."
constexpr UINT IDS_IOCHK_CURSOR_TIME = 47102;    // "Cursor position = %9d msec "
constexpr UINT IDS_IOCHK_CURSOR_UNKNOWN = 47103; // "Cursor position =     ?     msec "
constexpr UINT IDS_IOCHK_PRINT_START = 47104;    // "<< StartTime >>"
constexpr UINT IDS_IOCHK_PRINT_STOP = 47105;     // "<< StopTime >>"
constexpr UINT IDS_IOCHK_PRINT_MEMO = 47106;     // "<< Memo >>"
constexpr UINT IDS_IOCHK_PRINT_SERIAL = 47107;   // "<< Serial No. >>"
// The face of the chart's texts.
constexpr UINT IDS_IOCHK_CHART_FACE = 4565;
