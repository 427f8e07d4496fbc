#include "editdata/SBookProgramTransfer.h"

#include "driver/MSCommDlg.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/SBookHelpers.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "editdata/SaveChkDlg.h"
#include "editdata/SaveToRvDlg.h"
#include "platform/DialogRunner.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcTransfer, "rv.editdata.transfer")

// A directory entry that names a program slot: 1 to 3 digits.
bool ParseProgramNumber(const QString& field, int& number)
{
    if (field.isEmpty() || field.size() > 3)
        return false;
    for (QChar c : field)
        if (c < u'0' || c > u'9')
            return false;
    number = field.toInt();
    return true;
}

// A refused program ends the store; so does a lost link ("Com Err", the
// link has closed the port and said why): the rest would only fail, and the
// rewrite question would be asked of a driver that is gone.
bool EndsStore(const QString& reply) { return reply == u"*" || reply == u"Com Err"; }

} // namespace

QString CSBookProgramTransfer::DriverPart(const QString& slotText)
{
    return slotText.mid(slotText.indexOf(u':') + 1);
}

QString CSBookProgramTransfer::MemoPart(const QString& slotText)
{
    const qsizetype colon = slotText.indexOf(u':');
    return colon < 0 ? QString() : slotText.left(colon);
}

int CSBookProgramTransfer::ReadProgramsFromDriver(int readSerial)
{
    if (readSerial == 1) {
        const QString serial = Exchange(QStringLiteral("L89\r\n"));
        m_doc.m_strSerial = (serial == u"*" || serial == u"Com Err") ? QString() : serial;
    }
    const QString directory = Exchange(QStringLiteral("L13\r\n"));
    if (directory == u"*" || directory == u"Com Err")
        return 0;
    if (directory.size() <= 5) {
        ViewBox(3028, MB_ICONWARNING);
        return 1;
    }

    int read = 0;
    bool skipped = false;
    // The leading field ends at the first blank; without one there is no number.
    qsizetype p = directory.indexOf(u' ');
    p = p < 0 ? directory.size() : p + 1;
    while (p < directory.size()) {
        qsizetype blank = directory.indexOf(u' ', p);
        if (blank < 0)
            blank = directory.size();  // the end of the reply ends the last number
        const QString field = directory.mid(p, blank - p);
        p = blank + 1;
        int number = 0;
        if (!ParseProgramNumber(field, number)) {
            qCWarning(lcTransfer) << "program directory entry skipped:" << field;
            skipped = true;
            continue;
        }
        WaitCursor wait(m_view);
        QString reply = Exchange(QStringLiteral("L12 ") + field + QStringLiteral("\r\n"));
        const qsizetype k = field.size() + 1;
        // Anything shorter than 'O' and the number cannot be the program.
        if (reply == u"*" || reply == u"Com Err" || reply.size() < k)
            return 0;
        if (reply.size() == k || reply[k] != u';')
            reply.insert(k, u';');
        m_doc.m_strProgram[number] = QStringLiteral(":") + reply;
        ++read;
    }
    m_doc.m_nProgramCount = read;
    MarkEqualSegmentPrograms(m_doc);
    // A directory of more than five characters from which no program number
    // could be read is no directory.
    return skipped || read == 0 ? 0 : 1;
}

int CSBookProgramTransfer::StoreAllProgramsToDriver()
{
    WaitCursor wait(m_view);
    if (m_doc.m_nProgramCount == 0) {
        ViewBox(3032, MB_ICONWARNING);
        return 1;
    }
    const QString deleted = Exchange(QStringLiteral("L17 9999\r\n"));
    if (deleted == u"*" || deleted == u"Com Err")
        return 0;

    QString errors;
    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        if (m_doc.m_strProgram[i].isEmpty())
            continue;
        const QString text = DriverPart(m_doc.m_strProgram[i]);
        if (HasLineBreak(text)) {
            errors += Format(QStringLiteral("%d "), i);
            continue;
        }
        const QString reply = Exchange(QStringLiteral("L11 ") + text + QStringLiteral("\r\n"));
        if (EndsStore(reply))
            return 0;
        m_doc.m_strStoreReply[i] = reply;
        if (reply != u"0")
            errors += Format(QStringLiteral("%d "), i);
    }
    if (!errors.isEmpty()) {
        ViewBoxText(3033, LoadStringId(3033) + errors, MB_ICONWARNING, MessageCaption());
        return 0;
    }
    return 1;
}

int CSBookProgramTransfer::StoreSelectedProgramsToDriver()
{
    CSaveToRvDlg choose(m_view.MessageOwner());
    CSaveChkDlg confirm(m_view.MessageOwner());
    QString directory;
    {
        WaitCursor wait(m_view);
        directory = Exchange(QStringLiteral("L13\r\n"));
    }
    if (directory == u"Com Err" || directory == u"*")
        return 0;

    for (int i = 0; i < CSBookWinDoc::kProgramSlots; ++i) {
        if (m_doc.m_strProgram[i].isEmpty())
            continue;
        // ';' separates the entries: a memo must not split its entry.
        QString memo = MemoPart(m_doc.m_strProgram[i]);
        memo.replace(u';', u' ');
        choose.m_strList += Format(QStringLiteral("%3d\t%s"), i, memo) + QStringLiteral(";");
    }
    if (RunModal(choose) != IDOK)
        return 1;

    WaitCursor wait(m_view);
    QStringList entries = choose.m_strList.split(u';');
    entries.removeLast();
    bool rewriteAll = false;
    QString errors;
    for (const QString& entry : entries) {
        const long n = LeadingLong(entry);
        if (n < 0 || n >= CSBookWinDoc::kProgramSlots)
            continue;
        const QString number = Format(QStringLiteral("%d"), static_cast<int>(n));
        if (FindToken(number, directory)) {
            if (!rewriteAll) {
                // The port may have closed while the choice was made (a pulled
                // adapter): no question is asked of a driver that is gone.
                if (!m_link.IsPortOpen())
                    return 0;
                confirm.m_strNumber = number;
                confirm.m_strMemo = entry.mid(4);
                m_view.EndWaitCursor();
                const int answer = RunModal(confirm);
                m_view.BeginWaitCursor();
                if (answer == IDNO)
                    continue;
                if (answer == CSaveChkDlg::kRewriteAll)
                    rewriteAll = true;
                else if (answer != IDYES)
                    return 0;
            }
            const QString deleted = Exchange(QStringLiteral("L17 ") + number + QStringLiteral("\r\n"));
            if (deleted == u"*" || deleted == u"Com Err")
                return 0;
        }
        QString text = DriverPart(m_doc.m_strProgram[n]);
        while (text.endsWith(u'\r') || text.endsWith(u'\n'))
            text.chop(1);
        if (HasLineBreak(text)) {
            errors += number + QStringLiteral(" ");
            continue;
        }
        const QString reply = Exchange(QStringLiteral("L11 ") + text + QStringLiteral("\r\n"));
        if (EndsStore(reply))
            return 0;
        m_doc.m_strStoreReply[n] = reply;
        if (reply != u"0")
            errors += number + QStringLiteral(" ");
    }
    if (!errors.isEmpty()) {
        ViewBoxText(3033, LoadStringId(3033) + errors, MB_ICONWARNING, MessageCaption());
        return 0;
    }
    return 1;
}
