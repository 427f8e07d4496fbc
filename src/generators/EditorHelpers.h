#pragma once
// What the grid editors (point table, table program) share: drop-down lists
// filled from records of a string id and a code, the explanation line, the
// normal form of decimal settings, range texts, and the checks of a setting
// field with their messages.
//
// List texts are loaded by id when a list is filled, so they follow the
// loaded language module; the code is the item's data and is what the
// editors read back.
#include "platform/Types.h"

#include <QList>
#include <QString>
#include <QStringList>

class CVSFlexGrid;
class QComboBox;
class QPlainTextEdit;
class QWidget;

// One list item: the string id of its text and the code it stands for.
struct CCmbData {
    int stringId = 0;
    int itemValue = 0;
    bool operator==(const CCmbData&) const = default;
};
using CMBDATA_ARRAY = QList<CCmbData>;

// The text of the first item with that code; empty when there is none.
QString GetItemText(const CMBDATA_ARRAY& list, int code);

// Empties the box and fills it in list order, each item's code as its data;
// the dropped list is made wide enough for the widest text.
void FillComboFromList(const CMBDATA_ARRAY& list, QComboBox* box);
// Makes the box's dropped list wide enough for its widest item text.
void FitDroppedWidth(QComboBox* box);
// Selects the first item with that code; the old selection stays when no
// item has it. False then.
bool SelectComboCode(QComboBox* box, int code);
// The code of the selected item; fallback when nothing is selected.
int SelectedComboCode(const QComboBox* box, int fallback = -1);

// Grid columns: a column keeps its designed width (in twips) unless a text it
// can show needs more room in the grid's font; then it takes that room.
void SetColumnWidthFor(CVSFlexGrid* grid, int column, long twips, const QStringList& texts);

// The explanation line: line feeds of any form become line breaks.
void SetExplanationText(QPlainTextEdit* line, const QString& text);
void ClearExplanation(QPlainTextEdit* line);

// The normal form of a decimal setting: rounded half up to n decimals
// (n = 0: printed with six decimals), then trailing zeros and a bare
// decimal point dropped. 90 -> "90", 12.5 -> "12.5", 0.125 with n = 2 -> "0.13".
QString FormatDecimal(double value, int decimals);

// Two bounds put into the range text (string 4776), lower bound first.
QString RangeText(const QString& lower, const QString& upper);

// Checks of a setting field of dlg (the edit with object name "ctl<id>").
// Each returns 0 when the text is valid and puts its normal form into
// normal; otherwise it has shown its message once, put the focus into the
// field and returns nonzero, leaving normal as it was.
namespace SettingCheck {
// A decimal number lo..hi, in normal form with that many decimals.
int Decimal(QWidget* dlg, int id, double lo, double hi, int decimals, QString& normal);
// A decimal number without range (normalised only).
int DecimalOnly(QWidget* dlg, int id, int decimals, QString& normal);
// An integer lo..hi, written "%d".
int Integer(QWidget* dlg, int id, int lo, int hi, QString& normal);
// An integer without range.
int IntegerOnly(QWidget* dlg, int id, QString& normal);
// An integer equal to special or within lo..hi (message 3096 otherwise).
int IntegerOrSpecial(QWidget* dlg, int id, int special, int lo, int hi, QString& normal);
// A decimal number within lo1..hi1 or lo2..hi2 (message 3095 otherwise).
int DecimalTwoRanges(QWidget* dlg, int id, double lo1, double hi1, double lo2, double hi2, int decimals,
                     QString& normal);
// One or more of the digits 0-9 (message 3092 otherwise), written "%d": "007" -> "7".
int Digits(QWidget* dlg, int id, QString& normal);
} // namespace SettingCheck
