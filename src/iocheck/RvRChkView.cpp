/*
 * The form of the resolver check page: it builds the controls by dialog id, passes the timer ticks
 * to the page's rules and moves the sweep settings between the edits and the page. Page() creates
 * a CRvRChkPage for the current resolver check document on first use and creates a new one when
 * the document changes, carrying the four form settings over. It wires the page's hooks to this
 * form's UpdateData, timers and view updates. Timer 1 repeats and timer 2 fires once; each tick
 * goes back to the page's OnTimer with its id. Buttons and menu commands forward to the page, and
 * an application-wide event filter holds back the close of any window containing this view while a
 * state exchanges.
 */
#include "iocheck/RvRChkView.h"

#include "editdata/NumberSpin.h"
#include "iocheck/RvRChkDispSetDlg.h"
#include "iocheck/RvRChkDoc.h"
#include "iocheck/RvRChkPage.h"
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/DialogTexts.h"
#include "platform/StringTable.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/NumericInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Dialog ids of the settings edits and START; the layout names the controls by them, and both the
// data exchange and OnDriverHold find the controls through them.
constexpr int kStep = 1074;
constexpr int kStart = 1071;
constexpr int kStop = 1073;
constexpr int kWait = 1162;
constexpr int kStartButton = 1075;

} // namespace

CRvRChkView::CRvRChkView(QWidget* parent) : CView(parent), m_controls(this)
{
    setObjectName(QStringLiteral("rvRChkView"));
    BuildForm();
    // Each tick goes through Page(), so it reaches the page of the current document even after
    // Page() has created a new one.
    connect(&m_timer, &QTimer::timeout, this, [this] { Page().OnTimer(CRvRChkPage::kTimerId); });
    // Timer 2 ends one pause; being single-shot, it does not tick again unless the page sets it
    // again.
    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { Page().OnTimer(CRvRChkPage::kPauseTimerId); });
    // Installed on the whole application so that a Close sent to any window containing this view
    // passes through eventFilter. The destructor removes it.
    qApp->installEventFilter(this);

    OnCommand(ID_RCHK_ABOUT, [this] { OnAbout(); });
    OnCommand(ID_RCHK_COGGING, [this] { Page().OnCoggingOption(); });
    // The menu checks follow the document's servo-off option and the page's wait display, so they
    // are read again each time the menu updates.
    OnUpdate(ID_RCHK_COGGING, [this](CCmdUI* ui) { ui->SetCheck(GetRChkDoc().m_nShowServoOffMove ? 1 : 0); });
    OnCommand(ID_RCHK_WAIT, [this] { Page().OnWaitSetting(); });
    OnUpdate(ID_RCHK_WAIT, [this](CCmdUI* ui) { ui->SetCheck(Page().GetWaitDisplay() ? 1 : 0); });
}

CRvRChkView::~CRvRChkView()
{
    qApp->removeEventFilter(this);
    m_timer.stop();
    m_pauseTimer.stop();
    BlankTypePaneAfterLastWindow();
}

void CRvRChkView::BuildForm()
{
    // Captions without an id of their own take text keys counting down from -1, so they never meet
    // the positive control ids. Their order decides the key: "Start Angle :" gets -1, "Stop Angle
    // :" -2, "Step :" -3 and "Serial No. :" -4. Inserting a caption shifts the key of every
    // caption after it.
    int nextCaption = -1;
    auto text = [](int id, const char* fallback) { return DialogText(IDD, id, QString::fromUtf8(fallback)); };
    auto label = [&](int id, const char* fallback, QWidget* parent) {
        auto* l = new QLabel(text(id, fallback), parent);
        l->setObjectName(DlgItemObjectName(id));
        return l;
    };
    // A static text without an id of its own.
    auto caption = [&](const char* fallback, QWidget* parent) {
        return new QLabel(text(nextCaption--, fallback), parent);
    };
    // An empty label named by its id, which the page fills with figures; the minimum width keeps
    // room for them.
    auto value = [&](int id, QWidget* parent) {
        auto* l = label(id, "", parent);
        l->setMinimumWidth(56);
        return l;
    };

    // Settings and the current step on top, the counts across the page, the
    // driver and the times below them.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 12, 12, 12);
    auto* top = new QHBoxLayout;
    top->setSpacing(24);

    // Settings, buttons and the identity of the driver.
    auto* left = new QVBoxLayout;
    auto* settings = new QGridLayout;
    // Each row gives an edit, its spin, the caption and the spin's range. The data exchange checks
    // its own limits on the value.
    const struct {
        int edit;
        int spin;
        const char* caption;
        int lower;
        int upper;
    } edits[] = {{kStart, 1135, "Start Angle :", -360, 360},
                 {kStop, 1136, "Stop Angle :", -360, 360},
                 {kStep, 1137, "Step :", 1, 360}};
    int row = 0;
    for (const auto& e : edits) {
        settings->addWidget(caption(e.caption, this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(DlgItemObjectName(e.edit));
        edit->setMaximumWidth(90);
        auto* spin = new CNumberSpin(this);
        spin->setObjectName(DlgItemObjectName(e.spin));
        spin->SetBuddy(edit);
        spin->SetRange(e.lower, e.upper);
        settings->addWidget(edit, row, 1);
        settings->addWidget(spin, row, 2);
        ++row;
    }
    settings->addWidget(label(1163, "Wait (ms) :", this), row, 0);
    auto* wait = new QLineEdit(this);
    wait->setObjectName(DlgItemObjectName(kWait));
    wait->setMaximumWidth(90);
    settings->addWidget(wait, row, 1);
    left->addLayout(settings);

    auto* start = new QPushButton(text(kStartButton, "&START"), this);
    start->setObjectName(DlgItemObjectName(kStartButton));
    // As the default button, START answers Enter in the edits.
    start->setDefault(true);
    auto* stop = new QPushButton(text(1093, "STO&P"), this);
    stop->setObjectName(DlgItemObjectName(1093));
    auto* display = new QPushButton(text(2112, "Display &settings"), this);
    display->setObjectName(DlgItemObjectName(2112));
    connect(start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(stop, &QPushButton::clicked, this, [this] { OnStop(); });
    connect(display, &QPushButton::clicked, this, [this] { OnDisplaySettings(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(start);
    buttons->addWidget(stop);
    left->addLayout(buttons);
    left->addWidget(display);
    // The status text changes with every step: it wraps within the column
    // rather than widening it, so the figures beside it stay where they are.
    auto* status = value(1001, this);
    status->setWordWrap(true);
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setMinimumHeight(2 * status->fontMetrics().lineSpacing());
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(status);

    // The identity grid is built here with the left column but placed in the bottom row, next to
    // the servo-off group.
    auto* identity = new QGridLayout;
    identity->addWidget(value(1002, this), 0, 0, 1, 2);
    identity->addWidget(caption("Serial No. :", this), 1, 0);
    identity->addWidget(value(1021, this), 1, 1);
    identity->addWidget(caption("Start :", this), 2, 0);
    identity->addWidget(value(1043, this), 2, 1);
    identity->addWidget(caption("Stop :", this), 3, 0);
    identity->addWidget(value(1044, this), 3, 1);
    left->addStretch(1);
    top->addLayout(left);

    // The current step and the statistics.
    auto* live = new QGridLayout;
    live->addWidget(caption("Current position :", this), 0, 0);
    live->addWidget(value(1077, this), 0, 1);
    live->addWidget(caption("Target position :", this), 0, 2);
    live->addWidget(value(1078, this), 0, 3);
    live->addWidget(caption("X1:", this), 1, 0);
    live->addWidget(value(1088, this), 1, 1);
    live->addWidget(caption("X132:", this), 1, 2);
    live->addWidget(value(1089, this), 1, 3);
    live->addWidget(label(1092, "ALARM", this), 2, 0);
    live->addWidget(caption("Alarm :", this), 2, 2);
    live->addWidget(value(1076, this), 2, 3);
    live->addWidget(caption("One-tooth shift :", this), 3, 0);
    live->addWidget(value(1094, this), 3, 1);
    live->addWidget(caption("Mean :", this), 4, 0);
    live->addWidget(value(1090, this), 4, 1);
    live->addWidget(caption("Deviation :", this), 4, 2);
    live->addWidget(value(1091, this), 4, 3);
    top->addLayout(live);
    top->addStretch(1);
    page->addLayout(top);

    // Resolver kind 2: tooth offsets -3 to 4.
    auto* kind2 = new QGroupBox(text(1131, "Counts"), this);
    kind2->setObjectName(DlgItemObjectName(1131));
    auto* grid2 = new QGridLayout(kind2);
    grid2->addWidget(label(1132, "Offset", kind2), 0, 0);
    // Eight columns for tooth offsets -3 to 4. Count ids run 1079 + i: offset -3 is 1079 and
    // offset 4 is 1086.
    for (int i = 0; i < 8; ++i) {
        grid2->addWidget(new QLabel(QString::number(i - 3), kind2), 0, i + 1, Qt::AlignRight);
        auto* count = value(1079 + i, kind2);
        count->setMinimumWidth(36);
        count->setAlignment(Qt::AlignRight);
        grid2->addWidget(count, 1, i + 1);
    }
    page->addWidget(kind2);

    // Resolver kind 3: two readings, values -8 to 7, and the second statistics.
    auto* kind3 = new QGroupBox(text(1127, "Counts"), this);
    kind3->setObjectName(DlgItemObjectName(1127));
    auto* grid3 = new QGridLayout(kind3);
    grid3->addWidget(label(1128, "Value", kind3), 0, 0);
    grid3->addWidget(new QLabel(QStringLiteral("X1"), kind3), 1, 0);
    grid3->addWidget(new QLabel(QStringLiteral("X132"), kind3), 2, 0);
    for (int i = 0; i < 16; ++i) {
        grid3->addWidget(new QLabel(QString::number(i - 8), kind3), 0, i + 1, Qt::AlignRight);
        for (int h = 0; h < 2; ++h) {
            // Count ids are 1095 + 16*h + i, so the X1 row takes 1095–1110 and the X132 row
            // 1111–1126. For example, X132 at value 0 is i = 8, h = 1, giving id 1119.
            auto* count = value(1095 + 16 * h + i, kind3);
            count->setMinimumWidth(30);
            count->setAlignment(Qt::AlignRight);
            grid3->addWidget(count, h + 1, i + 1);
        }
    }
    auto* second = new QHBoxLayout;
    second->addWidget(caption("X132 mean :", kind3));
    second->addWidget(value(1129, kind3));
    second->addWidget(caption("X132 deviation :", kind3));
    second->addWidget(value(1130, kind3));
    second->addStretch(1);
    grid3->addLayout(second, 3, 0, 1, 17);
    // The kind 3 group starts hidden, so a new form shows the kind 2 counts.
    kind3->hide();
    page->addWidget(kind3);

    // The movement after servo-off.
    auto* moves = new QGroupBox(text(1000, "Movement at servo off (deg)"), this);
    moves->setObjectName(DlgItemObjectName(1000));
    auto* gridMove = new QGridLayout(moves);
    gridMove->addWidget(label(1157, "Movement :", moves), 0, 0);
    gridMove->addWidget(value(1155, moves), 0, 1);
    gridMove->addWidget(label(1158, "Largest :", moves), 1, 0);
    gridMove->addWidget(value(1156, moves), 1, 1);
    gridMove->setColumnStretch(2, 1);
    // The servo-off group starts hidden, as do the wait edit and its caption below.
    moves->hide();
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(24);
    bottom->addLayout(identity);
    bottom->addWidget(moves);
    bottom->addStretch(1);
    page->addLayout(bottom);
    page->addStretch(1);

    for (int id : {1002, 1021, 1043, 1044})
        FindDlgItem(this, id)->setMinimumWidth(240);
    FindDlgItem(this, kWait)->hide();
    FindDlgItem(this, 1163)->hide();
}

CRvRChkDoc& CRvRChkView::GetRChkDoc()
{
    // The suite document's resolver check sub-document; dynamic_cast yields null when the
    // sub-document has another type, and the code then falls back to the view's own document.
    if (CRvSuiteDoc* doc = GetDocument())
        if (auto* rchk = dynamic_cast<CRvRChkDoc*>(doc->m_subDocs.ResolverCheck()))
            return *rchk;
    // A window without a resolver check document still works on a document of its own.
    if (!m_pOwnDoc) {
        // Created once and kept for the view's life, so repeated calls return the same document
        // and Page() does not create a new page each time.
        m_pOwnDoc = std::make_unique<CRvRChkDoc>();
        m_pOwnDoc->OnNewDocument();
    }
    return *m_pOwnDoc;
}

CRvRChkPage& CRvRChkView::Page()
{
    CRvRChkDoc& doc = GetRChkDoc();
    // A new page is created when none exists or when the document it holds is not the current one.
    // Only the four form settings carry over; counts, state and timer id start fresh.
    if (!m_pPage || &m_pPage->Doc() != &doc) {
        auto page = std::make_unique<CRvRChkPage>(doc, m_controls);
        if (m_pPage) {
            // The sweep settings stay with the form.
            page->m_dStep = m_pPage->m_dStep;
            page->m_dStart = m_pPage->m_dStart;
            page->m_dStop = m_pPage->m_dStop;
            page->m_nWait = m_pPage->m_nWait;
        }
        m_pPage = std::move(page);
        CRvRChkPage::Hooks hooks;
        // The form's data exchange from the edits into the page's fields; FALSE when a value was
        // refused.
        hooks.takeSettings = [this] { return UpdateData(TRUE); };
        hooks.setTimer = [this](quintptr id, UINT ms) { SetTimer(id, ms); };
        hooks.killTimer = [this](quintptr id) { KillTimer(id); };
        hooks.updateViews = [this] {
            if (CRvSuiteDoc* doc = GetDocument())
                doc->UpdateAllViews(this, 0);
        };
        m_pPage->SetHooks(std::move(hooks));
        m_pPage->SetOwner(this);
    }
    // Set on every call, since the view's document can change after the page was built.
    m_pPage->SetSettingsDoc(GetDocument());
    return *m_pPage;
}

void CRvRChkView::UseTimers(SetTimerFn set, KillTimerFn kill)
{
    m_setTimer = std::move(set);
    m_killTimer = std::move(kill);
}

void CRvRChkView::SetTimer(quintptr id, UINT ms)
{
    // Test timers, once given, take every set and kill; with empty functions the QTimers serve.
    if (m_setTimer) {
        m_setTimer(id, ms);
        return;
    }
    // Any id other than the pause id goes to timer 1. start() on a running QTimer restarts it from
    // now, which the hooks' "set again: from now" relies on.
    QTimer& timer = id == CRvRChkPage::kPauseTimerId ? m_pauseTimer : m_timer;
    timer.start(static_cast<int>(ms));
}

void CRvRChkView::KillTimer(quintptr id)
{
    if (m_killTimer) {
        m_killTimer(id);
        return;
    }
    (id == CRvRChkPage::kPauseTimerId ? m_pauseTimer : m_timer).stop();
}

void CRvRChkView::Reconnect() { Page().Reconnect(); }

void CRvRChkView::OnInitialUpdate()
{
    // Writes the page's settings into the edits, creating the page through Page(), before the page
    // shows the document.
    UpdateData(FALSE);
    Page().OnInitialUpdate();
}

void CRvRChkView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // On activation, status pane 1 shows this document's driver type.
    if (bActivate)
        if (CMainFrame* main = GetMainFrame())
            main->SetPaneText(1, GetRChkDoc().m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRvRChkView::OnPageLeave(quintptr wParam, qintptr lParam)
{
    // The page sees the leave notice first: wParam 0 stops a running sweep before the base class
    // handles the leave.
    Page().OnStopRequest(wParam, lParam);
    CView::OnPageLeave(wParam, lParam);
}

BOOL CRvRChkView::SettleBeforeClose()
{
    // A sweep still running ends at once, without a judgement, and the close goes on. Without a
    // page there is no sweep to end.
    if (m_pPage)
        m_pPage->EndNow();
    return TRUE;
}

void CRvRChkView::OnWindowEnd()
{
    if (m_pPage)
        m_pPage->OnWindowEnd();
}

// START is enabled only while no run or score table holds the driver.
void CRvRChkView::OnDriverHold(BOOL held) { m_controls.Enable(kStartButton, held == FALSE); }

void CRvRChkView::DoDataExchange(CDataExchange* pDX)
{
    CRvRChkPage& p = Page();
    // Ranges refused here: step 0.1–360, start and stop ±360, wait 100–10000 ms. Each DDV follows
    // its own DDX, so a refusal falls on that field. A refusal throws CUserException, which
    // UpdateData catches.
    DDX_DecimalText(pDX, kStep, p.m_dStep);
    DDX_DecimalText(pDX, kStart, p.m_dStart);
    DDX_DecimalText(pDX, kStop, p.m_dStop);
    DDX_IntText(pDX, kWait, p.m_nWait);
    DDX_Text(pDX, kStep, p.m_dStep);
    DDV_MinMaxDouble(pDX, p.m_dStep, 0.1, 360.0);
    DDX_Text(pDX, kStart, p.m_dStart);
    DDV_MinMaxDouble(pDX, p.m_dStart, -360.0, 360.0);
    DDX_Text(pDX, kStop, p.m_dStop);
    DDV_MinMaxDouble(pDX, p.m_dStop, -360.0, 360.0);
    DDX_Text(pDX, kWait, p.m_nWait);
    DDV_MinMaxInt(pDX, p.m_nWait, 100, 10000);
}

BOOL CRvRChkView::UpdateData(BOOL bSaveAndValidate)
{
    // TRUE reads and validates the edits into the page's fields; FALSE writes the fields into the
    // edits.
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CRvRChkView::OnStart() { Page().OnStart(); }

void CRvRChkView::OnStop() { Page().OnStop(); }

void CRvRChkView::OnDisplaySettings()
{
    CRvRChkPage& page = Page();
    CRvRChkDispSetDlg dlg(this);
    // The dialog starts from the document's servo-off option and the page's wait display; only OK
    // applies the choice.
    dlg.m_nShowMove = GetRChkDoc().m_nShowServoOffMove;
    dlg.m_nShowWait = page.GetWaitDisplay();
    if (dlg.DoModal() == IDOK)
        page.ApplyDisplaySettings(dlg.m_nShowMove, dlg.m_nShowWait);
}

void CRvRChkView::OnAbout()
{
    CAboutDlg5 dlg(this);
    dlg.DoModal();
}

bool CRvRChkView::eventFilter(QObject* watched, QEvent* event)
{
    // While a state's exchanges are under way, a Close aimed at this view or any window containing
    // it is ignored and consumed. Between states the close passes, and SettleBeforeClose ends the
    // sweep.
    if (event->type() == QEvent::Close && m_pPage && m_pPage->IsInState()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isAncestorOf(this)) {
            event->ignore();
            return true;
        }
    }
    return CView::eventFilter(watched, event);
}
