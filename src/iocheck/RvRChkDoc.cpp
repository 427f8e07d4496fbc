/*
 * Keeps the results of one resolver check: up to kRows rows of target, measured, two counts, alarm
 * and movement text, plus the run's identity strings, histogram, judgement and statistics.
 * Serialize picks the form from the file path: a setting file reads or writes a binary record, a
 * resolver name takes a text report on save, and a load of anything but a setting file gives a new
 * document. LoadRecord reads the whole record into locals first, resets the document through
 * OnNewDocument and only then copies the values in, so a record that fails mid-way changes
 * nothing. StoreRecord and LoadRecord must keep exactly the same field order.
 */
#include "iocheck/RvRChkDoc.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"
#include "shell/common/Utilities.h"

#include <algorithm>
#include <vector>

namespace {

// A new document carries "Ver 1.3"; every stored record or report is stamped "Ver 1.4" first.
const QString kNewVersion = QStringLiteral("Ver 1.3");
const QString kStoredVersion = QStringLiteral("Ver 1.4");

int CodePage() { return AfxGetRvSuiteApp().GetCodePage(); }

// The record and the report are only written for these names (a plain
// substring test, as the files have always been told apart).
bool IsResolverPath(const QString& path)
{
    return path.contains(QLatin1String(".RVR")) || path.contains(QLatin1String(".rvr"))
        || path.contains(QLatin1String(".rva")) || path.contains(QLatin1String(".RVA"));
}

// One row held while the record is still being read, before any of it reaches the document.
struct Row {
    double target = 0.0;
    double measured = 0.0;
    std::int32_t first = 0;
    std::int32_t second = 0;
    QString alarm;
    QString move;
};

} // namespace

// Each per-row array holds kRows entries; m_nRowCount says how many are in use.
CRvRChkDoc::CRvRChkDoc()
    : m_pSecond(std::make_unique<std::int32_t[]>(kRows)),
      m_pFirst(std::make_unique<std::int32_t[]>(kRows)),
      m_pMeasured(std::make_unique<double[]>(kRows)),
      m_pTarget(std::make_unique<double[]>(kRows)),
      m_pAlarm(std::make_unique<QString[]>(kRows)),
      m_pMove(std::make_unique<QString[]>(kRows))
{
}

CRvRChkDoc::~CRvRChkDoc() = default;

void CRvRChkDoc::UpdateType() { m_typeMng.SetTypeByName(m_strDriverType); }

BOOL CRvRChkDoc::OnNewDocument()
{
    if (!CCheckSubDoc::OnNewDocument())
        return FALSE;
    m_strVersion = kNewVersion;
    const CRvDocManager* manager = GetRvDocManager();
    // The driver type comes from the document manager when it knows it, otherwise from string
    // 5004.
    m_strDriverType = manager && manager->IsKnownDriverType() ? manager->GetDriverTypeText() : LoadStringId(5004);
    UpdateType();
    m_nRowCount = 0;
    m_strModel = QStringLiteral("RV Series");
    m_fCogMax = 0.0f;
    m_nShowServoOffMove = 0;
    return TRUE;
}

void CRvRChkDoc::Serialize(CArchive& ar)
{
    const CFile* file = ar.GetFile();
    const QString path = file ? file->GetFilePath() : QString();
    const bool resolverPath = IsResolverPath(path);
    // The setting-file test comes first, so a setting path that also holds a resolver name still
    // gets the binary record.
    if (IsSettingFile(path)) {
        ar.IsStoring() ? StoreRecord(ar) : LoadRecord(ar);
        return;
    }
    if (ar.IsStoring()) {
        if (resolverPath) {
            StoreReport(ar);
            return;
        }
        // No form of ours fits the name: an empty file must not pass for a saved result.
        AfxThrowArchiveException(CArchiveException::generic, path);
    }
    // A report is never read back: opening one gives a new resolver check.
    OnNewDocument();
}

void CRvRChkDoc::StoreRecord(CArchive& ar)
{
    m_strVersion = kStoredVersion;
    CCharacterCodeConvert convert(CodePage());
    // Eight identity strings lead the record, each through the code-page converter; LoadRecord
    // reads them back in this same order.
    for (const QString* s : {&m_strVersion, &m_strStartTime, &m_strStopTime, &m_strReserved, &m_strDriverType,
                             &m_strSerialNo, &m_strModel, &m_strRomVersion})
        convert.WriteString(ar, *s);
    // The stored count is clamped to 0 to kRows, so the rows written always match the count before
    // them.
    const int rows = std::clamp(m_nRowCount, 0, kRows);
    ar << static_cast<std::int32_t>(rows);
    for (int i = 0; i < rows; ++i) {
        ar << m_pTarget[i] << m_pMeasured[i] << m_pFirst[i] << m_pSecond[i];
        convert.WriteString(ar, m_pAlarm[i]);
        // The movement text is padded to at least six characters ("%6s" pads on the left), so a
        // loaded record returns the padded text.
        convert.WriteString(ar, Format("%6s", m_pMove[i]));
    }
    convert.WriteString(ar, m_strHistogram);
    ar << m_fCogMax;
    convert.WriteString(ar, m_strJudgement);
    ar << static_cast<std::int32_t>(m_nResolverKind);
    // Two mean and deviation pairs, interleaved; LoadRecord reads them in the same interleaved
    // order.
    for (int i = 0; i < 2; ++i) {
        convert.WriteString(ar, m_strMean[i]);
        convert.WriteString(ar, m_strDeviation[i]);
    }
    convert.WriteString(ar, m_strToothShift);
    ar << static_cast<std::int32_t>(m_nAlarmCount);
}

void CRvRChkDoc::LoadRecord(CArchive& ar)
{
    // Everything is read first: a record that does not fit changes nothing.
    CCharacterCodeConvert convert(CodePage());
    QString version, start, stop, reserved, type, serial, model, rom;
    for (QString* s : {&version, &start, &stop, &reserved, &type, &serial, &model, &rom})
        convert.ReadString(ar, *s);
    std::int32_t rowCount = 0;
    ar >> rowCount;
    // A count the rows cannot hold would read the fields after them from the wrong place.
    if (rowCount < 0 || rowCount > kRows)
        AfxThrowArchiveException(CArchiveException::badIndex, QStringLiteral(".rva"));
    std::vector<Row> rows(static_cast<size_t>(rowCount));
    for (Row& r : rows) {
        ar >> r.target >> r.measured >> r.first >> r.second;
        convert.ReadString(ar, r.alarm);
        convert.ReadString(ar, r.move);
    }
    QString histogram, judgement, mean[2], deviation[2], toothShift;
    float cogMax = 0.0f;
    std::int32_t kind = 0, alarmCount = 0;
    convert.ReadString(ar, histogram);
    ar >> cogMax;
    convert.ReadString(ar, judgement);
    ar >> kind;
    for (int i = 0; i < 2; ++i) {
        convert.ReadString(ar, mean[i]);
        convert.ReadString(ar, deviation[i]);
    }
    convert.ReadString(ar, toothShift);
    ar >> alarmCount;

    // The reset gives every field the record does not carry, such as m_nShowServoOffMove, its
    // new-document value before the read values are copied in.
    OnNewDocument();
    m_strVersion = version;
    m_strStartTime = start;
    m_strStopTime = stop;
    m_strReserved = reserved;
    m_strDriverType = type;
    m_strSerialNo = serial;
    m_strModel = model;
    m_strRomVersion = rom;
    UpdateType();
    m_nRowCount = rowCount;
    for (int i = 0; i < rowCount; ++i) {
        Row& r = rows[static_cast<size_t>(i)];
        m_pTarget[i] = r.target;
        m_pMeasured[i] = r.measured;
        m_pFirst[i] = r.first;
        m_pSecond[i] = r.second;
        m_pAlarm[i] = std::move(r.alarm);
        m_pMove[i] = std::move(r.move);
    }
    m_strHistogram = histogram;
    m_fCogMax = cogMax;
    m_strJudgement = judgement;
    m_nResolverKind = kind;
    for (int i = 0; i < 2; ++i) {
        m_strMean[i] = mean[i];
        m_strDeviation[i] = deviation[i];
    }
    m_strToothShift = toothShift;
    m_nAlarmCount = alarmCount;
    // Marks the document as loaded from a record.
    m_nLoaded = 1;
}

void CRvRChkDoc::StoreReport(CArchive& ar)
{
    // The report is plain text lines: the same eight identity strings, "<Data>", one line per row,
    // the caption from string 2004, the histogram, CogMax, the judgement and finally the code page
    // number.
    m_strVersion = kStoredVersion;
    CCharacterCodeConvert convert(CodePage());
    for (const QString* s : {&m_strVersion, &m_strStartTime, &m_strStopTime, &m_strReserved, &m_strDriverType,
                             &m_strSerialNo, &m_strModel, &m_strRomVersion})
        convert.WriteLine(ar, *s);
    convert.WriteLine(ar, QStringLiteral("<Data>"));
    const int rows = std::clamp(m_nRowCount, 0, kRows);
    for (int i = 0; i < rows; ++i)
        convert.WriteLine(ar, Format("%7.2f  %7.2f  %4d  %4d  %s  %6s", m_pTarget[i], m_pMeasured[i], m_pFirst[i],
                                     m_pSecond[i], m_pAlarm[i], m_pMove[i]));
    convert.WriteLine(ar, LoadStringId(2004));
    convert.WriteLine(ar, m_strHistogram);
    // CogMax is written with three decimals; the kind, means, deviations, tooth shift and alarm
    // count of the record are not in the report.
    convert.WriteLine(ar, Format("CogMax = %5.3f", m_fCogMax));
    convert.WriteLine(ar, m_strJudgement);
    convert.WriteLine(ar, Format("%d", CodePage()));
}
