/*
 * Keeps a file in memory, either in an owned QByteArray or in an attached external buffer. The
 * external buffer's capacity is m_nExternalSize and its used length is m_nExternalLength. Bytes
 * and Length read whichever store is active, and Resize is the single place that grows or shrinks
 * it. Resize switches from the external buffer to owned storage when a write needs more room than
 * the buffer holds. The position is kept apart from the length and may lie beyond it: Read then
 * returns nothing, and Write fills the gap with zeros.
 */
#include "platform/MemFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

CMemFile::CMemFile(UINT nGrowBytes) : m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(const QByteArray& bytes, UINT nGrowBytes) : m_buffer(bytes), m_nGrowBytes(nGrowBytes) {}

CMemFile::CMemFile(BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes) : m_nGrowBytes(nGrowBytes)
{
    Attach(pBuffer, nBufferSize, nGrowBytes);
}

CMemFile::~CMemFile() = default;

void CMemFile::Attach(BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes)
{
    m_buffer.clear();
    m_pExternal = pBuffer;
    m_nExternalSize = pBuffer ? nBufferSize : 0;
    // The whole attached buffer counts as file content; a null buffer attaches as an empty one.
    m_nExternalLength = m_nExternalSize;
    m_nPosition = 0;
    m_nGrowBytes = nGrowBytes;
}

QByteArray CMemFile::Detach()
{
    // An external buffer is copied out and left to its owner. Owned data is moved, and m_buffer is
    // reassigned afterwards so it is known to be empty.
    QByteArray bytes = m_pExternal ? QByteArray(Bytes(), Length()) : std::move(m_buffer);
    m_buffer = QByteArray();
    m_pExternal = nullptr;
    m_nExternalSize = m_nExternalLength = 0;
    m_nPosition = 0;
    return bytes;
}

QByteArray CMemFile::Data() const
{
    return m_pExternal ? QByteArray(Bytes(), Length()) : m_buffer;
}

const char* CMemFile::Bytes() const
{
    return m_pExternal ? reinterpret_cast<const char*>(m_pExternal) : m_buffer.constData();
}

qsizetype CMemFile::Length() const
{
    return m_pExternal ? m_nExternalLength : m_buffer.size();
}

void CMemFile::Resize(qsizetype newLength)
{
    if (m_pExternal) {
        if (newLength <= m_nExternalSize) {
            if (newLength > m_nExternalLength)
                std::memset(m_pExternal + m_nExternalLength, 0, newLength - m_nExternalLength);
            m_nExternalLength = newLength;
            return;
        }
        // A grow size of 0 means the external buffer may not be left, so growing past it fails as
        // a full disk.
        if (m_nGrowBytes == 0)
            throw CFileException(CFileException::diskFull, ENOSPC, m_strFilePath);
        // Otherwise the content is copied into owned storage and the external pointer is dropped;
        // the owned path below then does the growth.
        m_buffer = QByteArray(Bytes(), Length());
        m_pExternal = nullptr;
        m_nExternalSize = m_nExternalLength = 0;
    }
    const qsizetype old = m_buffer.size();
    // Grow in doubling steps: archives write in small pieces, and a file of
    // many megabytes must not be moved once per piece.
    if (newLength > m_buffer.capacity())
        m_buffer.reserve(std::max(newLength, m_buffer.capacity() * 2));
    m_buffer.resize(newLength);
    // Added bytes are zeroed here, which is what fills a gap left by seeking past the end before a
    // write.
    if (newLength > old)
        std::memset(m_buffer.data() + old, 0, newLength - old);
}

// Always fails; when an error object is given, it is filled as a generic error with EINVAL.
BOOL CMemFile::Open(const QString& path, UINT, CFileException* pError)
{
    // A memory file has nothing on disk to open.
    if (pError) {
        pError->m_cause = CFileException::genericException;
        pError->m_lOsError = EINVAL;
        pError->m_strFileName = path;
    }
    return FALSE;
}

UINT CMemFile::Read(void* lpBuf, UINT nCount)
{
    // A position at or past the end leaves nothing available, so the read returns 0; otherwise
    // fewer bytes than asked come back when the data ends first.
    const qsizetype available = std::max<qsizetype>(0, Length() - m_nPosition);
    const qsizetype n = std::min<qsizetype>(nCount, available);
    if (n > 0) {
        std::memcpy(lpBuf, Bytes() + m_nPosition, n);
        m_nPosition += n;
    }
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0)
        return;
    const qsizetype end = m_nPosition + nCount;
    if (end > Length())
        Resize(end);
    // The pointer is taken after Resize, which may have moved the data or switched it to owned
    // storage.
    char* data = m_pExternal ? reinterpret_cast<char*>(m_pExternal) : m_buffer.data();
    std::memcpy(data + m_nPosition, lpBuf, nCount);
    m_nPosition = end;
}

ULONGLONG CMemFile::Seek(qint64 lOff, UINT nFrom)
{
    qint64 base = 0;
    switch (nFrom) {
    case begin:
        break;
    case current:
        base = m_nPosition;
        break;
    case end:
        base = Length();
        break;
    default:
        throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    }
    const qint64 target = base + lOff;
    // The target must lie in 0..INT_MAX but may pass the end. Example: on a 10-byte file Seek(-4,
    // end) gives 6, while Seek(-11, end) throws.
    if (target < 0 || target > std::numeric_limits<int>::max())
        throw CFileException(CFileException::badSeek, EINVAL, m_strFilePath);
    m_nPosition = target;
    return static_cast<ULONGLONG>(target);
}

ULONGLONG CMemFile::GetLength() const
{
    return static_cast<ULONGLONG>(Length());
}

ULONGLONG CMemFile::GetPosition() const
{
    return static_cast<ULONGLONG>(m_nPosition);
}

void CMemFile::SetLength(ULONGLONG nNewLen)
{
    if (nNewLen > static_cast<ULONGLONG>(std::numeric_limits<int>::max()))
        throw CFileException(CFileException::diskFull, ENOSPC, m_strFilePath);
    Resize(static_cast<qsizetype>(nNewLen));
    // Shrinking below the position pulls the position back to the new end; growing leaves it where
    // it is.
    if (m_nPosition > static_cast<qsizetype>(nNewLen))
        m_nPosition = static_cast<qsizetype>(nNewLen);
}

void CMemFile::Close()
{
    // The data is discarded; Close and Abort both leave an empty owned file at position 0.
    Detach();
}

void CMemFile::Abort()
{
    Detach();
}
