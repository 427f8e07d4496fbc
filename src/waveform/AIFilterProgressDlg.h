#pragma once
// The box that stays on top while AI filter tuning runs: the status, the
// trial number and the filters in use (a filter not in use shows "-"). Its
// stop button asks, then sets the page's abort flag, which the tuner looks at
// after the current trial. At the end it shows the filters applied and an OK
// button; the main window stays disabled until that is pressed.
//
// The box is a window of its own (the main window is disabled while it is
// up, and it must not be disabled with it); the FFT page owns it.
#include "platform/Dialog.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class CRvFFTWinDoc;

class CAIFilterProgressDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 312 };

    // abortFlag: the page's flag that the stop button sets.
    explicit CAIFilterProgressDlg(int* abortFlag, QWidget* view = nullptr);
    ~CAIFilterProgressDlg() override;

    // Where the box goes, in screen coordinates: to the left of the main
    // window, else to its right, else centred across the desktop (0 when
    // negative); at the page's top, or centred down the desktop when that top
    // lies above it (0 when negative).
    static QPoint Placement(const QRect& mainWindow, const QRect& desktop, const QSize& box, int viewTop);

    // Disables the main window, places and shows the box with the filters in use.
    void PlaceWindow(CRvFFTWinDoc& doc);
    void SetFilterValues(CRvFFTWinDoc& doc, BOOL final);
    void SetStatusText(BOOL final);
    // Hides the box and gives the main window back.
    void Finish();
    void OnBnClickedCancel();
    void OnBnClickedOk();

    void OnOK() override { OnBnClickedOk(); }
    void OnCancel() override;

    // Exchanged with the controls: status 1861, trial 1862, values 1866, 1867,
    // 1870, 1871, 1874, 1875.
    QString m_strStatus;
    QString m_strTrial;
    QString m_strLowPass1;
    QString m_strLowPass2;
    QString m_strNotch1;
    QString m_strNotch2;
    QString m_strQ1;
    QString m_strQ2;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void showEvent(QShowEvent* event) override;

private:
    bool IsFinal() const;

    int* m_pAbort;
    QWidget* m_pView;
};
