#pragma once
// The form of the I/O check page (page 6, left pane): the driver's identity
// and the link status, the monitor start and stop buttons, the name
// selection, the start and stop times, the repeat count and the captures
// done, and the chart's scale. It runs the I/O monitoring (CIOMonitor) and
// prints the chart.
#include "iocheck/IOMonitor.h"
#include "shell/View.h"

#include <QTimer>

class CNumberSpin;
class CPlotCanvas;
class CRvIOChkDoc;
class QLabel;
class QLineEdit;
class QPrinter;

class CRvIOChkView : public CView, public CIOMonitor::Host {
    Q_OBJECT
public:
    enum { IDD = 137 };
    // Commands of the page.
    static constexpr UINT ID_ABOUT_IOCHECK = 32780;
    static constexpr UINT ID_NORMAL_VIEW_MODE = 32783;
    static constexpr UINT ID_REAL_TIME_VIEW_MODE = 32784;
    static constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
    // The chart on paper, before scaling.
    static constexpr int kPaperWidth = 518;
    static constexpr int kPaperPlotWidth = 360;
    static constexpr int kPaperHeight = 340;
    static constexpr int kPaperLeft = 50;
    static constexpr int kPaperBottom = 360;

    explicit CRvIOChkView(QWidget* parent = nullptr);
    ~CRvIOChkView() override;

    CRvIOChkDoc* GetIOChkDoc() const;
    CIOMonitor& Monitor() { return m_monitor; }
    bool IsTimerActive() const { return m_timer.isActive(); }

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void OnPageLeave(quintptr wParam, qintptr lParam) override;
    // A recording ends as the window goes: the driver's monitor is switched
    // off, without a stop time.
    void OnWindowEnd() override;
    // Start writes to the driver and starts a capture: disabled while a run
    // or a score table holds the driver. Stop and the name selection stay.
    void OnDriverHold(BOOL held) override;

    // Buttons and commands.
    void OnMonitorStart() { m_monitor.OnMonitorStart(); }
    void OnMonitorStop() { m_monitor.OnMonitorStop(); }
    void OnIONameSelect();
    void OnChangeScale();
    void OnNormalViewMode();
    void OnRealTimeViewMode();
    void OnAbout();
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();

    // Printing: the scale of a page, and the page itself.
    static int PrintScale(int pageWidth, int pageHeight, int offsetX, int offsetY);
    static int PrintScale(const QPrinter& printer);
    void OnPrint(CPlotCanvas& dc, int scale);
    void PrintTo(QPrinter* printer);

    // The text of a control of the form.
    QString GetDlgItemText(int id) const;
    QWidget* GetDlgItem(int id) const;
    int GetScaleUpper() const { return m_nScaleUpper; }
    // The scale spin moves by steps (+1 or -1).
    void StepScale(int delta);

    // CIOMonitor::Host
    CRvIOChkDoc* IOChkDoc() override { return GetIOChkDoc(); }
    CRvSuiteDoc* SettingsDoc() override { return GetDocument(); }
    QWidget* Owner() override { return this; }
    QString WindowName() override;
    void SetLabel(int id, const QString& text) override;
    int AskRepeats(int& repeats) override;
    UINT SetTimer(UINT id, int intervalMs) override;
    void KillTimer(UINT id) override;
    void DocumentChanged(bool modified) override;

private:
    void MapCommands();
    void SetScaleRange(int lower, int upper, const QString& digit);
    void SetPaneText(const QString& text);
    // The link status follows the link's port; a recording ends when it closes.
    void FollowLink();

    CIOMonitor m_monitor;
    QTimer m_timer;
    UINT m_nTimerId = 0;
    QMetaObject::Connection m_linkWatch;
    QLineEdit* m_scaleEdit = nullptr;
    CNumberSpin* m_scaleSpin = nullptr;
    int m_nScaleUpper = 4;
};
