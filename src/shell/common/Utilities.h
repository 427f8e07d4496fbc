#pragma once
// Free functions every part of the program shares: rounding, the numbered
// combo boxes, file kinds and filters, COM ports, the per-user data folder
// and its work folders, Setting.ini and time stamps. None keeps state.
#include "platform/Types.h"
#include <QString>
#include <functional>
#include <vector>

class QComboBox;

// ---- numbers and texts ----
// Halves away from zero: 2.5 -> 3, -2.5 -> -3.
int RoundToInt(double x);
// floor(x * 10^n + 0.5) / 10^n: halves toward +infinity; n may be negative.
double RoundToDecimals(double x, int n);
// The alarm query's answer when no alarm is present.
bool IsNoAlarm(const QString& text);
// The current local time: "%c" in the user's time locale when flag is 1,
// else "%Y%m%d%H%M%S".
QString GetTimeStampText(int flag);
// Time stamp (flag 0), process id and number, run together.
QString MakeUniqueTempName(long long number);

// ---- numbered choosers (1 to 10) ----
void FillNumberCombo(QComboBox* combo);
int GetComboSelData(QComboBox* combo);
void SetComboSelData(QComboBox* combo, int n);

// ---- file kinds by extension (all-lower or all-upper spelling only) ----
bool IsSettingFile(const QString& path);
bool IsTextFile(const QString& path);
int GetDocKindFromExt(const QString& path);
int GetCategoryFromExt(const QString& path);
int GetPageKindFromExt(const QString& path);
QString GetFileFilter(int pageKind);
QString GetOpenFileFilter();

// ---- COM ports ----
// The system's list of serial ports, seen like a registry key whose values
// are named and hold "COM<n>".
struct SerialCommKey {
    std::vector<int> ports;
};
int OpenSerialCommKey(SerialCommKey& key);
int QuerySerialCommCount(const SerialCommKey& key, DWORD& count);
// nameSize in characters, dataSize in bytes (UTF-16 with terminator), as the
// system call counts them; a buffer too small fails.
int EnumSerialCommValue(const SerialCommKey& key, DWORD index, QString& name, DWORD nameSize,
                        QString& data, DWORD dataSize);
// The lowest COM number present; 0 when there is none.
unsigned FindLowestComPort();
// The last COM port used: 0 and the port, or 1 with port untouched.
int LoadLastComPort(int& port);
int SaveLastComPort(int port);

// ---- folders and Setting.ini ----
BOOL GetLocalAppDataPath(QString& path);
// path = local application data + "/ZEL/RvSuite/" + name and 1; 0 (path
// empty) when that folder is unknown. Nothing is created.
int GetDataFolderPath(const QString& name, QString& path);
// Deletes the folder and everything in it; symbolic links are removed, never
// entered. Nonzero when the folder itself was removed.
BOOL DeleteFolderTree(const QString& path);
// 1 when the folder exists afterwards (emptied first when asked), else 0.
int PrepareFolder(const QString& path, BOOL emptyFirst);
// Replaces the folder's files by those of staging: the old files move
// aside, the new ones move in, and the old ones are deleted only then; when
// a step fails the old files are put back. staging goes whatever happens.
// A "<folder>~old" found at the start is kept as "<folder>~old2" (or the
// first free "~old<n>") and never deleted.
// FALSE when a step failed. move moves one file (QFile::rename when empty).
BOOL ReplaceFolderFiles(const QString& folder, const QString& staging,
                        const std::function<bool(const QString&, const QString&)>& move = {});
// Deletes a work folder: only a folder below the data folder is touched.
BOOL DeleteWorkFolder(const QString& path);
// path = Setting.ini; returns the length of the program file's path (0 if unknown).
int GetSettingIniPath(QString& path);
// [AIGainSetting] WaitTime in seconds: 0.1 unless within 0.1 .. 10.
double GetAIGainWaitTime();
