#pragma once
// Page 5, left pane: the FFT page's controls. It starts Test Mode
// measurements (the capture is polled on a timer and analysed when it is
// complete), AI filter tuning and the Set Filter command, chooses the slot
// each of the two graphs shows, one or two graphs and the graph kinds,
// identifies the connected driver and prints the graphs with the filter
// parameters.
#include "driver/DriverHold.h"
#include "driver/LinkOperation.h"
#include "shell/View.h"
#include "waveform/AIFilterTuner.h"

#include <memory>

class CAIFilterProgressDlg;
class CMSCommDlg;
class CPlotCanvas;
class CRvFFTWinDoc;
class QComboBox;
class QLabel;
class QPrinter;
class QRadioButton;

class CRvFFTWinView : public CView, public CAIFilterTuner::Host {
    Q_OBJECT
public:
    enum { IDD = 136 };
    // Names the AI filter tuning run (a wait on what it left the driver owing).
    static constexpr UINT IDS_AI_FILTER_TUNING = 62459;
    enum : UINT { ID_DOUBLE_SCOPE = 32775, ID_SINGLE_SCOPE = 32776, ID_ABOUT = 32779, ID_FILE_PRINT_DIRECT = 57608 };

    explicit CRvFFTWinView(QWidget* parent = nullptr);
    ~CRvFFTWinView() override;

    CRvFFTWinDoc* GetFFTDoc() const;

    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // The page-leave notice: a measurement still receiving is given up.
    void OnPageLeave(quintptr wParam, qintptr lParam) override;
    // So is it when its window ends.
    void OnWindowEnd() override { OnPageLeave(0, 0); }
    void OnUpdate(CView* pSender, qintptr lHint) override;
    // Test Mode and Set Filter write to the driver: they wait while a run or
    // a score table holds it.
    void OnDriverHold(BOOL held) override;
    using CCmdTarget::OnUpdate;

    // Buttons and commands.
    void OnTestMode();
    void OnTimer(int timerId);
    void OnScope();
    void OnSetFilter();
    void OnManualFilter() { OnSetFilter(); }
    void OnAIFilterStart();
    void OnSingleScope();
    void OnDoubleScope();
    void OnResetGraphs();
    void OnSelectSlot1() { SelectSlot(1); }
    void OnSelectSlot2() { SelectSlot(2); }
    void OnAbout();

    // The driver-identity step of the page; TRUE when the driver was identified.
    BOOL RefreshDriverInfo();
    // Reopens the port and identifies the driver again.
    virtual void Reconnect();

    // Printing: the print dialog (57607), the program's printer (57608), the preview (57609).
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    // The factor from plot units to printer units for a page of that size.
    static int PrintScale(int pageWidth, int pageHeight, int offsetX, int offsetY);
    // The printed page: the graphs, the serial number and the filter parameters.
    static void PrintPage(CPlotCanvas& dc, CRvFFTWinDoc& doc, int scale);
    static void PrintTo(QPrinter* printer, CRvFFTWinDoc& doc);

    // CAIFilterTuner::Host
    int GetAbortFlag() override { return m_nAbort; }
    void SetSerialText(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void AnalyseSpeedData() override;
    void ShowTrial() override;
    void KeepInput(CCommandWait& wait) override;

    int GetTimerId() const { return m_nTimerId; }
    CAIFilterProgressDlg* GetProgressDlg() const { return m_pProgress.get(); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void MapCommands();
    // The open link, after asking to reopen a closed one; null when the user declined.
    CMSCommDlg* EnsureLink();
    void UpdateAllViews();
    void ShowSlots();
    // Shows the slot chosen in the display's chooser.
    void SelectSlot(int display);
    void StopTimer();

    // How often a running capture is looked at: often enough that the
    // spectrum follows the last sample at once.
    int m_nTimerInterval = 10;
    int m_nTimerId = 0;
    QComboBox* m_pSlot1;
    QComboBox* m_pSlot2;
    int m_nRadio = 1;
    std::unique_ptr<CAIFilterProgressDlg> m_pProgress;
    int m_nAbort = 0;
    // The driver is the AI filter tuning's alone while it runs.
    CDriverHold m_hold;
    // The link is Test Mode's from its first exchange to its end.
    CLinkOperation m_operation;

    QLabel* m_pIdentity;
    QLabel* m_pSerial;
    QLabel* m_pStatus;
    QRadioButton* m_pSingle;
    QRadioButton* m_pDouble;
};
