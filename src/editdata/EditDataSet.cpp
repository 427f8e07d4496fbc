/*
 * Copies the comparable members of an edit data into a standalone set and back. The document
 * constructor delegates to the array constructor, which copies a fixed number of slots from each
 * given array. The getters hand out pointers into the set's own arrays, so callers change the set
 * in place. CopyToEditData writes everything back. The static asserts tie the slot counts to those
 * of CSBookWinDoc, so each copy loop stays within both sets of arrays.
 */
#include "editdata/EditDataSet.h"

#include "editdata/SBookWinDoc.h"

static_assert(CEditDataSet::kParamSlots == CSBookWinDoc::kParamSlots);
static_assert(CEditDataSet::kProgramSlots == CSBookWinDoc::kProgramSlots);
static_assert(CEditDataSet::kPointRows == CSBookWinDoc::kPointRows);

// params must hold kParamSlots texts, programs and segmentData kProgramSlots texts each, and rows
// kPointRows rows. The counts are stored as given and are not checked against the texts.
CEditDataSet::CEditDataSet(const QString* params, int programCount, int segmentDataCount, const QString* programs,
                           const QString* segmentData, int pointTable, _STPOINTTBL commonRow, const _STPOINTTBL* rows)
    : m_nProgramCount(programCount), m_nSegmentDataCount(segmentDataCount), m_bPointTable(pointTable),
      m_commonRow(std::move(commonRow))
{
    for (int n = 0; n < kParamSlots; ++n)
        m_strParam[n] = params[n];
    for (int i = 0; i < kProgramSlots; ++i) {
        m_strProgram[i] = programs[i];
        m_strSegmentData[i] = segmentData[i];
    }
    for (int r = 0; r < kPointRows; ++r)
        m_rows[r] = rows[r];
}

CEditDataSet::CEditDataSet(const CSBookWinDoc& doc)
    : CEditDataSet(doc.m_strParam, doc.m_nProgramCount, doc.m_nSegmentDataCount, doc.m_strProgram,
                   doc.m_strSegmentData, doc.m_bPointTable, doc.m_commonRow, doc.m_rows)
{
}

CEditDataSet::~CEditDataSet() = default;

// The pointers stay valid only while this set lives, and writing through them changes the set.
void CEditDataSet::GetProgramData(int& programCount, int& segmentDataCount, QString*& programs, QString*& segmentData)
{
    programCount = m_nProgramCount;
    segmentDataCount = m_nSegmentDataCount;
    programs = m_strProgram;
    segmentData = m_strSegmentData;
}

void CEditDataSet::GetPointTable(int& pointTable, _STPOINTTBL*& commonRow, _STPOINTTBL*& rows)
{
    pointTable = m_bPointTable;
    commonRow = &m_commonRow;
    rows = m_rows;
}

// Programs and segment records are counted separately, so a program without a segment record
// counts only in m_nProgramCount.
void CEditDataSet::RecountPrograms()
{
    m_nProgramCount = 0;
    m_nSegmentDataCount = 0;
    for (int i = 0; i < kProgramSlots; ++i) {
        if (!m_strProgram[i].isEmpty())
            ++m_nProgramCount;
        if (!m_strSegmentData[i].isEmpty())
            ++m_nSegmentDataCount;
    }
}

void CEditDataSet::CopyPointTableTo(_STPOINTTBL* commonRow, _STPOINTTBL* rows) const
{
    if (!commonRow || !rows)
        return;
    *commonRow = m_commonRow;
    for (int r = 0; r < kPointRows; ++r)
        rows[r] = m_rows[r];
}

void CEditDataSet::CopyToEditData(CSBookWinDoc& doc) const
{
    for (int n = 0; n < kParamSlots; ++n)
        doc.m_strParam[n] = m_strParam[n];
    doc.m_nProgramCount = m_nProgramCount;
    doc.m_nSegmentDataCount = m_nSegmentDataCount;
    for (int i = 0; i < kProgramSlots; ++i) {
        doc.m_strProgram[i] = m_strProgram[i];
        doc.m_strSegmentData[i] = m_strSegmentData[i];
    }
    // The point table's present flag goes back too, so a set marked by SetPointTablePresent marks
    // the edit data as well.
    doc.m_bPointTable = m_bPointTable;
    doc.m_commonRow = m_commonRow;
    for (int r = 0; r < kPointRows; ++r)
        doc.m_rows[r] = m_rows[r];
}
