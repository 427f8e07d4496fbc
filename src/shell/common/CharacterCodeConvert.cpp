#include "shell/common/CharacterCodeConvert.h"
#include "platform/Archive.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include <algorithm>

namespace {
// Stored texts are read in steps of this size, so a corrupt length costs no
// more memory than the data that is really there.
constexpr ULONGLONG kReadStep = 64 * 1024;
}

CCharacterCodeConvert::CCharacterCodeConvert(int nCodePage) : m_nCodePage(nCodePage) {}

CCharacterCodeConvert::~CCharacterCodeConvert() = default;

QByteArray CCharacterCodeConvert::Convert(const QString& text) const
{
    // An unknown code page converts to nothing.
    return ToCodePage(text, m_nCodePage);
}

int CCharacterCodeConvert::WriteText(CArchive& ar, const QString& text, BOOL bWithLength)
{
    const QByteArray bytes = Convert(text);
    if (bWithLength)
        ar.WriteStringLength(static_cast<ULONGLONG>(bytes.size()), false);
    if (!bytes.isEmpty())
        ar.Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    return 0;
}

int CCharacterCodeConvert::WriteString(CArchive& ar, const QString& text)
{
    return WriteText(ar, text, TRUE);
}

int CCharacterCodeConvert::WriteLine(CArchive& ar, const QString& text)
{
    return WriteText(ar, text + QStringLiteral("\r\n"), FALSE);
}

int CCharacterCodeConvert::WriteFileLine(CFile* pFile, const QString& text)
{
    if (!pFile)
        return 0;
    const QByteArray bytes = Convert(text + QLatin1Char('\n'));
    if (!bytes.isEmpty())
        pFile->Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    return 0;
}

int CCharacterCodeConvert::ReadString(CArchive& ar, QString& text)
{
    // The wide marker is never written by this program; the length counts bytes either way.
    const ULONGLONG length = ar.ReadStringLength();
    if (length == 0) {
        text.clear();
        return 0;
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(std::min(length, kReadStep)));
    while (static_cast<ULONGLONG>(bytes.size()) < length) {
        const ULONGLONG step = std::min(length - static_cast<ULONGLONG>(bytes.size()), kReadStep);
        const qsizetype old = bytes.size();
        bytes.resize(old + static_cast<qsizetype>(step));
        const UINT got = ar.Read(bytes.data() + old, static_cast<UINT>(step));
        bytes.resize(old + got);
        if (got < step)
            break;  // the data ended early: keep what is there
    }
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    text = FromCodePage(bytes, m_nCodePage);
    return 0;
}
