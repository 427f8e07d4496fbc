/*
 * Runs the non-modal box shown during AI filter tuning and its change from a running to a finished
 * state. PlaceWindow disables the main window and places and shows the box. Each show clears the
 * abort flag and restores the running layout. SetFilterValues then fills the filter values from
 * the tuner's applied parameters, either with the trial number or, when final, switching to the
 * finished layout with OK. Stop asks first and then sets the shared abort flag. Finish or the
 * destructor give the main window back. Whether the box is final is read from the OK button's
 * enabled state.
 */
#include "waveform/AIFilterProgressDlg.h"

#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/QueuedInput.h"
#include "platform/StringTable.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "waveform/FFTMeasurement.h"
#include "waveform/RvFFTWinDoc.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Shown for every filter whose bit is clear in the applied mask, parameter 66.
const QString kUnused = QStringLiteral("-");

} // namespace

CAIFilterProgressDlg::CAIFilterProgressDlg(int* abortFlag, QWidget* view)
    : CDialog(IDD, nullptr), m_pAbort(abortFlag), m_pView(view)
{
    // Only a title bar is requested and the box stays above other windows; the nullptr parent
    // makes it a top-level window of its own.
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(false);
    // It never keeps the program running once the main window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    SetCaption(QStringLiteral("AI filter tuning"));

    auto* status = NewLabel(1861, QString());
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumWidth(260);
    auto* trial = NewLabel(1862, QString());
    trial->setAlignment(Qt::AlignCenter);

    auto* group = new QGroupBox(Text(1863, QStringLiteral("Filters in use")), this);
    group->setObjectName(DlgItemObjectName(1863));
    auto* grid = new QGridLayout(group);
    const struct {
        int label;
        const char* text;
        int value;
    } rows[] = {{-1, "PRM62 Low-pass filter 1", 1866}, {-2, "PRM63 Low-pass filter 2", 1867},
                {-3, "PRM64 Notch filter 1", 1870},    {-4, "PRM65 Notch filter 2", 1871},
                {-5, "PRM70 Q of notch filter 1", 1874}, {-6, "PRM71 Q of notch filter 2", 1875}};
    int row = 0;
    for (const auto& r : rows) {
        grid->addWidget(NewLabel(r.label, QString::fromLatin1(r.text)), row, 0);
        grid->addWidget(new QLabel(QStringLiteral(":"), group), row, 1);
        // The values are the driver's, not texts of the box.
        auto* value = new QLabel(kUnused, group);
        // The object name ties the label to its control id, so DoDataExchange and GetDlgItem find
        // it like any NewLabel control.
        value->setObjectName(DlgItemObjectName(r.value));
        value->setMinimumWidth(60);
        grid->addWidget(value, row++, 2);
    }
    auto* note = NewLabel(1876, QStringLiteral("Filters not in use are shown as \"-\"."));
    note->setWordWrap(true);

    auto* stop = NewButton(IDCANCEL, QStringLiteral("Stop"));
    auto* ok = NewButton(IDOK, QStringLiteral("OK"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(status);
    box->addWidget(trial);
    box->addWidget(group);
    box->addWidget(note);
    box->addLayout(ButtonRow({stop, ok}));
    // OK starts hidden and disabled; its enabled state is what IsFinal reads.
    ok->hide();
    ok->setEnabled(false);
}

QPoint CAIFilterProgressDlg::Placement(const QRect& mainWindow, const QRect& desktop, const QSize& box, int viewTop)
{
    const int w = box.width();
    const int h = box.height();
    // Right edges as the platform counts them: one past the last pixel.
    const int mainRight = mainWindow.x() + mainWindow.width();
    const int desktopRight = desktop.x() + desktop.width();
    // Example with a 250-pixel box on a desktop spanning 0..1920: a main window at x 300 gives x
    // 50; one at x 100 that is 1000 wide gives 1100, its right edge; one at x 100 that is 1800
    // wide leaves too little room (1900 + 250 > 1920), so x = (1920 - 250) / 2 = 835.
    int x = mainWindow.x() - w;
    if (x < 0) {
        x = mainRight;
        if (mainRight + w > desktopRight)
            x = std::max(0, (desktop.width() - w) / 2);
    }
    // A viewTop below 0 centres the box vertically: a 400-high box on a 1080-high desktop goes to
    // y 340.
    const int y = viewTop >= 0 ? viewTop : std::max(0, (desktop.height() - h) / 2);
    return QPoint(x, y);
}

CAIFilterProgressDlg::~CAIFilterProgressDlg()
{
    // Its hold on the main window goes with it.
    EnableMainWindow(this, TRUE);
}

void CAIFilterProgressDlg::PlaceWindow(CRvFFTWinDoc& doc)
{
    // The main window is disabled before the box shows; the box has no parent, so it stays usable.
    EnableMainWindow(this, FALSE);
    // Sizes the box to its contents first, so the frame size used for placement is the size that
    // is shown.
    adjustSize();
    CMainFrame* main = GetMainFrame();
    // Falls back to the primary screen when the main window reports none; without a main window
    // the box is shown wherever the system puts it.
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (main && screen) {
        // Without a view, screen row 0 is used.
        const int viewTop = m_pView ? m_pView->mapToGlobal(QPoint(0, 0)).y() : 0;
        move(Placement(main->frameGeometry(), screen->availableGeometry(), frameGeometry().size(), viewTop));
    }
    // show() runs showEvent, which clears the abort flag and restores the running layout; the
    // values are filled in only after that.
    show();
    raise();
    SetFilterValues(doc, FALSE);
}

void CAIFilterProgressDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    // Every show starts afresh: a Stop from an earlier run is forgotten.
    if (m_pAbort)
        *m_pAbort = 0;
    GetDlgItem(1862)->show();
    // String 6056 titles the group while the run is going; SetFilterValues switches it to 6057 at
    // the end.
    GetDlgItemAs<QGroupBox>(1863)->setTitle(LoadStringId(6056));
    GetDlgItem(IDCANCEL)->show();
    GetDlgItem(IDCANCEL)->setEnabled(true);
    GetDlgItem(IDOK)->hide();
    GetDlgItem(IDOK)->setEnabled(false);
}

void CAIFilterProgressDlg::SetFilterValues(CRvFFTWinDoc& doc, BOOL final)
{
    const CAIFilterTuner& tuner = doc.GetTuner();
    // The mask's bits: 1 low-pass 1, 2 low-pass 2, 4 notch 1 with its Q, 8 notch 2 with its Q. A
    // mask of 7 shows both low-passes and notch 1, and "-" for notch 2 and its Q.
    const int bits = CFFTMeasurement::LeadingInt(tuner.GetAppliedValue(66));
    auto value = [&](int bit, int param) { return (bits & bit) ? tuner.GetAppliedValue(param) : kUnused; };
    m_strLowPass1 = value(1, 62);
    m_strLowPass2 = value(2, 63);
    m_strNotch1 = value(4, 64);
    m_strQ1 = value(4, 70);
    m_strNotch2 = value(8, 65);
    m_strQ2 = value(8, 71);
    // The final state hides the trial line and Stop and enables OK, which IsFinal then reports.
    if (final) {
        GetDlgItem(1862)->hide();
        GetDlgItemAs<QGroupBox>(1863)->setTitle(LoadStringId(6057));
        GetDlgItem(IDCANCEL)->hide();
        GetDlgItem(IDOK)->show();
        GetDlgItem(IDOK)->setEnabled(true);
    } else {
        m_strTrial = Format(LoadStringId(6052), tuner.GetTrialCounter());
    }
    SetStatusText(final);
    UpdateData(FALSE);
    // repaint draws at once instead of waiting for the event loop, which the running trial keeps
    // busy.
    repaint();
}

void CAIFilterProgressDlg::SetStatusText(BOOL final)
{
    // Only sets the text; callers push it into the control with UpdateData(FALSE). A requested
    // stop shows 6037 until the final text replaces it.
    if (final)
        m_strStatus = LoadStringId(6053);
    else if (m_pAbort && *m_pAbort == 1)
        m_strStatus = LoadStringId(6037);
    else
        m_strStatus = LoadStringId(6054);
}

bool CAIFilterProgressDlg::IsFinal() const
{
    const QWidget* ok = GetDlgItem(IDOK);
    return ok && ok->isEnabled();
}

// After a Stop, while the run is still finishing, both buttons are off and Escape does nothing.
void CAIFilterProgressDlg::OnCancel()
{
    // Escape and the window's close button: stop while running, OK at the end.
    if (IsFinal())
        OnBnClickedOk();
    else if (GetDlgItem(IDCANCEL)->isEnabled())
        OnBnClickedCancel();
}

void CAIFilterProgressDlg::OnBnClickedCancel()
{
    // Clicks and keys that queued up while the trial kept the program busy
    // must not answer the question.
    CQueuedInput::Drop();
    // Without a flag, or once a stop has been requested, a click asks nothing.
    if (!m_pAbort || *m_pAbort == 1)
        return;
    // Any answer but OK leaves the run going.
    if (RvMessageBoxId(this, 6051, LoadStringId(6051), QString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    *m_pAbort = 1;
    // Stop is disabled so it cannot be requested twice.
    GetDlgItem(IDCANCEL)->setEnabled(false);
    SetStatusText(FALSE);
    UpdateData(FALSE);
    repaint();
}

void CAIFilterProgressDlg::Finish()
{
    // Hiding does not destroy the box; the page that owns it keeps it.
    hide();
    EnableMainWindow(this, TRUE);
    if (CMainFrame* main = GetMainFrame())
        main->BringForward();
}

void CAIFilterProgressDlg::OnBnClickedOk() { Finish(); }

void CAIFilterProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    // Each string goes to the label whose object name the constructor tied to that id.
    DDX_Text(pDX, 1861, m_strStatus);
    DDX_Text(pDX, 1862, m_strTrial);
    DDX_Text(pDX, 1866, m_strLowPass1);
    DDX_Text(pDX, 1867, m_strLowPass2);
    DDX_Text(pDX, 1870, m_strNotch1);
    DDX_Text(pDX, 1871, m_strNotch2);
    DDX_Text(pDX, 1874, m_strQ1);
    DDX_Text(pDX, 1875, m_strQ2);
}
