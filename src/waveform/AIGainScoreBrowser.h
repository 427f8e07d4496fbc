#pragma once
// What the AI gain score table dialog shows and how the user moves through
// it, without the window: the text and colour of each cell of a result
// table, the chosen cell, and the integral limiter (parameter 67) and
// integral gain multiplier (parameter 72) values whose stored table is shown,
// stepped through the connected type's five candidates of each.
#include "platform/PlotCanvas.h"
#include "platform/Types.h"
#include "waveform/AIGainGrid.h"

#include <QString>
#include <array>

class CAIGainScoreMatrixTable;
class CRvSpeedDoc;

class CAIGainScoreBrowser {
public:
    static constexpr int kCandidates = 5;
    static constexpr int kHeader = AIGainGrid::kHeader;   // header rows and columns before the cells
    enum List { Prm67 = 0, Prm72 = 1 };

    // Cell back colours.
    static constexpr COLORREF kAdopted = RGB(0, 121, 255);
    static constexpr COLORREF kAlarm = RGB(255, 0, 0);
    static constexpr COLORREF kOutOfRange = RGB(60, 60, 60);
    static constexpr COLORREF kEmpty = RGB(255, 255, 255);
    static constexpr COLORREF kExcellent = RGB(141, 180, 226);   // 90 and more
    static constexpr COLORREF kGood = RGB(200, 200, 200);        // 72 to 89
    static constexpr COLORREF kFair = RGB(255, 255, 0);          // 50 to 71
    static constexpr COLORREF kPoor = RGB(255, 153, 153);        // below 50
    static constexpr COLORREF kOrigin = RGB(166, 166, 166);      // cell (0, 0), never tuned

    // "-" when the cell is not measured or its gains lie outside the
    // driver's limits; its score when it had no alarm; else "ALM".
    static QString CellText(const CAIGainScoreMatrixTable& table, int g1, int g2);
    // The adopted cell stands out only while the table shown is the one of
    // the tuned parameter 67 and 72 values.
    static COLORREF CellColour(const CAIGainScoreMatrixTable& table, int g1, int g2, const QString& prm67,
                               const QString& prm72);
    // A grid position the user may choose: no header and not cell (0, 0).
    static bool IsChoosable(int row, int col);

    void SetDocuments(CRvSpeedDoc* doc, CAIGainScoreMatrixTable* table);
    CRvSpeedDoc* GetDocument() const { return m_pDoc; }
    CAIGainScoreMatrixTable* GetTable() const { return m_pTable; }

    // Both lists from the connected type; each index at the tuned text after
    // a tuning run, else at the table's file text (0 when not found).
    void FillCandidateLists(const QString& model);
    QString GetPrm67Text() const { return m_strPrm67; }
    QString GetPrm72Text() const { return m_strPrm72; }
    QString GetCandidate(List list, int index) const;
    // A spin step: a positive delta moves one candidate back, a negative one
    // forward, each within the list; false for 0 (nothing to do).
    bool Step(List list, int delta);
    // The indexes when the box was shown, and going back to them.
    void RememberIndexes() { m_remembered = m_index; }
    bool IndexesChanged() const { return m_remembered != m_index; }
    void RestoreRememberedIndexes();

    // Opens the stored table of the texts shown (a table without a file
    // becomes fresh); FALSE when it cannot be read. rangeCheckDone: as stored.
    BOOL OpenSelectedTable(int& rangeCheckDone);

    int GetChosenG1() const { return m_nRow - kHeader; }
    int GetChosenG2() const { return m_nCol - kHeader; }
    void SetChosenCell(int g1, int g2);
    // Apply needs a tuning run in this window and a cell that was measured.
    bool CanApply(const QString& currentCellText) const;

    int m_bTuningRun = 0;   // the table is the result of a run in this window
    int m_bPrepared = 1;    // the driver is ready for a re-measurement

private:
    CRvSpeedDoc* m_pDoc = nullptr;
    CAIGainScoreMatrixTable* m_pTable = nullptr;
    int m_nRow = kHeader;
    int m_nCol = kHeader + 1;
    QString m_strPrm67;
    QString m_strPrm72;
    std::array<int, 2> m_index{};
    std::array<int, 2> m_remembered{};
    std::array<std::array<QString, kCandidates>, 2> m_lists;
};
