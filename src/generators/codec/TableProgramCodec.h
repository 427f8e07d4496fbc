#pragma once
// Converts table programs to and from their NC program text, and describes
// them for the edit data's listing. The codec keeps no state; the edit data
// and the table editor each hold one.
//
// NC text form: "<memo>:O<number>;", then each row as up to ten sub-blocks
// "N<row><k><content>;" (k = 0..9, row 0 written as no digits, empty contents
// left out), then "N999M30;".
#include "generators/codec/TableProgram.h"

#include <QString>

class CTableProgramCodec {
public:
    // Replaces text with the NC text of the program (at most its first 91 rows).
    void TableDataToNcText(const _STTABLEDATA& program, QString& text) const;

    // 1 when text is a table program in the form above; program (passed in
    // without rows) then holds its memo, number and rows. Only a text that
    // writing the table gives back is one (numbers may come back in the
    // reader's form: 1.50 as 1.5). 0 otherwise; the record then holds what
    // was read before the mismatch and is not meant to be used.
    int NcTextToTableData(QString text, _STTABLEDATA& program) const;

    // The listing text of one table program: memo and number, then a block of
    // description lines per row.
    QString TableDataToListing(const _STTABLEDATA& program) const;

    // The number form the reader stores: rounded half up to n decimals,
    // trailing zeros and a bare point dropped, never "-0".
    static QString FormatNumberNoNegZero(double value, int n);

    // Writer steps, one per row kind; each takes a copy of the row and the
    // row's number text and returns the row's text.
    static QString MakeMoveBlocks(_STTABLEPARAM row, const QString& number);
    static QString MakeHomeReturnBlocks(_STTABLEPARAM row, const QString& number);
    static QString MakeCoordinateBlocks(_STTABLEPARAM row, const QString& number);
    static QString MakeOtherCommandBlocks(_STTABLEPARAM row, const QString& number);
    static QString Unit1GCode(std::uint16_t unit1);
    static QString Unit2GCode(std::uint16_t unit2);
};
