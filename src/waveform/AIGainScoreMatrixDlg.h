#pragma once
// The result of AI gain tuning: the 16 x 16 grid of cell scores, the gains
// of the chosen cell, and the integral limiter (parameter 67) and integral
// gain multiplier (parameter 72) values whose stored table is shown. From it
// the user looks at single cells' speed waves on the speed page, measures a
// cell again and writes the chosen cell's gains to the driver.
//
// A modeless box without a parent window: while it is up the main window is
// disabled, or under the main frame's command lock while the user looks at
// a wave (only the score table command brings the box back). The speed page
// does the driver's side through Owner.
//
// Its Cancel gives the driver its values back, so it is refused while the
// driver works under it: during the box's own Re-acquire or Apply, and while
// any run or measurement dispatches every event (CDriverHold::IsRunning).
#include "platform/Dialog.h"
#include "waveform/AIGainScoreBrowser.h"

#include <QFont>

class CAIGainScoreMatrixTable;
class CRvSpeedDoc;
class CVSFlexGrid;
class QComboBox;
class QMenu;

class CAIGainScoreMatrixDlg : public CDialog {
    Q_OBJECT
public:
    enum {
        IDD = 307,
        IDC_GRID = 1671,
        IDC_G1 = 1717,
        IDC_G2 = 1718,
        IDC_P = 1722,
        IDC_I = 1723,
        IDC_D = 1724,
        IDC_PRM67_SPIN = 1727,
        IDC_PRM67 = 1728,
        IDC_PRM72_SPIN = 1729,
        IDC_PRM72 = 1730,
        IDC_SHOW_WAVE = 1954,
        IDC_REACQUIRE = 1957,
        IDC_GRAPH = 1926,
        IDC_TYPE = 1921,
        IDC_MODEL = 1923,
        IDC_SERIAL = 1925,
        IDC_CLOSE = 8,
        IDC_NOTE_APPLY = 2116,
        IDC_NOTE_NO_RUN = 2124,
    };
    static constexpr int IDR_POPUP = 310;
    static constexpr UINT ID_REACQUIRE = 32861;
    static constexpr UINT IDS_ACQUIRE_QUESTION = 6039;
    static constexpr UINT IDS_APPLY_QUESTION = 6040;
    static constexpr UINT IDS_OUTSIDE_RANGE = 6041;
    static constexpr UINT IDS_ALARM = 6059;
    static constexpr UINT IDS_GOT_SPEED_DATA = 62401;

    // The speed page's side of the box.
    class Owner {
    public:
        virtual ~Owner() = default;
        // Once the tuned driver answers: graph becomes channel 1's graph
        // number and receives the cell's waves, then the cell's gains are
        // written. 1 when they were; a driver that cannot be written to
        // leaves the page and the document as they were.
        virtual int ApplyTunedGains(int& g1, int& g2, int graph) = 0;
        // Measures the tuner's working cell again: 0 measured, 2 alarm, else failed.
        virtual int ReacquireCell(const QString& type, const QString& model, int& prepared) = 0;
        // The box closes without applying: the driver gets its parameters back.
        virtual void OnScoreTableClosed() = 0;
        // Before Re-acquire or Apply asks its question: TRUE when they may
        // write to the driver now; else the user has been told why not.
        virtual BOOL MayWriteToDriver() = 0;
        // The box was shown or hidden.
        virtual void OnScoreTableShownOrHidden() = 0;
        // The speed page's controls that the command lock holds.
        virtual void EnablePageControls(BOOL enable) = 0;
        // Every view of the speed document again.
        virtual void UpdateViews() = 0;
    };

    explicit CAIGainScoreMatrixDlg(Owner* owner);
    ~CAIGainScoreMatrixDlg() override;

    BOOL OnInitDialog() override;

    void SetDocuments(CRvSpeedDoc* doc, CAIGainScoreMatrixTable* table);
    // Fills the box for a document's table; FALSE without document or table.
    BOOL ShowResult(const QString& type, const QString& model, const QString& serial, int graph);
    // Shows the box over a disabled main window; a box that was hidden opens
    // with Apply as the button Return presses.
    void ShowDialog();
    void ClearFirstShowFlag() { m_browser.m_bPrepared = 0; }
    void SetGraphNumber(int n);

    int GetTuningRunFlag() const { return m_browser.m_bTuningRun; }
    void SetTuningRunFlag(int flag) { m_browser.m_bTuningRun = flag; }
    int GetPreparedFlag() const { return m_browser.m_bPrepared; }
    const CAIGainScoreBrowser& Browser() const { return m_browser; }
    CVSFlexGrid* Grid() const { return m_pGrid; }
    QMenu* PopupMenu() const { return m_pPopup; }
    const QFont& LargeFont() const { return m_largeFont; }

    // Handlers.
    void OnOK() override { OnBnClickedApply(); }
    void OnCancel() override { OnBnClickedCancel(); }
    void OnBnClickedApply();
    void OnBnClickedCancel();
    // Whether Cancel, Escape and the window's close are refused now.
    bool RefusesCancel() const;
    void OnReacquire();
    void OnBnClickedShowWave();
    void OnDeltaposIntegralLimit(int delta);
    void OnDeltaposIntegralScale(int delta);
    void OnGridBeforeRowColChange(int oldRow, int oldCol, int newRow, int newCol, bool& cancel);
    void OnGridMouseUp(int button, int shift, double x, double y);
    void OnGridDblClick();

    // 0 locks the main frame's commands (the wave can be looked at), 1
    // releases this box's lock; the main window is enabled unless another
    // box holds it. The main window comes to the front when it is enabled,
    // else the table that keeps it disabled does.
    void SetCommandLock(int release);
    // Every cell but (0, 0) from the table.
    void FillGrid();
    void RefreshCell(int g1, int g2);
    void ShowAdoptedValues(int g1, int g2);
    void UpdateApplyButton();
    // Opens the table of the texts shown and shows it.
    void OpenSelectedTable();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The box takes no input while its Re-acquire or Apply works with the
    // driver; at the end, what was clicked, typed or closed meanwhile is
    // dropped before it takes input again.
    void BeginWork();
    void EndWork();
    void OnStep(CAIGainScoreBrowser::List list, int delta);
    // The chosen cell becomes the one the speed page shows.
    void ShowChosenCell();
    void ShowPrmTexts();
    void ReportFileFailure();
    // This box's hold on the main window: disabled, under the command lock.
    void Hold(bool disable, bool lock);

    Owner* m_pOwner;
    CAIGainScoreBrowser m_browser;
    CVSFlexGrid* m_pGrid = nullptr;
    QComboBox* m_pGraph = nullptr;
    QMenu* m_pPopup = nullptr;
    QFont m_largeFont;
    bool m_bHoldsDisable = false;
    bool m_bHoldsLock = false;
    bool m_bWorking = false;
};
