#pragma once
// A command of a page that waits on the driver for seconds in place: a move
// to be reached, the driver's own tuning, a recording the driver makes before
// it answers. The exchanges and their times stay as they are, but the waits
// dispatch events, so the window repaints and shows what it waits for (the
// page's status text, the wait cursor). Meanwhile:
//   - the link is the command's, as an operation of its window's
//     (CLinkOperation): other windows and the driver dialogs are refused
//     naming it, and running polls skip their turn; the command's own
//     exchanges, made where the wait was made, are marked as its own
//     (CLinkMark), what the waits dispatch is not;
//   - input is dropped (CCommandWait), except the command's own Stop and the
//     program's close, which the command acts on once the wait has returned:
//     a close ends the command (Ending) and is carried out after it.
// A box of the command that waits for the user's answer lets the link go for
// as long (LetGo, around every waiting box the command's own code shows): the
// polls and the other windows go on meanwhile.
#include "driver/LinkMark.h"
#include "driver/LinkOperation.h"
#include "driver/WaitCursor.h"
#include "platform/CommandWait.h"
#include "platform/Types.h"

#include <QPointer>
#include <QString>
#include <memory>

class CMSCommDlg;
class QWidget;

class CDriverWait {
public:
    // "Waiting for the driver (%s)...", with what the command is.
    static constexpr UINT IDS_WAITING_FOR = 62455;

    // page: the widget the command runs in (its document window is the one
    // named in refusals); what: the string id naming the command
    // (CLinkOperation's ids). running: the page's operation that already has
    // the link (a sweep's steps), else the wait holds the link for the
    // command itself.
    CDriverWait(CMSCommDlg* link, QWidget* page, UINT what, CLinkOperation* running = nullptr);
    ~CDriverWait();
    CDriverWait(const CDriverWait&) = delete;
    CDriverWait& operator=(const CDriverWait&) = delete;

    // Input to widget goes through while the command waits (its Stop).
    void KeepInput(QWidget* widget) { m_input.Keep(widget); }
    // Waits ms with the windows painted; false once the command should end
    // (Ending), checked when the wait has returned.
    bool Wait(DWORD ms);
    // The program's close was asked since the command began, or the link was
    // taken from the command (opened again, a give-back): it ends at its next
    // step that may end, and a close is carried out once it has returned.
    bool Ending() const;
    // One reply line that may take up to ms, with the windows painted
    // (CMSCommDlg::RecvLongReply): "Com Err" at once when the command ends.
    QString ReceiveLong(DWORD ms);
    // "Waiting for the driver (what)...", for the page's status text.
    QString StatusText() const;

    // A wait of a command's own steps (a move, a servo switch, a write that
    // settles): the innermost driver wait's Wait, else a wait with the
    // windows painted that keeps link busy (CMSCommDlg::Pause). False once
    // the command should end (Ending; outside a driver wait: the program's
    // close was asked).
    static bool Pause(DWORD ms, CMSCommDlg* link = nullptr);
    static CDriverWait* Active();
    // The code running now is the command's own, not what its waits dispatch.
    bool IsOwnLevel() const;

    // Around a box that waits for the user: the wait lets the
    // link go while it lives and takes it back at its end; the input filter
    // stays (a box can be answered), and what runs meanwhile pauses as
    // outside any driver wait (Active is null). Whatever got the driver
    // meanwhile (another window's operation, a run, a score table's hold)
    // keeps it: the link counts as taken from the command then (Ending). A
    // wait that holds no link of its own (a page's running operation, or the
    // link already taken) lets nothing go.
    class LetGo {
    public:
        explicit LetGo(CDriverWait* wait);
        ~LetGo();
        LetGo(const LetGo&) = delete;
        LetGo& operator=(const LetGo&) = delete;

    private:
        CDriverWait* m_wait;
        CDriverWait* m_previous;
        bool m_bLet = false;
    };

private:
    void Hold();

    CMSCommDlg* m_link;
    QPointer<QWidget> m_page;
    UINT m_what;
    CCommandWait m_input;
    CLinkOperation m_operation;
    std::unique_ptr<CLinkMark> m_mark;
    CWaitCursor m_cursor;
    bool m_bOwnLink = false;   // the wait holds the link itself
    bool m_bTaken = false;
    CDriverWait* m_outer;
    int m_level;   // the dispatch level of the command's own code
};
