#pragma once
// The results of AI gain tuning over the 16 x 16 grid of gain-switch levels:
// one speed record per cell (index G1 x 16 + G2), the adopted cell, and the
// identity texts, the values of parameters 67 (integral limiter) and 72
// (integral gain multiplier) under which the cells were measured. Its file
// ("<PRM67>_<PRM72 without points>.aig", about 4 MB) lives in the AI gain
// folder of its document's window.
//
// Cell arguments are (G1, G2); outside 0..15 accessors do nothing or return
// 0, 0.0 or null.
#include "platform/Types.h"
#include "waveform/AIGainGrid.h"
#include "waveform/AIGainSpeedRecord.h"

#include <QString>
#include <vector>

class CArchive;

class CAIGainScoreMatrixTable {
public:
    static constexpr int kSide = AIGainGrid::kSide;
    static constexpr int kCells = kSide * kSide;

    // Fresh cells, adopted cell (0, 1), no identity texts, version "1.00".
    CAIGainScoreMatrixTable();
    virtual ~CAIGainScoreMatrixTable();
    CAIGainScoreMatrixTable(const CAIGainScoreMatrixTable&) = delete;
    CAIGainScoreMatrixTable& operator=(const CAIGainScoreMatrixTable&) = delete;

    // The folder the table's file lives in (the window's AI gain folder, ending in a slash).
    void SetFolder(const QString& folder) { m_strFolder = folder; }
    QString GetFolder() const { return m_strFolder; }

    CAIGainSpeedRecord* GetCellRecord(int g1, int g2);
    const CAIGainSpeedRecord* GetCellRecord(int g1, int g2) const;
    int GetScore(int g1, int g2) const;
    int IsMeasured(int g1, int g2) const;
    int GetRangeCheck(int g1, int g2) const;
    void SetRangeCheck(int g1, int g2, int value);
    double GetP(int g1, int g2) const;
    double GetI(int g1, int g2) const;
    double GetD(int g1, int g2) const;
    BOOL IsCellNoAlarm(int g1, int g2) const;

    void SetAdoptedCell(int g1, int g2);
    int GetAdoptedG1() const { return m_nAdoptedG1; }
    int GetAdoptedG2() const { return m_nAdoptedG2; }
    // Copies the record into the cell it names; FALSE for (0, 0) or a cell outside the grid.
    BOOL StoreRecord(const CAIGainSpeedRecord& record);
    // Every cell fresh, with its own coordinates; identity, adopted cell and version stay.
    void Reset();

    BOOL IsSameIdentity() const;
    QString GetFileScaleText() const { return m_strFileScale; }
    QString GetFileFactorText() const { return m_strFileFactor; }
    QString GetTunedScaleText() const { return m_strTunedScale; }
    QString GetTunedFactorText() const { return m_strTunedFactor; }
    void SetFileIdentity(const QString& scale, const QString& factor);
    void SetTunedIdentity(const QString& scale, const QString& factor);
    QString GetVersion() const { return m_strVersion; }
    void SetVersion(const QString& version) { m_strVersion = version; }

    // "%s_%s.aig" of the PRM67 text and the PRM72 text without points; empty
    // unless both texts are plain decimal numbers (digits, at most one point),
    // so a text from a file never names a path.
    static QString MakeFileName(const QString& scale, const QString& factor);
    // The folder and the file name; empty without a folder or a valid name.
    QString GetFilePath() const;
    BOOL Save(int rangeCheckDone) const;
    // Reads the file of the identity texts; on any failure the table is left as it was.
    BOOL Load(int& rangeCheckDone);
    // Sets the file identity, then loads its file; without a file: FALSE
    // when noReset is set (cells untouched), else fresh cells and TRUE.
    BOOL Open(const QString& scale, const QString& factor, int& rangeCheckDone, BOOL noReset);

    // The file layout: version, range-check-done flag, 256 cells, code page
    // (written, not read). Loading throws CArchiveException on bad data.
    void SerializeTable(CArchive& ar, int& rangeCheckDone);
    // One cell record as the file and the container write it.
    static void SerializeCell(CArchive& ar, CAIGainSpeedRecord& record, int codePage);

    // Exchanges cells and version text with another table (both stay whole).
    void SwapCells(CAIGainScoreMatrixTable& other);
    // Exchanges everything: cells, adopted cell, identity texts, version and folder.
    void Swap(CAIGainScoreMatrixTable& other);

private:
    static int Index(int g1, int g2);

    std::vector<CAIGainSpeedRecord> m_cells;
    int m_nAdoptedG1 = 0;
    int m_nAdoptedG2 = 1;
    QString m_strFileScale;
    QString m_strFileFactor;
    QString m_strTunedScale;
    QString m_strTunedFactor;
    QString m_strVersion;
    QString m_strFolder;
};
