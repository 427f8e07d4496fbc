#pragma once
// The one serial link between the program and the driver. A hidden object
// (no window) that owns the port settings, opens and closes the port, sends
// one command line at a time, returns one reply line at a time with a time
// limit, and files streamed lines by capture mode when the port's receive
// notification arrives through the event loop.
//
// One exchange at a time: SendData dispatches events while the output drains,
// so a timer or a queued call can run inside it. While that happens the link
// is busy (IsBusy): pollers test it and skip their turn. A SendData or
// RecvData called from inside that pump is refused: nothing is sent, the
// nested RecvData answers "Com Err" at once (no message, the port stays
// open), and the outer command and its reply are untouched. User input is
// not dispatched by the pump.
//
// The link is the one gate: while an operation (CLinkOperation) or a run
// (CDriverHold) has it, SendData and the receives take only what is marked
// as theirs (CLinkMark). Anything else is refused before a byte goes out:
// nothing is sent and the receive answers "*", as a driver's refusal, with no
// message. The refusal messages of the commands come first; the gate makes a
// path they miss harmless.
//
// The link knows what the driver still owes: a capture's lines (modes 1 and
// 3), the burst of an I/O monitor request, a recording's late answer. Ending
// a page or an operation leaves that owed; the next command first waits it
// out with the windows painted and drops it, so it is never another
// command's answer.
//
// A command must be one line: CR or LF anywhere but in its final line end is
// refused by SendData (nothing is sent) and the next RecvData answers "*", as
// if the driver had refused it (on a closed port: "Com Err", as for any
// command). StoreProgram checks its number and program
// text before any traffic.
#include "platform/SerialPort.h"
#include "platform/Types.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CCommandWait;
class CLinkOperation;
class QWidget;

class CMSCommDlg : public QObject {
    Q_OBJECT
public:
    static constexpr int kLineRingSize = 30000;
    static constexpr int kValueCount = 1000;
    // Characters without a line feed kept while nobody waits for a reply;
    // far above any reply line, it only stops a noisy line from filling memory.
    static constexpr int kMaxPartialLine = 1 << 20;

    explicit CMSCommDlg(QObject* parent = nullptr);
    ~CMSCommDlg() override;
    CMSCommDlg(const CMSCommDlg&) = delete;
    CMSCommDlg& operator=(const CMSCommDlg&) = delete;

    // Reads the settings text and chooses the port; the port stays closed.
    BOOL OnInitDialog();
    // The window is going away: closes the port.
    void OnDestroy();

    // The settings text that Setting.ini (section "SerialPortSetting") gives.
    static QString ReadSettingsText(const QString& iniPath);

    void Connect(int nPort);
    // Opens the port again; the operations that had the link end first and
    // what the driver still owes is waited out (Settle).
    void Reset();
    void DisConnect();
    BOOL IsPortOpen();
    // Drops what the port holds unread; lines among it count off what the
    // driver still owes.
    void ClearRecvBuffer();
    void SendData(const QString& strData);
    QString RecvData();
    // One reply line that may take up to limitMs (a recording the driver
    // makes before it answers). Between looks at the port pause(ms) waits and
    // may dispatch events: the link is busy meanwhile, and lines that arrive
    // are kept for this reply. After limitMs without a complete line the
    // driver is given up as after a reply time-out (ShowTimeOut); a pause
    // that answers false ends the wait at once with "Com Err" and no message.
    QString RecvLongReply(DWORD limitMs, const std::function<bool(DWORD)>& pause);
    // A capture mode (1 to 3) first waits out what the driver still owes for
    // an earlier request (WaitOutOwed), so none of it is filed as the new
    // capture's; a driver that stopped sending leaves the port closed and
    // the mode 0.
    void SetRecvMode(int nMode);
    int GetRecvMode() const { return m_nRecvMode; }
    int GetSampleCount() const { return m_nLineCount; }
    // The operations of a window that keep the link between their exchanges
    // (CLinkOperation): an I/O check recording (which keeps the link in
    // capture mode 2, where every command but "L81" is dropped), a resolver
    // check sweep, a speed capture, an FFT test mode. Usually one at most.
    void AddOperation(CLinkOperation* operation);
    void RemoveOperation(const CLinkOperation* operation);
    bool HasOperation(const CLinkOperation* operation) const;
    bool HasOperations() const { return !m_operations.empty(); }
    // The first operation whose page lies outside window's document window;
    // null when there is none.
    const CLinkOperation* OperationOutside(const QWidget* window) const;
    // The first operation whose page lies in window's document window; null
    // when there is none.
    const CLinkOperation* OperationWithin(const QWidget* window) const;
    // Ends every operation (of window's document window only, when given) at
    // once, as the program ends it for what must have the link all the same
    // (CLinkOperation::Stop); a capture mode that nobody captures in any more
    // goes back to mode 0, what the driver still sends stays owed. TRUE when
    // the link was in capture mode 2.
    BOOL EndOperations(const QWidget* window = nullptr);
    // Ends every operation and waits out what the driver still owes: before
    // the port is closed or opened again, and before the program ends. A
    // driver that stopped sending is let go without a word here: the port
    // closes or opens anew anyway.
    void Settle();

    // Whether an exchange may start now: no operation has the link and no
    // run holds the driver, or the code that asks is marked as theirs
    // (CLinkMark). Polls skip their turn when it is false.
    bool MayExchangeNow() const;

    // The driver answers from now on with lines more lines, the first after up
    // to recordingMs (the second answer of a recording). A command sent in
    // capture mode 1 or 3 owes its 1000 or 1001 lines and "L81" in mode 2 a
    // burst, without being told; recordingMs of SetRecordingTime says how
    // long the driver records before it sends them (for the next command).
    void Owe(int lines, DWORD recordingMs = 0);
    void SetRecordingTime(DWORD recordingMs) { m_dwNextRecording = recordingMs; }
    // The driver still sends what nobody takes any more (complete lines are
    // counted off as they come, taken, dropped or flushed; a burst is over
    // once quiet for kBurstQuietMs after its first character, or when none
    // came within a reply's time).
    bool IsOwed();
    // Waits until what is owed has come, dropping it, with the windows
    // painted (input dropped, a close kept) and the status text
    // "Waiting for the driver to finish sending (what)...". A driver that
    // stops sending (no line for 10 s after its recording or its last line;
    // a burst not quiet by its wire time and 10 s from the request) ends the
    // wait as a reply time-out: false, port closed, message 3018; with
    // Quietly, what it owed is only forgotten.
    enum class Silent { TimeOut, Quietly };
    bool WaitOutOwed(Silent silent = Silent::TimeOut);
    // Milliseconds a burst must be quiet to be over.
    static constexpr DWORD kBurstQuietMs = 200;
    DWORD GetIdleTime() const;
    // Milliseconds since the last command went out or the last complete line
    // came in; characters without a line feed do not count. A stream whose
    // driver falls silent shows here.
    DWORD GetLineIdleTime() const;
    // As long as a reply may take: a stream with no complete line for this
    // long has a driver that fell silent.
    static constexpr DWORD kStreamLineWaitMs = 10000;
    bool IsStreamStalled() const { return GetLineIdleTime() >= kStreamLineWaitMs; }
    // Gives the driver up as a reply time-out does: the port closes and box
    // 3018 says so.
    void ShowTimeOut();
    // Why the last Reset left the port closed and what the user can do, one
    // line in the interface's language; empty when it opened or the system
    // gave no reason.
    QString OpenFailureText() const;
    // The text of string id, then that reason on a line of its own.
    QString OpenFailureMessage(UINT id) const;
    // Asks whether to make sending and receiving possible (3000), with the
    // reason the last open failed beneath; returns the answer.
    int AskToOpen(QWidget* owner = nullptr, UINT type = MB_OKCANCEL) const;
    // TRUE while an exchange is draining its command (see above).
    BOOL IsBusy() const { return m_nPumpDepth > 0; }
    // Waits ms between a command's exchanges (a servo switch, a write that
    // settles) with the windows painted: busy meanwhile, as during an
    // exchange, so polls skip and nothing else exchanges; input made meanwhile
    // is dropped and a close of the program kept for later (CCommandWait).
    // False when that close was asked.
    bool Pause(DWORD ms);

    // --- command operations ---
    BOOL Query(const QString& strCommand, QString& strReply);
    BOOL QueryInPlace(QString& strText);
    BOOL QueryWithMessage(const QString& strCommand, int nShowMessage);
    void FormatCommandFailed(QString& strOut, const QString& strCommand);
    BOOL ServoOn(int nShowMessage);
    BOOL ServoOff(int nShowMessage);
    BOOL SelectMdiMode(int nShowMessage);
    BOOL ProgramExists(const QString& strNumber, BOOL& bExists);
    BOOL StoreProgram(const QString& strNumber, const QString& strProgram);
    BOOL DeleteProgram(const QString& strNumber);
    BOOL WriteParamM(int nParam, const QString& strValue);
    BOOL WriteParam(int nParam, const QString& strValue, int nMForm, int nShowMessage);
    BOOL ReadParamM(int nParam, QString& strReply);

    // A reply that counts as success: not "*", not "Com Err", not empty.
    static bool IsSuccessReply(const QString& reply);
    // One command line: CR and LF only in the final line end.
    static bool IsSingleCommandLine(const QString& text);

    // The control (tests give it an in-process backend).
    CMSComm& Comm() { return m_comm; }
    QString Settings() const { return m_strSettings; }

    // Captured data that the waveform and I/O-monitor code read directly.
    std::unique_ptr<QString[]> m_pLines;
    std::unique_ptr<std::int32_t[]> m_pValues;

public slots:
    void OnMscomm();

signals:
    // The port has opened or closed (connect, disconnect, a reply time-out,
    // a device that went away); IsPortOpen tells which. Pages that show
    // whether the link is usable follow it.
    void portStateChanged();
    // What the link waits for before the next command, for the status bar;
    // empty when the wait is over.
    void waitStatusChanged(const QString& text);

private:
    void ReportCommException(const std::exception& e, int line, const char* operation) const;
    void WaitPoll(DWORD ms);
    // A receive that cannot wait for a reply (capture mode 2, nested in an
    // exchange, after a refused send): true, with its answer in reply.
    bool ReceiveRefused(QString& reply);
    bool TakeLine(QString& line);
    // lines complete lines came in (taken, dropped or flushed): counted off
    // what is owed, and the driver is not silent.
    void CountOff(int lines);
    void DropCompleteLines();
    // Files the complete lines received by the capture mode, as the receive
    // notice does.
    void FileCompleteLines();
    // Takes what has come, as the receive notice does: filed by the capture
    // mode (dropped in mode 0) and counted, or left to a reply that is
    // awaited.
    void ReceiveNow();
    // Appends what the port received to the line buffer.
    void ReadInput();
    // Characters came in (read or flushed): the line is not quiet.
    void NoteInput(const QString& input);
    // What the driver owes from the command that has just gone out.
    void OweFromCommand(const QString& command);
    // lines more lines (or a burst) from now on, after up to recordingMs.
    void OweFromNow(int lines, bool burst, DWORD recordingMs);
    // Takes and drops what is owed until it has all come (true) or the
    // driver stopped sending (false).
    bool ReceiveOwed(CCommandWait& input);
    void FileLine(const QString& line);
    BOOL ChangeMode(const QString& mode, int nShowMessage, UINT failId, DWORD waitMs);

    CMSComm m_comm;
    QString m_strSettings;
    QString m_strRecvBuf;
    int m_nRecvMode = 0;
    std::vector<CLinkOperation*> m_operations;
    int m_nLineCount = 0;
    int m_nValueCount = 0;
    DWORD m_dwLastActivity = 0;
    DWORD m_dwLastLine = 0;
    int m_nPumpDepth = 0;
    bool m_bSendRefused = false;
    bool m_bAwaitingReply = false;   // RecvLongReply dispatches events
    // What the driver still sends that nobody asked for any more.
    struct Owed {
        int lines = 0;        // complete lines still to come
        bool burst = false;   // an answer of unknown length, over when quiet
        bool started = false; // a character of the burst has come
        DWORD since = 0;      // tick of the request
        DWORD limitMs = 0;    // from since: the recording, the wire time, 10 s
        DWORD recordingMs = 0; // from since: the driver records, sending nothing
        UINT what = 0;        // string id naming what sends it
    };
    Owed m_owed;
    DWORD m_dwNextRecording = 0;
    DWORD m_dwLastChar = 0;
};
