#pragma once
// Small helpers the waveform files share: traces of doubles written and read
// in one block, and the version number a file's version text carries.
#include <QString>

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
