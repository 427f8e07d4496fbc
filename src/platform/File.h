#pragma once
// A file on disk, with the framework's open flags and error reporting: every
// failure raises CFileException (Open alone may report it instead).
//
// typeText files turn "\n" into "\r\n" when writing and "\r\n" into "\n" when
// reading, as text files of the original platform do. The share flags are
// accepted and have no effect.
#include "platform/FileException.h"
#include "platform/Types.h"
#include <QFile>
#include <QString>

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition : UINT { begin = 0, current = 1, end = 2 };

    CFile();
    // Opens at once; a failure raises CFileException.
    CFile(const QString& path, UINT nOpenFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE on failure, with the cause in *pError when given. Only a regular
    // file opens; a folder, a named pipe, a socket or a device is refused at
    // once, without waiting for anything.
    virtual BOOL Open(const QString& path, UINT nOpenFlags, CFileException* pError = nullptr);
    // Bytes read; fewer than asked only at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    // New position from the start of the file.
    virtual ULONGLONG Seek(qint64 lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetLength() const;
    virtual ULONGLONG GetPosition() const;
    virtual void SetLength(ULONGLONG nNewLen);
    virtual void Flush();
    virtual void Close();
    // Closes without raising anything.
    virtual void Abort();

    virtual QString GetFilePath() const { return m_strFilePath; }
    virtual void SetFilePath(const QString& path) { m_strFilePath = path; }
    // The last component of the path.
    QString GetFileName() const;
    virtual bool IsOpen() const { return m_file.isOpen(); }

protected:
    QString m_strFilePath;

private:
    UINT ReadRaw(char* out, UINT nCount);
    void WriteRaw(const char* data, qint64 nCount);
    [[noreturn]] void Fail(int cause, int osError) const;
    void CheckOpen() const;

    QFile m_file;
    UINT m_nOpenFlags = 0;
};
