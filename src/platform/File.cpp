/*
 * Gives the CFile interface over a POSIX descriptor held in a QFile. Open opens without blocking,
 * keeps only regular files, restores blocking and hands the descriptor to m_file, which then
 * closes it. Read, Write, Seek and the length calls check that the file is open and throw
 * CFileException through Fail; with typeText, reads turn CR LF into LF and writes turn LF into CR
 * LF. Close forgets path and flags, Abort only the flags, and the destructor aborts.
 */
#include "platform/File.h"
#include <QByteArray>
#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The low two bits of the open flags select the access mode; a value matching neither write case
// opens for reading.
constexpr UINT kAccessMask = 0x0003;
constexpr qint64 kChunk = 64 * 1024;
}

CFile::CFile() = default;

// Unlike Open, the constructor throws the filled exception when the file cannot be opened.
CFile::CFile(const QString& path, UINT nOpenFlags)
{
    CFileException error;
    if (!Open(path, nOpenFlags, &error))
        throw error;
}

CFile::~CFile()
{
    Abort();
}

BOOL CFile::Open(const QString& path, UINT nOpenFlags, CFileException* pError)
{
    // Reopening closes whatever file this object held.
    Abort();
    m_nOpenFlags = nOpenFlags;
    m_strFilePath = path;

    // Opened without waiting: a named pipe would wait in open() until some
    // other process opened its other end. Only a regular file is kept.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    QIODevice::OpenMode mode = QIODevice::Unbuffered;
    switch (nOpenFlags & kAccessMask) {
    case modeWrite:
        flags |= O_WRONLY;
        mode |= QIODevice::WriteOnly;
        break;
    case modeReadWrite:
        flags |= O_RDWR;
        mode |= QIODevice::ReadWrite;
        break;
    default:
        flags |= O_RDONLY;
        mode |= QIODevice::ReadOnly;
        break;
    }
    if (nOpenFlags & modeCreate) {
        flags |= O_CREAT;
        // modeNoTruncate with modeCreate keeps an existing file's contents.
        if (!(nOpenFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }

    // A cause of -1 means the cause is derived from the OS error.
    auto fail = [&](int osError, int cause = -1) {
        if (pError) {
            pError->m_cause = cause >= 0 ? cause : CFileException::OsErrorToException(osError);
            pError->m_lOsError = osError;
            pError->m_strFileName = path;
        }
        m_strFilePath.clear();
        return FALSE;
    };

    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags, 0666);
    if (fd < 0) {
        // ENXIO: a pipe nobody reads, for writing; a socket.
        const int osError = errno;
        return fail(osError, osError == ENXIO ? CFileException::accessDenied : -1);
    }
    // A directory opens for reading on Linux but is no file to read; a pipe,
    // a socket or a device is no document.
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        // A directory reports EISDIR; a pipe, socket or device reports OS error -1 with cause
        // accessDenied; a failed fstat reports its errno.
        const int osError = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : -1;
        ::close(fd);
        return fail(osError, osError == -1 ? CFileException::accessDenied : -1);
    }
    // Reads and writes of a regular file wait as they always do.
    if (const int fl = ::fcntl(fd, F_GETFL); fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) < 0) {
        const int osError = errno;
        ::close(fd);
        return fail(osError);
    }
    // On success m_file owns the descriptor; on failure it is closed here.
    if (!m_file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        const int osError = errno ? errno : EBADF;
        ::close(fd);
        return fail(osError);
    }
    return TRUE;
}

void CFile::Fail(int cause, int osError) const
{
    throw CFileException(cause, osError, m_strFilePath);
}

void CFile::CheckOpen() const
{
    if (!m_file.isOpen())
        Fail(CFileException::invalidFile, EBADF);
}

UINT CFile::ReadRaw(char* out, UINT nCount)
{
    UINT got = 0;
    while (got < nCount) {
        errno = 0;
        // errno is cleared so a failure that sets none is reported as EIO.
        const qint64 n = m_file.read(out + got, nCount - got);
        if (n < 0)
            Fail(CFileException::OsErrorToException(errno ? errno : EIO), errno ? errno : EIO);
        // Zero means end of file: the count read so far is returned, possibly short.
        if (n == 0)
            break;
        got += static_cast<UINT>(n);
    }
    return got;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    CheckOpen();
    if ((m_nOpenFlags & kAccessMask) == modeWrite)
        Fail(CFileException::accessDenied, EBADF);
    if (nCount == 0)
        return 0;
    char* out = static_cast<char*>(lpBuf);
    if (!(m_nOpenFlags & typeText))
        return ReadRaw(out, nCount);

    // Text mode: a CR LF pair reads as LF; a lone CR stays.
    UINT got = 0;
    while (got < nCount) {
        const UINT want = nCount - got;
        const UINT n = ReadRaw(out + got, want);
        if (n == 0)
            break;
        UINT w = got;
        // The buffer is compacted in place; w never passes r, so unread bytes are never
        // overwritten. "a\r\nb" becomes "a\nb" with 3 bytes.
        for (UINT r = got; r < got + n; ++r) {
            const char c = out[r];
            if (c == '\r') {
                if (r + 1 < got + n) {
                    if (out[r + 1] == '\n')
                        continue;
                } else {
                    // A CR at the end of the chunk looks at the next byte without taking it; when
                    // that is LF, the LF is read and stored, so the pair still reads as one LF.
                    char next = 0;
                    if (m_file.peek(&next, 1) == 1 && next == '\n') {
                        ReadRaw(&next, 1);
                        out[w++] = '\n';
                        continue;
                    }
                }
            }
            out[w++] = c;
        }
        got = w;
        // A short raw read means end of file; otherwise the loop refills the room freed by dropped
        // CRs.
        if (n < want)
            break;
    }
    return got;
}

void CFile::WriteRaw(const char* data, qint64 nCount)
{
    qint64 done = 0;
    while (done < nCount) {
        errno = 0;
        const qint64 n = m_file.write(data + done, nCount - done);
        if (n <= 0) {
            const int osError = errno ? errno : EIO;
            Fail(CFileException::OsErrorToException(osError), osError);
        }
        done += n;
    }
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    CheckOpen();
    if ((m_nOpenFlags & kAccessMask) == modeRead)
        Fail(CFileException::accessDenied, EBADF);
    if (nCount == 0)
        return;
    const char* data = static_cast<const char*>(lpBuf);
    if (!(m_nOpenFlags & typeText)) {
        WriteRaw(data, nCount);
        return;
    }
    // Text mode: every LF goes out as CR LF.
    QByteArray chunk;
    // Room for twice the chunk covers input that is all LFs.
    chunk.reserve(static_cast<qsizetype>(std::min<qint64>(kChunk, nCount) * 2));
    for (UINT i = 0; i < nCount; ++i) {
        if (data[i] == '\n')
            chunk.append('\r');
        chunk.append(data[i]);
        // The translated text is written in 64 KiB pieces, so memory stays bounded for large
        // writes.
        if (chunk.size() >= kChunk) {
            WriteRaw(chunk.constData(), chunk.size());
            chunk.clear();
        }
    }
    WriteRaw(chunk.constData(), chunk.size());
}

ULONGLONG CFile::Seek(qint64 lOff, UINT nFrom)
{
    CheckOpen();
    qint64 base = 0;
    switch (nFrom) {
    case begin:
        break;
    case current:
        base = m_file.pos();
        break;
    case end:
        base = m_file.size();
        break;
    default:
        Fail(CFileException::badSeek, EINVAL);
    }
    const qint64 target = base + lOff;
    // A target before the start is refused: Seek(-10, begin) throws badSeek.
    if (target < 0 || !m_file.seek(target))
        Fail(CFileException::badSeek, EINVAL);
    return static_cast<ULONGLONG>(target);
}

ULONGLONG CFile::GetLength() const
{
    CheckOpen();
    return static_cast<ULONGLONG>(m_file.size());
}

ULONGLONG CFile::GetPosition() const
{
    CheckOpen();
    return static_cast<ULONGLONG>(m_file.pos());
}

void CFile::SetLength(ULONGLONG nNewLen)
{
    CheckOpen();
    errno = 0;
    // A length beyond qint64 is refused with EINVAL before resize is tried.
    if (nNewLen > static_cast<ULONGLONG>(std::numeric_limits<qint64>::max())
        || !m_file.resize(static_cast<qint64>(nNewLen))) {
        const int osError = errno ? errno : EINVAL;
        Fail(CFileException::OsErrorToException(osError), osError);
    }
}

void CFile::Flush()
{
    CheckOpen();
    if (!m_file.flush())
        Fail(CFileException::hardIO, errno ? errno : EIO);
}

void CFile::Close()
{
    if (m_file.isOpen())
        m_file.close();
    m_strFilePath.clear();
    m_nOpenFlags = 0;
}

void CFile::Abort()
{
    if (m_file.isOpen())
        m_file.close();
    m_nOpenFlags = 0;
}

QString CFile::GetFileName() const
{
    const QString path = GetFilePath();
    // Both separators count; with neither, cut is -1 and the whole path is returned:
    // "C:\\x\\a.txt" gives "a.txt".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}
