/*
 * Holds one CRvInfoRecord for the container. ReadFromDriver fills it by querying the connected
 * driver and asking the type manager. Serialize stores it as a decimal type code followed by the
 * 13 texts in record order, and CopyTo gives a copy to the dialog. Both branches of Serialize use
 * the same order, so a change to one must be matched in the other.
 */
#include "shell/RvInfoDoc.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeMng.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/CharacterCodeConvert.h"
#include "shell/common/Utilities.h"

#include <climits>

namespace {

// The leading decimal number of a text as the C run time's wide atol reads it:
// blanks, a sign, digits; saturating at the 32-bit limits.
long LeadingLong(const QString& text)
{
    qsizetype i = 0;
    // Skips spaces and the characters tab through carriage return, as the C isspace set does.
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Accumulates in long long and stops once past INT_MAX + 1, so one more digit can never
    // overflow. For example "  -42x" gives -42, "3000000000" gives INT_MAX, and "" or "abc" gives
    // 0.
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<long>(value);
}

} // namespace

CRvInfoDoc::CRvInfoDoc() = default;
CRvInfoDoc::~CRvInfoDoc() = default;

BOOL CRvInfoDoc::OnNewDocument()
{
    if (!CSubDocument::OnNewDocument())
        return FALSE;
    // The same code the record starts with by default; the texts are left as they are.
    m_info.m_nType = 5;
    return TRUE;
}

void CRvInfoDoc::Serialize(CArchive& ar)
{
    CFile* file = ar.GetFile();
    // Any other file, or an archive without a file, leaves both the archive and the record
    // untouched.
    if (!file || !IsSettingFile(file->GetFilePath()))
        return;
    CCharacterCodeConvert convert(AfxGetRvSuiteApp().GetCodePage());
    if (ar.IsStoring()) {
        convert.WriteString(ar, Format("%d", static_cast<int>(m_info.m_nType)));
        for (int n = 1; n <= 13; ++n)
            convert.WriteString(ar, *m_info.Text(n));
    } else {
        QString type;
        convert.ReadString(ar, type);
        // Reads back what the storing branch wrote with Format; text that does not start with a
        // number gives type 0.
        m_info.m_nType = static_cast<std::int16_t>(LeadingLong(type));
        for (int n = 1; n <= 13; ++n)
            convert.ReadString(ar, *m_info.Text(n));
    }
}

void CRvInfoDoc::ReadFromDriver(CMSCommDlg* link, CRvTypeMng* typeMng)
{
    if (!link || !typeMng)
        return;
    // The reply is kept whatever it is: a refusal or "Com Err" shows as such.
    const auto ask = [link](const char* command) {
        // QueryInPlace overwrites the command text with the reply, so the returned string is
        // either the reply or whatever the failed query left.
        QString text = QString::fromLatin1(command);
        link->QueryInPlace(text);
        return text;
    };
    // Type, model and type name come from the type manager, not from the link.
    m_info.m_nType = typeMng->GetType();
    m_info.m_strModel = typeMng->GetModelText();
    m_info.m_strActSerial = ask("L9M 1005\r\n");
    m_info.m_strMotorSoftVer = ask("L9M 1003\r\n");
    m_info.m_strCurOffset = ask("L9M 1007\r\n");
    m_info.m_strOrgOffset = ask("L9M 1008\r\n");
    m_info.m_strTypeName = typeMng->GetTypeName();
    m_info.m_strDrvSerial = ask("L9M 1004\r\n");
    m_info.m_strSoftVer1 = ask("L9M 1001\r\n");
    m_info.m_strSoftVer2 = ask("L9M 1002\r\n");

    // String 2007 stays unless the type is a newer generation and the L9M 1015 query succeeds.
    m_info.m_strGainSw = LoadStringId(2007);
    if (typeMng->CheckNewGenType(0)) {
        QString reply = QStringLiteral("L9M 1015\r\n");
        if (link->QueryInPlace(reply))
            m_info.m_strGainSw = reply.left(1) + u'-' + reply.mid(1, 1);   // "35" -> "3-5"
    }

    QString alarm = QStringLiteral("L22\r\n");
    // Unlike the plain queries, a failed alarm query stores string 2007, which
    // BuildAlarmInformation then passes through unchanged.
    m_info.m_strAlarm = link->QueryInPlace(alarm) ? alarm : LoadStringId(2007);

    m_info.m_strPrograms = ask("L13\r\n");
    m_info.m_strAlarmHistory = ask("L91\r\n");
}

void CRvInfoDoc::CopyTo(CRvInfoRecord* target) const
{
    // Copies the whole record, including the type code that the alarm texts depend on.
    if (target)
        *target = m_info;
}
