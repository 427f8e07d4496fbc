/*
 * Holds the window-independent state of the score table view: the chosen cell and which of the
 * five parameter 67 and 72 candidates select the stored table. FillCandidateLists loads both lists
 * and points each index at the table's current texts. Step and RestoreRememberedIndexes move the
 * indexes and refresh the shown texts, which OpenSelectedTable then hands to the table. CellText
 * and CellColour derive a cell's look from the table alone, so the dialog can redraw any single
 * cell.
 */
#include "waveform/AIGainScoreBrowser.h"

#include "platform/Format.h"
#include "waveform/AIGainScoreMatrixTable.h"
#include "waveform/RvSpeedDoc.h"

#include <algorithm>

QString CAIGainScoreBrowser::CellText(const CAIGainScoreMatrixTable& table, int g1, int g2)
{
    // An out-of-range cell shows "-" even when it holds a score.
    if (!table.IsMeasured(g1, g2) || table.GetRangeCheck(g1, g2) == 0)
        return QStringLiteral("-");
    if (table.IsCellNoAlarm(g1, g2))
        return Format(QStringLiteral("%d"), table.GetScore(g1, g2));
    return QStringLiteral("ALM");
}

COLORREF CAIGainScoreBrowser::CellColour(const CAIGainScoreMatrixTable& table, int g1, int g2,
                                         const QString& prm67, const QString& prm72)
{
    const QString text = CellText(table, g1, g2);
    const bool scored = text != u"-" && text != u"ALM";
    // The adopted check comes first, so the adopted cell keeps its colour over the score bands. It
    // needs a score, so an adopted cell showing "ALM" or "-" falls through to the later checks.
    if (scored && g1 == table.GetAdoptedG1() && g2 == table.GetAdoptedG2() && prm67 == table.GetTunedScaleText()
        && prm72 == table.GetTunedFactorText())
        return kAdopted;
    if (text == u"ALM")
        return kAlarm;
    // Only "-" cells reach this point, because both scored text and "ALM" imply a nonzero range
    // check. An out-of-range cell is dark grey; an in-range cell that was never measured falls
    // through to white.
    if (table.GetRangeCheck(g1, g2) == 0)
        return kOutOfRange;
    if (!scored)
        return kEmpty;
    const int score = table.GetScore(g1, g2);
    // Each band includes its lower bound: 90 is excellent, 72 good, 71 fair and 49 poor.
    if (score >= 90)
        return kExcellent;
    if (score >= 72)
        return kGood;
    if (score >= 50)
        return kFair;
    return kPoor;
}

bool CAIGainScoreBrowser::IsChoosable(int row, int col)
{
    // Rows and columns kHeader to kHeader + 15 are cells. The first of them on both axes is the
    // origin, which is never chosen.
    if (row < kHeader || col < kHeader || row >= kHeader + 16 || col >= kHeader + 16)
        return false;
    return !(row == kHeader && col == kHeader);
}

void CAIGainScoreBrowser::SetDocuments(CRvSpeedDoc* doc, CAIGainScoreMatrixTable* table)
{
    m_pDoc = doc;
    m_pTable = table;
}

void CAIGainScoreBrowser::FillCandidateLists(const QString& model)
{
    // Both indexes restart at 0, and 0 is kept when no candidate matches.
    m_index = {0, 0};
    // Without a document, the lists keep whatever they held before.
    if (m_pDoc) {
        CRvTypeSpeedMng& types = m_pDoc->GetTypeMng();
        for (int i = 0; i < kCandidates; ++i) {
            m_lists[Prm67][static_cast<size_t>(i)] = types.GetRangeText(i);
            m_lists[Prm72][static_cast<size_t>(i)] = types.GetTimeScaleText(i, model);
        }
    }
    if (m_pTable) {
        // After a run the tuned texts are matched; otherwise the texts of the table's file are.
        // When candidates repeat, the last match wins.
        const QString scale = m_bTuningRun ? m_pTable->GetTunedScaleText() : m_pTable->GetFileScaleText();
        const QString factor = m_bTuningRun ? m_pTable->GetTunedFactorText() : m_pTable->GetFileFactorText();
        for (int i = 0; i < kCandidates; ++i) {
            if (m_lists[Prm67][static_cast<size_t>(i)] == scale)
                m_index[Prm67] = i;
            if (m_lists[Prm72][static_cast<size_t>(i)] == factor)
                m_index[Prm72] = i;
        }
    }
    m_strPrm67 = GetCandidate(Prm67, m_index[Prm67]);
    m_strPrm72 = GetCandidate(Prm72, m_index[Prm72]);
}

QString CAIGainScoreBrowser::GetCandidate(List list, int index) const
{
    if (index < 0 || index >= kCandidates)
        return QString();
    return m_lists[list][static_cast<size_t>(index)];
}

bool CAIGainScoreBrowser::Step(List list, int delta)
{
    if (delta == 0)
        return false;
    int& index = m_index[list];
    // A clamped step still returns true, so a step at either end reports a change even though the
    // index stays put.
    if (delta > 0)
        index = std::max(index - 1, 0);
    else
        index = std::min(index + 1, kCandidates - 1);
    (list == Prm67 ? m_strPrm67 : m_strPrm72) = GetCandidate(list, index);
    return true;
}

void CAIGainScoreBrowser::RestoreRememberedIndexes()
{
    m_index = m_remembered;
    m_strPrm67 = GetCandidate(Prm67, m_index[Prm67]);
    m_strPrm72 = GetCandidate(Prm72, m_index[Prm72]);
}

BOOL CAIGainScoreBrowser::OpenSelectedTable(int& rangeCheckDone)
{
    if (!m_pTable)
        return FALSE;
    return m_pTable->Open(m_strPrm67, m_strPrm72, rangeCheckDone, FALSE);
}

void CAIGainScoreBrowser::SetChosenCell(int g1, int g2)
{
    m_nRow = g1 + kHeader;
    m_nCol = g2 + kHeader;
}

bool CAIGainScoreBrowser::CanApply(const QString& currentCellText) const
{
    return m_bTuningRun && currentCellText != u"-";
}
