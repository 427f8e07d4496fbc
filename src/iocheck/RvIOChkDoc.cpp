/*
 * Holds an I/O monitoring record: six strings, a sample count, three fixed arrays of kMaxSamples
 * values (signal words, times and auxiliary values) and the I/O parameters, plus cursors and view
 * settings that OnNewDocument resets. Serialize accepts only paths marked as records. Store writes
 * the full arrays whatever the count. Load reads into a Record first and changes the document only
 * after the last read, so a read that throws leaves the document as it was. The version string
 * picks the layout: below 1.0 nothing follows it, 1.0 holds kOldSamples entries an array, 1.01
 * holds kMaxSamples, and 1.1 adds the parameters.
 */
#include "iocheck/RvIOChkDoc.h"

#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"
#include "waveform/WaveformArchive.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {

const QString kVersion = QStringLiteral("Ver 1.10");

int CodePage() { return AfxGetRvSuiteApp().GetCodePage(); }

// The record is written and read only under these names (anywhere in the path).
bool IsRecordPath(const QString& path)
{
    for (const char* mark : {".RVI", ".rvi", ".rva", ".RVA"})
        if (path.contains(QLatin1String(mark)))
            return true;
    return false;
}

bool IsContainerPath(const QString& path)
{
    const QString ext = PathExtension(path);
    return ext == u".rva" || ext == u".RVA";
}

// A length-prefixed string of the code page, as CCharacterCodeConvert writes
// it; a string the data does not hold whole ends the read (endOfFile).
QString ReadWholeString(CArchive& ar, int codePage)
{
    // Reading in steps of 65536 bytes means a damaged length prefix allocates only as far as the
    // data really goes before the short read throws.
    constexpr ULONGLONG kStep = 1 << 16;
    const ULONGLONG length = ar.ReadStringLength();
    QByteArray bytes;
    while (static_cast<ULONGLONG>(bytes.size()) < length) {
        const ULONGLONG step = std::min(length - static_cast<ULONGLONG>(bytes.size()), kStep);
        const qsizetype old = bytes.size();
        bytes.resize(old + static_cast<qsizetype>(step));
        if (ar.Read(bytes.data() + old, static_cast<UINT>(step)) != step)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // The string ends at its first NUL byte, before the code-page conversion.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return FromCodePage(bytes, codePage);
}

void WriteInts(CArchive& ar, const std::int32_t* values, int n)
{
    // Each value goes out as four little-endian bytes, all in one write.
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 4);
    for (int i = 0; i < n; ++i)
        qToLittleEndian(values[i], bytes.data() + static_cast<size_t>(i) * 4);
    ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void ReadInts(CArchive& ar, std::int32_t* values, int n)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 4);
    // On a short read nothing is stored into values.
    if (ar.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (int i = 0; i < n; ++i)
        values[i] = qFromLittleEndian<std::int32_t>(bytes.data() + static_cast<size_t>(i) * 4);
}

} // namespace

// What a record holds, read completely before the document changes.
struct CRvIOChkDoc::Record {
    QString version;
    QString startTime;
    QString stopTime;
    QString memo;
    QString type;
    QString serial;
    std::int32_t count = 0;
    int entries = 0;  // per array
    std::vector<std::int32_t> words;
    std::vector<std::int32_t> times;
    std::vector<std::int32_t> aux;
    bool hasParams = false;
    std::int16_t params[kIOParamCount] = {};
};

CRvIOChkDoc::CRvIOChkDoc()
    : m_pSampleWords(new std::int32_t[kMaxSamples]())
    , m_pSampleTimes(new std::int32_t[kMaxSamples]())
    , m_pAuxValues(new std::int32_t[kMaxSamples]())
{
}

CRvIOChkDoc::~CRvIOChkDoc() = default;

void CRvIOChkDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }

// Clamped so readers of the arrays never go past kMaxSamples nor take a negative count.
int CRvIOChkDoc::ValidSampleCount() const { return std::clamp<std::int32_t>(m_nSampleCount, 0, kMaxSamples); }

BOOL CRvIOChkDoc::OnNewDocument()
{
    if (!CCheckSubDoc::OnNewDocument())
        return FALSE;
    m_strVersion = kVersion;
    const CRvDocManager* manager = GetRvDocManager();
    m_strDriverType = manager && manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    UpdateType();
    m_strModel = QStringLiteral("RV Series");
    m_strSerialNo.clear();
    m_dZoom = 1.0;
    m_cursor1 = {};
    m_cursor2 = {};
    m_nViewMode = 0;
    m_nRealTimeWindow = 10000;
    m_dwSelectMask = kDefaultMask;
    m_nSampleCount = 0;
    m_nScrollPos = 0;
    m_bShowInterval = 0;
    m_textColour = RGB(255, 255, 255);
    return TRUE;
}

BOOL CRvIOChkDoc::SaveModified()
{
    const QString& path = GetPathName();
    // Only unsaved documents and .RVI/.rvi files can prompt to save; under any other name, such as
    // a .rva container, the modified flag is dropped first.
    if (!path.isEmpty() && !path.contains(QStringLiteral(".RVI")) && !path.contains(QStringLiteral(".rvi")))
        SetModifiedFlag(FALSE);
    return CCheckSubDoc::SaveModified();
}

void CRvIOChkDoc::Serialize(CArchive& ar)
{
    // With no file behind the archive the path is empty, and the check below throws.
    const CFile* file = ar.GetFile();
    const QString path = file ? file->GetFilePath() : QString();
    // Under any other name there is no record to write or read; a save that
    // wrote nothing must not look like a saved file.
    if (!IsRecordPath(path))
        AfxThrowArchiveException(CArchiveException::generic, path);
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CRvIOChkDoc::Store(CArchive& ar)
{
    m_strVersion = kVersion;
    CCharacterCodeConvert convert(CodePage());
    convert.WriteString(ar, m_strVersion);
    convert.WriteString(ar, m_strStartTime);
    convert.WriteString(ar, m_strStopTime);
    convert.WriteString(ar, m_strMemo);
    convert.WriteString(ar, m_strDriverType);
    convert.WriteString(ar, m_strSerialNo);
    // The count written is clamped, but every one of the kMaxSamples entries of each array follows
    // it.
    ar << static_cast<std::int32_t>(ValidSampleCount());
    WriteInts(ar, m_pSampleWords.get(), kMaxSamples);
    WriteInts(ar, m_pSampleTimes.get(), kMaxSamples);
    WriteInts(ar, m_pAuxValues.get(), kMaxSamples);
    for (std::int16_t value : m_nIOParams)
        ar << value;
    const CFile* file = ar.GetFile();
    // The code page closes the record except inside .rva/.RVA containers; an archive with no file
    // also gets it.
    if (!file || !IsContainerPath(file->GetFilePath()))
        ar << static_cast<std::int32_t>(CodePage());
}

void CRvIOChkDoc::Load(CArchive& ar)
{
    const int codePage = CodePage();
    Record r;
    r.version = ReadWholeString(ar, codePage);
    const double version = VersionNumber(r.version);
    // A version below 1.0 stops after the version string, and the document is left as new with
    // only that string taken.
    if (version >= 1.0) {
        r.startTime = ReadWholeString(ar, codePage);
        r.stopTime = ReadWholeString(ar, codePage);
        r.memo = ReadWholeString(ar, codePage);
        r.type = ReadWholeString(ar, codePage);
        r.serial = ReadWholeString(ar, codePage);
        ar >> r.count;
        // The arrays are read in the order Store writes them, each r.entries long whatever the
        // count.
        r.entries = version >= 1.01 ? kMaxSamples : kOldSamples;
        // The count never reaches past the entries the record holds.
        r.count = std::clamp<std::int32_t>(r.count, 0, r.entries);
        for (auto* array : {&r.words, &r.times, &r.aux}) {
            array->resize(static_cast<size_t>(r.entries));
            ReadInts(ar, array->data(), r.entries);
        }
        if (version >= 1.1) {
            for (std::int16_t& value : r.params)
                ar >> value;
            r.hasParams = true;
        }
    }

    // Everything is read: now the document changes.
    OnNewDocument();
    // Overrides the current version that OnNewDocument just set, so the document reports the
    // record's version.
    m_strVersion = r.version;
    if (version < 1.0)
        return;
    m_strStartTime = r.startTime;
    m_strStopTime = r.stopTime;
    m_strMemo = r.memo;
    m_strDriverType = r.type;
    UpdateType();
    m_strSerialNo = r.serial;
    m_nSampleCount = r.count;
    // Copies r.entries values into the start of each array.
    std::copy(r.words.begin(), r.words.end(), m_pSampleWords.get());
    std::copy(r.times.begin(), r.times.end(), m_pSampleTimes.get());
    std::copy(r.aux.begin(), r.aux.end(), m_pAuxValues.get());
    // Older records carry no parameters, and m_nIOParams is then not assigned here.
    if (r.hasParams)
        std::copy(std::begin(r.params), std::end(r.params), m_nIOParams);
    m_bLoaded = 1;
}
