#pragma once
// The framework archive over a CFile: values in little-endian byte order,
// doubles and floats as their raw IEEE bytes, and the framework's forms of
// counts and strings, byte for byte, so files written by the original program
// load and files we write load there.
//
// A storing archive collects small writes in a buffer that goes to the file
// on Flush or Close (Abort drops it); a loading archive reads ahead.
#include "platform/ArchiveException.h"
#include "platform/Types.h"
#include <QByteArray>
#include <QString>

class CFile;

class CArchive {
public:
    enum Mode : UINT { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* pFile, UINT nMode, int nBufSize = 4096, void* lpBuf = nullptr);
    // Closes the archive (writing what is buffered) unless it was closed,
    // aborted or made with bNoFlushOnDelete; never throws.
    ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    // The file underneath; null once the archive is closed.
    CFile* GetFile() const { return m_pFile; }

    // Bytes read: fewer than asked only at the end of the data.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush();
    void Close();
    void Abort();

    // Object counts: a WORD, or 0xFFFF and a DWORD.
    void WriteCount(DWORD dwCount);
    DWORD ReadCount();

    // The CString length prefix: n < 255 one byte; n < 0xFFFE byte FF and a
    // WORD; else FF, WORD FFFF and a DWORD (FFFFFFFF and a 64-bit count beyond).
    // The wide form puts FF and the WORD FFFE before it; the length then
    // counts UTF-16 units.
    void WriteStringLength(ULONGLONG nLength, bool bWide);
    // The length, and in *pbWide whether the wide marker came first.
    ULONGLONG ReadStringLength(bool* pbWide = nullptr);

    CArchive& operator<<(BYTE by);
    CArchive& operator<<(char ch);
    CArchive& operator<<(WORD w);
    CArchive& operator<<(short s);
    CArchive& operator<<(int i);          // also LONG
    CArchive& operator<<(unsigned u);     // also DWORD, UINT
    CArchive& operator<<(long l);         // 64-bit here
    CArchive& operator<<(unsigned long ul);
    CArchive& operator<<(qint64 q);
    CArchive& operator<<(quint64 q);
    CArchive& operator<<(float f);
    CArchive& operator<<(double d);
    // The wide string form.
    CArchive& operator<<(const QString& text);
    // No form for these: a bool would silently go out as 4 bytes, a pointer as a bool.
    CArchive& operator<<(bool) = delete;
    CArchive& operator<<(const void*) = delete;

    CArchive& operator>>(BYTE& by);
    CArchive& operator>>(char& ch);
    CArchive& operator>>(WORD& w);
    CArchive& operator>>(short& s);
    CArchive& operator>>(int& i);
    CArchive& operator>>(unsigned& u);
    CArchive& operator>>(long& l);
    CArchive& operator>>(unsigned long& ul);
    CArchive& operator>>(qint64& q);
    CArchive& operator>>(quint64& q);
    CArchive& operator>>(float& f);
    CArchive& operator>>(double& d);
    // Either string form; narrow bytes read as Latin-1.
    CArchive& operator>>(QString& text);
    CArchive& operator>>(bool&) = delete;

private:
    template <typename T> void WriteLE(T value);
    template <typename T> T ReadLE();
    void ReadExact(void* lpBuf, UINT nCount);
    // Exactly n bytes, read in steps so a length the data does not hold
    // ends with endOfFile instead of one huge allocation.
    QByteArray ReadBytes(ULONGLONG nCount);
    void CheckLoading() const;
    void CheckStoring() const;
    void FlushStore();
    [[noreturn]] void Throw(int cause) const;

    CFile* m_pFile;
    UINT m_nMode;
    qsizetype m_nBufSize;
    QByteArray m_buffer;
    qsizetype m_nBufPos = 0;  // next unread byte of a loading archive's buffer
};
