#pragma once
// A CFile over bytes in memory. Archives written into it can be taken out with
// Detach; a file path can be set so the code that serialises into it sees the
// kind of file it is part of (".rva" for a container section).
#include "platform/File.h"
#include <QByteArray>

class CMemFile : public CFile {
public:
    // An empty file that grows as it is written.
    explicit CMemFile(UINT nGrowBytes = 1024);
    // A growable file holding a copy of the bytes, positioned at the start.
    explicit CMemFile(const QByteArray& bytes, UINT nGrowBytes = 1024);
    // A file over a buffer the caller keeps owning: it holds nBufferSize bytes
    // and the buffer is never freed or reallocated. With nGrowBytes 0 the file
    // cannot grow past the buffer; otherwise growing moves it to a copy.
    CMemFile(BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    ~CMemFile() override;

    void Attach(BYTE* pBuffer, UINT nBufferSize, UINT nGrowBytes = 0);
    // Hands out the bytes and leaves the file empty.
    QByteArray Detach();
    // A copy of the bytes.
    QByteArray Data() const;

    BOOL Open(const QString& path, UINT nOpenFlags, CFileException* pError = nullptr) override;
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    ULONGLONG Seek(qint64 lOff, UINT nFrom) override;
    ULONGLONG GetLength() const override;
    ULONGLONG GetPosition() const override;
    void SetLength(ULONGLONG nNewLen) override;
    void Flush() override {}
    bool IsOpen() const override { return true; }
    void Close() override;
    void Abort() override;

private:
    const char* Bytes() const;
    qsizetype Length() const;
    void Resize(qsizetype newLength);

    QByteArray m_buffer;            // the bytes when the file owns them
    BYTE* m_pExternal = nullptr;    // the caller's buffer when attached
    qsizetype m_nExternalSize = 0;  // its capacity
    qsizetype m_nExternalLength = 0;
    qsizetype m_nPosition = 0;
    UINT m_nGrowBytes;
};
