/*
 * Carries out the terminal's rules without a window. The code table gives each code-list line its
 * text and its command. IsDefinedCode and the two access-code flags decide what a typed text is.
 * SendCode then sends it to the driver through Exchange, answers it here, or refuses it while the
 * driver is held. SendCode keeps the history and reply lists in step and writes the sent, reply
 * and previous-exchange texts through the IControlView, and SelectHistory reads them back.
 */
#include "driver/TermSession.h"

#include "driver/DriverHold.h"
#include "driver/ControlView.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "platform/StringTable.h"

#include <algorithm>

const TermCode TermCodeTable[kTermCodeCount] = {
    {4227, "M1"},  {4228, "M2"},  {4229, "M3"},  {4230, "M4"},  {4231, "M5"},  {4232, "M6"},
    {6064, "M7"},
    {4233, "S1"},  {4234, "S2"},  {4235, "S3"},  {4236, "S4"},  {4237, "S5"},  {4238, "S6"},
    {4239, "S7"},  {4240, "S10"}, {4241, "S20"},
    {4242, "L1"},  {4243, "L2"},  {4244, "L3"},  {4245, "L4"},  {4246, "L5"},  {4247, "L6"},
    {4248, "L7"},  {4249, "L9"},  {4250, "L10"}, {4251, "L11"}, {4252, "L12"}, {4253, "L13"},
    {4254, "L16"}, {4255, "L17"}, {4256, "L18"}, {4257, "L19"}, {4258, "L21"}, {4259, "L89"},
    {4264, "L15"}, {4265, "L20"}, {4266, "L22"}, {4267, "L80"}, {4268, "L81"}, {4269, "L82"},
    {4270, "L88"}, {4271, "L91"}, {4272, "L97"}, {4273, "L98"}, {4274, "L99"},
};

CTermSession::CTermSession(CMSCommDlg* link, IControlView& view, CTermAccessCodes codes, QWidget* owner)
    : m_pLink(link), m_view(view), m_pOwner(owner), m_codes(std::move(codes))
{
}

QString CTermSession::CodeLineText(int line)
{
    // A line outside the table gives an empty text instead of reading past its end.
    return line >= 0 && line < kTermCodeCount ? LoadStringId(TermCodeTable[line].stringId) : QString();
}

QString CTermSession::CodeOfLine(int line)
{
    return line >= 0 && line < kTermCodeCount ? QString::fromLatin1(TermCodeTable[line].code) : QString();
}

int CTermSession::IsDefinedCode(const QString& text) const
{
    const qsizetype length = text.size();
    // A lone letter or an empty text is never a command.
    if (length <= 1)
        return 0;
    // This is the number after the first letter as LeadingInt reads it. For example, "L12" gives
    // 12, which lies in 9 to 13, so the answer is 1, while "M10" (length 3, k 10) is known only in
    // special-codes mode.
    const int k = LeadingInt(text.mid(1));
    auto in = [k](std::initializer_list<int> set) { return std::find(set.begin(), set.end(), k) != set.end(); };
    switch (text[0].unicode()) {
    case u'L':
        if ((k >= 1 && k <= 7) || (k >= 9 && k <= 13) || (k >= 16 && k <= 19) || in({21, 23, 89}))
            return 1;
        return m_bSpecialCodes && (in({15, 20, 22, 24, 80, 81, 82, 88, 91}) || (k >= 97 && k <= 99)) ? 1 : 0;
    case u'M':
        if (length == 2 && k >= 1 && k <= 7)
            return 1;
        return m_bSpecialCodes && length == 3 && k == 10 ? 1 : 0;
    case u'S':
        if (length == 2 && in({1, 2, 4, 5, 6, 7}))
            return 1;
        if (length == 3 && in({10, 20}))
            return 1;
        return length > 3 && k == 3 ? 1 : 0;
    default:
        return 0;
    }
}

bool CTermSession::IsAccessCode(const QString& text) const
{
    return m_codes.IsAllCode(text) || m_codes.IsSpecialCode(text);
}

bool CTermSession::GoesToDriver(const QString& text) const
{
    // In all-codes mode every text, known or not, is sent; otherwise only known codes are sent,
    // with L15 and L20 kept back.
    if (m_bAllCodes)
        return true;
    return IsDefinedCode(text) && text != u"L15" && text != u"L20";
}

QString CTermSession::Exchange(const QString& command)
{
    if (!m_pLink)
        return QStringLiteral("Com Err");
    // Emptied first so that what was received before this send is not read as its reply.
    m_pLink->ClearRecvBuffer();
    m_pLink->SendData(command);
    return m_pLink->RecvData();
}

bool CTermSession::SendCode(const QString& text)
{
    // While a run or a score table holds the driver only the holder may talk
    // to it; the terminal cannot tell a read from a write, so nothing goes
    // out. What the terminal answers itself (access codes, unknown codes) is
    // still answered.
    if (!IsAccessCode(text) && GoesToDriver(text) && !CDriverHold::CheckWrite(m_pOwner))
        return false;

    // Done after the hold check, so a refused text leaves every field as it was; an access code
    // still shifts the last exchange into the previous fields.
    m_view.SetText(IDC_PREV_SENT, m_view.GetText(IDC_SENT));
    m_view.SetText(IDC_PREV_REPLY, m_view.GetText(IDC_REPLY));

    // An access code is never kept, shown or sent; entering it again when
    // its mode is on answers as the first time.
    if (m_codes.IsAllCode(text)) {
        m_bAllCodes = 1;
        m_view.SetText(IDC_REPLY, LoadStringId(4262));
        return false;
    }
    if (m_codes.IsSpecialCode(text)) {
        m_bSpecialCodes = 1;
        m_view.SetText(IDC_REPLY, LoadStringId(4263));
        return false;
    }

    // The oldest entry is dropped from both lists together, so History() and Replies() stay index
    // for index with at most 100 entries.
    if (m_history.size() >= kHistoryLimit) {
        m_history.removeFirst();
        m_replies.removeFirst();
    }
    m_history.append(text);
    m_view.SetText(IDC_SENT, text);

    QString reply;
    if (GoesToDriver(text))
        reply = Exchange(text + QStringLiteral("\r\n"));
    else if (IsDefinedCode(text))
        reply = QStringLiteral("\uFF1F");   // L15 and L20 are answered here
    else
        reply = LoadStringId(4275);
    m_view.SetText(IDC_REPLY, reply);
    m_replies.append(reply);
    return true;
}

void CTermSession::SelectHistory(int i)
{
    // i may equal the history size, which is the blank entry after the last command; anything
    // beyond that is ignored.
    if (i < 0 || i > m_history.size())
        return;
    const bool blank = i == m_history.size();
    m_view.SetText(IDC_SENT, blank ? QStringLiteral(" ") : m_history[i]);
    m_view.SetText(IDC_REPLY, blank ? QStringLiteral(" ") : m_replies[i]);
}
