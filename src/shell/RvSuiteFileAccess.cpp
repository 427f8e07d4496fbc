/*
 * Packs sections into one container stream and splits it again. For writing, OpenSectionForWrite
 * hands out one memory-backed archive per id, and Write emits a fixed header, a directory of id,
 * offset and length entries, and then the bodies back to back. Read checks the header and
 * directory against the file size, loads the whole body into m_body and gives each entry a load
 * archive over its slice, which FindSection returns. Both return 0 on success and 1 on any failure
 * or caught CException.
 */
#include "shell/RvSuiteFileAccess.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/MemFile.h"
#include "shell/RvSuiteApp.h"

#include <QtEndian>
#include <cstring>
#include <vector>

namespace {

const QString kContainerPath = QStringLiteral(".rva");

// All header and directory numbers are 32-bit little-endian.
void PutDword(char* at, DWORD value) { qToLittleEndian<quint32>(value, at); }
DWORD GetDword(const char* at) { return qFromLittleEndian<quint32>(at); }

// The version text in the code page, cut to whole characters within the field.
QByteArray VersionBytes(const QString& text, int codePage)
{
    QByteArray bytes;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is converted as one character so the cut never splits it.
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray next = ToCodePage(text.mid(i, len), codePage);
        // Stops at the first character that would pass kVersionBytes, so the field holds only
        // whole characters and may be shorter.
        if (bytes.size() + next.size() > CRvSuiteFileAccess::kVersionBytes)
            break;
        bytes += next;
        i += len;
    }
    return bytes;
}

} // namespace

CRvSuiteFileAccess::CRvSuiteFileAccess() = default;

CRvSuiteFileAccess::~CRvSuiteFileAccess()
{
    ClearSections(m_readSections);
    ClearSections(m_writeSections);
}

void CRvSuiteFileAccess::ClearSections(QList<STRvsuiteFileArchive>& sections)
{
    for (STRvsuiteFileArchive& s : sections) {
        if (s.pArchive) {
            s.pArchive->Abort();
            delete s.pArchive;
        }
        delete s.pFile;
    }
    sections.clear();
}

CArchive* CRvSuiteFileAccess::OpenSectionForWrite(int sectionId)
{
    // An id that is already open returns the same archive, so later writes continue that section.
    for (const STRvsuiteFileArchive& s : m_writeSections)
        if (s.nSectionId == sectionId && s.pArchive)
            return s.pArchive;
    STRvsuiteFileArchive s;
    s.nSectionId = sectionId;
    s.pFile = new CMemFile(1024);
    s.pFile->SetFilePath(kContainerPath);
    s.pArchive = new CArchive(s.pFile, CArchive::store, 4096);
    m_writeSections.append(s);
    return s.pArchive;
}

int CRvSuiteFileAccess::Write(CArchive& ar)
{
    try {
        m_nCodePage = AfxGetRvSuiteApp().GetCodePage();

        // Walks backwards so that removing an incomplete entry does not skip the next one; Close
        // flushes each complete archive into its memory file.
        for (qsizetype i = m_writeSections.size() - 1; i >= 0; --i) {
            STRvsuiteFileArchive& s = m_writeSections[i];
            if (s.pFile && s.pArchive) {
                s.pArchive->Close();
            } else {
                delete s.pArchive;
                delete s.pFile;
                m_writeSections.removeAt(i);
            }
        }

        const quint64 count = static_cast<quint64>(m_writeSections.size());
        const quint64 headerSize = kHeaderSize + kEntrySize * count;
        if (headerSize > 0xFFFFFFFFull)
            return 1;

        // The header is zero-filled, with the version text at offset 4, the code page at 20 and
        // the section count at 124; unused bytes stay zero.
        QByteArray header(kHeaderSize, '\0');
        PutDword(header.data(), static_cast<DWORD>(headerSize));
        const QByteArray version = VersionBytes(m_strVersion, m_nCodePage);
        std::memcpy(header.data() + 4, version.constData(), version.size());
        PutDword(header.data() + 20, static_cast<DWORD>(m_nCodePage));
        PutDword(header.data() + 124, static_cast<DWORD>(count));
        ar.Write(header.constData(), kHeaderSize);

        // Offsets are counted in 64 bits; a container whose bodies do not fit
        // the 32-bit fields is not written at all.
        quint64 offset = 0;
        QByteArray directory;
        for (const STRvsuiteFileArchive& s : m_writeSections) {
            const quint64 length = s.pFile->GetLength();
            if (offset > 0xFFFFFFFFull || length > 0xFFFFFFFFull)
                return 1;
            char entry[kEntrySize];
            PutDword(entry, static_cast<DWORD>(s.nSectionId));
            // Offsets count from the start of the bodies, not the file, so sections of 100 and 40
            // bytes get offsets 0 and 100.
            PutDword(entry + 4, static_cast<DWORD>(offset));
            PutDword(entry + 8, static_cast<DWORD>(length));
            directory.append(entry, kEntrySize);
            offset += length;
        }
        ar.Write(directory.constData(), static_cast<UINT>(directory.size()));

        // The target's final size is known now: make room for the bodies in
        // one step instead of growing piece by piece (tens of megabytes when
        // the speed section carries result tables).
        ar.Flush();
        // After the flush, the file's position lies past the header and directory. The file is
        // grown to that position plus all bodies, and the position is then restored.
        if (CFile* target = ar.GetFile(); target && offset > 0) {
            const ULONGLONG position = target->GetPosition();
            if (target->GetLength() < position + offset) {
                target->SetLength(position + offset);
                target->Seek(static_cast<qint64>(position), CFile::begin);
            }
        }

        for (STRvsuiteFileArchive& s : m_writeSections) {
            // Detach takes each section's bytes out of its memory file; the bodies follow in
            // directory order, matching the offsets.
            const QByteArray body = s.pFile->Detach();
            ar.Write(body.constData(), static_cast<UINT>(body.size()));
        }
    } catch (const CException&) {
        return 1;
    }
    return 0;
}

int CRvSuiteFileAccess::Read(CArchive& ar)
{
    // Old sections go before m_body is replaced, because their memory files point into its buffer.
    ClearSections(m_readSections);
    m_body = QByteArray();
    try {
        CFile* file = ar.GetFile();
        if (!file)
            return 1;
        const quint64 fileLength = file->GetLength();

        DWORD headerSize = 0;
        ar >> headerSize;
        // The stored header size must be at least kHeaderSize and no larger than the file.
        if (headerSize < kHeaderSize || headerSize > fileLength)
            return 1;

        char rest[kHeaderSize - 4];
        if (ar.Read(rest, sizeof rest) != sizeof rest)
            return 1;
        // rest starts at file offset 4, so the version lies at rest, the code page at rest+16 and
        // the count at rest+120.
        const quint64 count = GetDword(rest + 120);
        // The size must equal kHeaderSize plus one entry per section; since it is no larger than
        // the file, the count also bounds the reserve below.
        if (kHeaderSize + kEntrySize * count != headerSize)
            return 1;

        std::vector<STRvsuiteFileOffsetInfo> entries;
        entries.reserve(count);
        for (quint64 i = 0; i < count; ++i) {
            char raw[kEntrySize];
            if (ar.Read(raw, kEntrySize) != kEntrySize)
                return 1;
            entries.push_back({GetDword(raw), GetDword(raw + 4), GetDword(raw + 8)});
        }

        const char* version = rest;
        // qstrnlen stops at kVersionBytes when the field has no terminating zero.
        const int versionLength = static_cast<int>(qstrnlen(version, kVersionBytes));
        m_strVersion = FromCodePage(QByteArray(version, versionLength), AfxGetRvSuiteApp().GetCodePage());
        m_nCodePage = static_cast<qint32>(GetDword(rest + 16));

        // The body is everything after the directory up to the end of the file. The bound checks
        // add offset and length in 64 bits, so no sum wraps.
        const quint64 bodyLength = fileLength - headerSize;
        if (bodyLength > 0x7FFFFFFFull)
            return 1;
        // Every section must lie inside the body, or its memory file would
        // reach past the buffer.
        for (const STRvsuiteFileOffsetInfo& e : entries)
            if (quint64(e.nOffset) + e.nLength > bodyLength)
                return 1;

        m_body = QByteArray(static_cast<qsizetype>(bodyLength), '\0');
        if (ar.Read(m_body.data(), static_cast<UINT>(bodyLength)) != bodyLength)
            return 1;

        BYTE* base = reinterpret_cast<BYTE*>(m_body.data());
        for (const STRvsuiteFileOffsetInfo& e : entries) {
            STRvsuiteFileArchive s;
            s.nSectionId = static_cast<qint32>(e.nSectionId);
            // Each memory file views m_body directly, so m_body must outlive m_readSections.
            s.pFile = new CMemFile(base + e.nOffset, e.nLength, 0);
            s.pFile->SetFilePath(kContainerPath);
            s.pArchive = new CArchive(s.pFile, CArchive::load, 4096);
            m_readSections.append(s);
        }
    } catch (const CException&) {
        return 1;
    }
    return 0;
}

CArchive* CRvSuiteFileAccess::FindSection(int sectionId)
{
    // With duplicate ids, only the first section read is found.
    for (const STRvsuiteFileArchive& s : m_readSections)
        if (s.nSectionId == sectionId)
            return s.pArchive;
    return nullptr;
}
