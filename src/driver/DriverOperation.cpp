/*
 * Carries out the operation panel's driver commands over the link returned by GetCommDlg. Each
 * command first goes through OpenLink, which asks until the port is open or the user gives up.
 * Commands are sent under a wait cursor and the outcome is reported in a message box. QueryInPlace
 * puts the reply into the same string it sent, while Query returns it separately. The home-offset
 * routine reads the current position, turns it into a signed offset, and writes it to a
 * type-dependent parameter.
 */
#include "driver/DriverOperation.h"

#include "driver/CommDlgAccess.h"
#include "driver/MSCommDlg.h"
#include "driver/OriginPosOffsetDlg.h"
#include "driver/RvTypeSBookMng.h"
#include "driver/TestDrvDlg.h"
#include "driver/WaitCursor.h"
#include "platform/Format.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

namespace {

int Ask(UINT id) { return AfxMessageBox(id, MB_YESNO | MB_ICONQUESTION); }

// Reads a leading decimal integer the way the driver writes positions.
long LeadingLong(const QString& text)
{
    // For example, " -1234abc" gives -1234 and "x" gives 0; only ASCII digits count, and the
    // magnitude is clamped at 2147483647.
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    long long v = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        v = v * 10 + (t[i].unicode() - u'0');
        if (v > 0x7fffffffLL)
            v = 0x7fffffffLL;   // a position never comes near; keep the sum in range
    }
    return static_cast<long>(negative ? -v : v);
}

} // namespace

// Each time the port is closed the user is asked again; anything but OK gives FALSE, otherwise the
// link is reset and the port checked once more.
BOOL CDriverOperation::EnsureConnected(CMSCommDlg* link)
{
    while (!link->IsPortOpen()) {
        if (link->AskToOpen() != IDOK)
            return FALSE;
        CWaitCursor wait;
        link->Reset();
    }
    return TRUE;
}

// Returns null both when there is no link and when the user declines to open it.
CMSCommDlg* CDriverOperation::OpenLink()
{
    CMSCommDlg* link = GetCommDlg();
    if (!link || !EnsureConnected(link))
        return nullptr;
    return link;
}

void CDriverOperation::CommandFailed(CMSCommDlg* link, const QString& shortText)
{
    QString text;
    link->FormatCommandFailed(text, shortText);
    RvMessageBoxId(nullptr, 3111, text, QString(), MB_OK | MB_ICONWARNING);
}

// Sends L21 and compares its reply: "M5" leads to a confirmation and M1, any other reply to a
// different confirmation and M5.
void CDriverOperation::ServoOnOff()
{
    CMSCommDlg* link = OpenLink();
    if (!link)
        return;
    QString mode = QStringLiteral("L21\r\n");
    BOOL ok;
    {
        CWaitCursor wait;
        // mode now holds the driver's reply instead of the command.
        ok = link->QueryInPlace(mode);
    }
    if (!ok) {
        CommandFailed(link, QStringLiteral("L21"));
        return;
    }
    if (mode == u"M5") {
        if (Ask(3106) != IDYES)
            return;
        QString cmd = QStringLiteral("M1\r\n");
        CWaitCursor wait;
        const BOOL done = link->QueryInPlace(cmd);
        // The cursor is restored before the box so the user does not see a wait cursor while
        // answering.
        wait.Restore();
        AfxMessageBox(done ? 3109 : 3107, done ? MB_ICONINFORMATION : MB_ICONWARNING);
    } else {
        if (Ask(3009) != IDYES)
            return;
        QString cmd = QStringLiteral("M5\r\n");
        CWaitCursor wait;
        const BOOL done = link->QueryInPlace(cmd);
        wait.Restore();
        AfxMessageBox(done ? 3110 : 3108, done ? MB_ICONINFORMATION : MB_ICONWARNING);
    }
}

void CDriverOperation::AlarmReset()
{
    CMSCommDlg* link = OpenLink();
    if (!link)
        return;
    QString cmd = QStringLiteral("S7\r\n");
    CWaitCursor wait;
    const BOOL done = link->QueryInPlace(cmd);
    wait.Restore();
    AfxMessageBox(done ? 3105 : 3104, done ? MB_ICONINFORMATION : MB_ICONWARNING);
}

// Reads the code from the settings file; after trimming it must be exactly five ASCII digits. For
// example, " 01234 " gives "01234", while "1234" or "12a45" gives an empty string.
QString CDriverOperation::FactoryResetCode()
{
    QString path;
    GetSettingIniPath(path);
    QString code;
    GetPrivateProfileString(QStringLiteral("RvSuiteSetting"), QStringLiteral("FactoryResetCode"), QString(), code,
                            64, path);
    code = code.trimmed();
    if (code.size() != 5)
        return QString();
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return QString();
    return code;
}

void CDriverOperation::InitializeDriver()
{
    CMSCommDlg* link = OpenLink();
    if (!link)
        return;
    // Without the guard number the driver would refuse the reset anyway;
    // say so before asking anything.
    const QString code = FactoryResetCode();
    if (code.isEmpty()) {
        AfxMessageBox(3195, MB_ICONWARNING);
        return;
    }
    if (Ask(3101) != IDYES)
        return;
    // For example, code 01234 gives "L17 01234\r\n".
    QString cmd = QStringLiteral("L17 ") + code + QStringLiteral("\r\n");
    CWaitCursor wait;
    const BOOL done = link->QueryInPlace(cmd);
    wait.Restore();
    AfxMessageBox(done ? 3103 : 3102, done ? MB_ICONINFORMATION : MB_ICONWARNING);
}

void CDriverOperation::TrialRunSetup()
{
    // The dialog comes before the link, so cancelling it never touches the port.
    CTestDrvDlg dlg;
    if (dlg.DoModal() != IDOK)
        return;
    CMSCommDlg* link = OpenLink();
    if (!link)
        return;

    CRvTypeSBookMng typeMng;
    QString typeName;
    {
        CWaitCursor wait;
        // A failed detection returns here without a further message from this function.
        if (!typeMng.DetectType(link, typeName))
            return;
    }
    typeMng.SyncEditType();
    if (!typeMng.CheckNewGenType(1))
        return;

    // Each step: the command and the short text its failure names.
    auto step = [&](const char* command, const char* shortText) {
        QString text = QString::fromLatin1(command);
        CWaitCursor wait;
        const BOOL ok = link->QueryInPlace(text);
        wait.Restore();
        if (!ok)
            CommandFailed(link, QString::fromLatin1(shortText));
        return ok != FALSE;
    };

    // Option 1 runs three commands with no servo question and ends with box 3113.
    if (dlg.m_nOption == 1) {
        if (!step("L7 23 2\r\n", "L7 23 2") || !step("S7\r\n", "S7") || !step("L7 52 1\r\n", "L7 52 1"))
            return;
        AfxMessageBox(3113, MB_ICONINFORMATION);
        return;
    }

    // The question is asked before any command is sent; its answer decides only whether M1 is sent
    // at the end.
    const bool servoOnAtEnd = Ask(3106) == IDYES;
    if (!step("L7M 23 2\r\n", "L7M 23 2") || !step("S7\r\n", "S7"))
        return;
    {
        CWaitCursor wait;
        // A failed ServoOff returns without a message from this function.
        if (!link->ServoOff(1))
            return;
    }
    QString reply;
    BOOL ok;
    {
        CWaitCursor wait;
        ok = link->Query(QStringLiteral("L9 52\r\n"), reply);
    }
    if (!ok) {
        CommandFailed(link, QStringLiteral("L9 52"));
        return;
    }
    // The write of 999 is skipped only when the reply is exactly "1".
    if (reply != u"1" && !step("L7M 52 999\r\n", "L7M 52 999"))
        return;
    if (servoOnAtEnd && !step("M1\r\n", "M1"))
        return;
    AfxMessageBox(3112, MB_ICONINFORMATION);
}

// Positions above halfTurn wrap to negative: with halfTurn 270335 and fullTurn 540672, position
// 300000 gives -240672, while 270335 stays 270335.
QString CDriverOperation::OffsetText(long position, long halfTurn, long fullTurn)
{
    const long offset = position > halfTurn ? position - fullTurn : position;
    return Format("%ld", offset);
}

void CDriverOperation::SetHomeOffset(CMSCommDlg* link, const QString& typeName)
{
    if (!link)
        return;
    // Parameter 10 is used for the two types named by strings 5000 and 5001, and parameter 3 for
    // every other type.
    const int param = (typeName == LoadStringId(5001) || typeName == LoadStringId(5000)) ? 10 : 3;
    long halfTurn = 270335;
    long fullTurn = 540672;
    // Only the type named by string 5014 uses the larger half and full turn values.
    if (typeName == LoadStringId(5014)) {
        halfTurn = 2097151;
        fullTurn = 4194304;
    }

    // For example, param 3 gives "L9 3\r\n"; the same text names the command if it fails.
    const QString readCommand = Format("L9 %d\r\n", param);
    QString current;
    BOOL ok;
    {
        CWaitCursor wait;
        ok = link->Query(readCommand, current);
    }
    if (!ok) {
        CommandFailed(link, readCommand);
        return;
    }
    AfxMessageBox(3020, MB_ICONWARNING);

    COriginPosOffsetDlg dlg(Format(LoadStringId(3114), current));
    if (dlg.DoModal() != IDOK)
        return;

    // The position is read afresh with L3 on each call, so every prompt in the loop below uses the
    // current value.
    auto offsetText = [&] {
        QString position;
        CWaitCursor wait;
        link->Query(QStringLiteral("L3\r\n"), position);
        return OffsetText(LeadingLong(position), halfTurn, fullTurn);
    };
    auto confirm = [&](const QString& offset) {
        return AfxMessageBox(LoadStringId(3021) + offset + LoadStringId(3073), MB_YESNO | MB_ICONQUESTION) == IDYES;
    };
    // For example, param 10 and offset -240672 give "L7 10 -240672\r\n".
    auto write = [&](const QString& offset) {
        QString cmd = Format("L7 %d %s\r\n", param, offset);
        CWaitCursor wait;
        link->QueryInPlace(cmd);
    };

    // Method 1 reads, confirms and writes once, without touching the servo mode.
    if (dlg.m_nMethod == 1) {
        const QString offset = offsetText();
        if (confirm(offset))
            write(offset);
        return;
    }

    QString restore;
    {
        CWaitCursor wait;
        // Without a readable mode there is nothing sound to restore later
        // (a refusal or "Com Err" would be sent back as a command): stop
        // before the servo is switched off.
        if (!link->Query(QStringLiteral("L21\r\n"), restore)) {
            wait.Restore();
            CommandFailed(link, QStringLiteral("L21"));
            return;
        }
        // Any mode other than M5 is kept to be sent back later, and M5 is sent now; a mode already
        // at M5 is later answered with M1.
        if (restore != u"M5") {
            QString off = QStringLiteral("M5\r\n");
            link->QueryInPlace(off);
        } else {
            restore = QStringLiteral("M1");
        }
    }
    // OK reads and offers an offset; declining it prompts again, while Cancel leaves without
    // writing. At most one offset is written.
    for (;;) {
        if (AfxMessageBox(3022, MB_OKCANCEL) != IDOK)
            break;
        const QString offset = offsetText();
        if (!confirm(offset))
            continue;
        write(offset);
        break;
    }
    // The saved mode is sent back whether the loop wrote an offset or was cancelled.
    QString back = restore + QStringLiteral("\r\n");
    CWaitCursor wait;
    link->QueryInPlace(back);
}
