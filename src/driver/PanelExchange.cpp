/*
 * Sends single command/reply exchanges over the link, reads leading numbers out of reply texts,
 * and guards the dialogs' actions on an open port. SendAndReceive is the only path to the driver
 * here. ResetNcProgramOutputParam reads a parameter with "L9" and writes it with "L7" only after
 * CDriverHold::CheckWrite agrees. The Leading* readers never fail: a text without a number gives
 * 0, and numbers that are too large saturate.
 */
#include "driver/PanelExchange.h"

#include "driver/DriverHold.h"
#include "driver/ControlView.h"
#include "driver/MSCommDlg.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QApplication>

#include <QByteArray>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

QString SendAndReceive(CMSCommDlg* link, const QString& command)
{
    // A missing link answers with the same text as a reply that never came, so callers test one
    // value.
    if (!link)
        return QStringLiteral("Com Err");
    link->SendData(command);
    return link->RecvData();
}

int TestHexDigitBit(QChar c, int bit)
{
    const char16_t u = c.unicode();
    // A character outside the three hex ranges keeps its code, so 'G' (71, binary 1000111) answers
    // 1 for bit 0. For 'A', the value is 10 (binary 1010), so bit 1 gives 1 and bit 0 gives 0.
    int value = u;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    // Shifting by a negative count or by the width of int is undefined, so such bits read as 0.
    if (bit < 0 || bit > 30)
        return 0;
    return (value >> bit) & 1;
}

bool IsFailedReply(const QString& reply)
{
    return reply.isEmpty() || reply == u"*" || reply == u"Com Err";
}

namespace {

qsizetype SkipBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    return i;
}

int HexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

int LeadingInt(const QString& text)
{
    qsizetype i = SkipBlanks(text);
    bool negative = false;
    // The sign must follow the blanks directly, and a lone "-" reads 0.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long v = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        v = std::min<long long>(v * 10 + (text[i].unicode() - u'0'), 1LL << 40);
    v = negative ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int LeadingHex(const QString& text)
{
    qsizetype i = SkipBlanks(text);
    long long v = 0;
    // No sign and no "0x" prefix are read: "1F" gives 31, while "0x1F" stops at the x and gives 0.
    for (int d; i < text.size() && (d = HexValue(text[i])) >= 0; ++i)
        v = std::min<long long>(v * 16 + d, 1LL << 40);
    return static_cast<int>(std::min<long long>(v, INT_MAX));
}

double LeadingReal(const QString& text)
{
    // Only the characters of a plain decimal number go to strtod, so "inf",
    // "nan" and hexadecimal forms read as 0.
    const QByteArray s = text.toLatin1();
    qsizetype i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    const qsizetype start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    qsizetype digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0;
    // An exponent is taken only with at least one digit, so "1e" and "1e+" read 1, while "
    // -1.5e3x" reads -1500.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        if (j < s.size() && s[j] >= '0' && s[j] <= '9') {
            while (j < s.size() && s[j] >= '0' && s[j] <= '9')
                ++j;
            i = j;
        }
    }
    const QByteArray number = s.mid(start, i - start);
    const double v = std::strtod(number.constData(), nullptr);
    // An overflowing exponent such as "1e999" makes strtod return infinity, which is read as 0.
    return std::isfinite(v) ? v : 0.0;
}

bool IsLinkOpen(CMSCommDlg* link) { return link && link->IsPortOpen(); }

void RunWithWaitCursor(const std::function<void()>& work)
{
    // The cursor is restored on both the normal and the exception path, so the override stays
    // balanced when work throws.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        work();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

bool EnsureLinkOpen(CMSCommDlg* link, IControlView& view, const std::function<void()>& prepare)
{
    if (!link)
        return false;
    // The port is tested again after each attempt, so an open that failed asks once more, until
    // the user cancels.
    while (!link->IsPortOpen()) {
        view.SetText(1001, LoadStringId(4000));
        if (link->AskToOpen() != IDOK)
            return false;
        RunWithWaitCursor([&] {
            link->Reset();
            if (prepare)
                prepare();
        });
    }
    view.SetText(1001, QString());
    return true;
}

void ResetNcProgramOutput(CMSCommDlg* link, const QString& typeName, QWidget* owner, UINT captionId,
                          const CDriverHold* writer)
{
    // Any type name containing "FY" skips the step, and only the exact name "D type" uses
    // parameter 32.
    if (typeName.contains(QStringLiteral("FY")))
        return;
    ResetNcProgramOutputParam(link, typeName == u"D type" ? 32 : 26, owner, captionId, writer);
}

void ResetNcProgramOutputParam(CMSCommDlg* link, int param, QWidget* owner, UINT captionId,
                               const CDriverHold* writer)
{
    // Only the exact reply "2" starts the correction. Any other value, a refusal or "Com Err"
    // leaves the parameter alone.
    if (SendAndReceive(link, Format("L9 %d\r\n", param)) != u"2")
        return;
    // The correction is a write: it waits until whoever holds the driver has
    // let it go, and the user hears why.
    if (!CDriverHold::CheckWrite(owner, writer))
        return;
    RvMessageBoxId(owner, 3001, Format(LoadStringId(3001), param), LoadStringId(captionId), MB_OK | MB_ICONWARNING);
    SendAndReceive(link, Format("L7 %d 1\r\n", param));
}
