/*
 * Runs the modeless score table window: a grid of tuning results, the chosen cell's gains, and the
 * parameter 67 and 72 spins that pick which stored table is shown. It also provides the Apply,
 * Re-acquire and Cancel actions. The browser keeps the chosen cell and candidate indexes, the
 * table supplies the cell data, and the owner measures, writes gains and refreshes the page. Hold
 * records, and forwards to the main frame, whether this window keeps the main window disabled or
 * its commands locked. SetDocuments must come before ShowResult, which fills the window, and
 * ShowDialog, which shows it.
 */
#include "waveform/AIGainScoreMatrixDlg.h"

#include "driver/DriverHold.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/QueuedInput.h"
#include "platform/StringTable.h"
#include "platform/VSFlexGrid.h"
#include "platform/WindowStack.h"
#include "shell/MainFrame.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainGrid.h"
#include "waveform/AIGainScoreMatrixTable.h"
#include "waveform/RvSpeedDoc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHeader = CAIGainScoreBrowser::kHeader;
constexpr int kSide = AIGainGrid::kSide;
constexpr int kFileFailureBox = MB_OK | MB_ICONERROR;

// The text is built once, on first use, and reused by every failure report.
const QString& TmpFileFailure()
{
    static const QString text = QStringLiteral("Tmp file I/O failure");
    return text;
}

// The range check of every cell the table holds unmeasured.
void MarkGridByRange(CRvSpeedDoc* doc)
{
    // The tuner fills in the table's range check; without a document nothing is marked.
    if (doc)
        doc->GetTuner().MarkGridByRange(doc);
}

} // namespace

CAIGainScoreMatrixDlg::CAIGainScoreMatrixDlg(Owner* owner) : CDialog(IDD, nullptr), m_pOwner(owner)
{
    SetCaption(QStringLiteral("AI Gain Tuning Result Score Table"));
    setModal(false);
    // A window of its own (the disabled main window must not disable it), yet
    // it never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    m_pGrid = NewControl<CVSFlexGrid>(IDC_GRID);
    CVSFlexGrid& g = *m_pGrid;
    // Cell (0, 0) sits at grid row and column kHeader, after the header rows and columns.
    AIGainGrid::SetUp(g);
    // Cell (0, 0) is never tuned: grey, and never filled.
    g.SetCell(CVSFlexGrid::CellBackColour, kHeader, kHeader, -1, -1,
              static_cast<qulonglong>(CAIGainScoreBrowser::kOrigin));
    // Row and column changes may be cancelled, a mouse-up chooses a cell, and a double click shows
    // the waveform.
    connect(m_pGrid, &CVSFlexGrid::BeforeRowColChange, this,
            [this](int oldRow, int oldCol, int newRow, int newCol, bool& cancel) {
                OnGridBeforeRowColChange(oldRow, oldCol, newRow, newCol, cancel);
            });
    connect(m_pGrid, &CVSFlexGrid::MouseUp, this,
            [this](int button, int shift, double x, double y) { OnGridMouseUp(button, shift, x, y); });
    connect(m_pGrid, &CVSFlexGrid::DblClick, this, [this] { OnGridDblClick(); });

    // ---- the chosen cell ----
    auto* adopted = new QGroupBox(Text(1714, QStringLiteral("Adopted setting values")), this);
    adopted->setObjectName(DlgItemObjectName(1714));
    auto* adoptedGrid = new QGridLayout(adopted);
    auto* cellRow = new QHBoxLayout;
    // OnInitDialog later gives these captions and digit labels the large font.
    for (const auto& [caption, value, text] :
         {std::tuple{1715, IDC_G1, "G1:"}, std::tuple{1716, IDC_G2, "G2:"}}) {
        cellRow->addWidget(NewLabel(caption, QString::fromLatin1(text)));
        QLabel* digit = NewLabel(value, QString());
        digit->setMinimumWidth(40);
        cellRow->addWidget(digit);
    }
    cellRow->addStretch(1);
    adoptedGrid->addLayout(cellRow, 0, 0, 1, 2);
    int row = 1;
    for (const auto& [caption, value, text] :
         {std::tuple{1719, IDC_P, "P: Proportional gain (PRM81)"}, std::tuple{1720, IDC_I, "I: Integral gain (PRM80)"},
          std::tuple{1721, IDC_D, "D: Derivative gain (PRM82)"}}) {
        adoptedGrid->addWidget(NewLabel(caption, QString::fromLatin1(text)), row, 0);
        QLabel* number = NewLabel(value, QString());
        number->setMinimumWidth(80);
        number->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        adoptedGrid->addWidget(number, row++, 1);
    }

    // ---- parameters 67 and 72 ----
    auto spin = [this](int id, int editId, QLineEdit*& edit, void (CAIGainScoreMatrixDlg::*handler)(int)) {
        edit = NewControl<QLineEdit>(editId);
        edit->setReadOnly(true);
        edit->setFixedWidth(70);
        auto* arrows = NewControl<QWidget>(id);
        auto* up = new QToolButton(arrows);
        auto* down = new QToolButton(arrows);
        up->setArrowType(Qt::UpArrow);
        down->setArrowType(Qt::DownArrow);
        auto* box = new QVBoxLayout(arrows);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        // The arrows take no focus, so clicking one leaves the focus where it was.
        for (QToolButton* b : {up, down}) {
            b->setFixedSize(18, 11);
            b->setFocusPolicy(Qt::NoFocus);
            box->addWidget(b);
        }
        // The up arrow steps to the larger candidate: a negative step, as a
        // spin with its default range reports it.
        connect(up, &QToolButton::clicked, this, [this, handler] { (this->*handler)(-1); });
        connect(down, &QToolButton::clicked, this, [this, handler] { (this->*handler)(1); });
        auto* pair = new QHBoxLayout;
        pair->setSpacing(0);
        pair->addWidget(edit);
        pair->addWidget(arrows);
        pair->addStretch(1);
        return pair;
    };
    QLineEdit* prm67 = nullptr;
    QLineEdit* prm72 = nullptr;
    auto* prms = new QGridLayout;
    prms->addWidget(NewLabel(1726, QStringLiteral("PRM67 Integral limiter")), 0, 0);
    prms->addLayout(spin(IDC_PRM67_SPIN, IDC_PRM67, prm67, &CAIGainScoreMatrixDlg::OnDeltaposIntegralLimit), 0, 1);
    prms->addWidget(NewLabel(1725, QStringLiteral("PRM72 Integral gain magnification")), 1, 0);
    prms->addLayout(spin(IDC_PRM72_SPIN, IDC_PRM72, prm72, &CAIGainScoreMatrixDlg::OnDeltaposIntegralScale), 1, 1);
    prm72->setMaxLength(3);

    QPushButton* showWave = NewButton(IDC_SHOW_WAVE, QStringLiteral("Show waveform"));
    connect(showWave, &QPushButton::clicked, this, [this] { OnBnClickedShowWave(); });
    QPushButton* reacquire = NewButton(IDC_REACQUIRE, QStringLiteral("Re-acquire"));
    connect(reacquire, &QPushButton::clicked, this, [this] { OnReacquire(); });
    auto* waveButtons = new QHBoxLayout;
    waveButtons->addWidget(showWave);
    waveButtons->addWidget(reacquire);
    waveButtons->addStretch(1);

    auto* graph = new QGroupBox(Text(1927, QStringLiteral("Graph No. for the waveform data")), this);
    graph->setObjectName(DlgItemObjectName(1927));
    auto* graphRow = new QHBoxLayout(graph);
    m_pGraph = NewControl<QComboBox>(IDC_GRAPH);
    graphRow->addWidget(m_pGraph);
    graphRow->addStretch(1);

    auto* driver = new QGridLayout;
    row = 0;
    for (const auto& [caption, value, text] :
         {std::tuple{1920, IDC_TYPE, "Driver type"}, std::tuple{1922, IDC_MODEL, "Model name"},
          std::tuple{1924, IDC_SERIAL, "Serial number"}}) {
        driver->addWidget(NewLabel(caption, QString::fromLatin1(text)), row, 0);
        driver->addWidget(NewLabel(value, QString()), row++, 1);
    }
    driver->setColumnStretch(1, 1);

    QLabel* noteApply = NewLabel(IDC_NOTE_APPLY, QStringLiteral("*Check the speed waveform and the actual motion "
                                                                "before applying the tuning result."));
    QLabel* noteNoRun = NewLabel(IDC_NOTE_NO_RUN, QStringLiteral("*Re-acquire and apply are not available because "
                                                                 "no tuning was run here.\nRun AI gain tuning again."));
    for (QLabel* note : {noteApply, noteNoRun})
        note->setWordWrap(true);
    noteNoRun->hide();

    QPushButton* close = NewButton(IDC_CLOSE, QStringLiteral("Close"));
    connect(close, &QPushButton::clicked, this, [this] { OnBnClickedCancel(); });
    // This button runs the same handler as Cancel, but it is created hidden and disabled.
    close->hide();
    close->setEnabled(false);

    auto* side = new QVBoxLayout;
    side->addWidget(adopted);
    side->addLayout(prms);
    side->addLayout(waveButtons);
    side->addWidget(graph);
    side->addLayout(driver);
    side->addWidget(noteApply);
    side->addWidget(noteNoRun);
    side->addStretch(1);
    side->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Apply")), NewButton(IDCANCEL, QStringLiteral("Cancel")), close}));
    auto* box = new QHBoxLayout(this);
    box->addWidget(m_pGrid, 0, Qt::AlignTop);
    box->addLayout(side);

    // The popup holds a single command, Re-acquire, which OnGridMouseUp opens from the grid.
    m_pPopup = new QMenu(this);
    m_pPopup->setObjectName(QStringLiteral("menu%1").arg(IDR_POPUP));
    QAction* again = m_pPopup->addAction(DialogText(IDR_POPUP, static_cast<int>(ID_REACQUIRE), QStringLiteral("Re-acquire")));
    again->setObjectName(QStringLiteral("cmd%1").arg(ID_REACQUIRE));
    connect(again, &QAction::triggered, this, [this] { OnReacquire(); });
    // A modeless box is made once: it is ready from here on.
    CAIGainScoreMatrixDlg::OnInitDialog();
}

CAIGainScoreMatrixDlg::~CAIGainScoreMatrixDlg()
{
    // The page goes while the box is up: the main window must not stay
    // disabled or locked without the box that would release it.
    Hold(false, false);
}

void CAIGainScoreMatrixDlg::Hold(bool disable, bool lock)
{
    // Both flags are stored before being forwarded, so OnReacquire can read them and restore them
    // afterwards.
    m_bHoldsDisable = disable;
    m_bHoldsLock = lock;
    if (CMainFrame* main = GetMainFrame())
        main->SetWindowHold(this, disable ? TRUE : FALSE, lock ? TRUE : FALSE);
}

BOOL CAIGainScoreMatrixDlg::OnInitDialog()
{
    // The combo is cleared before it is filled, so the graph numbers are never listed twice.
    m_pGraph->clear();
    FillNumberCombo(m_pGraph);
    // The chosen cell's digits in a large face of the dialog's font.
    m_largeFont = font();
    m_largeFont.setPixelSize(32);
    for (int id : {1715, 1716, int(IDC_G1), int(IDC_G2)})
        GetDlgItem(id)->setFont(m_largeFont);
    return TRUE;
}

void CAIGainScoreMatrixDlg::SetDocuments(CRvSpeedDoc* doc, CAIGainScoreMatrixTable* table)
{
    m_browser.SetDocuments(doc, table);
}

void CAIGainScoreMatrixDlg::SetGraphNumber(int n) { SetComboSelData(m_pGraph, n); }

BOOL CAIGainScoreMatrixDlg::ShowResult(const QString& type, const QString& model, const QString& serial, int graph)
{
    CRvSpeedDoc* doc = m_browser.GetDocument();
    CAIGainScoreMatrixTable* table = m_browser.GetTable();
    if (!doc || !table)
        return FALSE;
    // Each new result starts out marked as prepared for a re-measurement.
    m_browser.m_bPrepared = 1;
    SetDlgItemText(IDC_TYPE, type);
    SetDlgItemText(IDC_MODEL, model);
    SetDlgItemText(IDC_SERIAL, serial);
    m_browser.SetChosenCell(table->GetAdoptedG1(), table->GetAdoptedG2());
    m_browser.FillCandidateLists(model);
    ShowPrmTexts();
    SetComboSelData(m_pGraph, graph);

    // When a run was made here and IsSameIdentity is false, the stored table of the tuned texts is
    // opened. It is range-checked if that was never done, then saved. A failure is reported, but
    // the window is still filled.
    if (m_browser.m_bTuningRun && !table->IsSameIdentity()) {
        int rangeCheckDone = 0;
        bool ok = table->Open(table->GetTunedScaleText(), table->GetTunedFactorText(), rangeCheckDone, FALSE);
        if (ok && rangeCheckDone == 0) {
            MarkGridByRange(doc);
            ok = table->Save(1);
        }
        if (!ok)
            ReportFileFailure();
    }
    FillGrid();
    ShowAdoptedValues(m_browser.GetChosenG1(), m_browser.GetChosenG2());
    // The grid's current cell is moved to the chosen one, so that UpdateApplyButton reads that
    // cell's text.
    m_pGrid->SetRow(m_browser.GetChosenG1() + kHeader);
    m_pGrid->SetCol(m_browser.GetChosenG2() + kHeader);
    UpdateApplyButton();
    ShowChosenCell();
    return TRUE;
}

void CAIGainScoreMatrixDlg::ShowDialog()
{
    // Cancel compares against these indexes to undo any spins made while the window is up.
    m_browser.RememberIndexes();
    // The main window is disabled while keeping whatever lock this window already held.
    Hold(true, m_bHoldsLock);
    const bool opening = !isVisible();
    // The window is placed only when it was hidden, so a window that is already up stays where it
    // is.
    if (opening)
        PlaceOverMainWindow(*this);
    show();
    // Return applies, as the default button says, never the Cancel that
    // kept the focus from the last time.
    if (QWidget* apply = GetDlgItem(IDOK); opening && apply->isEnabled())
        apply->setFocus(Qt::OtherFocusReason);
    ShowInFront(*this);
    repaint();
}

void CAIGainScoreMatrixDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // The owner is told on both showing and hiding, so it can follow the window's visibility.
    if (m_pOwner)
        m_pOwner->OnScoreTableShownOrHidden();
}

void CAIGainScoreMatrixDlg::hideEvent(QHideEvent* event)
{
    CDialog::hideEvent(event);
    if (m_pOwner)
        m_pOwner->OnScoreTableShownOrHidden();
}

// Cancel is refused while this window's own work or a driver hold is running.
bool CAIGainScoreMatrixDlg::RefusesCancel() const { return m_bWorking || CDriverHold::IsRunning(); }

void CAIGainScoreMatrixDlg::BeginWork()
{
    m_bWorking = true;
    // Disabling the whole window blocks clicks on the grid and buttons for the length of the work.
    setEnabled(false);
}

void CAIGainScoreMatrixDlg::EndWork()
{
    // Still disabled and working: a click lands on nothing, a close is refused.
    CQueuedInput::Drop(CQueuedInput::kCloseRequests);
    m_bWorking = false;
    setEnabled(true);
}

void CAIGainScoreMatrixDlg::FillGrid()
{
    const CAIGainScoreMatrixTable* table = m_browser.GetTable();
    if (!table)
        return;
    // Every cell except the origin is redrawn; the origin keeps the grey set when the window was
    // built.
    for (int g1 = 0; g1 < kSide; ++g1)
        for (int g2 = 0; g2 < kSide; ++g2)
            if (g1 != 0 || g2 != 0)
                RefreshCell(g1, g2);
}

void CAIGainScoreMatrixDlg::RefreshCell(int g1, int g2)
{
    const CAIGainScoreMatrixTable* table = m_browser.GetTable();
    if (!table || (g1 == 0 && g2 == 0))
        return;
    const int row = g1 + kHeader;
    const int col = g2 + kHeader;
    m_pGrid->SetTextMatrix(row, col, CAIGainScoreBrowser::CellText(*table, g1, g2));
    const COLORREF colour =
        CAIGainScoreBrowser::CellColour(*table, g1, g2, m_browser.GetPrm67Text(), m_browser.GetPrm72Text());
    m_pGrid->SetCell(CVSFlexGrid::CellBackColour, row, col, -1, -1, static_cast<qulonglong>(colour));
}

void CAIGainScoreMatrixDlg::ShowAdoptedValues(int g1, int g2)
{
    // G1 and G2 are shown in hexadecimal, so 10 appears as "A".
    SetDlgItemText(IDC_G1, Format(QStringLiteral("%X"), g1));
    SetDlgItemText(IDC_G2, Format(QStringLiteral("%X"), g2));
    const CAIGainScoreMatrixTable* table = m_browser.GetTable();
    const bool inRange = table && table->GetRangeCheck(g1, g2) != 0;
    SetDlgItemText(IDC_P, inRange ? Format(QStringLiteral("%.4f"), table->GetP(g1, g2)) : QString());
    SetDlgItemText(IDC_I, inRange ? Format(QStringLiteral("%.4f"), table->GetI(g1, g2)) : QString());
    SetDlgItemText(IDC_D, inRange ? Format(QStringLiteral("%.4f"), table->GetD(g1, g2)) : QString());
}

void CAIGainScoreMatrixDlg::UpdateApplyButton()
{
    // This reads the text of the grid's current cell, so callers must move the current cell first.
    GetDlgItem(IDOK)->setEnabled(m_browser.CanApply(m_pGrid->Text()));
}

void CAIGainScoreMatrixDlg::ShowChosenCell()
{
    if (CRvSpeedDoc* doc = m_browser.GetDocument()) {
        // The chosen cell is stored in the tuner's condition before the owner updates its views,
        // so the views can show it.
        doc->GetTuner().Condition().m_nShownG1 = m_browser.GetChosenG1();
        doc->GetTuner().Condition().m_nShownG2 = m_browser.GetChosenG2();
    }
    if (m_pOwner)
        m_pOwner->UpdateViews();
}

void CAIGainScoreMatrixDlg::ShowPrmTexts()
{
    SetDlgItemText(IDC_PRM67, m_browser.GetPrm67Text());
    SetDlgItemText(IDC_PRM72, m_browser.GetPrm72Text());
}

void CAIGainScoreMatrixDlg::ReportFileFailure()
{
    RvMessageBox(this, TmpFileFailure(), QString(), kFileFailureBox);
}

void CAIGainScoreMatrixDlg::OnGridBeforeRowColChange(int, int, int newRow, int newCol, bool& cancel)
{
    // Moves are refused only while the window is visible, so the grid can be positioned freely
    // while it is hidden.
    if (isVisible() && !CAIGainScoreBrowser::IsChoosable(newRow, newCol))
        cancel = true;
}

void CAIGainScoreMatrixDlg::OnGridMouseUp(int button, int, double x, double y)
{
    // While the Show waveform button is disabled, for example during BeginWork, mouse-ups on the
    // grid are ignored.
    if (!GetDlgItem(IDC_SHOW_WAVE)->isEnabled())
        return;
    const int row = m_pGrid->MouseRow();
    const int col = m_pGrid->MouseCol();
    if (!CAIGainScoreBrowser::IsChoosable(row, col))
        return;
    // Any button chooses the cell; only buttons 1 and 2 also display it and pass it to the views.
    m_browser.SetChosenCell(row - kHeader, col - kHeader);
    if (button == 1 || button == 2) {
        ShowAdoptedValues(m_browser.GetChosenG1(), m_browser.GetChosenG2());
        ShowChosenCell();
        // Button 2, after a run in this window, makes the clicked cell current and opens the
        // Re-acquire popup at the mouse. The mouse position arrives in twips and is converted to
        // pixels.
        if (button == 2 && m_browser.m_bTuningRun) {
            m_pGrid->SetRow(row);
            m_pGrid->SetCol(col);
            const QPoint at(CVSFlexGrid::PixelsFromTwips(x), CVSFlexGrid::PixelsFromTwips(y));
            m_pPopup->popup(m_pGrid->viewport()->mapToGlobal(at));
        }
    }
    UpdateApplyButton();
}

void CAIGainScoreMatrixDlg::OnGridDblClick()
{
    if (GetDlgItem(IDC_SHOW_WAVE)->isEnabled())
        OnBnClickedShowWave();
}

// Release 0 frees the main window but keeps its commands locked, so the waveform can be viewed
// there.
void CAIGainScoreMatrixDlg::OnBnClickedShowWave() { SetCommandLock(0); }

void CAIGainScoreMatrixDlg::SetCommandLock(int release)
{
    // Release 0 enables the main window and locks it. Release 1 enables and unlocks it, and also
    // turns the page controls back on.
    Hold(false, release == 0);
    if (m_pOwner)
        m_pOwner->EnablePageControls(release ? TRUE : FALSE);
    if (CMainFrame* main = GetMainFrame())
        main->BringForward();
}

void CAIGainScoreMatrixDlg::OnDeltaposIntegralLimit(int delta) { OnStep(CAIGainScoreBrowser::Prm67, delta); }

void CAIGainScoreMatrixDlg::OnDeltaposIntegralScale(int delta) { OnStep(CAIGainScoreBrowser::Prm72, delta); }

void CAIGainScoreMatrixDlg::OnStep(CAIGainScoreBrowser::List list, int delta)
{
    // Step refuses only a zero delta. Any other step reopens the table, even when clamping left
    // the index unchanged.
    if (!m_browser.Step(list, delta))
        return;
    ShowPrmTexts();
    OpenSelectedTable();
    update();
}

void CAIGainScoreMatrixDlg::OpenSelectedTable()
{
    int rangeCheckDone = 0;
    // On a read failure the grid keeps showing the previous table.
    if (!m_browser.OpenSelectedTable(rangeCheckDone)) {
        ReportFileFailure();
        return;
    }
    // A table whose range check was never done is marked now.
    if (rangeCheckDone == 0)
        MarkGridByRange(m_browser.GetDocument());
    FillGrid();
    ShowAdoptedValues(m_browser.GetChosenG1(), m_browser.GetChosenG2());
    m_pGrid->SetRow(m_browser.GetChosenG1() + kHeader);
    m_pGrid->SetCol(m_browser.GetChosenG2() + kHeader);
    ShowChosenCell();
}

void CAIGainScoreMatrixDlg::OnReacquire()
{
    CRvSpeedDoc* doc = m_browser.GetDocument();
    CAIGainScoreMatrixTable* table = m_browser.GetTable();
    // Nothing happens without a document, table or owner, during other work, or when the owner
    // does not allow writes to the driver.
    if (!doc || !table || !m_pOwner || m_bWorking || !m_pOwner->MayWriteToDriver())
        return;
    if (RvMessageBoxId(this, IDS_ACQUIRE_QUESTION, LoadStringId(IDS_ACQUIRE_QUESTION), QString(),
                       MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    const int g1 = m_browser.GetChosenG1();
    const int g2 = m_browser.GetChosenG2();
    // The range is checked only after the user confirms; an out-of-range cell gets a warning and
    // is not measured.
    if (table->GetRangeCheck(g1, g2) == 0) {
        RvMessageBoxId(this, IDS_OUTSIDE_RANGE, LoadStringId(IDS_OUTSIDE_RANGE), QString(), MB_OK | MB_ICONWARNING);
        return;
    }
    // The cell's old record is cleared, and the table is tagged with the shown texts, before the
    // measurement starts.
    doc->GetTuner().ResetRecord(g1, g2);
    table->SetFileIdentity(m_browser.GetPrm67Text(), m_browser.GetPrm72Text());
    // Disabled while the cell is measured; afterwards the main window is
    // as this table held it before, whatever the measurement's end.
    const bool disabledBefore = m_bHoldsDisable;
    const bool lockedBefore = m_bHoldsLock;
    Hold(true, lockedBefore);
    BeginWork();

    const int r = m_pOwner->ReacquireCell(GetDlgItemText(IDC_TYPE), GetDlgItemText(IDC_MODEL), m_browser.m_bPrepared);
    // A result of 0 means speed data was acquired, and 2 means an alarm; any other result shows no
    // message.
    if (r == 0)
        RvMessageBoxId(this, IDS_GOT_SPEED_DATA, LoadStringId(IDS_GOT_SPEED_DATA), QString(), MB_OK | MB_ICONINFORMATION);
    else if (r == 2)
        RvMessageBoxId(this, IDS_ALARM, LoadStringId(IDS_ALARM), QString(), MB_OK | MB_ICONWARNING);

    // Only the measured cell is redrawn. The table is saved even when the measurement did not
    // succeed.
    RefreshCell(g1, g2);
    ShowAdoptedValues(g1, g2);
    UpdateApplyButton();
    if (!table->Save(1))
        ReportFileFailure();
    // Its Cancel, Apply and close are refused until EndWork has run: the
    // table is still up.
    EndWork();
    Hold(disabledBefore, lockedBefore);
    raise();
    activateWindow();
}

void CAIGainScoreMatrixDlg::OnBnClickedApply()
{
    if (m_bWorking || (m_pOwner && !m_pOwner->MayWriteToDriver()))
        return;
    if (RvMessageBoxId(this, IDS_APPLY_QUESTION, LoadStringId(IDS_APPLY_QUESTION), QString(), MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    int g1 = m_browser.GetChosenG1();
    int g2 = m_browser.GetChosenG2();
    // A chosen cell outside the grid stops here, before any work starts.
    if (g1 < 0 || g1 >= kSide || g2 < 0 || g2 >= kSide)
        return;
    // Written: the box goes; either way the main window is enabled and freed
    // of this box's lock.
    BeginWork();
    // Only a result of 1 counts as written; without an owner nothing is written.
    const bool written = m_pOwner && m_pOwner->ApplyTunedGains(g1, g2, GetComboSelData(m_pGraph)) == 1;
    EndWork();
    if (written)
        hide();
    // This runs on both outcomes, so the main window ends up enabled and unlocked either way.
    SetCommandLock(1);
    // Not written: the table stays in front of the main window it raised.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void CAIGainScoreMatrixDlg::OnBnClickedCancel()
{
    // The give-back must not run inside the driver's work.
    if (RefusesCancel())
        return;
    // The owner is told before the indexes are restored.
    if (m_pOwner)
        m_pOwner->OnScoreTableClosed();
    // Spins made since ShowDialog are undone, and the table of the remembered texts is reopened,
    // so the next showing starts from that table.
    if (m_browser.IndexesChanged()) {
        m_browser.RestoreRememberedIndexes();
        ShowPrmTexts();
        OpenSelectedTable();
    }
    hide();
    SetCommandLock(1);
}
