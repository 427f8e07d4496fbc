/*
 * Moves bytes between callers and a CFile through one buffer, and builds the typed encodings on
 * top of it. Loading fills m_buffer from the file and hands it out from m_nBufPos. Storing appends
 * to m_buffer, and FlushStore passes it on when it would overflow or on Flush and Close. Each
 * typed operator is a fixed count of little-endian bytes through WriteLE or ReadLE, and strings
 * pair a length prefix with UTF-16 or Latin-1 data. Once Close or Abort detaches the file, any
 * Read or Write throws genericException.
 */
#include "platform/Archive.h"
#include "platform/File.h"
#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {
// ReadBytes grows its result by at most this (1 MiB) per Read, so a length of 4 GB claimed by a
// 10-byte file costs about 1 MiB before endOfFile.
constexpr ULONGLONG kReadStep = 1 << 20;
}

// Sizes below 128, zero and negative included, become 128; the last argument is ignored.
CArchive::CArchive(CFile* pFile, UINT nMode, int nBufSize, void*)
    : m_pFile(pFile), m_nMode(nMode), m_nBufSize(std::max(nBufSize, 128))
{
    if (IsStoring())
        m_buffer.reserve(m_nBufSize);
}

// Close runs only while a file is attached, so after Close or Abort this does nothing; with
// bNoFlushOnDelete, buffered writes are dropped.
CArchive::~CArchive()
{
    if (m_pFile && !(m_nMode & bNoFlushOnDelete)) {
        try {
            Close();
        } catch (const CException&) {
            // A destructor cannot report it; code that cares calls Close itself.
        }
    }
}

void CArchive::Throw(int cause) const
{
    throw CArchiveException(cause, m_pFile ? m_pFile->GetFilePath() : QString());
}

void CArchive::CheckLoading() const
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (!IsLoading())
        Throw(CArchiveException::writeOnly);
}

void CArchive::CheckStoring() const
{
    if (!m_pFile)
        Throw(CArchiveException::genericException);
    if (!IsStoring())
        Throw(CArchiveException::readOnly);
}

// Buffered bytes go first. After that, a rest of at least m_nBufSize is read straight into the
// caller's memory in one call, and a smaller rest refills the buffer. Example with 4096: asking 10
// 000 with 100 buffered copies 100, then reads 9 900 directly. A refill of 0 bytes ends the loop
// without throwing.
UINT CArchive::Read(void* lpBuf, UINT nMax)
{
    CheckLoading();
    char* out = static_cast<char*>(lpBuf);
    UINT got = 0;
    while (got < nMax) {
        const qsizetype buffered = m_buffer.size() - m_nBufPos;
        if (buffered > 0) {
            const qsizetype n = std::min<qsizetype>(buffered, nMax - got);
            std::memcpy(out + got, m_buffer.constData() + m_nBufPos, n);
            m_nBufPos += n;
            got += static_cast<UINT>(n);
            continue;
        }
        const UINT rest = nMax - got;
        if (rest >= m_nBufSize) {
            // Large reads go straight to the caller.
            const UINT n = m_pFile->Read(out + got, rest);
            got += n;
            break;
        }
        m_buffer.resize(m_nBufSize);
        const UINT n = m_pFile->Read(m_buffer.data(), static_cast<UINT>(m_nBufSize));
        m_buffer.resize(n);
        m_nBufPos = 0;
        if (n == 0)
            break;
    }
    return got;
}

// Buffered bytes go out before bytes that would overflow the buffer, which keeps file order.
// Example with 4096 and 4000 buffered: 200 more flushes the 4000 and buffers the 200; 5000 more
// flushes and then writes the 5000 directly.
void CArchive::Write(const void* lpBuf, UINT nMax)
{
    CheckStoring();
    if (nMax == 0)
        return;
    if (m_buffer.size() + static_cast<qsizetype>(nMax) > m_nBufSize) {
        FlushStore();
        if (nMax >= m_nBufSize) {
            m_pFile->Write(lpBuf, nMax);
            return;
        }
    }
    m_buffer.append(static_cast<const char*>(lpBuf), nMax);
}

void CArchive::FlushStore()
{
    if (m_buffer.isEmpty())
        return;
    // Empty the buffer first: a failed write must not be written again.
    const QByteArray pending = std::exchange(m_buffer, QByteArray());
    m_buffer.reserve(m_nBufSize);
    m_pFile->Write(pending.constData(), static_cast<UINT>(pending.size()));
}

// For loading, the seek back means the next Read refills from where the caller stopped: with 4096
// read ahead and 96 taken, the file moves back 4000.
void CArchive::Flush()
{
    if (!m_pFile)
        return;
    if (IsStoring()) {
        FlushStore();
    } else {
        // Give the file back the bytes read ahead, so it stands where the archive does.
        const qsizetype ahead = m_buffer.size() - m_nBufPos;
        if (ahead > 0)
            m_pFile->Seek(-static_cast<qint64>(ahead), CFile::current);
        m_buffer.clear();
        m_nBufPos = 0;
    }
}

// The file is detached even when Flush throws, so the destructor will not flush again; the
// exception still reaches the caller.
void CArchive::Close()
{
    if (!m_pFile)
        return;
    try {
        Flush();
    } catch (...) {
        m_pFile = nullptr;
        throw;
    }
    m_pFile = nullptr;
}

// Pending writes are lost and the file is not moved, so a loading file stays past its read-ahead.
void CArchive::Abort()
{
    m_buffer.clear();
    m_nBufPos = 0;
    m_pFile = nullptr;
}

// Every fixed-size value reads through here, so data that ends inside a value throws endOfFile
// instead of giving a partial value.
void CArchive::ReadExact(void* lpBuf, UINT nCount)
{
    if (Read(lpBuf, nCount) != nCount)
        Throw(CArchiveException::endOfFile);
}

QByteArray CArchive::ReadBytes(ULONGLONG nCount)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min(nCount, kReadStep)));
    while (static_cast<ULONGLONG>(bytes.size()) < nCount) {
        const ULONGLONG step = std::min<ULONGLONG>(nCount - static_cast<ULONGLONG>(bytes.size()), kReadStep);
        const qsizetype old = bytes.size();
        bytes.resize(old + static_cast<qsizetype>(step));
        if (Read(bytes.data() + old, static_cast<UINT>(step)) != step)
            Throw(CArchiveException::endOfFile);
    }
    return bytes;
}

template <typename T> void CArchive::WriteLE(T value)
{
    unsigned char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    Write(bytes, sizeof(T));
}

template <typename T> T CArchive::ReadLE()
{
    unsigned char bytes[sizeof(T)];
    ReadExact(bytes, sizeof(T));
    return qFromLittleEndian<T>(bytes);
}

// 0xFFFF is kept as the escape, so 65534 goes out in 2 bytes and 65535 as FF FF followed by a
// 4-byte count.
void CArchive::WriteCount(DWORD dwCount)
{
    if (dwCount < 0xFFFF) {
        *this << static_cast<WORD>(dwCount);
    } else {
        *this << static_cast<WORD>(0xFFFF);
        *this << dwCount;
    }
}

DWORD CArchive::ReadCount()
{
    const WORD w = ReadLE<quint16>();
    if (w != 0xFFFF)
        return w;
    return ReadLE<quint32>();
}

// Each limit sits one below an escape value, so a length never looks like a marker: 254 is one
// byte, 255 is FF then WORD 255, and 65534 takes the DWORD form because a WORD FFFE would read as
// the wide marker.
void CArchive::WriteStringLength(ULONGLONG nLength, bool bWide)
{
    if (bWide) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFE);
    }
    if (nLength < 0xFF) {
        *this << static_cast<BYTE>(nLength);
    } else if (nLength < 0xFFFE) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(nLength);
    } else if (nLength < 0xFFFFFFFFull) {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(nLength);
    } else {
        *this << static_cast<BYTE>(0xFF);
        *this << static_cast<WORD>(0xFFFF);
        *this << static_cast<DWORD>(0xFFFFFFFF);
        *this << static_cast<quint64>(nLength);
    }
}

// A WORD FFFE after the first FF is the wide marker, and the prefix then starts over with a byte.
// Example: bytes FF FE FF 05 give length 5, wide.
ULONGLONG CArchive::ReadStringLength(bool* pbWide)
{
    bool wide = false;
    ULONGLONG length = 0;
    BYTE b = ReadLE<quint8>();
    WORD w = 0;
    if (b < 0xFF) {
        length = b;
    } else {
        w = ReadLE<quint16>();
        if (w == 0xFFFE) {
            wide = true;
            b = ReadLE<quint8>();
            if (b < 0xFF)
                length = b;
            else
                w = ReadLE<quint16>();
        }
        // b is still FF either with no marker or after a marker followed by FF; w then holds the
        // WORD just read.
        if (b == 0xFF) {
            if (w < 0xFFFF) {
                length = w;
            } else {
                const DWORD dw = ReadLE<quint32>();
                length = dw < 0xFFFFFFFFu ? dw : ReadLE<quint64>();
            }
        }
    }
    if (pbWide)
        *pbWide = wide;
    return length;
}

CArchive& CArchive::operator<<(BYTE by) { WriteLE<quint8>(by); return *this; }
CArchive& CArchive::operator<<(char ch) { WriteLE<quint8>(static_cast<quint8>(ch)); return *this; }
CArchive& CArchive::operator<<(WORD w) { WriteLE<quint16>(w); return *this; }
CArchive& CArchive::operator<<(short s) { WriteLE<qint16>(s); return *this; }
CArchive& CArchive::operator<<(int i) { WriteLE<qint32>(i); return *this; }
CArchive& CArchive::operator<<(unsigned u) { WriteLE<quint32>(u); return *this; }
CArchive& CArchive::operator<<(long l) { WriteLE<qint64>(l); return *this; }
CArchive& CArchive::operator<<(unsigned long ul) { WriteLE<quint64>(ul); return *this; }
CArchive& CArchive::operator<<(qint64 q) { WriteLE<qint64>(q); return *this; }
CArchive& CArchive::operator<<(quint64 q) { WriteLE<quint64>(q); return *this; }

CArchive& CArchive::operator<<(float f)
{
    quint32 bits;
    std::memcpy(&bits, &f, sizeof bits);
    WriteLE<quint32>(bits);
    return *this;
}

CArchive& CArchive::operator<<(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, sizeof bits);
    WriteLE<quint64>(bits);
    return *this;
}

// Strings are always written wide, two little-endian bytes per UTF-16 unit; the empty string is
// the four bytes FF FE FF 00.
CArchive& CArchive::operator<<(const QString& text)
{
    WriteStringLength(static_cast<ULONGLONG>(text.size()), true);
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<quint16>(text.utf16(), text.size(), bytes.data());
    Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    return *this;
}

CArchive& CArchive::operator>>(BYTE& by) { by = ReadLE<quint8>(); return *this; }
CArchive& CArchive::operator>>(char& ch) { ch = static_cast<char>(ReadLE<quint8>()); return *this; }
CArchive& CArchive::operator>>(WORD& w) { w = ReadLE<quint16>(); return *this; }
CArchive& CArchive::operator>>(short& s) { s = ReadLE<qint16>(); return *this; }
CArchive& CArchive::operator>>(int& i) { i = ReadLE<qint32>(); return *this; }
CArchive& CArchive::operator>>(unsigned& u) { u = ReadLE<quint32>(); return *this; }
CArchive& CArchive::operator>>(long& l) { l = ReadLE<qint64>(); return *this; }
CArchive& CArchive::operator>>(unsigned long& ul) { ul = ReadLE<quint64>(); return *this; }
CArchive& CArchive::operator>>(qint64& q) { q = ReadLE<qint64>(); return *this; }
CArchive& CArchive::operator>>(quint64& q) { q = ReadLE<quint64>(); return *this; }

CArchive& CArchive::operator>>(float& f)
{
    const quint32 bits = ReadLE<quint32>();
    std::memcpy(&f, &bits, sizeof f);
    return *this;
}

CArchive& CArchive::operator>>(double& d)
{
    const quint64 bits = ReadLE<quint64>();
    std::memcpy(&d, &bits, sizeof d);
    return *this;
}

CArchive& CArchive::operator>>(QString& text)
{
    bool wide = false;
    const ULONGLONG length = ReadStringLength(&wide);
    if (!wide) {
        text = QString::fromLatin1(ReadBytes(length));
        return *this;
    }
    // The check keeps length * 2 from wrapping, giving badIndex instead of a small read.
    if (length > std::numeric_limits<ULONGLONG>::max() / 2)
        Throw(CArchiveException::badIndex);
    const QByteArray bytes = ReadBytes(length * 2);
    QString result(bytes.size() / 2, Qt::Uninitialized);
    qFromLittleEndian<quint16>(bytes.constData(), result.size(), result.data());
    text = result;
    return *this;
}
