#pragma once
// Small helpers the waveform files share: traces of doubles written and read
// in one block, the version number a file's version text carries, the form a
// file's name asks for and a record file read or written whole.
#include "platform/Types.h"

#include <QString>
#include <QStringView>
#include <functional>

class CArchive;

// n little-endian IEEE doubles.
void WriteTrace(CArchive& ar, const double* values, int n);
// n doubles, or CArchiveException (endOfFile) when the data ends first.
void ReadTrace(CArchive& ar, double* values, int n);
// The leading decimal number of the text from its fifth character on
// ("Ver 1.50" gives 1.5); 0 when there is none.
double VersionNumber(const QString& versionText);
// A path's extension as the system gives it (from the last point of the file
// name), or empty.
QString PathExtension(const QString& path);
// The path with "(n)" before its extension, as Save As numbers the files of
// several graphs or slots: "wave.rvs" gives "wave(3).rvs".
QString NumberedPath(const QString& path, int n);

// The forms of a waveform document's files, told by the final extension in
// all-lower or all-upper spelling: the container's section (".rva"), the
// document's own single file (singleExt, given in lower case) or the text
// export (".txt").
enum class WaveFileForm { None, Single, Section, Text };
WaveFileForm WaveFileFormOf(const QString& path, QStringView singleExt);
// Opens the file at path (created when storing) and runs body on an archive
// of it; FALSE when the path is empty, the file cannot be opened or body
// throws a CException.
BOOL WithFileArchive(const QString& path, bool store, const std::function<void(CArchive&)>& body);
