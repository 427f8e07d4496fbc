#pragma once
// The choice of the gain cells an AI gain run tunes: a 16 x 16 grid of cells
// (G1 down, G2 across) chosen with the mouse (press and release span a
// rectangle, Ctrl adds to the choice), with Shift and the arrow keys. OK
// writes the choice into the speed document's cell marks; Cancel leaves them.
#include "platform/Dialog.h"
#include "platform/PlotCanvas.h"
#include "waveform/AIGainAreaSelection.h"

class CRvSpeedDoc;
class CVSFlexGrid;

class CAIGainTuneAreaSelDlg : public CDialog {
    Q_OBJECT
public:
    enum { IDD = 316, IDC_GRID = 2122 };
    static constexpr DWORD kSelectedColour = RGB(141, 180, 226);
    static constexpr DWORD kFreeColour = RGB(255, 255, 255);

    explicit CAIGainTuneAreaSelDlg(QWidget* parent = nullptr);
    ~CAIGainTuneAreaSelDlg() override;

    void SetDocument(CRvSpeedDoc* doc) { m_pDoc = doc; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnGridMouseDown(int button, int shift, double x, double y);
    void OnGridMouseUp(int button, int shift, double x, double y);
    void OnGridKeyDown(int& keyCode, int shift);
    void OnGridKeyUp(int& keyCode, int shift);

    // Cell (G1, G2) drawn as chosen or not.
    void MarkCell(int g1, int g2, int flag);
    void ClearMarks();

    CVSFlexGrid* Grid() const { return m_pGrid; }
    const CAIGainAreaSelection& Selection() const { return m_selection; }

private:
    // The grid's cells and the OK button as the choice stands.
    void ShowSelection();

    CRvSpeedDoc* m_pDoc = nullptr;
    CVSFlexGrid* m_pGrid = nullptr;
    CAIGainAreaSelection m_selection;
    int m_nMouseRow = 0;
    int m_nMouseCol = 0;
};
