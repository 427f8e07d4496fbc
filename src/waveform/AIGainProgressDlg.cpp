/*
 * Builds a non-modal, topmost tool box in code, giving each label its own control id so that
 * DoDataExchange can move the five strings in and out. ShowProgress disables the main window,
 * places the box with Place, shows it and fills it from the document's tuner. UpdateProgress
 * refreshes the texts and PumpMessages returns the abort flag. Cancel sets that flag, shared with
 * the view, once the user confirms. Every show and every hide clears the flag. HideProgress or the
 * destructor enables the main window again.
 */
#include "waveform/AIGainProgressDlg.h"

#include "platform/DataExchange.h"
#include "platform/EventPump.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/QueuedInput.h"
#include "platform/StringTable.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "waveform/AIGainViewServices.h"
#include "waveform/RvSpeedDoc.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Ids of the value labels that DDX fills; the status id is also its label's id.
constexpr int kStatus = 1731;
constexpr int kG1 = 1735;
constexpr int kG2 = 1736;
constexpr int kPrm67 = 1739;
constexpr int kPrm72 = 1740;

} // namespace

CAIGainProgressDlg::CAIGainProgressDlg(QWidget* view, int& abortFlag)
    : CDialog(kTemplateId, nullptr), m_pView(view), m_nAbort(abortFlag)
{
    // WA_QuitOnClose is off, so closing this parentless box never counts towards quitting the
    // application.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    SetCaption(QStringLiteral("AIゲイン調整"));

    auto* status = NewLabel(kStatus, QStringLiteral("AIゲイン調整を実行中・・・"));
    status->setAlignment(Qt::AlignCenter);
    status->setMinimumWidth(260);

    auto* group = new QGroupBox(Text(1732, QStringLiteral("適用中パラメータ")), this);
    group->setObjectName(DlgItemObjectName(1732));
    auto* grid = new QGridLayout(group);
    // Label in column 0, a colon label in column 1 only for a positive id, and an empty value
    // label in column 2 that DDX fills later.
    auto addRow = [&](int row, int labelId, const char* label, int colonId, int valueId) {
        grid->addWidget(NewLabel(labelId, QString::fromUtf8(label)), row, 0);
        if (colonId > 0)
            grid->addWidget(NewLabel(colonId, QStringLiteral(":")), row, 1);
        QLabel* value = NewLabel(valueId, QString());
        value->setMinimumWidth(80);
        grid->addWidget(value, row, 2);
    };
    addRow(0, 1733, "G1  :", 0, kG1);
    addRow(1, 1734, "G2  :", 0, kG2);
    addRow(2, 1737, "PRM67 積分リミッタ", 1955, kPrm67);
    addRow(3, 1738, "PRM72 積分ゲイン倍率", 1956, kPrm72);

    // As the default button, Cancel also receives Enter, which leads to the same abort question.
    m_pCancel = NewButton(IDCANCEL, QStringLiteral("中止"));
    m_pCancel->setDefault(true);

    auto* box = new QVBoxLayout(this);
    box->addWidget(status);
    box->addWidget(group);
    box->addLayout(ButtonRow({m_pCancel}));
}

CAIGainProgressDlg::~CAIGainProgressDlg()
{
    // Its hold on the main window goes with it.
    EnableMainWindow(this, TRUE);
}

BOOL CAIGainProgressDlg::OnInitDialog()
{
    // ShowProgress calls this again on each showing, so the flag is set only when it is missing.
    CDialog::OnInitDialog();
    // Topmost without moving or sizing it (changing the flags of a shown window would hide it).
    if (!windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return TRUE;
}

void CAIGainProgressDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, kG1, m_strG1);
    DDX_Text(pDX, kG2, m_strG2);
    DDX_Text(pDX, kPrm67, m_strPrm67);
    DDX_Text(pDX, kPrm72, m_strPrm72);
    DDX_Text(pDX, kStatus, m_strStatus);
}

CAIGainProgressDlg::Placement CAIGainProgressDlg::Place(const QRect& main, const QRect& screen, const QSize& box,
                                                        const QRect& view)
{
    // Edges as the window system counts them: right and bottom one past the last pixel.
    const int mainLeft = main.x();
    const int mainRight = main.x() + main.width();
    const int screenLeft = screen.x(), screenRight = screen.x() + screen.width();
    const int screenTop = screen.y(), screenBottom = screen.y() + screen.height();
    const int w = box.width(), h = box.height();

    Placement p;
    if (mainLeft - w >= 0)
        p.x = mainLeft - w;
    else if (mainRight + w <= screenRight)
        p.x = mainRight;
    else
        p.x = std::max((screenRight - screenLeft - w) / 2, 0);
    if (view.y() >= 0)
        p.y = view.y();
    else
        p.y = std::max((screenBottom - screenTop - h) / 2, 0);
    // A result of exactly (0, 0) also leaves the box where it is.
    p.move = p.x != 0 || p.y != 0;
    return p;
}

void CAIGainProgressDlg::ShowProgress(CRvSpeedDoc* doc)
{
    EnableMainWindow(this, FALSE);
    // Reapplies the topmost flag before the box is placed and shown.
    OnInitDialog();
    adjustSize();
    // With no window at all, main is an empty rect at 0, so the left side fails (0 - w < 0) and
    // the right side is tried.
    QWidget* mainWindow = GetMainFrame();
    if (!mainWindow && m_pView)
        mainWindow = m_pView->window();
    const QRect main = mainWindow ? mainWindow->frameGeometry() : QRect();
    QScreen* screen = mainWindow && mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const QRect desktop = screen ? screen->geometry() : QRect();
    // The view's rect is mapped to screen coordinates, so its top can serve as the box's y.
    const QRect view = m_pView ? QRect(m_pView->mapToGlobal(QPoint(0, 0)), m_pView->size()) : QRect();
    // frameGeometry is taken after adjustSize, so the size includes the title bar.
    const Placement p = Place(main, desktop, frameGeometry().size(), view);
    if (p.move)
        move(p.x, p.y);
    show();
    raise();
    UpdateProgress(doc);
}

void CAIGainProgressDlg::UpdateProgress(CRvSpeedDoc* doc)
{
    // A null document leaves every text as it was.
    if (!doc)
        return;
    CAIGainTuner& tuner = doc->GetTuner();
    SetCell(tuner.Record().m_nG1, tuner.Record().m_nG2);
    SetPrmTexts(tuner.GetFileScaleText(), tuner.GetFileFactorText());
    SetStatus(doc->m_nTuneResultView);
    // UpdateData(FALSE) copies the members into the labels, and repaint paints them at once.
    UpdateData(FALSE);
    repaint();
}

void CAIGainProgressDlg::SetStatus(int state)
{
    // Once abort is confirmed, the ending text 6037 wins over any state.
    if (m_nAbort == 1) {
        m_strStatus = LoadStringId(6037);
        return;
    }
    // Only the low 16 bits of the state are compared.
    switch (static_cast<qint16>(state)) {
    case CAIGainViewServices::kFirstStageDone: m_strStatus = LoadStringId(6034); break;
    case CAIGainViewServices::kAutoTuning: m_strStatus = LoadStringId(6048); break;
    case CAIGainViewServices::kAlarmCheck: m_strStatus = LoadStringId(6035); break;
    // Both search stages share string 6046 and differ only in the stage number, 1 or 2.
    case CAIGainViewServices::kSpeedSearch1: m_strStatus = Format(LoadStringId(6046), 1); break;
    case CAIGainViewServices::kAdjustSearch1: m_strStatus = Format(LoadStringId(6047), 1); break;
    case CAIGainViewServices::kSpeedSearch2: m_strStatus = Format(LoadStringId(6046), 2); break;
    case CAIGainViewServices::kAdjustSearch2: m_strStatus = Format(LoadStringId(6047), 2); break;
    case CAIGainViewServices::kReceiving: m_strStatus = LoadStringId(3004); break;
    case CAIGainViewServices::kAreaSweep: m_strStatus = LoadStringId(6061); break;
    default: break;
    }
}

void CAIGainProgressDlg::SetCell(int g1, int g2)
{
    // Hex, as in the grid headers: 10 shows "A".
    m_strG1 = Format("%X", g1);
    m_strG2 = Format("%X", g2);
}

void CAIGainProgressDlg::SetPrmTexts(const QString& prm67, const QString& prm72)
{
    m_strPrm67 = prm67;
    m_strPrm72 = prm72;
}

int CAIGainProgressDlg::PumpMessages()
{
    // All pending events run here, so a Cancel click made during a run is handled and its flag can
    // be returned at once.
    PumpEvents(QEventLoop::AllEvents);
    return m_nAbort;
}

void CAIGainProgressDlg::HideProgress()
{
    hide();
    EnableMainWindow(this, TRUE);
}

void CAIGainProgressDlg::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    OnShowWindow();
}

void CAIGainProgressDlg::hideEvent(QHideEvent* event)
{
    CDialog::hideEvent(event);
    OnShowWindow();
}

// Runs on both show and hide: the flag goes back to 0 and the button is enabled, so a run must
// read the flag before the box is hidden or shown again.
void CAIGainProgressDlg::OnShowWindow()
{
    m_nAbort = 0;
    m_pCancel->setEnabled(true);
}

void CAIGainProgressDlg::OnBnClickedCancel()
{
    CQueuedInput::Drop();
    // After a confirmed abort, further clicks ask nothing.
    if (m_nAbort == 1)
        return;
    // Only OK in the question sets the flag.
    if (RvMessageBoxId(this, 6031, LoadStringId(6031), QString(), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    m_nAbort = 1;
    m_pCancel->setEnabled(false);
    // With the flag at 1, SetStatus shows the ending text.
    SetStatus(0);
    UpdateData(FALSE);
    repaint();
}

// Enter and Escape both lead to the same abort question.
void CAIGainProgressDlg::OnOK() { OnBnClickedCancel(); }

void CAIGainProgressDlg::OnCancel() { OnBnClickedCancel(); }
