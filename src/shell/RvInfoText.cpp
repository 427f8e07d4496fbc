/*
 * Turns the record's alarm replies into lines and writes the whole record as a text file.
 * GetAlarmText looks up a token's first two characters in kAlarmCodes to get a string id.
 * BuildAlarmInformation and BuildAlarmHistory split the raw replies at spaces. WriteTextFile
 * writes them with the other fields under string-table headings, and SaveTextFile turns a thrown
 * CException into a message box.
 */
#include "shell/RvInfoText.h"
#include "driver/RvTypeMng.h"
#include "platform/File.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvInfoRecord.h"
#include "shell/common/CharacterCodeConvert.h"
#include "shell/common/Utilities.h"

namespace {

// A two-character alarm code and the string id of its meaning.
struct AlarmCode {
    const char* code;
    UINT id;
};

// Searched in this order; the first equal code wins.
const AlarmCode kAlarmCodes[] = {
    {"01", 4569}, {"02", 4570}, {"03", 4571}, {"04", 4572}, {"05", 4573}, {"06", 4574}, {"09", 4575},
    {"11", 4576}, {"12", 4577}, {"13", 4578}, {"21", 4579}, {"22", 4580}, {"31", 4581}, {"32", 4582},
    {"41", 4583}, {"42", 4583}, {"43", 4584}, {"51", 4585}, {"52", 4586}, {"61", 4587}, {"62", 4588},
    {"63", 4589}, {"71", 4590}, {"72", 4591}, {"73", 4592}, {"74", 4593}, {"75", 4593}, {"76", 4593},
    {"70", 4593}, {"81", 4594}, {"91", 4595}, {"92", 4595}, {"99", 4595}, {"A1", 4596}, {"A2", 4597},
    {"A9", 4598}, {"C1", 4599}, {"C2", 4600}, {"E1", 4601}, {"F1", 4602}, {"F2", 4603}, {"F3", 4604},
    {"F4", 4605}, {"F5", 4606}, {"F6", 4607}, {"F7", 4608}, {"F8", 4607}, {"F9", 4607}, {"FA", 4607},
    {"H1", 4609}, {"H2", 4610}, {"H3", 4611}, {"H4", 4612}, {"L1", 4613}, {"L2", 4614}, {"LF", 4594},
    {"P1", 4615}, {"U1", 4616}, {"NO", 4617},
};
// Meaning used when no code in kAlarmCodes matches.
constexpr UINT kUndefinedAlarm = 4618;
constexpr UINT kOtherProgramErrors = 6065;

} // namespace

QString CRvInfoText::GetAlarmText(const QString& token)
{
    // A token shorter than two characters is compared as it is, so it can only fall to
    // kUndefinedAlarm.
    const QString code = token.left(2);
    UINT id = kUndefinedAlarm;
    for (const AlarmCode& a : kAlarmCodes) {
        if (code == QLatin1String(a.code)) {
            id = a.id;
            break;
        }
    }
    // For example, "010 " becomes string 6065, while "011 " keeps string 4569 from the table.
    if (code == u"01" && token.mid(2, 1) == u"0")
        id = kOtherProgramErrors;
    // The token keeps its ending space, so "A1 " gives "A1 :" followed by the meaning.
    return token + u':' + LoadStringId(id);
}

QString CRvInfoText::BuildAlarmInformation(const QString& alarms, int typeCode)
{
    // The placeholder text is returned without being split.
    if (alarms == LoadStringId(2007))
        return alarms;
    const bool withText = CRvTypeMng::IsNewGenType(typeCode) != 0;
    QString out;
    QString token;
    // Each space closes a token. For example, "05 A1 " gives "05 \r\nA1 \r\n". Characters after
    // the last space are dropped.
    for (QChar c : alarms) {
        token += c;
        if (c == u' ') {
            out += (withText ? GetAlarmText(token) : token) + QStringLiteral("\r\n");
            token.clear();
        }
    }
    return out;
}

QString CRvInfoText::BuildAlarmHistory(const QString& history)
{
    if (history == u"Com Err")
        return history;
    QString out;
    QString token;
    for (QChar c : history) {
        // The first two characters are always kept, even a space; later characters are skipped
        // until a space closes the entry. For example, "0512 A1 " gives "05 \r\nA1 \r\n", and a
        // tail without a space is dropped.
        if (token.size() < 2) {
            token += c;
        } else if (c == u' ') {
            token += c;
            out += token + QStringLiteral("\r\n");
            token.clear();
        }
    }
    return out;
}

void CRvInfoText::WriteTextFile(const QString& path, const CRvInfoRecord& r, const std::function<QString()>& askMemo,
                                int codePage)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    CCharacterCodeConvert convert(codePage);
    const auto line = [&](const QString& text) { convert.WriteFileLine(&file, text); };

    line(GetTimeStampText(1));
    line(QStringLiteral("ROTIVEN"));
    // An empty function gives an empty memo line.
    const QString memo = askMemo ? askMemo() : QString();
    line(QString());
    line(QStringLiteral("Memo:"));
    // Carriage returns are removed so that a multi-line memo keeps only LF between its lines.
    line(QString(memo).remove(u'\r'));
    line(QString());
    line(LoadStringId(2000) + r.m_strModel);
    line(r.m_strActSerial);
    line(r.m_strMotorSoftVer);
    line(r.m_strCurOffset);
    line(r.m_strOrgOffset);
    line(QString());
    line(LoadStringId(2001) + r.m_strTypeName);
    line(r.m_strDrvSerial);
    line(r.m_strSoftVer1);
    line(r.m_strSoftVer2);
    line(QString());
    line(LoadStringId(2002) + r.m_strPrograms);
    line(QString());
    line(LoadStringId(2005) + r.m_strGainSw);
    line(QString());
    // The built alarm texts lose their CRs, so each entry stays on an LF-separated line within
    // this single written line.
    line(LoadStringId(2006) + BuildAlarmInformation(r.m_strAlarm, r.m_nType).remove(u'\r'));
    line(LoadStringId(2003) + BuildAlarmHistory(r.m_strAlarmHistory).remove(u'\r'));
    file.Close();
}

void CRvInfoText::WriteTextFile(const QString& path, const CRvInfoRecord& record, const QString& memo, int codePage)
{
    // The lambda holds a reference to memo, which lives for the whole call.
    WriteTextFile(path, record, [&memo] { return memo; }, codePage);
}

BOOL CRvInfoText::SaveTextFile(const QString& path, const CRvInfoRecord& record, const QString& memo, int codePage)
{
    return SaveTextFile(path, record, [&memo] { return memo; }, codePage);
}

BOOL CRvInfoText::SaveTextFile(const QString& path, const CRvInfoRecord& record,
                               const std::function<QString()>& askMemo, int codePage)
{
    try {
        WriteTextFile(path, record, askMemo, codePage);
    } catch (const CException& e) {
        QString text = e.ErrorMessage();
        // The fixed text is used when the exception gives no message.
        if (text.isEmpty())
            text = QStringLiteral("Failed to save document.");
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
