#pragma once
// Page 7: the resolver check. The sweep settings (start, stop, step, wait),
// START and STOP, the live readings of the current step, the histograms with
// their means and deviations, the alarm and tooth-shift counts and, for the
// models that need it, the movement after servo-off. The rules live in
// CRvRChkPage; this form holds the controls, the timer and the settings'
// data exchange.
#include "driver/DialogControlView.h"
#include "shell/View.h"

#include <QTimer>
#include <functional>
#include <memory>

class CDataExchange;
class CRvRChkDoc;
class CRvRChkPage;

class CRvRChkView : public CView {
    Q_OBJECT
public:
    enum { IDD = 155 };
    // Commands of the page's own menu.
    static constexpr UINT ID_RCHK_ABOUT = 32788;
    static constexpr UINT ID_RCHK_COGGING = 32790;
    static constexpr UINT ID_RCHK_WAIT = 32791;

    explicit CRvRChkView(QWidget* parent = nullptr);
    ~CRvRChkView() override;

    // Reopens the link and identifies the driver again.
    virtual void Reconnect();

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnPageLeave(quintptr wParam, qintptr lParam) override;
    // A close ends a running sweep at once, unjudged, before the close asks
    // anything.
    BOOL SettleBeforeClose() override;
    void OnWindowEnd() override;
    // START sweeps the actuator: disabled while a run or a score table holds
    // the driver. STOP and the display settings stay.
    void OnDriverHold(BOOL held) override;

    void DoDataExchange(CDataExchange* pDX);
    // FALSE when a value was refused (its message has been shown, the focus
    // is in the field).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void OnStart();
    void OnStop();
    void OnDisplaySettings();
    void OnAbout();

    CRvRChkDoc& GetRChkDoc();
    CRvRChkPage& Page();
    bool IsTimerActive() const { return m_timer.isActive(); }

    // The page's timers (CRvRChkPage::Hooks); tests run them on a virtual
    // clock. Empty functions: the form's own.
    using SetTimerFn = std::function<void(quintptr id, UINT ms)>;
    using KillTimerFn = std::function<void(quintptr id)>;
    void UseTimers(SetTimerFn set, KillTimerFn kill);

protected:
    // Keeps the window open while a state of the sweep exchanges.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetTimer(quintptr id, UINT ms);
    void KillTimer(quintptr id);

    DialogControlView m_controls;
    // Timer 1, one step per tick, and timer 2, the end of a pause.
    QTimer m_timer;
    QTimer m_pauseTimer;
    SetTimerFn m_setTimer;
    KillTimerFn m_killTimer;
    std::unique_ptr<CRvRChkDoc> m_pOwnDoc;
    std::unique_ptr<CRvRChkPage> m_pPage;
};
