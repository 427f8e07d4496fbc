#pragma once
// Monitoring of the driver's I/O signals for the I/O check page: switches the
// driver's I/O monitor on ("L80 2"), puts the link into capture mode 2 (every
// reply line goes into its 30000-line ring), asks for monitor data ("L81")
// once a second, and turns each ring line into one sample of the I/O check
// document. A capture ends when the ring wraps; the user chooses how many
// captures to run (999: until stopped). A driver that sends no complete line
// for CMSCommDlg::kStreamLineWaitMs is given up as a lost link.
//
// The page that shows the monitoring is its host: labels, the repeat dialog,
// the one-second timer and the views of the settings document.
#include "driver/LinkOperation.h"
#include "platform/Types.h"

#include <QString>

class CMSCommDlg;
class CRvIOChkDoc;
class CRvSuiteDoc;
class QWidget;

class CIOMonitor {
public:
    static constexpr UINT kTimerId = 1;
    static constexpr int kTimerIntervalMs = 1000;
    static constexpr int kEndless = 999;

    class Host {
    public:
        virtual ~Host() = default;
        virtual CRvIOChkDoc* IOChkDoc() = 0;
        virtual CRvSuiteDoc* SettingsDoc() = 0;
        virtual QWidget* Owner() = 0;
        virtual void SetLabel(int id, const QString& text) = 0;
        // The repeat dialog, started with the value; IDOK when confirmed.
        virtual int AskRepeats(int& repeats) = 0;
        // Starts the timer; returns its id (0: none).
        virtual UINT SetTimer(UINT id, int intervalMs) = 0;
        virtual void KillTimer(UINT id) = 0;
        // The document changed: mark the settings document modified (when
        // asked) and update its views.
        virtual void DocumentChanged(bool modified) = 0;
        // The title of the window the page is in, for the messages that ask
        // to stop its recording there.
        virtual QString WindowName() { return QString(); }
    };

    explicit CIOMonitor(Host& host);
    // A recording still running lets go of the link.
    ~CIOMonitor();
    CIOMonitor(const CIOMonitor&) = delete;
    CIOMonitor& operator=(const CIOMonitor&) = delete;

    // Starts a recording, which has the link from its first exchange to its
    // end (CLinkOperation): whatever needs the link meanwhile ends it first
    // as Stop ends it. Refused with a message while another window's
    // operation has the link or another holds the driver.
    void OnMonitorStart();
    // Ends this page's recording; a page that does not record sends nothing,
    // whoever else keeps the link in capture mode.
    void OnMonitorStop();
    void OnTimer(UINT nIDEvent);
    void ProcessReceivedSamples();
    // The link's port closed (or the link left capture mode) under a
    // running recording: what arrived is kept and the recording ends as Stop
    // ends it. The link has told the user itself where it tells at all.
    void OnLinkLost();
    // The page-leave notice.
    void OnStopRequest(quintptr wParam);
    // The page's window end: its recording's monitor is switched off without
    // a stop time.
    void OnDestroy();
    // The driver identity step; TRUE when the driver was identified.
    BOOL ReadDriverIdentity();
    // The seven I/O assignment parameters into the document.
    void ReadIOParameters(CMSCommDlg* link);
    // Reopens the link and reads identity and parameters again.
    void Reconnect();

    // This page's recording runs (from the link's capture mode 2 on).
    bool IsMonitoring() const { return m_bRecording; }
    int GetRepeatsLeft() const { return m_nRepeatsLeft; }
    int GetCapturesDone() const { return m_nCapturesDone; }

private:
    // Ends this page's recording: stops the timer, lets go of the link,
    // leaves capture mode and (when told to) switches the driver's monitor
    // off; false (and nothing done) when this page does not record.
    bool SwitchOff(bool tellDriver = true);
    // Ends the recording as Stop does, with its stop time.
    void EndRecording(bool tellDriver);
    // Notes whether the ring's line count moved since the last look; true
    // when no complete line came for the stream's wait.
    bool LinesStalled(CMSCommDlg& link);
    void DecodeLine(CRvIOChkDoc& doc, const QString& line);
    // One capture is complete; FALSE when the monitoring ended with it.
    bool CaptureComplete(CRvIOChkDoc& doc);

    Host& m_host;
    int m_nRepeatsLeft = 0;
    int m_nCapturesDone = 0;
    int m_nTimeBase = 0;
    bool m_bTimeBaseTaken = false;
    UINT m_nTimerId = 0;
    bool m_bRecording = false;
    // The ring's line count at the last look and when a line last came (or
    // the recording started). The link's own idle time restarts with every
    // "L81", so it never shows a silent driver here.
    int m_nLastLineCount = 0;
    DWORD m_dwLastLineTick = 0;
    CLinkOperation m_operation;
};
