/*
 * Holds one driver's edit data and reads and writes it as a versioned record, stand-alone or for
 * the container, choosing the form from the file path's extension. A load first resets the
 * document through OnNewDocument, then reads only the fields that the record's version carries. If
 * the load throws, a snapshot taken beforehand is put back and the exception still reaches the
 * caller. ContainerRecord runs the container form into memory so two documents can be compared.
 * ImportProgramText parses NC program text into separate slots and changes the document only once
 * the whole file has been accepted and the user has confirmed.
 */
#include "editdata/SBookWinDoc.h"

#include "editdata/EditDataNumbers.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <memory>

namespace {

// A reset sets the file version to 1.30, and writing always stamps 1.50. LoadRecord reads the
// number after the first four characters, so "Ver 1.50" gives 1.5.
const QString kFirmwareAfterReset = QStringLiteral("Ver4.00.00QP3");
const QString kVersionAfterReset = QStringLiteral("Ver 1.30");
const QString kVersionWritten = QStringLiteral("Ver 1.50");

int UiCodePage()
{
    return AfxGetRvSuiteApp().GetCodePage();
}

// A code as the record writes it: the 16-bit value read as unsigned.
QString CodeText(std::int16_t code)
{
    // For example, code -1 becomes 0xFFFF and is written as "65535".
    return Format(QStringLiteral("%d"), static_cast<unsigned>(static_cast<std::uint16_t>(code)));
}

// A code text read back: its leading number cut to 16 bits.
std::int16_t CodeFromText(const QString& text)
{
    // Reverses CodeText: "65535" gives 65535, then 0xFFFF, then -1. A larger number wraps, so
    // "70000" keeps 4464.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long>(LeadingLong(text))));
}

[[noreturn]] void ThrowBadRecord()
{
    // Serialize catches this and restores the snapshot, so a bad count or slot number leaves the
    // previous data in place.
    AfxThrowArchiveException(CArchiveException::badIndex);
}

// The count of a program or segment list: at most one entry per slot.
int ReadListCount(CArchive& ar)
{
    int count = 0;
    ar >> count;
    // 0 to 1000 is accepted, because a list holds at most one entry for each of the 1000 slots.
    if (count < 0 || count > CSBookWinDoc::kProgramSlots)
        ThrowBadRecord();
    return count;
}

int ReadSlotNumber(CArchive& ar)
{
    int number = 0;
    ar >> number;
    // The number indexes the slot arrays directly, so 1000 or above would fall outside them.
    if (number < 0 || number >= CSBookWinDoc::kProgramSlots)
        ThrowBadRecord();
    return number;
}

} // namespace

// Everything a failed load must give back.
struct CSBookWinDoc::Snapshot {
    // The program and segment counts are not held here, because Restore recounts them from the
    // slots.
    QString model, driverType, firmware, fileVersion, serial, ifSpec;
    int maxSpeed = 0, paramCount = 0, clearScope = 0, pointTable = 0;
    QStringList programs, segments, replies, params;
    std::vector<int> flags;
    _STPOINTTBL common;
    std::vector<_STPOINTTBL> rows;
    std::int16_t connectedType = 0, editType = 0;
    QString versionText;
};

CSBookWinDoc::CSBookWinDoc() = default;
CSBookWinDoc::~CSBookWinDoc() = default;

BOOL CSBookWinDoc::OnNewDocument()
{
    if (!CDocument::OnNewDocument())
        return FALSE;
    // ResetScope sets m_nClearScope back to 0, so a narrower scope set before this call applies to
    // a single reset only.
    ResetScope(m_nClearScope);
    return TRUE;
}

void CSBookWinDoc::ResetScope(int scope)
{
    // In every scope this becomes 120, which is the bound used by the parameter loops and by
    // StoreRecord.
    m_nParamCount = GetMaxParamNo();
    // ScopeParameters and ScopePointTable keep the programs, the segment data and the store
    // replies.
    if (scope == ScopeAll || scope == ScopePrograms || scope == ScopeKeepType) {
        m_strFileVersion = kVersionAfterReset;
        m_nProgramCount = 0;
        m_nSegmentDataCount = 0;
        for (int i = 0; i < kProgramSlots; ++i) {
            m_strProgram[i].clear();
            m_strStoreReply[i].clear();
            m_strSegmentData[i].clear();
        }
    }
    if (scope == ScopeAll || scope == ScopeParameters || scope == ScopeKeepType) {
        m_strModel = QStringLiteral("RV Series");
        // ScopeKeepType resets the model, speed, serial and parameters but leaves the driver type
        // and the type manager as they are.
        if (scope != ScopeKeepType) {
            CRvDocManager* manager = GetRvDocManager();
            // If there is no manager, or its type is not known, the type falls back to string
            // 5004.
            if (manager && manager->IsKnownDriverType())
                m_strDriverType = manager->GetDriverTypeText();
            else
                m_strDriverType = LoadStringId(5004);
            UpdateTypeManager();
            SyncTypeManager();
        }
        m_nMaxSpeed = 100;
        m_strSerial.clear();
        // The loop runs 0 through 120 inclusive. Slot 0 is cleared here, although records start at
        // 1.
        for (int n = 0; n <= m_nParamCount && n < kParamSlots; ++n) {
            m_strParam[n].clear();
            // The default flags come from the type manager, which has already been updated above
            // unless the scope keeps the type.
            m_nStoreFlag[n] = m_typeMng.GetDefaultStoreFlag(n);
        }
    }
    if (scope == ScopeAll || scope == ScopeKeepType || scope == ScopePointTable) {
        m_bPointTable = 0;
        EmptyPointTableRows();
    }
    // These three steps run in every scope.
    m_nClearScope = 0;
    m_strIfSpec.clear();
    m_strFirmware = kFirmwareAfterReset;
}

void CSBookWinDoc::EmptyPointTableRows()
{
    // The common row is numbered -1, and each of the 64 rows keeps its own index.
    m_commonRow = _STPOINTTBL(-1);
    for (int c = 0; c < kPointRows; ++c)
        m_rows[c] = _STPOINTTBL(static_cast<std::int16_t>(c));
}

void CSBookWinDoc::UpdateTypeManager()
{
    m_typeMng.SetTypeByName(m_strDriverType);
}

void CSBookWinDoc::SyncTypeManager()
{
    m_typeMng.SyncEditType();
}

void CSBookWinDoc::ClearParameters(int alsoInterface)
{
    // All 121 slots are cleared, slot 0 included. The interface spec is cleared only when
    // alsoInterface is exactly 1.
    for (int n = 0; n < kParamSlots; ++n) {
        m_strParam[n].clear();
        m_nStoreFlag[n] = m_typeMng.GetDefaultStoreFlag(n);
    }
    if (alsoInterface == 1)
        m_strIfSpec.clear();
}

void CSBookWinDoc::RecountPrograms()
{
    m_nProgramCount = 0;
    m_nSegmentDataCount = 0;
    // Only non-empty slots count, so the programs need not occupy adjacent slots.
    for (int i = 0; i < kProgramSlots; ++i) {
        if (!m_strProgram[i].isEmpty())
            ++m_nProgramCount;
        if (!m_strSegmentData[i].isEmpty())
            ++m_nSegmentDataCount;
    }
}

CSBookWinDoc::FileForm CSBookWinDoc::FormOfPath(const QString& path)
{
    // The extension as the system gives it: from the last dot of the file name.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString ext = dot > slash ? path.mid(dot) : QString();
    if (ext == u".rvw" || ext == u".RVW")
        return FileForm::StandAlone;
    if (ext == u".rva" || ext == u".RVA")
        return FileForm::Container;
    if (ext == u".txt" || ext == u".TXT")
        return FileForm::Text;
    return FileForm::None;
}

void CSBookWinDoc::Serialize(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    const FileForm form = FormOfPath(file ? file->GetFilePath() : QString());
    if (ar.IsStoring()) {
        switch (form) {
        case FileForm::StandAlone:
            StoreRecord(ar, false);
            break;
        case FileForm::Container:
            StoreRecord(ar, true);
            break;
        case FileForm::Text:
            // If text export is off, nothing is written and no error is raised.
            if (m_bTextExport)
                StoreText(ar);
            break;
        case FileForm::None:
            // No form fits the name: the save must not pretend to have worked.
            AfxThrowArchiveException(CArchiveException::generic, file ? file->GetFilePath() : QString());
        }
        return;
    }
    // Loading a text path, or a path with no known form, leaves the document unchanged.
    if (form != FileForm::StandAlone && form != FileForm::Container)
        return;
    // The snapshot is taken before LoadRecord calls OnNewDocument, so the restore returns the data
    // exactly as it was before the load began.
    const Snapshot before = TakeSnapshot();
    try {
        LoadRecord(ar, form == FileForm::Container);
    } catch (...) {
        Restore(before);
        throw;
    }
}

QByteArray CSBookWinDoc::ContainerRecord()
{
    // Storing marks the record as written; looking at it must not.
    const QString version = m_strFileVersion;
    CMemFile memory;
    // With the path ".rva", the slash index is -1 and the dot index is 0, so FormOfPath would
    // select Container.
    memory.SetFilePath(QStringLiteral(".rva"));
    {
        CArchive ar(&memory, CArchive::store | CArchive::bNoFlushOnDelete);
        StoreRecord(ar, true);
        // Close flushes the archive into the memory file, so Detach after this block takes the
        // complete bytes.
        ar.Close();
    }
    m_strFileVersion = version;
    return memory.Detach();
}

void CSBookWinDoc::StoreRecord(CArchive& ar, bool container)
{
    CCharacterCodeConvert conv(UiCodePage());
    // The version is set before it is written, so a saved document afterwards reports 1.50.
    m_strFileVersion = kVersionWritten;
    conv.WriteString(ar, m_strFileVersion);
    conv.WriteString(ar, m_strDriverType);
    conv.WriteString(ar, m_strSerial);
    conv.WriteString(ar, m_strModel);

    // The counts written are those of the entries written, whatever the members hold.
    RecountPrograms();
    ar << m_nProgramCount;
    for (int i = 0; i < kProgramSlots; ++i) {
        if (m_strProgram[i].isEmpty())
            continue;
        // Each entry is its slot number followed by its text, in increasing slot order.
        ar << i;
        conv.WriteString(ar, m_strProgram[i]);
    }
    ar << m_nSegmentDataCount;
    for (int i = 0; i < kProgramSlots; ++i) {
        if (m_strSegmentData[i].isEmpty())
            continue;
        ar << i;
        conv.WriteString(ar, m_strSegmentData[i]);
    }
    // Parameters 1 to m_nParamCount are written, then their flags as decimal text. Slot 0 is never
    // written.
    for (int n = 1; n <= m_nParamCount && n < kParamSlots; ++n)
        conv.WriteString(ar, m_strParam[n]);
    for (int n = 1; n <= m_nParamCount && n < kParamSlots; ++n)
        conv.WriteString(ar, Format(QStringLiteral("%d"), m_nStoreFlag[n]));
    conv.WriteString(ar, m_typeMng.GetEditTypeText());
    conv.WriteString(ar, m_typeMng.GetVersionText());

    // The container adds the point table flag. Only when that flag is exactly 1 does it add the
    // common row's three codes and, for each of the 64 rows, three codes and two values. The
    // stand-alone form ends with the code page instead.
    if (container) {
        ar << m_bPointTable;
        if (m_bPointTable == 1) {
            conv.WriteString(ar, CodeText(m_commonRow.order));
            conv.WriteString(ar, CodeText(m_commonRow.unit1));
            conv.WriteString(ar, CodeText(m_commonRow.unit2));
            for (const _STPOINTTBL& row : m_rows) {
                conv.WriteString(ar, CodeText(row.order));
                conv.WriteString(ar, CodeText(row.unit1));
                conv.WriteString(ar, CodeText(row.unit2));
                conv.WriteString(ar, row.value1);
                conv.WriteString(ar, row.value2);
            }
        }
    } else {
        ar << UiCodePage();
    }
}

void CSBookWinDoc::LoadRecord(CArchive& ar, bool container)
{
    CCharacterCodeConvert conv(UiCodePage());
    // Fields that older versions lack keep the values this reset gives them.
    OnNewDocument();

    conv.ReadString(ar, m_strFileVersion);
    // "Ver 1.30" gives 1.3. Below 1.0 the load ends here without an error, leaving the reset
    // document with the version text as it was read.
    const double v = LeadingDouble(m_strFileVersion.mid(4));
    if (v < 1.0)
        return;
    // A 1.0 record carries no driver type, so the type from the reset stays.
    if (v > 1.0) {
        conv.ReadString(ar, m_strDriverType);
        UpdateTypeManager();
    }
    conv.ReadString(ar, m_strSerial);
    if (v >= 1.2)
        conv.ReadString(ar, m_strModel);

    // An out-of-range count or slot number throws, and Serialize then restores the earlier data.
    const int programs = ReadListCount(ar);
    for (int k = 0; k < programs; ++k) {
        const int number = ReadSlotNumber(ar);
        conv.ReadString(ar, m_strProgram[number]);
    }
    const int segments = ReadListCount(ar);
    for (int k = 0; k < segments; ++k) {
        const int number = ReadSlotNumber(ar);
        conv.ReadString(ar, m_strSegmentData[number]);
    }

    // The version decides how many parameters were stored: 1.0 has 1 to 71, 1.1 has 1 to 83, and
    // 1.2 onward has 1 to 99.
    int last = 71;
    if (v > 1.0)
        last = 83;
    if (v >= 1.2)
        last = 99;
    for (int n = 1; n <= last; ++n)
        conv.ReadString(ar, m_strParam[n]);
    if (v >= 1.3) {
        // m_nParamCount is 120 after the reset. So versions 1.3 and 1.4 read parameters 100 to 102
        // and flags 1 to 102, while 1.5 reads up to 120 of each, matching what StoreRecord writes.
        const int end = v < 1.5 ? std::min(m_nParamCount, 102) : m_nParamCount;
        for (int n = 100; n <= end; ++n)
            conv.ReadString(ar, m_strParam[n]);
        for (int n = 1; n <= end; ++n) {
            QString flag;
            conv.ReadString(ar, flag);
            const long value = LeadingLong(flag);
            // Any flag text other than 0 or 1 loads as 0.
            m_nStoreFlag[n] = (value == 0 || value == 1) ? static_cast<int>(value) : 0;
        }
        QString text;
        conv.ReadString(ar, text);
        m_typeMng.SetEditTypeText(text);
        conv.ReadString(ar, text);
        m_typeMng.SetVersionText(text);
    }
    // Only containers of version 1.4 or later hold a point table. A flag other than 1 means the
    // record holds none.
    if (v >= 1.4 && container) {
        int flag = 0;
        ar >> flag;
        m_bPointTable = flag == 1 ? 1 : 0;
        if (m_bPointTable) {
            QString text;
            // Row numbers are not stored: they come from position, and setFlag marks each row as
            // read.
            m_commonRow.tableNo = -1;
            conv.ReadString(ar, text);
            m_commonRow.order = CodeFromText(text);
            conv.ReadString(ar, text);
            m_commonRow.unit1 = CodeFromText(text);
            conv.ReadString(ar, text);
            m_commonRow.unit2 = CodeFromText(text);
            m_commonRow.setFlag = 1;
            for (int c = 0; c < kPointRows; ++c) {
                _STPOINTTBL& row = m_rows[c];
                row.tableNo = static_cast<std::int16_t>(c);
                conv.ReadString(ar, text);
                row.order = CodeFromText(text);
                conv.ReadString(ar, text);
                row.unit1 = CodeFromText(text);
                conv.ReadString(ar, text);
                row.unit2 = CodeFromText(text);
                conv.ReadString(ar, row.value1);
                conv.ReadString(ar, row.value2);
                row.setFlag = 1;
            }
        }
    }
    if (v < 1.4)
        SyncTypeManager();
    // The counts come from the slots actually read, not from the record's counts.
    RecountPrograms();
}

void CSBookWinDoc::StoreText(CArchive& ar)
{
    CCharacterCodeConvert conv(UiCodePage());
    for (const QString& program : m_strProgram) {
        if (program.isEmpty())
            continue;
        QString text = program;
        // For example, "memo:O12;G1;" becomes "memo:\r\nO12;\r\nG1;\r\n". ImportProgramText reads
        // this shape back.
        text.replace(QStringLiteral(":"), QStringLiteral(":\r\n"));
        text.replace(QStringLiteral(";"), QStringLiteral(";\r\n"));
        conv.WriteLine(ar, text);
    }
}

CSBookWinDoc::Snapshot CSBookWinDoc::TakeSnapshot() const
{
    Snapshot s;
    s.model = m_strModel;
    s.driverType = m_strDriverType;
    s.firmware = m_strFirmware;
    s.fileVersion = m_strFileVersion;
    s.serial = m_strSerial;
    s.ifSpec = m_strIfSpec;
    s.maxSpeed = m_nMaxSpeed;
    s.paramCount = m_nParamCount;
    s.clearScope = m_nClearScope;
    s.pointTable = m_bPointTable;
    for (int i = 0; i < kProgramSlots; ++i) {
        s.programs << m_strProgram[i];
        s.segments << m_strSegmentData[i];
        s.replies << m_strStoreReply[i];
    }
    for (int n = 0; n < kParamSlots; ++n) {
        s.params << m_strParam[n];
        s.flags.push_back(m_nStoreFlag[n]);
    }
    s.common = m_commonRow;
    s.rows.assign(std::begin(m_rows), std::end(m_rows));
    auto& mng = const_cast<CRvTypeSBookMng&>(m_typeMng);
    s.connectedType = mng.GetType();
    s.editType = mng.GetEditType();
    s.versionText = mng.GetVersionText();
    return s;
}

void CSBookWinDoc::Restore(const Snapshot& s)
{
    m_strModel = s.model;
    m_strDriverType = s.driverType;
    m_strFirmware = s.firmware;
    m_strFileVersion = s.fileVersion;
    m_strSerial = s.serial;
    m_strIfSpec = s.ifSpec;
    m_nMaxSpeed = s.maxSpeed;
    m_nParamCount = s.paramCount;
    m_nClearScope = s.clearScope;
    m_bPointTable = s.pointTable;
    for (int i = 0; i < kProgramSlots; ++i) {
        m_strProgram[i] = s.programs[i];
        m_strSegmentData[i] = s.segments[i];
        m_strStoreReply[i] = s.replies[i];
    }
    for (int n = 0; n < kParamSlots; ++n) {
        m_strParam[n] = s.params[n];
        m_nStoreFlag[n] = s.flags[static_cast<size_t>(n)];
    }
    m_commonRow = s.common;
    for (int c = 0; c < kPointRows; ++c)
        m_rows[c] = s.rows[static_cast<size_t>(c)];
    m_typeMng.SetType(s.connectedType);
    m_typeMng.SetVersionText(s.versionText);
    m_typeMng.SetEditType(s.editType);
    m_typeMng.RecreatePrmInfo();
    // The snapshot holds no counts, so they are recomputed from the restored slots.
    RecountPrograms();
}

BOOL CSBookWinDoc::ImportProgramText(const QString& path)
{
    CFile file;
    CFileException error;
    // An open failure reaches the caller as a CFileException, while a read failure is reported
    // here.
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
        throw error;

    QByteArray bytes;
    try {
        const ULONGLONG length = file.GetLength();
        bytes.resize(static_cast<qsizetype>(length));
        // An empty file skips Read. Resizing to the bytes actually read drops any part a short
        // read did not fill.
        const UINT got = length ? file.Read(bytes.data(), static_cast<UINT>(length)) : 0;
        bytes.resize(got);
        file.Close();
    } catch (const CException&) {
        // On a read error, message 4892 is shown and the document is left unchanged.
        file.Abort();
        AfxMessageBox(4892, MB_ICONWARNING);
        return FALSE;
    }

    // The export writes the UI code page; a byte-order mark says UTF-8.
    QString content;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        content = QString::fromUtf8(bytes.mid(3));
    else
        content = FromCodePage(bytes, UiCodePage());
    // CRLF becomes LF so the split below works. A lone CR stays in the line.
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    auto reject = [] {
        AfxMessageBox(4890, MB_ICONWARNING);
        return FALSE;
    };

    // Programs are gathered here first, so any rejection or a cancel leaves the document
    // untouched.
    QString collected[kProgramSlots];
    QString accumulator;
    int current = -1;
    bool targetInUse = false;
    const QStringList lines = content.split(u'\n');
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(u':');
        const qsizetype o = line.indexOf(u'O');
        // A line with neither ':' nor 'O' continues the current program. If no program has started
        // yet, the file is rejected.
        if (colon < 0 && o < 0) {
            if (current < 0)
                return reject();
            accumulator += line;
            continue;
        }
        // A line holding ':' or 'O' closes the program being gathered.
        if (current >= 0) {
            collected[current] = accumulator;
            accumulator.clear();
            current = -1;
        }
        // A line with ':' but no 'O' is a memo line. It waits in the accumulator for the next
        // header, so "memo:" followed by "O12;" puts "memo:O12;" into slot 12. Any other line
        // between them is rejected, because no program is current.
        if (o < 0) {
            accumulator += line;
            continue;
        }
        // The digits right after an 'O'; start is the index just past it.
        auto digitsAfter = [](const QString& text, qsizetype start, qsizetype& end) {
            end = start;
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
                ++end;
            return text.mid(start, end - start);
        };
        qsizetype end = 0;
        QString digits = digitsAfter(line, o + 1, end);
        // Handles an 'O' inside the memo. For "Old:O5;", no digits follow the first 'O'. The 'O'
        // after the colon gives "5", and end becomes 2 + 4 = 6, which is the index of ';'.
        if (digits.isEmpty() && colon >= 0 && o < colon) {
            const QString after = line.mid(colon + 1);
            // A line such as "Old:" is taken as a memo line.
            if (after.isEmpty()) {
                accumulator += line;
                continue;
            }
            const qsizetype o2 = after.indexOf(u'O');
            if (o2 >= 0 && !after.contains(u':')) {
                digits = digitsAfter(after, o2 + 1, end);
                end += colon + 1;
            }
        }
        // The digits must be followed directly by ';', so "O12 ;" or a bare "O12" rejects the
        // whole file.
        if (digits.isEmpty() || end >= line.size() || line[end] != u';')
            return reject();
        // A number that names no slot cannot belong to this edit data.
        const long number = LeadingLong(digits);
        // For example, "O1000;" is rejected.
        if (number < 0 || number >= kProgramSlots)
            return reject();
        current = static_cast<int>(number);
        // One question covers the whole import, however many slots are already in use.
        if (!m_strProgram[current].isEmpty())
            targetInUse = true;
        accumulator += line;
    }
    if (current >= 0)
        collected[current] = accumulator;

    // Anything but OK to message 3015 returns FALSE with nothing changed.
    if (targetInUse && AfxMessageBox(3015, MB_OKCANCEL | MB_ICONWARNING) != IDOK)
        return FALSE;

    for (int n = 0; n < kProgramSlots; ++n) {
        if (collected[n].isEmpty())
            continue;
        m_strProgram[n] = collected[n];
        // Only the slots that were gathered are replaced, and each one loses its segment data. All
        // other slots stay as they were.
        m_strSegmentData[n].clear();
    }
    RecountPrograms();
    return TRUE;
}
