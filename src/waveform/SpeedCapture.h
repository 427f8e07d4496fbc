#pragma once
// The driver side of the speed page, without a window: the page's link check
// and driver identity, the two-pass capture of a speed waveform and its
// timers, the driver's own waveform acquisition, and the monitor length.
//
// A capture takes 1000 samples in two passes through the link's capture
// modes: drivers that take the M form get "L80 66" then "L80 67" in mode 3,
// the others "L20" then "L15" in mode 1. Timer 1 polls the link every second
// and a pass is also taken as soon as its last line has arrived; the first
// pass fills channel 1's first trace, the second its second trace, and
// channel 1 is then stored as graph N1.
//
// Every end of a running capture is announced through captureEnded, so that
// whatever waits for the capture (the semi-automatic test's "Receiving..."
// box) closes itself; nothing else on the screen is touched. A capture that
// does not complete stores nothing: channel 1 and its time show graph N1 as
// it was stored. When the link closes half-way the status line says the link
// is unusable. A pass whose driver falls silent (no complete line for the
// capture's length and 10 s after its request, or for 10 s after a line)
// ends as a reply time-out does: port closed, message 3018. Leaving the page
// stops the poll.
//
// Timers are the page's (Page::SetTimer); their ticks come back through
// OnTimer. A tick that arrives while the link is in the middle of another
// exchange, or while a run has the driver, waits for the next one. From its
// first exchange to its end a capture has the link (CLinkOperation): nothing
// outside its window exchanges meanwhile, and the page's own commands that
// would exchange are refused, so every line it asked for is its own. A new
// Monitor Start and leaving the page end it.
//
// The driver's own waveform acquisition waits for its recording with the
// window painted (CDriverWait).
#include "driver/LinkOperation.h"
#include "platform/Types.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>

class CDriverHold;
class CMSCommDlg;
class CRvSpeedDoc;
class CRvSuiteDoc;
class QWidget;

class CSpeedCapture : public QObject {
    Q_OBJECT
public:
    static constexpr UINT kCaptureTimer = 1;   // polls the capture
    static constexpr UINT kEnableTimer = 2;    // enables the main window after an acquisition
    static constexpr UINT kEnableDelayMs = 100;
    // A length the driver states beyond this counts as this, so that no
    // reply can make the wait endless.
    static constexpr double kMaxCaptureSeconds = 60.0;
    // Controls of the page that the capture writes.
    static constexpr int IDC_STATUS = 1001;
    static constexpr int IDC_TYPE = 1002;
    static constexpr int IDC_SERIAL = 1021;
    static constexpr int IDC_CAPTION = 1027;
    // Messages of the page.
    static constexpr UINT IDS_RECEIVING = 4046;
    static constexpr UINT IDS_ACQUIRING = 4894;
    static constexpr UINT IDS_GOT_SPEED_DATA = 62401;   // "Get Speed Data!"
    static constexpr UINT IDS_ACQUIRE_FAILED = 62402;   // "Get Failed to waveform"

    // How a running capture ended.
    enum Ending { Received = 0, LinkLost = 1, Stopped = 2 };

    // What the capture needs of its page.
    class Page {
    public:
        virtual ~Page() = default;
        virtual CRvSuiteDoc* GetSettingsDoc() = 0;
        virtual CRvSpeedDoc* GetSpeedDoc() = 0;
        // Owner of the boxes and dialogs.
        virtual QWidget* GetOwner() = 0;
        virtual void SetItemText(int id, const QString& text) = 0;
        // The graph number chosen for channel 1 (combo 2110), and choosing one.
        virtual int GetSelectedGraph() = 0;
        virtual void SelectGraph(int n) = 0;
        // Radio "Single Scope" chosen and focused.
        virtual void ShowSingleScope() = 0;
        // The page's reconnect: reopens the link and reads the driver again,
        // as writer's own read when a command that holds the driver asks.
        virtual void Reconnect(const CDriverHold* writer) = 0;
        // A window timer: ticks of event come back through OnTimer every
        // elapse ms until it is killed; setting it again restarts it.
        virtual UINT SetTimer(UINT event, UINT elapse) = 0;
        virtual void KillTimer(UINT event) = 0;
        // The main window takes no input while the driver records.
        virtual void EnableMainWindow(BOOL enable) = 0;
    };

    explicit CSpeedCapture(Page& page, QObject* parent = nullptr);
    ~CSpeedCapture() override;

    // While the link is closed: status string 4000 (when asked) and message
    // 3000; Cancel answers FALSE, OK runs the page's reconnect and tests again.
    // writer: the hold on the driver of the command that asks, whose own
    // identity read after the reconnect is never refused.
    BOOL EnsureLinkUsable(BOOL showStatus, const CDriverHold* writer = nullptr);
    // The identity step: type, model and ROM texts, the M-form flag, the
    // type and status labels and the status bar. Kept as they were when the
    // driver is not identified. writer: the hold on the driver of the
    // command that reads (CDriverHold), if any.
    void ReadDriverIdentity(const CDriverHold* writer = nullptr);
    // Reopens the link, then the identity step.
    void Reconnect(const CDriverHold* writer = nullptr);

    // Button 1020.
    void OnMonitorStart();
    void OnTimer(UINT event);
    // The link's 1000 samples into channel 1: the first trace in phase 0,
    // the second one in phase 1.
    void CopyCapturedSamples();
    // Button 2118: "L23", the driver records a waveform of its own.
    void FetchWaveform();
    // Button 1016: parameter 1011 (seconds of a capture) in the length dialog.
    void OnMonitorLength();
    // The page-leave notice; any wParam but 0 is ignored.
    void OnStopMonitor(quintptr wParam);

    int GetCapturePhase() const { return m_nPhase; }
    int IsMForm() const { return m_bMForm; }
    // TRUE while a pass is running (timer 1 set).
    BOOL IsCapturing() const { return m_nTimer1 != 0; }

    // 1 when the graph-number dialog of the last monitor start was cancelled.
    static int MonitorStartCancelled();
    // Whether a driver of the type code and firmware version number takes the
    // M-form monitor commands ("L9M 1011", "L80 66", "L80 67").
    static int IsMFormDriver(int typeCode, double version);

signals:
    void captureStarted();
    // One of Ending.
    void captureEnded(int ending);

private:
    void StartPass(CMSCommDlg* link);
    void WatchLink(CMSCommDlg* link);
    void UnwatchLink();
    void OnLinkEvent();
    void EndCapture(int ending);
    // Ends a capture that did not complete and shows graph N1 as stored;
    // a link given up is closed as after a reply time-out.
    void GiveUp(int ending, CMSCommDlg* timedOut = nullptr);
    bool PassStalled(CMSCommDlg& link) const;
    // The title of the page's window, for refusals that name it.
    QString WindowName();
    void SetStatus(const QString& text) { m_page.SetItemText(IDC_STATUS, text); }

    Page& m_page;
    int m_nPhase = 0;
    UINT m_nTimerInterval = 1000;
    UINT m_nTimer1 = 0;
    UINT m_nTimer2 = 0;
    DWORD m_dwPassRequest = 0;   // tick of the running pass's request
    DWORD m_dwFirstLineWait = 0; // the capture's length and the line wait
    int m_bMForm = 0;
    QPointer<CMSCommDlg> m_watched;
    QMetaObject::Connection m_watch;
    bool m_bCompletionQueued = false;
    CLinkOperation m_operation;
};
