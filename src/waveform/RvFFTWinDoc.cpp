/*
 * Holds an FFT document: two displays, each with a 1000-sample wave, 256-bin gain and phase, a
 * label and a slot number, plus head texts (version, driver type, model, serial, filter
 * parameters). Numbered slots live as small files in the work folder's RvFFTWav subfolder.
 * SaveSlot writes one display into a slot file, and RestoreSlot brings one back, filling test data
 * when the file is missing. Serialize chooses by file name between a one-slot file, a section
 * holding every slot, and a text export that can only be stored. Loads read everything into
 * Contents first, then reset and commit, spreading the slots into slot files through display 1.
 * Stores pull each slot back from its file into display 1 before writing it.
 */
#include "waveform/RvFFTWinDoc.h"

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
#include <vector>

namespace {

// Every store writes kVersion; a new document carries kNewVersion until it is stored.
const QString kVersion = QStringLiteral("Ver 1.40");
const QString kNewVersion = QStringLiteral("Ver 1.30");
// Slot files carry their own version text, which LoadSlotFile reads but does not check.
const QString kSlotVersion = QStringLiteral("1.00");
const QString kTmpFailure = QStringLiteral("Tmp file I/O failure");

// Every string conversion uses this code page, and single, slot and text files end with its
// number.
int CodePage() { return AfxGetRvSuiteApp().GetCodePage(); }

// The filter parameter texts: printed name and the value of a new document.
struct FilterInfo {
    const char* name;
    const char* def;
};

// The entries are in file order: ReadHead and the stores walk m_astrFilterPrm by index, matching
// this table. Names are padded to one width for printing.
constexpr FilterInfo kFilters[CRvFFTWinDoc::kFilterCount] = {
    {"Low-pass filter 1  ", "200"}, {"Low-pass filter 2  ", "500"}, {"Notch filter 1     ", "500"},
    {"Notch filter 2     ", "500"}, {"Filter switch      ", "1"},   {"Random gain        ", "500"},
    {"Q value of notch 1 ", "1"},   {"Q value of notch 2 ", "1"},
};

} // namespace

// One slot as a file carries it.
struct CRvFFTWinDoc::Slot {
    QString label;
    Wave wave{};
    Spectrum gain{};
    Spectrum phase{};
};

// What an ".rvf" file or a container section holds, read completely before
// anything of the document changes.
struct CRvFFTWinDoc::Contents {
    // hasHead is set only by ReadHead. A version below 1.0 leaves hasHead false and items empty,
    // so the commit only resets to new and keeps the version text.
    QString version;
    bool hasHead = false;
    QString driverType;
    QString serial;
    std::array<QString, kFilterCount> filters;
    bool hasLabel = false;
    std::vector<Slot> items;
};

QString CRvFFTWinDoc::FilterName(int index)
{
    // An index outside 0..kFilterCount-1 gives an empty string.
    return index >= 0 && index < kFilterCount ? QString::fromLatin1(kFilters[index].name) : QString();
}

QString CRvFFTWinDoc::FilterDefault(int index)
{
    return index >= 0 && index < kFilterCount ? QString::fromLatin1(kFilters[index].def) : QString();
}

CRvFFTWinDoc::CRvFFTWinDoc() = default;

CRvFFTWinDoc::~CRvFFTWinDoc() = default;

// ---- new document ----

BOOL CRvFFTWinDoc::OnNewDocument()
{
    if (!CFFTSubDoc::OnNewDocument())
        return FALSE;
    ResetToNew();
    return TRUE;
}

void CRvFFTWinDoc::ResetToNew()
{
    m_strVersion = kNewVersion;
    m_nPointCount = 1000;
    const CRvDocManager* manager = GetRvDocManager();
    // A known driver type from the manager is used; otherwise string 5004.
    m_strDriverType = manager && manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    // Needed after every change of m_strDriverType, so the type manager follows the text.
    RefreshTypeMng();
    m_strModel = QStringLiteral("RV Series");
    m_strSerialNo = QStringLiteral("Serial No.");
    for (int i = 0; i < kFilterCount; ++i)
        m_astrFilterPrm[static_cast<size_t>(i)] = FilterDefault(i);
    // The labels stay as they are: they belong to the slots.
    for (int display : {1, 2}) {
        const QString label = GetLabel(display);
        FillTestData(display);
        SetLabel(display, label);
    }
    m_captionColour = RGB(255, 255, 255);
    m_nGraphCode1 = 0;
    m_nGraphCode2 = 2;
    m_bDoubleGraph = 1;
    m_display1.slot = 1;
    m_display2.slot = 1;
}

void CRvFFTWinDoc::RefreshTypeMng() { m_typeMng.SetTypeByName(m_strDriverType); }

BOOL CRvFFTWinDoc::SaveModified()
{
    const QString& path = GetPathName();
    // A path that has no ".RVF" or ".rvf" in it is marked unmodified before the base check. The
    // test is contains, not an ending: "a.rvf.bak" counts as rvf, while ".Rvf" does not.
    if (!path.isEmpty() && !path.contains(QStringLiteral(".RVF")) && !path.contains(QStringLiteral(".rvf")))
        SetModifiedFlag(FALSE);
    return CFFTSubDoc::SaveModified();
}

// ---- displays and slots ----

QString CRvFFTWinDoc::GetSlotFileName(int slot) { return Format(QStringLiteral("%d"), slot) + QStringLiteral(".fftwav"); }

QString CRvFFTWinDoc::GetFFTWaveFolder() const { return CChildFrame::SubfolderOf(GetWorkFolder(), "RvFFTWav"); }

QString CRvFFTWinDoc::GetSlotFilePath(int slot) const
{
    const QString folder = GetFFTWaveFolder();
    // With no folder the path is empty, which RestoreSlot treats as a missing file.
    return folder.isEmpty() ? QString() : folder + GetSlotFileName(slot);
}

QString CRvFFTWinDoc::GetDisplayCaption(int display) const
{
    const Display& d = GetDisplay(display);
    if (d.label.isEmpty())
        return Format(QStringLiteral("No.%d"), d.slot);
    return Format(QStringLiteral("No.%d ["), d.slot) + d.label + QStringLiteral("]");
}

void CRvFFTWinDoc::FillTestData(int display)
{
    Display& d = GetDisplay(display);
    for (int i = 0; i < kSamples; ++i)
        d.wave[static_cast<size_t>(i)] = std::sin(i * 3.14159265 / 180);
    for (int k = 0; k < kBins; ++k) {
        d.gain[static_cast<size_t>(k)] = 1.0 / (k + 1);
        d.phase[static_cast<size_t>(k)] = 0.0;
    }
    d.label.clear();
}

void CRvFFTWinDoc::CopyDisplay()
{
    // The slot number of display 2 is left as it is; only data and label are copied.
    m_display2.wave = m_display1.wave;
    m_display2.gain = m_display1.gain;
    m_display2.phase = m_display1.phase;
    m_display2.label = m_display1.label;
}

BOOL CRvFFTWinDoc::StoreSlotFile(const QString& path, int display)
{
    // Slot file layout: version, label, wave, gain, phase, then the code page, which LoadSlotFile
    // does not read back.
    return WithFileArchive(path, true, [&](CArchive& ar) {
        const Display& d = GetDisplay(display);
        CCharacterCodeConvert convert(CodePage());
        convert.WriteString(ar, kSlotVersion);
        convert.WriteString(ar, d.label);
        WriteTrace(ar, d.wave.data(), kSamples);
        WriteTrace(ar, d.gain.data(), kBins);
        WriteTrace(ar, d.phase.data(), kBins);
        ar << CodePage();
    });
}

BOOL CRvFFTWinDoc::LoadSlotFile(const QString& path, int display)
{
    // The file is read into a local Slot, so the display changes only when the whole read
    // succeeds.
    Slot s;
    const BOOL read = WithFileArchive(path, false, [&](CArchive& ar) {
        CCharacterCodeConvert convert(CodePage());
        QString version;
        convert.ReadString(ar, version);
        convert.ReadString(ar, s.label);
        ReadTrace(ar, s.wave.data(), kSamples);
        ReadTrace(ar, s.gain.data(), kBins);
        ReadTrace(ar, s.phase.data(), kBins);
    });
    if (!read)
        return FALSE;
    Display& d = GetDisplay(display);
    d.label = s.label;
    d.wave = s.wave;
    d.gain = s.gain;
    d.phase = s.phase;
    return TRUE;
}

BOOL CRvFFTWinDoc::RestoreSlot(const QString& path, int display)
{
    // A missing file gives test data and TRUE; only an existing file that cannot be read gives
    // FALSE.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return LoadSlotFile(path, display);
    FillTestData(display);
    return TRUE;
}

BOOL CRvFFTWinDoc::SaveSlot(int slot, int display)
{
    const QString folder = GetFFTWaveFolder();
    if (folder.isEmpty() || !PrepareFolder(folder, FALSE)) {
        AfxMessageBox(kTmpFailure, MB_ICONERROR);
        return FALSE;
    }
    return StoreSlotFile(GetSlotFilePath(slot), display);
}

void CRvFFTWinDoc::RestoreForSave(int slot)
{
    // A slot file that cannot be read would put another slot's data under
    // this number: the save fails instead.
    if (!RestoreSlot(GetSlotFilePath(slot), 1))
        AfxThrowArchiveException(CArchiveException::generic, GetSlotFilePath(slot));
}

QStringList CRvFFTWinDoc::NumberedFilePaths(const QString& path) const
{
    QStringList paths;
    // One path per slot, 1..kSlots.
    for (int n = 1; n <= kSlots; ++n)
        paths << NumberedPath(path, n);
    return paths;
}

BOOL CRvFFTWinDoc::SaveNumberedFiles(const QString& path, const QStringList& files)
{
    BOOL result = TRUE;
    for (int n = 1; n <= kSlots; ++n) {
        // Only the numbered paths listed in files are saved. m_nSaveSlot selects the slot that
        // StoreSingle or StoreText writes, and the first failure stops the loop.
        if (!files.contains(NumberedPath(path, n)))
            continue;
        m_nSaveSlot = n;
        result = OnSaveDocument(NumberedPath(path, n));
        if (!result)
            break;
    }
    // Each save loaded its slot into display 1, so display 1 is reloaded from its own slot
    // afterwards, whether or not the saves succeeded.
    RestoreSlot(GetSlotFilePath(m_display1.slot), 1);
    return result;
}

// ---- files ----

void CRvFFTWinDoc::Serialize(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    const QString path = file ? file->GetFilePath() : QString();
    switch (WaveFileFormOf(path, u".rvf")) {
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
        // Loading a text form falls through to the exception below.
        break;
    case WaveFileForm::None:
        break;
    }
    // No form fits the name: neither a save nor a load may pretend to have worked.
    AfxThrowArchiveException(CArchiveException::generic, path);
}

void CRvFFTWinDoc::ReadHead(CArchive& ar, Contents& c)
{
    CCharacterCodeConvert convert(CodePage());
    convert.ReadString(ar, c.driverType);
    convert.ReadString(ar, c.serial);
    for (QString& f : c.filters)
        convert.ReadString(ar, f);
    c.hasHead = true;
}

void CRvFFTWinDoc::CommitHead(const Contents& c)
{
    // Resetting first gives everything the file lacks its new-document value. The version is taken
    // from the file even when it was not understood.
    ResetToNew();
    m_strVersion = c.version;
    if (!c.hasHead)
        return;
    m_strDriverType = c.driverType;
    RefreshTypeMng();
    m_strSerialNo = c.serial;
    m_astrFilterPrm = c.filters;
}

void CRvFFTWinDoc::StoreSingle(CArchive& ar)
{
    m_strVersion = kVersion;
    CCharacterCodeConvert convert(CodePage());
    convert.WriteString(ar, m_strVersion);
    convert.WriteString(ar, m_strDriverType);
    convert.WriteString(ar, m_strSerialNo);
    for (const QString& f : m_astrFilterPrm)
        convert.WriteString(ar, f);
    // Display 1 is replaced by the slot's file after the head is written; an unreadable slot file
    // throws and aborts the save.
    RestoreForSave(m_nSaveSlot);
    WriteTrace(ar, m_display1.wave.data(), kSamples);
    WriteTrace(ar, m_display1.gain.data(), kBins);
    WriteTrace(ar, m_display1.phase.data(), kBins);
    convert.WriteString(ar, m_display1.label);
    // Layout: version, type, serial, filters, wave, gain, phase, label, code page. The label comes
    // after the traces here but before them in sections.
    ar << CodePage();
}

void CRvFFTWinDoc::LoadSingle(CArchive& ar)
{
    CCharacterCodeConvert convert(CodePage());
    Contents c;
    convert.ReadString(ar, c.version);
    const double v = VersionNumber(c.version);
    // Below 1.0 nothing more is read; from 1.0 the head and traces are read, and from 1.4 the
    // label as well.
    if (v >= 1.0) {
        ReadHead(ar, c);
        Slot& s = c.items.emplace_back();
        ReadTrace(ar, s.wave.data(), kSamples);
        ReadTrace(ar, s.gain.data(), kBins);
        ReadTrace(ar, s.phase.data(), kBins);
        // Files from "Ver 1.40" on carry the time stamp of their measurement.
        if (v >= 1.4) {
            convert.ReadString(ar, s.label);
            c.hasLabel = true;
        }
    }

    // Everything is read: now the document changes.
    CommitHead(c);
    if (c.items.empty())
        return;
    const Slot& s = c.items.front();
    m_display1.wave = s.wave;
    m_display1.gain = s.gain;
    m_display1.phase = s.phase;
    // A file without a time stamp gets none, not that of another measurement.
    m_display1.label = s.label;
    // The loaded slot becomes slot file 1 and is also shown in display 2.
    SaveSlot(1, 1);
    CopyDisplay();
}

void CRvFFTWinDoc::StoreSection(CArchive& ar)
{
    m_strVersion = kVersion;
    CCharacterCodeConvert convert(CodePage());
    convert.WriteString(ar, m_strVersion);
    convert.WriteString(ar, m_strDriverType);
    convert.WriteString(ar, m_strSerialNo);
    for (const QString& f : m_astrFilterPrm)
        convert.WriteString(ar, f);
    for (int n = 1; n <= kSlots; ++n) {
        RestoreForSave(n);
        // Per slot the label comes first, then wave, gain and phase.
        convert.WriteString(ar, m_display1.label);
        WriteTrace(ar, m_display1.wave.data(), kSamples);
        WriteTrace(ar, m_display1.gain.data(), kBins);
        WriteTrace(ar, m_display1.phase.data(), kBins);
    }
    // Display 1 goes back to its own slot after every slot has passed through it.
    RestoreSlot(GetSlotFilePath(m_display1.slot), 1);
}

void CRvFFTWinDoc::LoadSection(CArchive& ar)
{
    CCharacterCodeConvert convert(CodePage());
    Contents c;
    convert.ReadString(ar, c.version);
    if (VersionNumber(c.version) >= 1.0) {
        ReadHead(ar, c);
        // The section always holds kSlots slots, each read in full.
        c.items.resize(kSlots);
        for (Slot& s : c.items) {
            convert.ReadString(ar, s.label);
            ReadTrace(ar, s.wave.data(), kSamples);
            ReadTrace(ar, s.gain.data(), kBins);
            ReadTrace(ar, s.phase.data(), kBins);
        }
    }

    // Everything is read: now the document changes.
    CommitHead(c);
    if (c.items.empty())
        return;
    // Each slot passes through display 1 into its own slot file.
    for (int n = 1; n <= kSlots; ++n) {
        const Slot& s = c.items[static_cast<size_t>(n - 1)];
        m_display1.label = s.label;
        m_display1.wave = s.wave;
        m_display1.gain = s.gain;
        m_display1.phase = s.phase;
        SaveSlot(n, 1);
    }
    // CommitHead set display 1's slot to 1, so slot 1 is shown in both displays.
    RestoreSlot(GetSlotFilePath(1), 1);
    CopyDisplay();
}

void CRvFFTWinDoc::StoreText(CArchive& ar)
{
    m_strVersion = kVersion;
    RestoreForSave(m_nSaveSlot);
    CCharacterCodeConvert convert(CodePage());
    // Text layout: version, label, type, model, serial, then a blank line before the filters and
    // before each of the wave, gain and phase blocks, with the code page last.
    convert.WriteLine(ar, m_strVersion);
    convert.WriteLine(ar, m_display1.label);
    convert.WriteLine(ar, m_strDriverType);
    convert.WriteLine(ar, m_strModel);
    convert.WriteLine(ar, m_strSerialNo);
    convert.WriteLine(ar, QString());
    for (const QString& f : m_astrFilterPrm)
        convert.WriteLine(ar, Format(QStringLiteral("%s"), f));
    convert.WriteLine(ar, QString());
    for (double value : m_display1.wave)
        convert.WriteLine(ar, Format(QStringLiteral("%7.1f"), value));
    convert.WriteLine(ar, QString());
    for (double value : m_display1.gain)
        convert.WriteLine(ar, Format(QStringLiteral("%7.1f"), value));
    convert.WriteLine(ar, QString());
    for (double value : m_display1.phase)
        convert.WriteLine(ar, Format(QStringLiteral("%7.1f"), value));
    convert.WriteLine(ar, Format(QStringLiteral("%d"), CodePage()));
}
