#pragma once
// Small operations of the listing view that the transfers, the comparison
// and the listing itself share. The ones that read the edit data take it as
// an argument, so they work without a view.
#include "platform/Types.h"
#include <QString>

class CSBookWinDoc;

// TRUE when word equals one of the blank-separated words of list (a program
// directory: every word, the leading field included, followed by a blank).
// A list of five characters or fewer holds no word.
BOOL FindToken(const QString& word, const QString& list);

// Whether text holds a CR or LF: sent inside a command it would make further commands.
bool HasLineBreak(const QString& text);

// Drops trailing "0" characters and then a trailing ".": 12.500 -> 12.5.
void TrimTrailingZeros(QString& text);

// Whether the k-th (1..5) driver parameter of a point-table row travels for
// a row with that order code.
int IsParamApplicable(int k, int orderCode);

// The empty check cell that ends every program line of the listing.
QString EmptyListingCell();

// Marks the recognised equal-segment programs with a leading "*" in the
// program text and in its settings record, taking the recogniser's rebuilt
// texts; repeated marking is stable.
void MarkEqualSegmentPrograms(CSBookWinDoc& doc);

// Every parameter text in its display form, for a supported edit type.
void ForEachParameter(CSBookWinDoc& doc);

// 1 for a YP, RP or RK driver whose interface kind is not parallel I/O.
int IsPointTableCapable(const CSBookWinDoc& doc);

// 1 when the firmware version text names a firmware with the point table.
int DriverSupportsPointTable(const CSBookWinDoc& doc);
