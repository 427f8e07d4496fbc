/*
 * Reads and writes traces of doubles as little-endian 8-byte blocks through a CArchive, gets a
 * version number from version text, splits off and numbers file extensions, and sorts paths into
 * file forms by extension. WriteTrace and ReadTrace use the same layout, so a trace written on one
 * host reads back bit for bit on any byte order. WithFileArchive opens the file and builds the
 * archive that such reads and writes run on.
 */
#include "waveform/WaveformArchive.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Format.h"

#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

void WriteTrace(CArchive& ar, const double* values, int n)
{
    if (n <= 0)
        return;
    // Each double's raw bit pattern is copied and then byte-swapped, so values round-trip exactly,
    // and the whole trace goes out in a single Write.
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 8);
    for (int i = 0; i < n; ++i) {
        quint64 bits;
        std::memcpy(&bits, &values[i], 8);
        qToLittleEndian(bits, bytes.data() + static_cast<size_t>(i) * 8);
    }
    ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

void ReadTrace(CArchive& ar, double* values, int n)
{
    if (n <= 0)
        return;
    std::vector<unsigned char> bytes(static_cast<size_t>(n) * 8);
    // A short read throws before the copy loop runs, so values is left untouched when the data
    // ends early.
    if (ar.Read(bytes.data(), static_cast<UINT>(bytes.size())) != bytes.size())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    for (int i = 0; i < n; ++i) {
        const quint64 bits = qFromLittleEndian<quint64>(bytes.data() + static_cast<size_t>(i) * 8);
        std::memcpy(&values[i], &bits, 8);
    }
}

double VersionNumber(const QString& versionText)
{
    if (versionText.size() < 5)
        return 0.0;
    // strtod reads the leading number in the C conventions the program keeps.
    const std::string s = versionText.mid(4).toStdString();
    const double v = std::strtod(s.c_str(), nullptr);
    // v == v is false only for NaN. strtod gives 0 when there is no number, so "Ver x" also yields
    // 0.
    return v == v ? v : 0.0;
}

QString PathExtension(const QString& path)
{
    // lastIndexOf gives -1 when a character is absent, so a bare "a.b" gives slash -1 and dot 1,
    // returning ".b". A dot before the last separator, as in "d.x/file", gives an empty result.
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > slash ? path.mid(dot) : QString();
}

QString NumberedPath(const QString& path, int n)
{
    const QString ext = PathExtension(path);
    // "wave.rvs" with 3 keeps the first 8-4 characters, "wave", then adds "(3)" and ".rvs". A path
    // with no extension simply gets "(3)" appended.
    return path.left(path.size() - ext.size()) + Format(QStringLiteral("(%d)"), n) + ext;
}

WaveFileForm WaveFileFormOf(const QString& path, QStringView singleExt)
{
    const QString ext = PathExtension(path);
    // Spelling must match exactly, so ".Rva" falls through to None. The section check comes first,
    // so it wins even if singleExt is ".rva".
    if (ext == u".rva" || ext == u".RVA")
        return WaveFileForm::Section;
    if (ext == singleExt || ext == singleExt.toString().toUpper())
        return WaveFileForm::Single;
    if (ext == u".txt" || ext == u".TXT")
        return WaveFileForm::Text;
    return WaveFileForm::None;
}

BOOL WithFileArchive(const QString& path, bool store, const std::function<void(CArchive&)>& body)
{
    CFile file;
    const UINT flags = store ? CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive
                             : CFile::modeRead | CFile::shareDenyWrite;
    if (path.isEmpty() || !file.Open(path, flags))
        return FALSE;
    try {
        // The archive is closed before the file so its 4096-byte buffer is flushed first. On a
        // CException the file is aborted instead and FALSE returned; other exception types pass
        // through.
        CArchive ar(&file, store ? CArchive::store : CArchive::load, 4096);
        body(ar);
        ar.Close();
        file.Close();
    } catch (const CException&) {
        file.Abort();
        return FALSE;
    }
    return TRUE;
}
