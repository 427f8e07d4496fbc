/*
 * Holds the 256 speed records of the gain grid in one row-major vector and keeps them in a file
 * named after the two parameter texts. Accessors turn (G1, G2) into an index and answer null or
 * zero outside the grid, while StoreRecord files a record by its own coordinates. Save and Load go
 * through SerializeTable and SerializeCell, whose store and load branches must list the same
 * fields in the same order. Load reads into a separate table and swaps it in only when the whole
 * file was read. Open sets the file identity first, so GetFilePath, Save and Load afterwards name
 * that identity's file.
 */
#include "waveform/AIGainScoreMatrixTable.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"
#include "shell/common/Utilities.h"
#include "waveform/WaveformArchive.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <utility>

// The vector is sized to all kCells records here, so every index Index can return is a valid slot
// from then on.
CAIGainScoreMatrixTable::CAIGainScoreMatrixTable() : m_cells(kCells), m_strVersion(QStringLiteral("1.00")) {}

CAIGainScoreMatrixTable::~CAIGainScoreMatrixTable() = default;

// Row-major: (2, 3) gives 2 x 16 + 3 = 35; any coordinate outside 0..15 gives -1, which every
// caller in this file treats as no cell.
int CAIGainScoreMatrixTable::Index(int g1, int g2)
{
    if (g1 < 0 || g1 >= kSide || g2 < 0 || g2 >= kSide)
        return -1;
    return g1 * kSide + g2;
}

CAIGainSpeedRecord* CAIGainScoreMatrixTable::GetCellRecord(int g1, int g2)
{
    const int i = Index(g1, g2);
    return i < 0 ? nullptr : &m_cells[static_cast<size_t>(i)];
}

const CAIGainSpeedRecord* CAIGainScoreMatrixTable::GetCellRecord(int g1, int g2) const
{
    const int i = Index(g1, g2);
    return i < 0 ? nullptr : &m_cells[static_cast<size_t>(i)];
}

int CAIGainScoreMatrixTable::GetScore(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_nScore : 0;
}

int CAIGainScoreMatrixTable::IsMeasured(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_nMeasured : 0;
}

int CAIGainScoreMatrixTable::GetRangeCheck(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_nInRange : 0;
}

void CAIGainScoreMatrixTable::SetRangeCheck(int g1, int g2, int value)
{
    if (CAIGainSpeedRecord* r = GetCellRecord(g1, g2))
        r->m_nInRange = value;
}

double CAIGainScoreMatrixTable::GetP(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_dP : 0.0;
}

double CAIGainScoreMatrixTable::GetI(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_dI : 0.0;
}

double CAIGainScoreMatrixTable::GetD(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r ? r->m_dD : 0.0;
}

// FALSE both outside the grid and when IsNoAlarm does not accept the cell's alarm text.
BOOL CAIGainScoreMatrixTable::IsCellNoAlarm(int g1, int g2) const
{
    const CAIGainSpeedRecord* r = GetCellRecord(g1, g2);
    return r && IsNoAlarm(r->m_strAlarm) ? TRUE : FALSE;
}

// A cell outside the grid leaves the adopted cell unchanged; (0, 0) is accepted here although
// StoreRecord refuses it.
void CAIGainScoreMatrixTable::SetAdoptedCell(int g1, int g2)
{
    if (Index(g1, g2) < 0)
        return;
    m_nAdoptedG1 = g1;
    m_nAdoptedG2 = g2;
}

// The slot comes from the record's own G1 and G2, not from an argument, so a record must carry its
// coordinates before it is stored.
BOOL CAIGainScoreMatrixTable::StoreRecord(const CAIGainSpeedRecord& record)
{
    const int i = Index(record.m_nG1, record.m_nG2);
    if (i <= 0)  // outside the grid, or cell (0, 0)
        return FALSE;
    m_cells[static_cast<size_t>(i)] = record;
    return TRUE;
}

// Each record is rebuilt from a default one and given its coordinates back, so every cell's G1 and
// G2 match its slot, as StoreRecord expects of records.
void CAIGainScoreMatrixTable::Reset()
{
    for (int g1 = 0; g1 < kSide; ++g1) {
        for (int g2 = 0; g2 < kSide; ++g2) {
            CAIGainSpeedRecord& r = m_cells[static_cast<size_t>(g1 * kSide + g2)];
            r = CAIGainSpeedRecord();
            r.m_nG1 = g1;
            r.m_nG2 = g2;
        }
    }
}

// TRUE only when the file identity and the tuned identity hold the same two texts.
BOOL CAIGainScoreMatrixTable::IsSameIdentity() const
{
    return m_strFileScale == m_strTunedScale && m_strFileFactor == m_strTunedFactor ? TRUE : FALSE;
}

void CAIGainScoreMatrixTable::SetFileIdentity(const QString& scale, const QString& factor)
{
    m_strFileScale = scale;
    m_strFileFactor = factor;
}

void CAIGainScoreMatrixTable::SetTunedIdentity(const QString& scale, const QString& factor)
{
    m_strTunedScale = scale;
    m_strTunedFactor = factor;
}

QString CAIGainScoreMatrixTable::MakeFileName(const QString& scale, const QString& factor)
{
    // Parameter values such as "100000" and "1.0"; a short plain number only.
    // Anchored whole: "$" alone also matches before a final line feed.
    static const QRegularExpression number(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,12}(\\.[0-9]{1,6})?")));
    if (!number.match(scale).hasMatch() || !number.match(factor).hasMatch())
        return QString();
    // Example: scale "100000" and factor "1.0" give "100000_10.aig".
    QString f = factor;
    f.remove(u'.');
    return scale + u'_' + f + QStringLiteral(".aig");
}

QString CAIGainScoreMatrixTable::GetFilePath() const
{
    const QString name = MakeFileName(m_strFileScale, m_strFileFactor);
    // No separator is added, so the folder text must already end in one.
    if (m_strFolder.isEmpty() || name.isEmpty())
        return QString();
    return m_strFolder + name;
}

BOOL CAIGainScoreMatrixTable::Save(int rangeCheckDone) const
{
    const QString path = GetFilePath();
    if (path.isEmpty())
        return FALSE;
    CFile file;
    // modeCreate replaces an earlier file of the same identity; shareExclusive keeps others from
    // opening it while it is written.
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    try {
        CArchive ar(&file, CArchive::store, 4096);
        // SerializeTable takes the flag by reference for loading; a local copy lets this const
        // method pass it.
        int flag = rangeCheckDone;
        // Writing leaves the table as it is; the cast only serves the shared layout code.
        const_cast<CAIGainScoreMatrixTable*>(this)->SerializeTable(ar, flag);
        // The archive is closed before the file so its 4096-byte buffer is flushed into the file
        // first.
        ar.Close();
        file.Close();
    } catch (const CException&) {
        // Abort closes the file without raising further exceptions, so the failure still ends as a
        // FALSE return.
        file.Abort();
        return FALSE;
    }
    return TRUE;
}

BOOL CAIGainScoreMatrixTable::Load(int& rangeCheckDone)
{
    const QString path = GetFilePath();
    if (path.isEmpty())
        return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    // Read into a table of its own first, so a damaged file changes nothing.
    auto staged = std::make_unique<CAIGainScoreMatrixTable>();
    // The flag reaches the caller only after the whole file was read.
    int flag = 0;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        staged->SerializeTable(ar, flag);
        ar.Close();
        file.Close();
    } catch (const CException&) {
        file.Abort();
        return FALSE;
    }
    // Only cells and version come from the staged table; folder, identity texts and adopted cell
    // stay those of this table.
    SwapCells(*staged);
    rangeCheckDone = flag;
    return TRUE;
}

// The identity changes even when FALSE is returned, so later Save calls write to the new
// identity's file. An existing file that fails to load returns FALSE without resetting the cells,
// whatever noReset says.
BOOL CAIGainScoreMatrixTable::Open(const QString& scale, const QString& factor, int& rangeCheckDone, BOOL noReset)
{
    SetFileIdentity(scale, factor);
    const QString path = GetFilePath();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return Load(rangeCheckDone);
    if (noReset)
        return FALSE;
    Reset();
    return TRUE;
}

// Field order on both branches: coordinates, caption, P, written I, I, D, alarm, range flag,
// score, measured flag, then two traces of kSamples values each; a change to one branch has to be
// made to the other or files no longer read back.
void CAIGainScoreMatrixTable::SerializeCell(CArchive& ar, CAIGainSpeedRecord& r, int codePage)
{
    CCharacterCodeConvert convert(codePage);
    if (ar.IsStoring()) {
        ar << r.m_nG1 << r.m_nG2;
        convert.WriteString(ar, r.m_strCaption);
        ar << r.m_dP << r.m_dIWritten << r.m_dI << r.m_dD;
        convert.WriteString(ar, r.m_strAlarm);
        ar << r.m_nInRange << r.m_nScore << r.m_nMeasured;
        WriteTrace(ar, r.m_first.data(), CAIGainSpeedRecord::kSamples);
        WriteTrace(ar, r.m_second.data(), CAIGainSpeedRecord::kSamples);
        return;
    }
    ar >> r.m_nG1 >> r.m_nG2;
    convert.ReadString(ar, r.m_strCaption);
    ar >> r.m_dP >> r.m_dIWritten >> r.m_dI >> r.m_dD;
    convert.ReadString(ar, r.m_strAlarm);
    ar >> r.m_nInRange >> r.m_nScore >> r.m_nMeasured;
    ReadTrace(ar, r.m_first.data(), CAIGainSpeedRecord::kSamples);
    ReadTrace(ar, r.m_second.data(), CAIGainSpeedRecord::kSamples);
}

void CAIGainScoreMatrixTable::SerializeTable(CArchive& ar, int& rangeCheckDone)
{
    // Strings are converted in both directions with the code page the app has at the time of the
    // call.
    const int codePage = AfxGetRvSuiteApp().GetCodePage();
    CCharacterCodeConvert convert(codePage);
    if (ar.IsStoring()) {
        convert.WriteString(ar, m_strVersion);
        ar << rangeCheckDone;
        for (CAIGainSpeedRecord& r : m_cells)
            SerializeCell(ar, r, codePage);
        ar << codePage;
        return;
    }
    convert.ReadString(ar, m_strVersion);
    ar >> rangeCheckDone;
    for (CAIGainSpeedRecord& r : m_cells)
        SerializeCell(ar, r, codePage);
}

// vector::swap exchanges the buffers, so both tables keep kCells records and no record is copied.
void CAIGainScoreMatrixTable::SwapCells(CAIGainScoreMatrixTable& other)
{
    m_cells.swap(other.m_cells);
    m_strVersion.swap(other.m_strVersion);
}

void CAIGainScoreMatrixTable::Swap(CAIGainScoreMatrixTable& other)
{
    SwapCells(other);
    std::swap(m_nAdoptedG1, other.m_nAdoptedG1);
    std::swap(m_nAdoptedG2, other.m_nAdoptedG2);
    m_strFileScale.swap(other.m_strFileScale);
    m_strFileFactor.swap(other.m_strFileFactor);
    m_strTunedScale.swap(other.m_strTunedScale);
    m_strTunedFactor.swap(other.m_strTunedFactor);
    m_strFolder.swap(other.m_strFolder);
}
