#pragma once
// "Operation order menu": a small remote control of the connected driver
// with a status area refreshed every 30 ms while the poll runs, and, for the
// newer series, a servo gain page. Modeless: the main frame builds it, calls
// Create and show(), and starts and stops the poll. The rules live in
// CSetonRules; the maintenance dialogs are reached through ISetonPrompts.
#include "driver/DialogControlView.h"
#include "driver/PollingDialog.h"
#include "driver/SetonRules.h"
#include "platform/Dialog.h"

#include <QTimer>
#include <functional>

class CMSCommDlg;
class ISetonPrompts;
class QLineEdit;
class QSlider;
class QTabBar;
class QWidget;

class CSetonDlg : public CDialog, public CPollingDialog {
    Q_OBJECT
public:
    static constexpr UINT kPollTimerId = 1;

    explicit CSetonDlg(CMSCommDlg* link, QWidget* parent = nullptr);
    ~CSetonDlg() override;

    // The dialogs of the program selection, servo, brake and home offset.
    void SetPrompts(ISetonPrompts* prompts) { m_pPrompts = prompts; }

    // Modeless creation: fills the dialog as its template's creation would.
    BOOL Create();
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void StartPollTimer();
    void StopPollTimer();
    bool IsPolling() const { return m_nTimerId != 0; }
    void OnTimer(UINT nIDEvent);
    // The main frame's names for the poll timer.
    void StartPolling() override { StartPollTimer(); }
    void StopPolling() override { StopPollTimer(); }

    void OnBnClickedAutoStart();
    void OnBnClickedAutoStop();
    void OnBnClickedSingleBlock();
    void OnBnClickedSelectProgram();
    void OnBnClickedAlarmReset();
    void OnBnClickedBrake();
    void OnBnClickedHomePositioning();
    void OnBnClickedServoOnOff();
    void OnBnClickedHomeOffset();
    void OnBnClickedStatusDisplay();
    void OnTcnSelchangeTab();
    void OnEnUpdateServoGain();
    void OnLButtonDown();
    void OnContextMenu();

    // Enter checks the servo gain entry; the panel stays open.
    void OnOK() override;
    // "Close": stops the poll and hides the panel.
    void OnCancel() override;

    CSetonRules& Rules() { return m_rules; }

    int m_nPollInterval = 30;
    UINT m_nTimerId = 0;
    QSlider* m_slider = nullptr;
    QLineEdit* m_edit = nullptr;
    QWidget* m_spin = nullptr;
    QTabBar* m_tab = nullptr;

signals:
    // The "I/O Display" button: the main frame opens the I/O display.
    void ioDisplayRequested();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Runs a button's work with the poll stopped, then starts it again.
    void WithPollStopped(const std::function<void()>& work);
    void StepServoGain(int delta);
    bool CheckLinkAndPrepare();

    DialogControlView m_view;
    CSetonRules m_rules;
    ISetonPrompts* m_pPrompts = nullptr;
    QTimer m_timer;
    QString m_strTabText[3];
};
