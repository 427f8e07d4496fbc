#pragma once
// The result of a comparison between the edit data and the driver, on up to
// three tab pages (parameters, programs, point table). Items that differ are
// red, equal ones black. The user ticks red items, picks a direction and
// presses Copy: the dialog ends with kCopyRequested and the compare command
// copies, then shows it again with the marks the copy left. Close (and the
// window's close box) end it with IDOK; Enter and Escape never close it.
// The dialog neither talks to the driver nor changes the compare data.
#include "editdata/EditDataCompare.h"
#include "platform/Dialog.h"

class CDiffResultTabParameter;
class CDiffResultTabPointTable;
class CDiffResultTabProgram;
class DiffResultTab;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

class CDiffResultDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kCopyRequested = 100;
    // Page sets: which tabs exist, left to right.
    enum PageSet {
        AllPages = 0,          // parameters, programs, point table
        ProgramsAndPoints = 1,
        ParamsAndPoints = 2,
        ParamsAndPrograms = 3,
        ParamsOnly = 4,
        ProgramsOnly = 5,
        PointsOnly = 6,
    };

    explicit CDiffResultDlg(QWidget* parent = nullptr);
    ~CDiffResultDlg() override;

    void SetPageSet(int code) { m_nPageSet = code; }
    void SetCompare(CEditDataCompare* compare) { m_pCompare = compare; }
    void SetMismatchOnly(int mismatchOnly) { m_bMismatchOnly = mismatchOnly; }
    void SetCopyDirection(int direction) { m_nCopyDirection = direction; }

    // The page kind a copy request concerns (0 parameters, 1 programs, 2 point table).
    int GetCopyKind() const;
    int GetCopyDirection() const { return m_nCopyDirection; }
    // The items to copy after a copy request. Where the edit data holds no
    // parameters (or no point table) the whole kind's differences go, ticked
    // or not, and 1 is returned; otherwise the ticked items and 0.
    int BuildCopyList(CEditDataCompare::CopyList& list) const;

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnTabSelChange();
    void OnCheckAll();
    void OnUncheckAll();
    void OnShowMode();
    void OnCopy();
    void OnClose();
    // The hint for the control near a point of the dialog.
    void OnMouseMove(const QPoint& pos);

    int FillParamPage();
    int FillProgramPage();
    int FillPointPage();

    // The pages of the current set, left to right.
    std::vector<DiffResultTab*> Pages() const;
    DiffResultTab* CurrentPage() const { return m_pCurPage; }
    CDiffResultTabParameter* ParameterPage() const { return m_paramPage; }
    CDiffResultTabProgram* ProgramPage() const { return m_programPage; }
    CDiffResultTabPointTable* PointTablePage() const { return m_pointPage; }
    QTabWidget* TabControl() const { return m_tab; }
    const CEditDataCompare::CopyList& CopyList() const { return m_copyList; }
    int GetMismatchOnly() const { return m_bMismatchOnly; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Creates the page's tab, grid and rows; false when the page cannot be filled.
    bool AddPage(DiffResultTab* page);
    int FillPage(DiffResultTab* page);
    void TrackMouse(QWidget* widget);

    QTabWidget* m_tab;
    DiffResultTab* m_pCurPage = nullptr;
    CDiffResultTabParameter* m_paramPage;
    CDiffResultTabProgram* m_programPage;
    CDiffResultTabPointTable* m_pointPage;
    QPlainTextEdit* m_hint;
    QLabel* m_redLegend;
    int m_nPageSet = AllPages;
    CEditDataCompare* m_pCompare = nullptr;
    CEditDataCompare::CopyList m_copyList;
    int m_nCopyDirection = CEditDataCompare::DriverToEdit;
    int m_bMismatchOnly = 1;
    int m_nCurTab = 0;
    bool m_bBuilding = false;
    UINT m_nHintId = 0;
};
