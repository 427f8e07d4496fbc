/*
 * Drives the area-selection grid: grid mouse and key events go to the CAIGainAreaSelection in
 * m_selection, and after each change ShowSelection repaints every cell and the OK button from it.
 * OnInitDialog loads the document's cell marks into a fresh selection, and OnOK stores the
 * selection back before closing, so the document's marks change only on OK.
 */
#include "waveform/AIGainTuneAreaSelDlg.h"

#include "platform/Format.h"
#include "waveform/AIGainGrid.h"
#include "platform/VSFlexGrid.h"
#include "waveform/RvSpeedDoc.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Grid rows and columns before the first cell; cell (G1, G2) sits at row G1 + kHeader, column G2 +
// kHeader.
constexpr int kHeader = CAIGainAreaSelection::kHeader;
constexpr int kSide = CAIGainAreaSelection::kSide;
// Key code of the Shift key, whose release ends a keyboard range in OnGridKeyUp.
constexpr int kVkShift = 16;

// Key codes 37 to 40 are the four arrow keys.
bool IsArrowKey(int vk) { return vk >= 37 && vk <= 40; }

} // namespace

CAIGainTuneAreaSelDlg::CAIGainTuneAreaSelDlg(QWidget* parent) : CDialog(IDD, parent)
{
    SetCaption(QStringLiteral("AI Gain Tuning Area Selection"));
    m_pGrid = NewControl<CVSFlexGrid>(IDC_GRID);
    QLabel* note = NewLabel(2123, QStringLiteral("Select the area to tune. (G1:0 G2:0 is not tuned even when it is "
                                                 "selected.)"));
    note->setWordWrap(true);
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pGrid, 1);
    box->addWidget(note);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));

    CVSFlexGrid& g = *m_pGrid;
    AIGainGrid::SetUp(g);
    g.SetDisplaySetting(103, 1);

    // Each grid event is forwarded with its arguments unchanged; the handlers read the cell under
    // the mouse from the grid itself.
    connect(m_pGrid, &CVSFlexGrid::MouseDown, this,
            [this](int button, int shift, double x, double y) { OnGridMouseDown(button, shift, x, y); });
    connect(m_pGrid, &CVSFlexGrid::MouseUp, this,
            [this](int button, int shift, double x, double y) { OnGridMouseUp(button, shift, x, y); });
    connect(m_pGrid, &CVSFlexGrid::KeyDown, this, [this](int& key, int shift) { OnGridKeyDown(key, shift); });
    connect(m_pGrid, &CVSFlexGrid::KeyUp, this, [this](int& key, int shift) { OnGridKeyUp(key, shift); });
}

CAIGainTuneAreaSelDlg::~CAIGainTuneAreaSelDlg() = default;

BOOL CAIGainTuneAreaSelDlg::OnInitDialog()
{
    // Without a document the selection starts from all-zero marks.
    CAIGainAreaSelection::Marks marks{};
    if (m_pDoc)
        marks = m_pDoc->m_cellMarks;
    // Reset before Load so no state from an earlier showing of the dialog carries over.
    m_selection = CAIGainAreaSelection();
    m_selection.Load(marks);
    ShowSelection();
    // The grid cursor starts at row 0, column 0.
    m_pGrid->SetRow(0);
    m_pGrid->SetCol(0);
    return TRUE;
}

void CAIGainTuneAreaSelDlg::MarkCell(int g1, int g2, int flag)
{
    const int row = g1 + kHeader;
    const int col = g2 + kHeader;
    // Any flag other than 1 paints the cell in the free colour.
    m_pGrid->SetCell(CVSFlexGrid::CellBackColour, row, col, -1, -1,
                     static_cast<qulonglong>(flag == 1 ? kSelectedColour : kFreeColour));
}

void CAIGainTuneAreaSelDlg::ClearMarks()
{
    // Empties the selection as well as repainting, so the colours and m_selection agree; the OK
    // button is not updated here.
    m_selection.Clear();
    for (int g1 = 0; g1 < kSide; ++g1)
        for (int g2 = 0; g2 < kSide; ++g2)
            MarkCell(g1, g2, 0);
}

void CAIGainTuneAreaSelDlg::ShowSelection()
{
    for (int g1 = 0; g1 < kSide; ++g1)
        for (int g2 = 0; g2 < kSide; ++g2)
            MarkCell(g1, g2, m_selection.IsSelected(g1, g2) ? 1 : 0);
    // OK stays disabled while the selection does not allow it.
    GetDlgItem(IDOK)->setEnabled(m_selection.IsOkEnabled());
}

void CAIGainTuneAreaSelDlg::OnGridMouseDown(int button, int shift, double, double)
{
    // Mouse input is ignored without a document, so the selection cannot change.
    if (!m_pDoc)
        return;
    const int row = m_pGrid->MouseRow();
    const int col = m_pGrid->MouseCol();
    // Repaint and move the grid cursor only when the selection reports that the press changed it.
    if (m_selection.MouseDown(row, col, button, shift)) {
        ShowSelection();
        m_pGrid->SetRow(row);
        m_pGrid->SetCol(col);
    }
}

void CAIGainTuneAreaSelDlg::OnGridMouseUp(int button, int shift, double, double)
{
    if (!m_pDoc)
        return;
    // The release cell is kept in m_nMouseRow and m_nMouseCol and handed to the selection with the
    // button and shift state.
    m_nMouseRow = m_pGrid->MouseRow();
    m_nMouseCol = m_pGrid->MouseCol();
    m_selection.MouseUp(m_nMouseRow, m_nMouseCol, button, shift);
    ShowSelection();
}

void CAIGainTuneAreaSelDlg::OnGridKeyDown(int& keyCode, int shift)
{
    // Only arrow presses without Shift (the lowest bit of shift) reach the selection.
    if (IsArrowKey(keyCode) && !(shift & 1)) {
        m_selection.ArrowPressed();
        ShowSelection();
    }
}

void CAIGainTuneAreaSelDlg::OnGridKeyUp(int& keyCode, int shift)
{
    if (keyCode == kVkShift) {
        // Releasing Shift passes the cursor cell and the far corner of the grid's range (RowSel,
        // ColSel) to the selection.
        m_selection.ShiftReleased(m_pGrid->Row(), m_pGrid->Col(), m_pGrid->RowSel(), m_pGrid->ColSel());
        ShowSelection();
    } else if (IsArrowKey(keyCode) && !(shift & 1)) {
        // An arrow release without Shift passes the cell the cursor has moved to.
        m_selection.ArrowReleased(m_pGrid->Row(), m_pGrid->Col());
        ShowSelection();
    }
}

void CAIGainTuneAreaSelDlg::OnOK()
{
    // Without a document nothing is stored, but the dialog still closes with IDOK.
    if (m_pDoc)
        m_selection.Store(m_pDoc->m_cellMarks);
    EndDialog(IDOK);
}
