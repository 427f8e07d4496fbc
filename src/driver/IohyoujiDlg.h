#pragma once
// "I/O display": the driver's input and output signals as pairs of lamps (an
// ON and an OFF column), refreshed every 30 ms while the poll runs. Modeless:
// the main frame builds it, calls Create and show(), and starts and stops the
// poll. The rules live in CIoDisplayRules.
#include "driver/DialogControlView.h"
#include "driver/IoDisplayRules.h"
#include "driver/PollingDialog.h"
#include "platform/Dialog.h"

#include <QTimer>

class CMSCommDlg;

class CIohyoujiDlg : public CDialog, public CPollingDialog {
    Q_OBJECT
public:
    static constexpr UINT kPollTimerId = 2;

    explicit CIohyoujiDlg(CMSCommDlg* link, QWidget* parent = nullptr);
    ~CIohyoujiDlg() override;

    // Modeless creation: fills the dialog as its template's creation would.
    BOOL Create();
    BOOL OnInitDialog() override;

    void StartPolling() override;
    void StopPolling() override;
    bool IsPolling() const { return m_nTimerId != 0; }
    void OnTimer(UINT nIDEvent);

    void OnOK() override;        // "Display"
    void OnCancel() override;    // "Close": stops the poll, hides the display
    void OnLButtonDown();
    void OnContextMenu();
    void OnFieldbusStatus();     // "CC-Link"

    CIoDisplayRules& Rules() { return m_rules; }

    int m_nPollInterval = 30;
    UINT m_nTimerId = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void StartIfLinkOpen(bool buildLabels, bool onlyWhenStopped);

    DialogControlView m_view;
    CIoDisplayRules m_rules;
    QTimer m_timer;
};
