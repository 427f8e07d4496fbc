/*
 * Keeps the speed waveform document: two display channels, and ten numbered graphs held in
 * temporary files. Channel 1 also serves as the working buffer for file I/O. Serialize picks a
 * form from the archive's file name and hands off to a store or load pair. Each store loads every
 * graph it writes into channel 1 through RestoreForSave, so graph N1 must be put back into channel
 * 1 afterwards. Each load reads the whole file into a local Section before ResetToNew, then writes
 * the graphs out as temporary files again. The AI gain block's tables are first saved to a staging
 * folder and are moved over the AI gain folder only once the whole file has been read.
 */
#include "waveform/RvSpeedDoc.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"
#include "shell/common/Utilities.h"
#include "waveform/WaveformArchive.h"

#include <QFileInfo>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Every store writes this version. A load that reads it as 1.5 or more expects an interval per
// graph and the AI gain block.
const QString kVersion = QStringLiteral("Ver 1.50");
// Heads each waveform record. The reader compares version texts as strings, so "1.01" sorts above
// "1.00" and the interval is read back.
const QString kRecordVersion = QStringLiteral("1.01");
// Shown when a folder cannot be prepared or a staged table cannot be written or moved.
const QString kTmpFailure = QStringLiteral("Tmp file I/O failure");
constexpr UINT IDS_NO_CAPTURED_WAVE = 62430;

// The code page every string conversion uses. It is also written as the last value of records and
// files.
int CodePage() { return AfxGetRvSuiteApp().GetCodePage(); }

} // namespace

// One graph as a file carries it.
struct CRvSpeedDoc::Graph {
    // The interval a file older than per-graph intervals leaves in place, in ms.
    double interval = 2.0;
    QString caption;
    Trace first{};
    Trace second{};
};

// What a speed section or a single-graph file holds, read completely before
// anything of the document changes.
struct CRvSpeedDoc::Section {
    QString version;
    QString memo;
    QString driverType;
    QString serial;
    bool hasType = false;
    // Files older than 1.01 carry no memo, so the memo keeps its reset value when this stays
    // false.
    bool hasMemo = false;
    // Stays empty for a version below 1.0. Then the load takes only the version text.
    std::vector<Graph> graphs;
    // The AI gain block.
    bool hasAIGain = false;
    QString model;
    int adoptedG1 = 0, adoptedG2 = 1;
    QString fileScale, fileFactor, tunedScale, tunedFactor;
    // The last table record read. At commit its cells are swapped into the tuner's table.
    std::unique_ptr<CAIGainScoreMatrixTable> lastTable;
    // Set when a table could not be staged. The commit still happens, but it warns.
    bool tableWriteFailed = false;
};

CRvSpeedDoc::CRvSpeedDoc() = default;

CRvSpeedDoc::~CRvSpeedDoc() = default;

// ---- new document ----

void CRvSpeedDoc::FillSampleWave(double* trace)
{
    // A half sine over samples 0 to 180: i = 90 gives sin(pi/2) x 1000 = 1000, i = 180 gives about
    // 0, and samples 181 to 999 are 0.
    for (int i = 0; i < kSamples; ++i)
        trace[i] = i <= 180 ? std::sin(i * 3.14159265 / 180) * 1000 : 0.0;
}

BOOL CRvSpeedDoc::OnNewDocument()
{
    // When the base refuses, nothing here is reset.
    if (!CSpeedSubDoc::OnNewDocument())
        return FALSE;
    ResetToNew();
    return TRUE;
}

// Gives the defaults of a new document. Loads also call it as the clean slate before they apply
// what they read.
void CRvSpeedDoc::ResetToNew()
{
    m_strMemo.clear();
    m_strCaption1.clear();
    m_strCaption2.clear();
    m_nCursorSpinPos = 0;
    m_nScrollPos = 0;
    m_nFilter1 = 1;
    m_bShowMove1 = 1;
    m_bShowSpeed1 = 1;
    m_bShowAccel = 0;
    m_bShowMax = 1;
    m_nFilter2 = 1;
    m_bShowMove2 = 1;
    m_bShowSpeed2 = 1;
    m_dRpmScale = 1.0;
    m_dPulseScale = 1.0;
    m_dTimeScale = 1.0;
    for (Trace* t : {&m_trace1Second, &m_trace1First, &m_trace2Second, &m_trace2First})
        FillSampleWave(t->data());
    m_strSerialNo = QStringLiteral("Serial No.");
    m_strFileVersion = QStringLiteral("Ver 1.40");
    const CRvDocManager* manager = GetRvDocManager();
    // Uses the manager's driver type when it knows one, and string 5004 otherwise.
    m_strDriverType = manager && manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    m_strFirmVersion = QStringLiteral("Ver4.00.00QP3");
    m_textColour = RGB(255, 255, 255);
    m_shape.m_ptStart = QPoint(50, 50);
    m_shape.m_ptEnd = QPoint(50, 50);
    m_nGraph1 = 1;
    m_nGraph2 = 2;
    m_bDoubleScope = 0;
    m_nTuneResultView = 0;
    for (QString& s : m_autoTunePrm)
        s.clear();
    m_dInterval1 = 2.0;
    m_strModel = QStringLiteral("RV Series");
    // The type manager follows the driver type name, so every change of m_strDriverType is
    // followed by this call.
    RefreshTypeMng();
}

void CRvSpeedDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }

BOOL CRvSpeedDoc::SaveModified()
{
    const QString& path = GetPathName();
    // The test is a substring match in two spellings only. "wave.rvs" and "a.RVS.bak" keep the
    // flag, "a.Rvs" loses it, and an empty path (never saved) keeps it.
    if (!path.isEmpty() && !path.contains(QStringLiteral(".rvs")) && !path.contains(QStringLiteral(".RVS")))
        SetModifiedFlag(FALSE);
    return CSpeedSubDoc::SaveModified();
}

void CRvSpeedDoc::SetWorkFolder(const QString& folder)
{
    CSpeedSubDoc::SetWorkFolder(folder);
    // The tuner's table follows the window's work folder, into its AI gain subfolder.
    m_tuner.Table().SetFolder(GetAIGainFolder());
}

// ---- channels and graphs ----

QString CRvSpeedDoc::MakeWaveFileName(int n) { return Format(QStringLiteral("%d"), n) + QStringLiteral(".spdwav"); }

QString CRvSpeedDoc::GetSpeedWaveFolder() const { return CChildFrame::SubfolderOf(GetWorkFolder(), "RvSpeedWav"); }

QString CRvSpeedDoc::GetAIGainFolder() const { return CChildFrame::SubfolderOf(GetWorkFolder(), "AIGain"); }

QString CRvSpeedDoc::GetWaveFilePath(int n) const
{
    const QString folder = GetSpeedWaveFolder();
    // The empty path lets callers test isEmpty before asking whether the file exists.
    return folder.isEmpty() ? QString() : folder + MakeWaveFileName(n);
}

QString CRvSpeedDoc::GetCaption(int channel) const { return channel == 1 ? m_strCaption1 : m_strCaption2; }

void CRvSpeedDoc::SetCaption(int channel, const QString& caption)
{
    (channel == 1 ? m_strCaption1 : m_strCaption2) = caption;
}

QString CRvSpeedDoc::MakeGraphTitle(int channel) const
{
    const int n = channel == 1 ? m_nGraph1 : m_nGraph2;
    const QString caption = GetCaption(channel);
    // For example, graph 3 with caption "run" gives "No.3 [run]".
    if (caption.isEmpty())
        return Format(QStringLiteral("No.%d"), n);
    return Format(QStringLiteral("No.%d ["), n) + caption + QStringLiteral("]");
}

CRvSpeedDoc::Trace& CRvSpeedDoc::GetTrace1(int channel) { return channel == 1 ? m_trace1First : m_trace2First; }

CRvSpeedDoc::Trace& CRvSpeedDoc::GetTrace2(int channel) { return channel == 1 ? m_trace1Second : m_trace2Second; }

double& CRvSpeedDoc::GetIntervalRef(int channel) { return channel == 1 ? m_dInterval1 : m_dInterval2; }

double CRvSpeedDoc::GetDisplayInterval() const
{
    // Zero means a captured graph is shown, which is sampled at channel 1's interval.
    if (m_nTuneResultView == 0)
        return m_dInterval1;
    // The traces of an AI gain record are sampled at the tuning's monitor interval.
    return m_tuner.Condition().GetMonitorInterval();
}

void CRvSpeedDoc::MakeSampleWave(int channel)
{
    FillSampleWave(GetTrace1(channel).data());
    FillSampleWave(GetTrace2(channel).data());
    // A sample channel also loses any earlier interval and caption, so the title reads just
    // "No.n".
    GetIntervalRef(channel) = 2.0;
    SetCaption(channel, QString());
}

// A store writes version, caption, both traces, interval and code page. A load reads into a local
// Graph and assigns only after every read has succeeded, so a read exception leaves the channel
// untouched. The trailing code page is not read back.
void CRvSpeedDoc::SerializeWave(CArchive& ar, int channel)
{
    CCharacterCodeConvert convert(CodePage());
    if (ar.IsStoring()) {
        convert.WriteString(ar, kRecordVersion);
        convert.WriteString(ar, GetCaption(channel));
        WriteTrace(ar, GetTrace1(channel).data(), kSamples);
        WriteTrace(ar, GetTrace2(channel).data(), kSamples);
        ar << GetIntervalRef(channel);
        ar << CodePage();
        return;
    }
    Graph g;
    QString version;
    convert.ReadString(ar, version);
    convert.ReadString(ar, g.caption);
    ReadTrace(ar, g.first.data(), kSamples);
    ReadTrace(ar, g.second.data(), kSamples);
    // Records after "1.00" carry their interval.
    if (version > QStringLiteral("1.00"))
        ar >> g.interval;
    SetCaption(channel, g.caption);
    GetTrace1(channel) = g.first;
    GetTrace2(channel) = g.second;
    GetIntervalRef(channel) = g.interval;
}

BOOL CRvSpeedDoc::SaveWaveFile(const QString& path, int channel)
{
    return WithFileArchive(path, true, [&](CArchive& ar) { SerializeWave(ar, channel); });
}

BOOL CRvSpeedDoc::LoadWaveFile(const QString& path, int channel)
{
    return WithFileArchive(path, false, [&](CArchive& ar) { SerializeWave(ar, channel); });
}

BOOL CRvSpeedDoc::StoreWave(int n, int channel)
{
    const QString folder = GetSpeedWaveFolder();
    // Without a work folder, or when the folder cannot be prepared, nothing is written.
    if (folder.isEmpty() || !PrepareFolder(folder, FALSE)) {
        AfxMessageBox(kTmpFailure, MB_ICONERROR);
        return 0;
    }
    return SaveWaveFile(GetWaveFilePath(n), channel);
}

BOOL CRvSpeedDoc::RestoreWave(const QString& path, int channel)
{
    // Only an existing regular file is read. A missing graph counts as success with the sample
    // wave, so only a file that exists but cannot be loaded gives a failure.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return LoadWaveFile(path, channel);
    MakeSampleWave(channel);
    return 1;
}

void CRvSpeedDoc::RestoreForSave(int n)
{
    // A graph file that cannot be read would put another graph's traces
    // under this number: the save fails instead.
    if (!RestoreWave(GetWaveFilePath(n), 1))
        AfxThrowArchiveException(CArchiveException::generic, GetWaveFilePath(n));
}

std::vector<int> CRvSpeedDoc::StoredGraphs() const
{
    std::vector<int> stored;
    // Checks numbers 1 to 10 in turn, so the result is ascending.
    for (int n = 1; n <= kGraphs; ++n) {
        const QString wave = GetWaveFilePath(n);
        if (!wave.isEmpty() && QFileInfo(wave).isFile())
            stored.push_back(n);
    }
    return stored;
}

QStringList CRvSpeedDoc::NumberedFilePaths(const QString& path) const
{
    QStringList paths;
    for (int n : StoredGraphs())
        paths << NumberedPath(path, n);
    return paths;
}

BOOL CRvSpeedDoc::SaveNumberedFiles(const QString& path, const QStringList& files)
{
    // A graph captured after the files were chosen is not written: its file
    // may be one the user was never asked about.
    std::vector<int> stored = StoredGraphs();
    // For example, with graphs {1, 3, 4} stored and files listing only the (1) and (4) paths,
    // graphs 1 and 4 are written.
    std::erase_if(stored, [&](int n) { return !files.contains(NumberedPath(path, n)); });
    if (stored.empty()) {
        // Writing nothing is no save.
        AfxMessageBox(IDS_NO_CAPTURED_WAVE, MB_OK | MB_ICONWARNING);
        return 0;
    }
    BOOL result = 1;
    for (int n : stored) {
        // The graph StoreSingle and StoreText write through the save below.
        m_nSaveGraph = n;
        result = OnSaveDocument(NumberedPath(path, n));
        if (!result)
            break;
    }
    // Saving used channel 1 as a working buffer. Graph N1 goes back into it whether or not the
    // saves succeeded.
    RestoreWave(GetWaveFilePath(m_nGraph1), 1);
    return result;
}

// ---- files ----

void CRvSpeedDoc::Serialize(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    const QString path = file ? file->GetFilePath() : QString();
    switch (WaveFileFormOf(path, u".rvs")) {
    case WaveFileForm::Single:
        ar.IsStoring() ? StoreSingle(ar) : LoadSingle(ar);
        return;
    case WaveFileForm::Section:
        ar.IsStoring() ? StoreSection(ar) : LoadSection(ar);
        return;
    case WaveFileForm::Text:
        if (ar.IsStoring()) {
            StoreText(ar);
            return;
        }
        // The text form is write-only, so a text load reaches the exception below.
        break;
    case WaveFileForm::None:
        break;
    }
    // No form fits the name: neither a save nor a load may pretend to have worked.
    AfxThrowArchiveException(CArchiveException::generic, path);
}

void CRvSpeedDoc::StoreSingle(CArchive& ar)
{
    // The saved file is stamped with the current version before it is written.
    m_strFileVersion = kVersion;
    // Channel 1 now holds the graph being saved, and this function leaves it there.
    RestoreForSave(m_nSaveGraph);
    CCharacterCodeConvert convert(CodePage());
    convert.WriteString(ar, m_strFileVersion);
    convert.WriteString(ar, m_strCaption1);
    convert.WriteString(ar, m_strMemo);
    convert.WriteString(ar, m_strDriverType);
    convert.WriteString(ar, m_strSerialNo);
    ar << m_dInterval1;
    WriteTrace(ar, m_trace1First.data(), kSamples);
    WriteTrace(ar, m_trace1Second.data(), kSamples);
    ar << CodePage();
}

void CRvSpeedDoc::LoadSingle(CArchive& ar)
{
    CCharacterCodeConvert convert(CodePage());
    Section s;
    convert.ReadString(ar, s.version);
    const double v = VersionNumber(s.version);
    // Fields by version: 1.0 has type, serial and traces; 1.01 adds caption and memo; 1.1 adds the
    // interval.
    if (v >= 1.0) {
        Graph& g = s.graphs.emplace_back();
        if (v >= 1.01) {
            convert.ReadString(ar, g.caption);
            convert.ReadString(ar, s.memo);
            s.hasMemo = true;
        }
        convert.ReadString(ar, s.driverType);
        s.hasType = true;
        convert.ReadString(ar, s.serial);
        if (v >= 1.1)
            ar >> g.interval;
        ReadTrace(ar, g.first.data(), kSamples);
        ReadTrace(ar, g.second.data(), kSamples);
    }

    // Everything is read: now the document changes.
    ResetToNew();
    m_strFileVersion = s.version;
    if (s.graphs.empty())
        return;
    const Graph& g = s.graphs.front();
    m_strCaption1 = g.caption;
    if (s.hasMemo)
        m_strMemo = s.memo;
    m_strDriverType = s.driverType;
    RefreshTypeMng();
    m_strSerialNo = s.serial;
    m_dInterval1 = g.interval;
    m_trace1First = g.first;
    m_trace1Second = g.second;
    // The file's graph becomes graph 1's temporary file. ResetToNew set N1 to 1, so channel 1
    // shows it.
    StoreWave(1, 1);
}

void CRvSpeedDoc::StoreSection(CArchive& ar)
{
    m_strFileVersion = kVersion;
    CCharacterCodeConvert convert(CodePage());
    convert.WriteString(ar, m_strFileVersion);
    convert.WriteString(ar, m_strMemo);
    convert.WriteString(ar, m_strDriverType);
    convert.WriteString(ar, m_strSerialNo);
    // Graphs without a file are written as the sample wave, because RestoreWave supplies it.
    for (int n = 1; n <= kGraphs; ++n) {
        RestoreForSave(n);
        // From 1.5 on, each graph carries its own interval, written before its caption.
        ar << m_dInterval1;
        convert.WriteString(ar, m_strCaption1);
        WriteTrace(ar, m_trace1First.data(), kSamples);
        WriteTrace(ar, m_trace1Second.data(), kSamples);
    }
    RestoreWave(GetWaveFilePath(m_nGraph1), 1);
    // Comes after all ten graphs. LoadSection reads it only from version 1.5 on.
    StoreAIGainBlock(ar);
}

void CRvSpeedDoc::StoreAIGainBlock(CArchive& ar)
{
    const int codePage = CodePage();
    CCharacterCodeConvert convert(codePage);
    const CAIGainScoreMatrixTable& table = m_tuner.Table();
    // Block layout: model, adopted cell, four scale and factor texts, then table records each led
    // by 0, ended by 1.
    ar << m_strModel;
    ar << table.GetAdoptedG1() << table.GetAdoptedG2();
    ar << table.GetFileScaleText() << table.GetFileFactorText() << table.GetTunedScaleText()
       << table.GetTunedFactorText();

    // The stored results of the tuned values and the smaller ones after them,
    // read through a table of its own: the tuner's table stays as it is.
    auto stored = std::make_unique<CAIGainScoreMatrixTable>();
    stored->SetFolder(GetAIGainFolder());
    QString scale = table.GetTunedScaleText();
    // At most 5 scales × 5 factors = 25 tables, starting at the tuned scale and factor. Only
    // tables that Open finds are written.
    for (int i = 0; i < 5; ++i) {
        // Each scale starts again from the tuned factor.
        QString factor = table.GetTunedFactorText();
        for (int j = 0; j < 5; ++j) {
            int flag = 0;
            if (stored->Open(scale, factor, flag, TRUE)) {
                ar << 0;
                convert.WriteString(ar, scale);
                convert.WriteString(ar, factor);
                convert.WriteString(ar, stored->GetVersion());
                for (int g1 = 0; g1 < CAIGainScoreMatrixTable::kSide; ++g1)
                    for (int g2 = 0; g2 < CAIGainScoreMatrixTable::kSide; ++g2)
                        CAIGainScoreMatrixTable::SerializeCell(ar, *stored->GetCellRecord(g1, g2), codePage);
            }
            factor = m_typeMng.GetNextTimeScale(factor, m_strModel);
            // The "0" result ends the factor walk early, and likewise the scale walk below.
            if (factor == u"0")
                break;
        }
        scale = m_typeMng.GetLowerRange(scale);
        if (scale == u"0")
            break;
    }
    ar << 1;
}

// Reads in three steps: header and ten graphs, then from version 1.5 the AI gain block into
// staging, and only then does the document change.
void CRvSpeedDoc::LoadSection(CArchive& ar)
{
    CCharacterCodeConvert convert(CodePage());
    Section s;
    convert.ReadString(ar, s.version);
    const double v = VersionNumber(s.version);
    const QString staging = CChildFrame::SubfolderOf(GetWorkFolder(), "AIGainLoad");
    if (v >= 1.0) {
        if (v >= 1.01) {
            convert.ReadString(ar, s.memo);
            s.hasMemo = true;
        }
        convert.ReadString(ar, s.driverType);
        s.hasType = true;
        convert.ReadString(ar, s.serial);
        // Between 1.1 and 1.5 one interval serves all ten graphs; before 1.1 the default.
        double interval = 2.0;
        if (v >= 1.1 && v < 1.5)
            ar >> interval;
        s.graphs.resize(kGraphs);
        for (Graph& g : s.graphs) {
            g.interval = interval;
            if (v >= 1.5)
                ar >> g.interval;
            convert.ReadString(ar, g.caption);
            ReadTrace(ar, g.first.data(), kSamples);
            ReadTrace(ar, g.second.data(), kSamples);
        }
        if (v >= 1.5) {
            try {
                LoadAIGainBlock(ar, s, staging);
            } catch (...) {
                if (!staging.isEmpty())
                    DeleteFolderTree(staging);
                throw;
            }
        }
    }

    // Everything is read: now the document changes.
    ResetToNew();
    m_strFileVersion = s.version;
    if (s.graphs.empty())
        return;
    if (s.hasMemo)
        m_strMemo = s.memo;
    m_strDriverType = s.driverType;
    RefreshTypeMng();
    m_strSerialNo = s.serial;
    // Each graph passes through channel 1 to become temporary file n. Channel 1 holds graph 10
    // until it is reloaded below.
    for (int n = 1; n <= kGraphs; ++n) {
        const Graph& g = s.graphs[static_cast<size_t>(n - 1)];
        m_dInterval1 = g.interval;
        m_strCaption1 = g.caption;
        m_trace1First = g.first;
        m_trace1Second = g.second;
        StoreWave(n, 1);
    }
    // The channels show graphs 1 and 2, matching the N1 = 1 and N2 = 2 that ResetToNew set.
    RestoreWave(GetWaveFilePath(1), 1);
    RestoreWave(GetWaveFilePath(2), 2);
    // Only a 1.5 or later file replaces the AI gain results.
    if (s.hasAIGain)
        CommitAIGainBlock(s, staging);
}

void CRvSpeedDoc::LoadAIGainBlock(CArchive& ar, Section& s, const QString& staging)
{
    const int codePage = CodePage();
    s.hasAIGain = true;
    ar >> s.model;
    ar >> s.adoptedG1 >> s.adoptedG2;
    ar >> s.fileScale >> s.fileFactor >> s.tunedScale >> s.tunedFactor;

    // The staging folder is prepared lazily, at the first table that can name a file.
    bool stagingReady = false;
    auto table = std::make_unique<CAIGainScoreMatrixTable>();
    int marker = 0;
    ar >> marker;
    while (marker == 0) {
        QString scale, factor, version;
        // Each record is read whole, cells included, even when it will be left out, so the archive
        // stays in step for the next marker.
        ar >> scale >> factor >> version;
        table->SetFileIdentity(scale, factor);
        table->SetVersion(version);
        for (int g1 = 0; g1 < CAIGainScoreMatrixTable::kSide; ++g1)
            for (int g2 = 0; g2 < CAIGainScoreMatrixTable::kSide; ++g2)
                CAIGainScoreMatrixTable::SerializeCell(ar, *table->GetCellRecord(g1, g2), codePage);
        // A table whose texts cannot name a file is read past and left out.
        if (!CAIGainScoreMatrixTable::MakeFileName(scale, factor).isEmpty()) {
            if (!stagingReady)
                stagingReady = !staging.isEmpty() && PrepareFolder(staging, TRUE);
            table->SetFolder(staging);
            // A failure only marks the section. Reading goes on, so the rest of the archive is
            // still consumed.
            if (!stagingReady || !table->Save(0))
                s.tableWriteFailed = true;
        }
        // Keeps the last record read, including one that could not name a file.
        s.lastTable = std::move(table);
        table = std::make_unique<CAIGainScoreMatrixTable>();
        ar >> marker;
    }
}

void CRvSpeedDoc::CommitAIGainBlock(Section& s, const QString& staging)
{
    // Staged tables are handed over only at commit, after the whole file was read.
    const BOOL ok = ReplaceFolderFiles(GetAIGainFolder(), staging);
    // A failed transfer or table write is reported, but the model and table identities below are
    // still applied.
    if (!ok || s.tableWriteFailed)
        AfxMessageBox(kTmpFailure, MB_ICONERROR);

    m_strModel = s.model;
    CAIGainScoreMatrixTable& table = m_tuner.Table();
    table.SetAdoptedCell(s.adoptedG1, s.adoptedG2);
    table.SetTunedIdentity(s.tunedScale, s.tunedFactor);
    // Without any table record, the tuner keeps its current cells.
    if (s.lastTable)
        table.SwapCells(*s.lastTable);
    table.SetFileIdentity(s.fileScale, s.fileFactor);
}

// Export layout: version, caption, memo, type, serial, interval, a blank line, the first trace, a
// blank line, the second trace, and the code page.
void CRvSpeedDoc::StoreText(CArchive& ar)
{
    RestoreForSave(m_nSaveGraph);
    m_strFileVersion = kVersion;
    CCharacterCodeConvert convert(CodePage());
    convert.WriteLine(ar, kVersion);
    convert.WriteLine(ar, m_strCaption1);
    convert.WriteLine(ar, m_strMemo);
    convert.WriteLine(ar, m_strDriverType);
    convert.WriteLine(ar, m_strSerialNo);
    // For example, 2.0 becomes " 2.0 ms".
    convert.WriteLine(ar, Format(QStringLiteral("%4.1f ms"), m_dInterval1));
    convert.WriteLine(ar, QString());
    for (double value : m_trace1First)
        convert.WriteLine(ar, Format(QStringLiteral("%7.1f"), value));
    convert.WriteLine(ar, QString());
    for (double value : m_trace1Second)
        convert.WriteLine(ar, Format(QStringLiteral("%7.1f"), value));
    convert.WriteLine(ar, Format(QStringLiteral("%d"), CodePage()));
}
