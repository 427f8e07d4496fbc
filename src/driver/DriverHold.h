#pragma once
// Who may use the driver now, one operation at a time across windows.
//
// A tuning run holds the driver while it runs (its waits dispatch every
// event, so anything could start in between), and so does a measurement, an
// Apply or a give-back of a score table: a run hold. Nothing but its holder
// exchanges with the driver then, reads included, and no other hold writes.
// A run's score table holds it while it is open and still owes the tuned
// driver its values: a table hold. Only the holder writes then; reads go on.
// An operation of one window that keeps the link between its exchanges
// (CLinkOperation: a recording, a sweep, a capture, a wait on the driver)
// keeps every other window, and the driver dialogs, from the driver: nothing
// is exchanged from outside its document window. Its own window's commands
// that would cut into it are refused too (CheckWriteAlone).
//
// Whoever is refused is told why (TellRefused) before anything is sent, in
// the words of what keeps the driver. The holder passes its hold to the
// calls it makes (MayWrite(&hold)): the exemption is the holder's, not the
// program's. Starts pass the widget they start from, which tells their
// document window.
#include "platform/Types.h"

#include <functional>

class CMSCommDlg;
class QWidget;

class CDriverHold {
public:
    enum class Kind {
        None,
        Table,   // a score table owes the driver its values
        Run,     // a tuning run, a measurement, an Apply or a give-back
    };
    // What a run hold does on the driver, for the words of its refusal.
    enum class Doing { Measuring, Applying, GivingBack };

    // Refused while a tuning run measures (a run has no score table to name).
    static constexpr UINT IDS_RUN_HOLDS = 62432;
    // Refused while a score table owes the driver its values.
    static constexpr UINT IDS_TABLE_HOLDS = 62431;
    // Refused while another window's operation has the link.
    static constexpr UINT IDS_LINK_ELSEWHERE = 62433;
    // Refused while a score table's Apply writes to the driver.
    static constexpr UINT IDS_APPLYING = 62434;
    // Refused while a score table gives the driver its values back.
    static constexpr UINT IDS_GIVING_BACK = 62435;
    // Refused while an operation of the asking window itself has the link.
    static constexpr UINT IDS_OWN_OPERATION = 62436;

    CDriverHold() = default;
    // Lets go.
    ~CDriverHold();
    CDriverHold(const CDriverHold&) = delete;
    CDriverHold& operator=(const CDriverHold&) = delete;

    // Holds the driver as kind, doing that; None lets go.
    void Set(Kind kind, Doing doing = Doing::Measuring);
    Kind GetKind() const { return m_kind; }
    Doing GetDoing() const { return m_doing; }
    bool IsSet() const { return m_kind != Kind::None; }

    // Some hold is set.
    static bool IsHeld();
    // A run hold is set: its pumps take every event.
    static bool IsRunning();
    // Whether writer may write to the driver now: nothing holds it; or
    // writer is the run hold; or writer is a hold that is set and no run
    // hold is.
    static bool MayWrite(const CDriverHold* writer = nullptr);
    // Whether an exchange, a read too, may start from window (a page, a
    // document window, a driver dialog; null: from outside every document
    // window): no run holds the driver but writer, and no operation of
    // another document window has the link.
    static bool MayExchange(const QWidget* window = nullptr, const CDriverHold* writer = nullptr);
    // Tells owner's user why nothing was sent from window (owner when
    // null), in the words of what keeps the driver: a run's (by what it
    // does), another window's operation's (naming that window), a table's.
    // While a command pumps events the box does not wait for its answer.
    static void TellRefused(QWidget* owner, const CDriverHold* writer = nullptr, const QWidget* window = nullptr);
    // A read: MayExchange, else TellRefused.
    static bool CheckExchange(QWidget* owner, const CDriverHold* writer = nullptr, const QWidget* window = nullptr);
    // A write, or the start of a capture or a tuning run: MayWrite and
    // MayExchange, else TellRefused.
    static bool CheckWrite(QWidget* owner, const CDriverHold* writer = nullptr, const QWidget* window = nullptr);
    // A command of a page that would exchange in the middle of an operation
    // of its own window (a capture's stream or a test mode's takes every line
    // that comes): refused naming that operation, with how to end it, before
    // anything is sent. Otherwise as CheckWrite.
    static bool CheckWriteAlone(QWidget* owner, const CDriverHold* writer = nullptr);
    // The same for a read: CheckExchange, and no operation of owner's window.
    static bool CheckExchangeAlone(QWidget* owner, const CDriverHold* writer = nullptr);

    // Called after IsHeld or IsRunning changed (the main window follows the
    // holds with its pages and commands). An empty function removes it.
    static void SetChangeListener(std::function<void()> listener);

private:
    // No operation of owner's own window has the link, else it is told.
    static bool CheckAlone(QWidget* owner);

    Kind m_kind = Kind::None;
    Doing m_doing = Doing::Measuring;
};
