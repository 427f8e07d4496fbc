#pragma once
// Who may write to the driver now. A tuning run holds the driver while it
// runs (its waits dispatch every event, so anything could start in between);
// a run's score table holds it while it is open and still owes the tuned
// driver its values. While it is held, only a holder writes: every other
// command of every window that writes to the driver or starts a capture is
// refused (its button disabled, or a message and nothing sent). Reads go on,
// but during a run the driver dialogs start no exchange at all, so nothing
// comes between the run's own exchanges.
//
// The holder passes its hold to the calls it makes (MayWrite(&hold)): the
// exemption is the holder's, not the program's.
#include "platform/Types.h"

#include <functional>

class CMSCommDlg;
class QWidget;

class CDriverHold {
public:
    enum class Kind {
        None,
        Table,   // a score table owes the driver its values
        Run,     // a tuning run or a measurement is under way
    };

    // Refused while a tuning run measures (a run has no score table to name).
    static constexpr UINT IDS_RUN_HOLDS = 62432;
    // Refused while a score table owes the driver its values.
    static constexpr UINT IDS_TABLE_HOLDS = 62431;
    // Refused while another window's I/O check page records.
    static constexpr UINT IDS_RECORDING_ELSEWHERE = 62433;

    CDriverHold() = default;
    // Lets go.
    ~CDriverHold();
    CDriverHold(const CDriverHold&) = delete;
    CDriverHold& operator=(const CDriverHold&) = delete;

    // Holds the driver as kind; None lets go.
    void Set(Kind kind);
    Kind GetKind() const { return m_kind; }
    bool IsSet() const { return m_kind != Kind::None; }

    // Some hold is set.
    static bool IsHeld();
    // A run holds the driver: its pumps take every event.
    static bool IsRunning();
    // Whether writer may write to the driver now: nothing holds it, or
    // writer is a hold that is set.
    static bool MayWrite(const CDriverHold* writer = nullptr);
    // Whether a driver dialog may start an exchange now, a read too: no run
    // holds the driver.
    static bool MayExchange() { return !IsRunning(); }
    // Tells owner's user why nothing was sent, in the words of the hold in
    // force (a run's, else a table's).
    static void TellRefused(QWidget* owner);
    // MayWrite, else TellRefused.
    static bool CheckWrite(QWidget* owner, const CDriverHold* writer = nullptr);
    // MayExchange, else TellRefused.
    static bool CheckExchange(QWidget* owner);

    // The start of a capture, a tuning run or a write from a page or a score
    // table: refused, with its message and before anything is sent, while
    // another holds the driver (CheckWrite) or while the link carries the
    // recording of an I/O check page other than recorder. TRUE when it may go.
    static bool CheckStart(QWidget* owner, const CDriverHold* writer = nullptr, const void* recorder = nullptr);
    // Only the recording's part of CheckStart, for what reads the driver
    // without writing to it.
    static bool CheckRecording(QWidget* owner, const void* recorder = nullptr);
    // The same for a command of window: refused while a page outside window
    // records; the window's own recording is left to the command.
    static bool CheckRecordingOutside(QWidget* owner, const QWidget* window);

    // Called after IsHeld or IsRunning changed (the main window follows the
    // holds with its pages and commands). An empty function removes it.
    static void SetChangeListener(std::function<void()> listener);

private:
    Kind m_kind = Kind::None;
};
