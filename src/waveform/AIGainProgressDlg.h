#pragma once
// The box that stays on top while AI gain tuning measures cells: the step
// that runs, the gain cell being measured and the parameter 67 and 72 values
// under test, and one button that asks to abort the run.
//
// It has no parent window: the main window is disabled while the box shows,
// and a child of it would be disabled too. The speed view owns it and keeps
// the abort flag it sets; the run notices the flag at its next step.
#include "platform/Dialog.h"

#include <QRect>
#include <QSize>
#include <QString>

class CRvSpeedDoc;
class QPushButton;

class CAIGainProgressDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 309;

    // view: the speed page the box is placed by; abortFlag: the view's flag.
    CAIGainProgressDlg(QWidget* view, int& abortFlag);
    ~CAIGainProgressDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Disables the main window, places and shows the box and fills it.
    void ShowProgress(CRvSpeedDoc* doc);
    // Every text again from the document.
    void UpdateProgress(CRvSpeedDoc* doc);
    // The status text of a tune-result view (an unknown one keeps the text);
    // once abort was confirmed, the ending text whatever the state.
    void SetStatus(int state);
    void SetCell(int g1, int g2);
    void SetPrmTexts(const QString& prm67, const QString& prm72);
    // Dispatches every pending event; returns the abort flag.
    int PumpMessages();
    // Hides the box and enables the main window.
    void HideProgress();
    // The abort button (also Enter, Escape and closing the window).
    void OnBnClickedCancel();
    void OnOK() override;
    void OnCancel() override;

    // Where ShowProgress puts the box, in screen coordinates, from the main
    // window, the screen, the box's size and the view: left of the main
    // window, else right of it, else centred; at the view's top, else
    // centred. move is false when both come out 0 (the box stays put).
    struct Placement {
        int x = 0;
        int y = 0;
        bool move = false;
    };
    static Placement Place(const QRect& main, const QRect& screen, const QSize& box, const QRect& view);

    QString m_strG1;
    QString m_strG2;
    QString m_strPrm67;
    QString m_strPrm72;
    QString m_strStatus;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnShowWindow();

    QWidget* m_pView;
    int& m_nAbort;
    QPushButton* m_pCancel = nullptr;
};
