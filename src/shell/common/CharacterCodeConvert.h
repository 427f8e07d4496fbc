#pragma once
// Text in the program's own data files is multibyte text in the UI code page,
// not UTF-16. This is the one place that converts it: length-prefixed strings
// in archives, plain lines in archives and lines in text files.
#include "platform/Types.h"
#include <QString>

class CArchive;
class CFile;

class CCharacterCodeConvert {
public:
    explicit CCharacterCodeConvert(int nCodePage);
    virtual ~CCharacterCodeConvert();

    // Writes the converted text, after its byte-count prefix when bWithLength
    // is set (an empty text then gives the single byte 0). Returns 0.
    int WriteText(CArchive& ar, const QString& text, BOOL bWithLength);
    // A length-prefixed string. Returns 0.
    int WriteString(CArchive& ar, const QString& text);
    // The text and CR LF, no prefix. Returns 0.
    int WriteLine(CArchive& ar, const QString& text);
    // The text and LF straight through the file's Write (a text-mode file
    // makes the LF a CR LF). Returns 0.
    int WriteFileLine(CFile* pFile, const QString& text);
    // A length-prefixed string; the prefix counts bytes. A stored length
    // larger than the data reads what is there; the text ends at a zero byte.
    // Returns 0.
    int ReadString(CArchive& ar, QString& text);

    int m_nCodePage;

private:
    QByteArray Convert(const QString& text) const;
};
