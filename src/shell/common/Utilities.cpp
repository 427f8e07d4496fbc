/*
 * Small helpers shared across the shell: rounding and timestamps, the 1-10 number combos, file
 * kinds by extension, COM port discovery and the remembered port, and folder management under the
 * per-user data folder. File kinds come from one table keyed by extension, so the document,
 * category and page lookups agree for each extension. The COM helpers wrap the existing port list
 * in an open, count and enumerate interface, and the last port is stored through CRegistryAccess
 * id 51. Folder work builds on DeleteFolderTree, which removes links without entering them.
 */
#include "shell/common/Utilities.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/ComPortMap.h"
#include "platform/IniFile.h"
#include "shell/common/RegistryAccess.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

// Appended to the local app data folder; DeleteWorkFolder also requires a path to contain it,
// slashes included.
const QString kDataSubfolder = QStringLiteral("/ZEL/RvSuite/");

// The extension as the shell finds it: from the last "." of the file name,
// unless a blank follows it; empty when there is none.
QString PathExtension(const QString& path)
{
    // Example: "/a.b/c" resets at the slash and gives empty, "x.tar.gz" gives ".gz", and "a. b"
    // resets at the blank and gives empty.
    qsizetype dot = -1;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        if (c == u'.')
            dot = i;
        else if (c == u'/' || c == u' ')
            dot = -1;
    }
    return dot < 0 ? QString() : path.mid(dot);
}

// Compares with the all-lower spelling and its all-upper form only.
bool HasExtension(const QString& path, const QString& lower)
{
    const QString ext = PathExtension(path);
    // So ".rvw" and ".RVW" match but ".Rvw" does not.
    return ext == lower || ext == lower.toUpper();
}

struct ExtKind {
    const char* ext;
    int docKind;
    int category;
    int pageKind;
};

// Searched in order and the first match wins. .txt shares docKind 0 with .rva but takes the
// category and page kind of .rvw.
const ExtKind kExtKinds[] = {
    {".rva", 0, 999, -1}, {".rvw", 1, 4, 3}, {".rvs", 2, 5, 4}, {".rvf", 3, 5, 5},
    {".rvi", 4, 5, 6},    {".rvr", 5, 5, 7}, {".txt", 0, 4, 3},
};
// Returned for every other extension, with the same values as .rva.
const ExtKind kOtherKind = {"", 0, 999, -1};

const ExtKind& KindOf(const QString& path)
{
    for (const ExtKind& k : kExtKinds) {
        if (HasExtension(path, QString::fromLatin1(k.ext)))
            return k;
    }
    return kOtherKind;
}

// The data folder without its trailing slash; empty when unknown.
QString DataFolder()
{
    const QString base = LocalAppDataFolder();
    // cleanPath drops the subfolder's trailing slash, so callers append their own separator.
    return base.isEmpty() ? QString() : QDir::cleanPath(base + kDataSubfolder);
}

bool IsSymLink(const QString& path)
{
    return QFileInfo(path).isSymLink();
}

} // namespace

// ---- numbers and texts ----

int RoundToInt(double x)
{
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    const double r = x > 0 ? std::floor(x + 0.5) : -std::floor(std::fabs(x) + 0.5);
    // Out-of-range values would make the conversion undefined: saturate.
    if (std::isnan(r))
        return 0;
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

double RoundToDecimals(double x, int n)
{
    // 10^n by repeated squaring, as the original runtime formed it, so the
    // results match bit for bit.
    const unsigned exponent = n >= 0 ? static_cast<unsigned>(n) : 0u - static_cast<unsigned>(n);
    double base = 10.0;
    double power = 1.0;
    for (unsigned e = exponent;; base *= base) {
        if (e & 1u)
            power *= base;
        if ((e >>= 1) == 0)
            break;
    }
    if (n < 0)
        power = 1.0 / power;
    // This rounds half up, not away from zero: RoundToDecimals(-1.25, 1) gives -12.5 + 0.5 = -12,
    // so -1.2.
    return std::floor(x * power + 0.5) / power;
}

bool IsNoAlarm(const QString& text)
{
    // An exact, case-sensitive match; any surrounding blanks make it false.
    return text == QStringLiteral("NO ALARM");
}

QString GetTimeStampText(int flag)
{
    // Flag 1 gives the locale's date and time form. Any other value gives 14 digits from year to
    // second, which sort in time order.
    const time_t secs = static_cast<time_t>(CurrentTime().toSecsSinceEpoch());
    struct tm local = {};
    // Empty text when local time cannot be formed.
    if (!localtime_r(&secs, &local))
        return QString();
    char buffer[256];
    const size_t len = std::strftime(buffer, sizeof buffer, flag == 1 ? "%c" : "%Y%m%d%H%M%S",
                                     &local);
    // strftime returns 0 when the text does not fit, and the result is then empty.
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(len));
}

QString MakeUniqueTempName(long long number)
{
    // Timestamp, process id and number are joined with no separator, so two calls in the same
    // second of one process differ only by number.
    return GetTimeStampText(0) + QString::number(static_cast<long long>(::getpid()))
        + QString::number(number);
}

// ---- numbered choosers ----

void FillNumberCombo(QComboBox* combo)
{
    if (!combo)
        return;
    // Each item shows 1-10 and carries the same number as data, so index i holds i + 1.
    for (int n = 1; n <= 10; ++n)
        combo->addItem(QString::number(n));
    for (int i = 0; i < 10; ++i)
        combo->setItemData(i, i + 1);
    combo->setCurrentIndex(0);
}

int GetComboSelData(QComboBox* combo)
{
    // No combo, no selection or data outside 1..10 all give 1.
    if (!combo || combo->currentIndex() < 0)
        return 1;
    bool ok = false;
    const int n = combo->itemData(combo->currentIndex()).toInt(&ok);
    return ok && n >= 1 && n <= 10 ? n : 1;
}

void SetComboSelData(QComboBox* combo, int n)
{
    if (!combo)
        return;
    // An n outside 1..10 selects the first item instead of clearing the selection.
    combo->setCurrentIndex(n >= 1 && n <= 10 ? n - 1 : 0);
}

// ---- file kinds ----

bool IsSettingFile(const QString& path)
{
    return HasExtension(path, QStringLiteral(".rva"));
}

bool IsTextFile(const QString& path)
{
    return HasExtension(path, QStringLiteral(".txt"));
}

int GetDocKindFromExt(const QString& path)
{
    return KindOf(path).docKind;
}

int GetCategoryFromExt(const QString& path)
{
    return KindOf(path).category;
}

int GetPageKindFromExt(const QString& path)
{
    return KindOf(path).pageKind;
}

QString GetFileFilter(int pageKind)
{
    // Page kind 3 gets the open filter, which includes the text-file entry; every other kind gets
    // the list without it.
    return pageKind == 3 ? GetOpenFileFilter()
                         : QStringLiteral("RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw|"
                                          "RvSpeed(*.rvs)|*.rvs|RvFFT(*.rvf)|*.rvf|"
                                          "RvIO(*.rvi)|*.rvi||");
}

QString GetOpenFileFilter()
{
    return QStringLiteral("RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw|RvSpeed(*.rvs)|*.rvs|"
                          "RvFFT(*.rvf)|*.rvf|RvIO(*.rvi)|*.rvi|NC Program(*.txt)|*.txt||");
}

// ---- COM ports ----

int OpenSerialCommKey(SerialCommKey& key)
{
    // Always returns 0; the key only holds a snapshot of the existing port numbers.
    key.ports = ComPortMap::ExistingPorts();
    return 0;
}

int QuerySerialCommCount(const SerialCommKey& key, DWORD& count)
{
    count = static_cast<DWORD>(key.ports.size());
    return 0;
}

int EnumSerialCommValue(const SerialCommKey& key, DWORD index, QString& name, DWORD nameSize,
                        QString& data, DWORD dataSize)
{
    if (index >= key.ports.size())
        return 1;
    const QString text = QStringLiteral("COM") + QString::number(key.ports[index]);
    const DWORD chars = static_cast<DWORD>(text.size()) + 1;
    // nameSize counts characters and dataSize counts bytes at two per character, both with room
    // for a terminator: "COM3" needs 5 and 10.
    if (chars > nameSize || chars * 2 > dataSize)
        return 1;
    name = text;
    data = text;
    return 0;
}

unsigned FindLowestComPort()
{
    SerialCommKey key;
    if (OpenSerialCommKey(key) != 0)
        return 0;
    DWORD count = 0;
    if (QuerySerialCommCount(key, count) != 0)
        return 0;
    unsigned lowest = 0;
    bool found = false;
    for (DWORD i = 0; i < count; ++i) {
        QString name;
        QString data;
        // 256 characters and 512 bytes leave room for far longer names than any COMn text.
        if (EnumSerialCommValue(key, i, name, 256, data, 512) != 0)
            continue;
        data = data.toUpper();
        if (!data.startsWith(QStringLiteral("COM")))
            continue;
        qsizetype p = 3;
        unsigned n = 0;
        bool digits = false;
        // Reads the digits after "COM": "COM12x" gives 12, and "COMX" is skipped.
        for (; p < data.size() && data[p] >= u'0' && data[p] <= u'9'; ++p) {
            n = n * 10u + static_cast<unsigned>(data[p].unicode() - u'0');
            digits = true;
        }
        if (!digits)
            continue;
        // 0 comes back both when no port was found and for a port numbered 0.
        lowest = found ? std::min(lowest, n) : n;
        found = true;
    }
    return lowest;
}

int LoadLastComPort(int& port)
{
    qint32 value = 0;
    CRegistryAccess reg;
    // Read refuses any number that is not exactly 4 bytes, so port is only set from a whole value.
    if (reg.Read(51, &value) != 0)
        return 1;
    port = value;
    return 0;
}

int SaveLastComPort(int port)
{
    const qint32 value = port;
    CRegistryAccess reg;
    // Four bytes, matching the size Read demands for number rows.
    return reg.Write(51, &value, sizeof value) == 0 ? 0 : 1;
}

// ---- folders and Setting.ini ----

BOOL GetLocalAppDataPath(QString& path)
{
    path = LocalAppDataFolder();
    return path.isEmpty() ? FALSE : TRUE;
}

int GetDataFolderPath(const QString& name, QString& path)
{
    path.clear();
    QString base;
    if (!GetLocalAppDataPath(base))
        return 0;
    // A plain concatenation, not cleaned, so name may carry further separators.
    path = base + kDataSubfolder + name;
    return 1;
}

BOOL DeleteFolderTree(const QString& path)
{
    // An empty path and the root itself are refused outright.
    if (path.isEmpty())
        return FALSE;
    QString folder = path;
    // Example: "/tmp/x//" becomes "/tmp/x", while "///" shrinks to "/" and is refused.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (folder == QStringLiteral("/"))
        return FALSE;
    // A link is removed, never entered: what it points to is not ours.
    if (IsSymLink(folder))
        return QFile::remove(folder) ? TRUE : FALSE;
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        // Children are named from path, not the trimmed folder; a trailing slash only doubles the
        // separator.
        const QString full = path + u'/' + entry;
        const QFileInfo info(full);
        // Real subfolders recurse. A link to a folder goes to QFile::remove, so only the link is
        // removed.
        if (info.isDir() && !info.isSymLink())
            DeleteFolderTree(full);
        else
            QFile::remove(full);
    }
    // Failures on entries are not counted, but any leftover entry makes rmdir, and so the result,
    // fail.
    return QDir().rmdir(folder) ? TRUE : FALSE;
}

int PrepareFolder(const QString& path, BOOL emptyFirst)
{
    if (path.isEmpty())
        return 0;
    // An existing folder is kept (result 1) unless emptyFirst asks for it to be deleted and made
    // again.
    if (QFileInfo(path).isDir()) {
        if (!emptyFirst)
            return 1;
        if (!DeleteFolderTree(path))
            return 0;
    }
    // 1 on success, 0 on failure; mkpath also creates missing parents.
    return QDir().mkpath(path) ? 1 : 0;
}

BOOL ReplaceFolderFiles(const QString& folder, const QString& staging,
                        const std::function<bool(const QString&, const QString&)>& move)
{
    // Every return goes through done, so the staging folder is removed whether or not the
    // replacement worked.
    auto done = [&staging](bool ok) {
        if (!staging.isEmpty())
            DeleteFolderTree(staging);
        return ok ? TRUE : FALSE;
    };
    if (folder.isEmpty())
        return done(false);
    // Until the new files are all in place the old ones stay whole beside
    // the folder; a failure on the way puts them back.
    const QString aside = QDir::cleanPath(folder) + QStringLiteral("~old");
    // A leftover of an earlier replacement whose rollback failed may hold
    // the only copy of older files: it moves out of the way, never goes.
    auto present = [](const QString& path) { return QFileInfo::exists(path) || IsSymLink(path); };
    if (present(aside)) {
        QString kept;
        // Takes the first free name from 2 up: with folder~old and folder~old2 present, the
        // leftover becomes folder~old3.
        for (int n = 2; kept.isEmpty() || present(kept); ++n)
            kept = aside + QString::number(n);
        if (!QDir().rename(aside, kept))
            return done(false);
    }
    const bool hadOld = QFileInfo(folder).isDir();
    // hadOld decides both the rollback and the final cleanup; with no old folder, there is nothing
    // to restore.
    if (hadOld && !QDir().rename(folder, aside))
        return done(false);
    bool ok = QDir().mkpath(folder);
    if (ok && !staging.isEmpty()) {
        const QDir from(staging);
        const QDir to(folder);
        // Only entries listed as files at the top of staging are moved; anything else goes with
        // the staging cleanup.
        for (const QString& name : from.entryList(QDir::Files)) {
            const QString source = from.filePath(name);
            const QString target = to.filePath(name);
            // The caller's move, when given, takes the place of the plain rename.
            if (!(move ? move(source, target) : QFile::rename(source, target))) {
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        // Rollback removes the partly filled new folder first, so the old one can be renamed back
        // into its place.
        if (QFileInfo(folder).isDir())
            DeleteFolderTree(folder);
        if (hadOld)
            QDir().rename(aside, folder);
        return done(false);
    }
    if (hadOld)
        DeleteFolderTree(aside);
    return done(true);
}

BOOL DeleteWorkFolder(const QString& path)
{
    // A quick name test first; the subfolder marker must appear with both of its slashes.
    if (!path.contains(kDataSubfolder))
        return FALSE;
    // Beyond the name test, the folder must really lie below the data folder
    // once "." and ".." are resolved, and no folder on the way there may be
    // a link: anything else is not a work folder of ours.
    const QString data = DataFolder();
    if (data.isEmpty())
        return FALSE;
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The target must lie strictly inside the data folder; the data folder itself is refused.
    if (!target.startsWith(data + u'/') || target.size() <= data.size() + 1)
        return FALSE;
    const QStringList below = target.mid(data.size() + 1).split(u'/');
    QString walk = data;
    // Only the parents are checked. The last part may be a link, which DeleteFolderTree then
    // removes without entering.
    for (qsizetype i = 0; i + 1 < below.size(); ++i) {
        walk += u'/' + below[i];
        if (IsSymLink(walk))
            return FALSE;
    }
    return DeleteFolderTree(target);
}

int GetSettingIniPath(QString& path)
{
    path = SettingIniPath();
    // path receives SettingIniPath(), but the result is the character count of ProgramFilePath().
    return static_cast<int>(ProgramFilePath().size());
}

double GetAIGainWaitTime()
{
    QString text;
    // A missing key reads as "0.1".
    GetPrivateProfileString(QStringLiteral("AIGainSetting"), QStringLiteral("WaitTime"),
                            QStringLiteral("0.1"), text, 512, SettingIniPath());
    // The leading decimal number (blanks, sign, digits, point, exponent);
    // anything else, hexadecimal or "nan" included, reads as 0.
    const std::string s = text.toStdString();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::size_t end = i;
    while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
        ++end;
    if (end < s.size() && s[end] == '.') {
        ++end;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end;
    }
    double value = 0.0;
    // A lone point, or nothing after the sign, reads as 0, while "5." and ".5" count as numbers.
    if (end > i && !(end == i + 1 && s[i] == '.')) {
        std::size_t expEnd = end;
        // An exponent counts only when a digit follows it: "2e" parses as 2, and "2e-3" as 0.002.
        if (expEnd < s.size() && (s[expEnd] == 'e' || s[expEnd] == 'E')) {
            std::size_t p = expEnd + 1;
            if (p < s.size() && (s[p] == '+' || s[p] == '-'))
                ++p;
            if (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) {
                while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])))
                    ++p;
                expEnd = p;
            }
        }
        // The sign was consumed above, so from_chars sees only the unsigned part.
        std::from_chars(s.data() + i, s.data() + expEnd, value);
        if (negative)
            value = -value;
    }
    // Anything outside 0.1..10 falls back to 0.1: "20" and "-1" both give 0.1, while "2.5" stays
    // 2.5.
    if (!std::isfinite(value) || value == 0 || value < 0.1 || value > 10)
        value = 0.1;
    return value;
}
