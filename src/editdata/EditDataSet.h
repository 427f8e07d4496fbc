#pragma once
// A detached copy of the comparable part of one edit data: its parameter
// texts, its programs with their equal-segment settings records, and its
// point table. The compare command makes two: the user's edit data as it was
// before the driver was read, and the driver's data read into the same edit
// data afterwards.
#include "generators/codec/PointTableRow.h"

#include <QString>

class CSBookWinDoc;

class CEditDataSet {
public:
    static constexpr int kParamSlots = 121;
    static constexpr int kProgramSlots = 1000;
    static constexpr int kPointRows = 64;

    CEditDataSet(const QString* params, int programCount, int segmentDataCount, const QString* programs,
                 const QString* segmentData, int pointTable, _STPOINTTBL commonRow, const _STPOINTTBL* rows);
    // The comparable part of an edit data.
    explicit CEditDataSet(const CSBookWinDoc& doc);
    ~CEditDataSet();
    CEditDataSet(const CEditDataSet&) = delete;
    CEditDataSet& operator=(const CEditDataSet&) = delete;

    QString* GetParamTexts() { return m_strParam; }
    void GetProgramData(int& programCount, int& segmentDataCount, QString*& programs, QString*& segmentData);
    void GetPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows);
    void SetPointTablePresent() { m_bPointTable = 1; }
    // Both counts become the true numbers of non-empty texts.
    void RecountPrograms();
    // Nothing when either destination is null.
    void CopyPointTableTo(_STPOINTTBL* commonRow, _STPOINTTBL* rows) const;
    // Writes the whole set back into the edit data's members of the same
    // names; store flags, driver facts and the rest stay.
    void CopyToEditData(CSBookWinDoc& doc) const;

private:
    QString m_strParam[kParamSlots];
    int m_nProgramCount = 0;
    int m_nSegmentDataCount = 0;
    QString m_strProgram[kProgramSlots];
    QString m_strSegmentData[kProgramSlots];
    int m_bPointTable = 0;
    _STPOINTTBL m_commonRow;
    _STPOINTTBL m_rows[kPointRows];
};
