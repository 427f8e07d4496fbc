/*
 * Runs the speed page's control pane. It builds the form inside a scroll area and routes buttons
 * and menu commands by id. Monitoring and capture go to m_capture, whose start and end signals
 * toggle m_bCapturing. AI gain commands go to a CAIGainCommand made on first use. Display changes
 * go through CSpeedDisplay on the speed sub-document, after which every view of the settings
 * document is refreshed. Whether a control is enabled depends on three flags together: capturing,
 * page lock and driver hold. The view also serves as m_capture's page, giving it timers, item
 * texts, the graph choice and main-window enabling.
 */
#include "waveform/RvSpeedView.h"

#include "driver/CommDlgAccess.h"
#include "driver/MSCommDlg.h"
#include "platform/AppPrinter.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/PainterCanvas.h"
#include "platform/StringTable.h"
#include "shell/ChildFrame.h"
#include "shell/CommandIds.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/PrintSetDlg.h"
#include "shell/common/Utilities.h"
#include "waveform/AIGainCommand.h"
#include "waveform/MonitorIdentity.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/ScaleSpin.h"
#include "waveform/SpeedPageTuning.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// Static texts of the form without ids of their own.
constexpr int kTimeGroup = -1;
constexpr int kRpmGroup = -2;
constexpr int kPulseGroup = -3;
constexpr int kCursorGroup = -4;
constexpr int kNo1 = -5;
constexpr int kNo2 = -6;

} // namespace

// m_capture gets this view as its page, so its timers and texts come back here.
CRvSpeedView::CRvSpeedView(QWidget* parent) : CView(parent), m_capture(*this)
{
    BuildForm();
    MapCommands();
    connect(&m_capture, &CSpeedCapture::captureStarted, this, [this] {
        m_bCapturing = true;
        UpdateControlStates();
    });
    connect(&m_capture, &CSpeedCapture::captureEnded, this, [this](int) {
        m_bCapturing = false;
        UpdateControlStates();
    });
}

CRvSpeedView::~CRvSpeedView()
{
    // A port that closes while the page is torn down finds no status line.
    disconnect(m_linkWatch);
    // A recording of the driver's own that never ended holds the main window no more.
    ::EnableMainWindow(&m_capture, TRUE);
    BlankTypePaneAfterLastWindow();
}

// A form text comes from this form's IDD texts, with the fallback when there is none.
QString CRvSpeedView::Text(int id, const QString& fallback) const { return DialogText(IDD, id, fallback); }

void CRvSpeedView::BuildForm()
{
    auto* form = new QWidget;
    auto newLabel = [&](int id, const QString& fallback) {
        auto* l = new QLabel(Text(id, fallback), form);
        // Each control is named after its id, which is how the rest of the view reaches it through
        // FindDlgItem.
        l->setObjectName(DlgItemObjectName(id));
        return l;
    };
    auto newButton = [&](int id, const QString& fallback) {
        auto* b = new QPushButton(Text(id, fallback), form);
        b->setObjectName(DlgItemObjectName(id));
        // A button runs the command of its own id, as mapped in MapCommands.
        connect(b, &QPushButton::clicked, this, [this, id] { ExecuteCommand(static_cast<UINT>(id)); });
        return b;
    };
    // The spins' buddies stay hidden and hold each value as text. Their textChanged signals drive
    // the display changes.
    auto hiddenEdit = [&](int id) {
        auto* e = new QLineEdit(form);
        e->setObjectName(DlgItemObjectName(id));
        e->hide();
        return e;
    };
    auto newSpin = [&](int id, Qt::Orientation o, QLineEdit* buddy) {
        auto* s = new CScaleSpin(o, form);
        s->setObjectName(DlgItemObjectName(id));
        s->SetBuddy(buddy);
        return s;
    };
    auto spinGroup = [&](int textId, const QString& fallback, CScaleSpin* spin, QLineEdit* edit) {
        auto* g = new QGroupBox(Text(textId, fallback), form);
        auto* row = new QHBoxLayout(g);
        row->addStretch(1);
        row->addWidget(spin);
        row->addWidget(edit);
        row->addStretch(1);
        return g;
    };

    QLabel* type = newLabel(IDC_TYPE, QStringLiteral("RV Type"));
    QLabel* serial = newLabel(IDC_SERIAL, QStringLiteral("Serial No."));
    QLabel* status = newLabel(IDC_STATUS, QString());
    QLabel* caption = newLabel(IDC_CAPTION, QStringLiteral("Time"));
    for (QLabel* l : {type, serial, status, caption}) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setWordWrap(true);
        l->setMinimumHeight(22);
    }

    QLineEdit* timeEdit = hiddenEdit(IDC_TIME_EDIT);
    QLineEdit* rpmEdit = hiddenEdit(IDC_RPM_EDIT);
    QLineEdit* pulseEdit = hiddenEdit(IDC_PULSE_EDIT);
    QLineEdit* cursorEdit = hiddenEdit(IDC_CURSOR_EDIT);
    m_timeSpin = newSpin(IDC_TIME_SPIN, Qt::Horizontal, timeEdit);
    m_rpmSpin = newSpin(IDC_RPM_SPIN, Qt::Vertical, rpmEdit);
    m_pulseSpin = newSpin(IDC_PULSE_SPIN, Qt::Vertical, pulseEdit);
    m_cursorSpin = newSpin(IDC_CURSOR_SPIN, Qt::Horizontal, cursorEdit);
    // The cursor wraps around its range, 0 to 1000, which is set in OnInitialUpdate.
    m_cursorSpin->SetWrap(true);
    connect(timeEdit, &QLineEdit::textChanged, this, [this] { OnScaleChange(CSpeedDisplay::Scale::Time, IDC_TIME_EDIT); });
    connect(rpmEdit, &QLineEdit::textChanged, this, [this] { OnScaleChange(CSpeedDisplay::Scale::Rpm, IDC_RPM_EDIT); });
    connect(pulseEdit, &QLineEdit::textChanged, this,
            [this] { OnScaleChange(CSpeedDisplay::Scale::Pulse, IDC_PULSE_EDIT); });
    connect(cursorEdit, &QLineEdit::textChanged, this, [this] { OnCursorSpin(); });

    auto* spins = new QGridLayout;
    spins->addWidget(spinGroup(kTimeGroup, QStringLiteral("TIME"), m_timeSpin, timeEdit), 0, 0);
    spins->addWidget(spinGroup(kCursorGroup, QStringLiteral("Cursor"), m_cursorSpin, cursorEdit), 0, 1);
    spins->addWidget(spinGroup(kRpmGroup, QStringLiteral("rpm"), m_rpmSpin, rpmEdit), 1, 0);
    spins->addWidget(spinGroup(kPulseGroup, QStringLiteral("Pulse"), m_pulseSpin, pulseEdit), 1, 1);

    m_single = new QRadioButton(Text(IDC_SINGLE_SCOPE, QStringLiteral("Single Scope")), form);
    m_single->setObjectName(DlgItemObjectName(IDC_SINGLE_SCOPE));
    m_double = new QRadioButton(Text(IDC_DOUBLE_SCOPE, QStringLiteral("Double Scope")), form);
    m_double->setObjectName(DlgItemObjectName(IDC_DOUBLE_SCOPE));
    auto* scopes = new QButtonGroup(this);
    scopes->addButton(m_single);
    scopes->addButton(m_double);
    m_single->setChecked(true);
    connect(m_single, &QRadioButton::clicked, this, [this] { OnSingleScope(); });
    connect(m_double, &QRadioButton::clicked, this, [this] { OnDoubleScope(); });

    auto scopeGroup = [&](int groupId, const QString& fallback, int noId, int comboId, QComboBox*& combo) {
        auto* g = new QGroupBox(Text(groupId, fallback), form);
        g->setObjectName(DlgItemObjectName(groupId));
        combo = new QComboBox(g);
        combo->setObjectName(DlgItemObjectName(comboId));
        auto* row = new QHBoxLayout(g);
        row->addWidget(newLabel(noId, QStringLiteral("No.")));
        row->addWidget(combo, 1);
        return g;
    };
    QGroupBox* scope1 = scopeGroup(IDC_SCOPE1, QStringLiteral("Scope1"), kNo1, IDC_GRAPH1, m_graph1);
    QGroupBox* scope2 = scopeGroup(IDC_SCOPE2, QStringLiteral("Scope2"), kNo2, IDC_GRAPH2, m_graph2);
    // The user's choices only; the page's own selections change nothing.
    connect(m_graph1, &QComboBox::activated, this, [this] { OnSelectGraph1(); });
    connect(m_graph2, &QComboBox::activated, this, [this] { OnSelectGraph2(); });

    auto* box = new QVBoxLayout(form);
    box->addWidget(type);
    box->addWidget(serial);
    box->addWidget(newButton(IDC_MONITOR_START, QStringLiteral("Monitor &Start")));
    box->addWidget(status);
    box->addWidget(newButton(IDC_MONITOR_LENGTH, QStringLiteral("Monitor &Length")));
    box->addWidget(newButton(IDC_MONITOR_MODE, QStringLiteral("Monitor M&ode")));
    box->addWidget(newButton(IDC_FETCH_WAVEFORM, QStringLiteral("Acquire &Waveform")));
    box->addLayout(spins);
    box->addWidget(caption);
    box->addWidget(m_single);
    box->addWidget(m_double);
    box->addWidget(scope1);
    box->addWidget(scope2);
    box->addStretch(1);

    auto* scroll = new QScrollArea(this);
    scroll->setWidget(form);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // Horizontal scrolling is off, so the pane is made as wide as the form plus 16 pixels.
    scroll->setMinimumWidth(form->minimumSizeHint().width() + 16);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

void CRvSpeedView::MapCommands()
{
    OnCommand(IDC_MONITOR_START, [this] { OnMonitorStart(); });
    OnCommand(IDC_MONITOR_LENGTH, [this] { OnMonitorLength(); });
    OnCommand(IDC_MONITOR_MODE, [this] { OnMonitorMode(); });
    OnCommand(IDC_FETCH_WAVEFORM, [this] { FetchWaveform(); });
    OnCommand(IDM_SPD_AUTO_THURN, [this] { OnAutoTuning(); });
    OnCommand(IDM_SGAIN_THURN, [this] { OnSemiAutoTuning(); });
    OnCommand(IDC_RIBBON_BTN_GAIN_AISTART, [this] { OnAIGainTuning(); });
    OnCommand(IDC_RIBBON_BTN_GAIN_POINTMAT, [this] { OnScoreTable(); });
    OnUpdate(IDC_RIBBON_BTN_GAIN_POINTMAT, OnUpdateAlwaysEnabled);
    OnCommand(ID_SHOW_MAXIMUM, [this] {
        if (CRvSpeedDoc* doc = GetSpeedDoc()) {
            // Flips between 1 and 0, then every view redraws.
            doc->m_bShowMax = doc->m_bShowMax ? 0 : 1;
            UpdateAll();
        }
    });
    OnUpdate(ID_SHOW_MAXIMUM, [this](CCmdUI* ui) {
        ui->Enable(TRUE);
        const CRvSpeedDoc* doc = GetSpeedDoc();
        // Without a speed document the item shows unchecked.
        ui->SetCheck(doc && doc->m_bShowMax ? 1 : 0);
    });
    OnCommand(ID_ABOUT_SPEED, [this] {
        CAboutDlg1 dlg(this);
        dlg.DoModal();
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        OnUpdate(id, OnUpdateAlwaysEnabled);
}

CRvSpeedDoc* CRvSpeedView::GetSpeedDoc()
{
    CRvSuiteDoc* doc = GetDocument();
    // Null when there is no settings document or its speed sub-document is of another kind.
    return doc ? dynamic_cast<CRvSpeedDoc*>(doc->m_subDocs.Speed()) : nullptr;
}

void CRvSpeedView::Reconnect(const CDriverHold* writer) { m_capture.Reconnect(writer); }

void CRvSpeedView::OnAutoTuning() { CSpeedPageTuning::OnAutoTuning(*this, m_capture, GetCommDlg()); }

void CRvSpeedView::OnSemiAutoTuning() { CSpeedPageTuning::OnSemiAutoTuning(*this, m_capture, GetCommDlg()); }

// ---- AI gain tuning ----

CAIGainCommand& CRvSpeedView::AIGainCommand()
{
    // Made on first use. SettleBeforeClose does not create it.
    if (!m_pAIGainCommand)
        m_pAIGainCommand = std::make_unique<CAIGainCommand>(*this);
    return *m_pAIGainCommand;
}

CAIGainScoreMatrixDlg& CRvSpeedView::ScoreDlg() { return AIGainCommand().ScoreDlg(); }

void CRvSpeedView::OnAIGainTuning() { AIGainCommand().OnAIGainTuning(); }

void CRvSpeedView::OnScoreTable() { AIGainCommand().OnScoreTable(); }

void CRvSpeedView::SetScoreDlgViewOnly() { AIGainCommand().SetScoreDlgViewOnly(); }

void CRvSpeedView::SetScoreDlgResult(int show) { AIGainCommand().SetScoreDlgResult(show); }

int CRvSpeedView::ReacquireCell(const QString& type, const QString& model, int& prepared)
{
    return AIGainCommand().ReacquireCell(type, model, prepared);
}

void CRvSpeedView::OnScoreTableClosed() { AIGainCommand().OnScoreTableClosed(); }

BOOL CRvSpeedView::SettleBeforeClose()
{
    // When no AI gain command was ever made, there is nothing to settle.
    return m_pAIGainCommand ? m_pAIGainCommand->SettleBeforeClose() : TRUE;
}

void CRvSpeedView::OnInitialUpdate()
{
    // Ranges: time 1 to 10, rpm -2 to 10, pulse -3 to -1, cursor 0 to 1000. The starting texts
    // below both set the spins and apply to the document.
    m_timeSpin->SetRange(1, 10);
    m_rpmSpin->SetRange(-2, 10);
    m_pulseSpin->SetRange(-3, -1);
    m_cursorSpin->SetRange(0, 1000);
    SetScaleText(IDC_TIME_EDIT, QStringLiteral("2"));
    SetScaleText(IDC_RPM_EDIT, QStringLiteral("1"));
    SetScaleText(IDC_PULSE_EDIT, QStringLiteral("-3"));
    SetScaleText(IDC_CURSOR_EDIT, QStringLiteral("0"));

    // Cleared before filling so a repeated update does not list the numbers twice.
    m_graph1->clear();
    m_graph2->clear();
    FillNumberCombo(m_graph1);
    FillNumberCombo(m_graph2);
    if (CRvSpeedDoc* doc = GetSpeedDoc()) {
        SetItemText(IDC_CAPTION, doc->GetCaption(1));
        SetItemText(IDC_SERIAL, doc->m_strSerialNo);
        // For example, "RV Series[" plus the driver type plus "]".
        SetItemText(IDC_TYPE, doc->m_strModel + u'[' + doc->m_strDriverType + u']');
        SetComboSelData(m_graph1, doc->m_nGraph1);
        SetComboSelData(m_graph2, doc->m_nGraph2);
    }
    ReadDriverIdentity();
    FollowLink();
}

void CRvSpeedView::FollowLink()
{
    // Drops the previous connection, so a repeated update or a new link leaves exactly one.
    disconnect(m_linkWatch);
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return;
    m_linkWatch = connect(link, &CMSCommDlg::portStateChanged, this, [this, link] {
        // The status line is rebuilt from the link and its current text each time the port state
        // changes.
        SetItemText(IDC_STATUS, CMonitorIdentity::LinkStatusText(link, ControlText(FindDlgItem(this, IDC_STATUS))));
    });
}

void CRvSpeedView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (CMainFrame* main = GetMainFrame())
            if (CRvSpeedDoc* doc = GetSpeedDoc())
                main->SetPaneText(1, doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// Leaving the page stops monitoring, passing the notice's first value on.
void CRvSpeedView::OnPageLeave(quintptr wParam, qintptr) { m_capture.OnStopMonitor(wParam); }

void CRvSpeedView::OnWindowEnd() { m_capture.OnStopMonitor(0); }

void CRvSpeedView::UpdateAll()
{
    // A null sender redraws every view of the settings document, this one included.
    if (CRvSuiteDoc* doc = GetDocument())
        doc->UpdateAllViews(nullptr);
}

void CRvSpeedView::SetScaleText(int editId, const QString& text)
{
    auto* edit = qobject_cast<QLineEdit*>(FindDlgItem(this, editId));
    if (!edit)
        return;
    // The spin stands where its buddy says.
    bool ok = false;
    const int pos = text.toInt(&ok);
    CScaleSpin* spin = editId == IDC_TIME_EDIT     ? m_timeSpin
                       : editId == IDC_RPM_EDIT    ? m_rpmSpin
                       : editId == IDC_PULSE_EDIT  ? m_pulseSpin
                       : editId == IDC_CURSOR_EDIT ? m_cursorSpin
                                                   : nullptr;
    // Text that is not a number leaves the spin where it is.
    if (spin && ok)
        spin->SetPos(pos);
    // A new text triggers textChanged, whose handler applies it.
    if (edit->text() != text) {
        edit->setText(text);
        return;
    }
    // An unchanged text emits no signal, so it is applied here. For example, "2" into an edit
    // already reading "2".
    switch (editId) {
    case IDC_TIME_EDIT: OnScaleChange(CSpeedDisplay::Scale::Time, editId); break;
    case IDC_RPM_EDIT: OnScaleChange(CSpeedDisplay::Scale::Rpm, editId); break;
    case IDC_PULSE_EDIT: OnScaleChange(CSpeedDisplay::Scale::Pulse, editId); break;
    case IDC_CURSOR_EDIT: OnCursorSpin(); break;
    default: break;
    }
}

void CRvSpeedView::OnScaleChange(CSpeedDisplay::Scale scale, int editId)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc)
        return;
    // The scale is taken from the edit's current text.
    CSpeedDisplay::ApplyScaleText(*doc, scale, ControlText(FindDlgItem(this, editId)));
    UpdateAll();
}

void CRvSpeedView::OnCursorSpin()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc)
        return;
    // The cursor follows the spin's position, 0 to 1000.
    CSpeedDisplay::MoveCursor(*doc, m_cursorSpin->GetPos());
    UpdateAll();
}

void CRvSpeedView::OnMonitorMode()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    // The views redraw only when the edit reports a change.
    if (doc && CSpeedDisplay::EditMonitorMode(*doc, this))
        UpdateAll();
}

void CRvSpeedView::OnSelectGraph1()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    // The document is told the graph chosen in the combo, and the views redraw only if it accepts.
    if (doc && CSpeedDisplay::SelectGraph(*doc, 1, GetComboSelData(m_graph1)))
        UpdateAll();
}

void CRvSpeedView::OnSelectGraph2()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (doc && CSpeedDisplay::SelectGraph(*doc, 2, GetComboSelData(m_graph2)))
        UpdateAll();
}

void CRvSpeedView::OnSingleScope()
{
    if (CRvSpeedDoc* doc = GetSpeedDoc()) {
        CSpeedDisplay::SetDoubleScope(*doc, FALSE);
        UpdateAll();
    }
}

void CRvSpeedView::OnDoubleScope()
{
    if (CRvSpeedDoc* doc = GetSpeedDoc()) {
        CSpeedDisplay::SetDoubleScope(*doc, TRUE);
        UpdateAll();
    }
}

void CRvSpeedView::OnDriverHold(BOOL held)
{
    // A nonzero value of any kind counts as held.
    m_bDriverHeld = held != FALSE;
    UpdateControlStates();
}

void CRvSpeedView::LockPageControls(bool locked)
{
    m_bPageLocked = locked;
    UpdateControlStates();
}

// A control is enabled only when none of its three flags is active. For example, during a capture
// Monitor Length, Acquire Waveform and the Scope1 chooser are off, while Monitor Start stays on.
// While the driver is held, the three monitor and acquire buttons are off, but graph and scope
// choices are not.
void CRvSpeedView::UpdateControlStates()
{
    // What a running capture would be disturbed by, what the lock holds,
    // and what writes to the driver or starts a capture.
    static const struct {
        int id;
        bool capture;
        bool lock;
        bool driver;
    } controls[] = {
        {IDC_MONITOR_START, false, true, true},   {IDC_MONITOR_LENGTH, true, true, true},
        {IDC_FETCH_WAVEFORM, true, true, true},   {IDC_GRAPH1, true, true, false},
        {IDC_GRAPH2, false, true, false},         {IDC_SINGLE_SCOPE, false, true, false},
        {IDC_DOUBLE_SCOPE, false, true, false},   {IDC_MONITOR_MODE, false, true, false},
    };
    for (const auto& c : controls)
        if (QWidget* w = FindDlgItem(this, c.id))
            w->setEnabled(!(c.capture && m_bCapturing) && !(c.lock && m_bPageLocked)
                          && !(c.driver && m_bDriverHeld));
}

// ---------------------------------------------------------------------------
// Printing

void CRvSpeedView::OnFilePrint()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    CRvSuiteDoc* settings = GetDocument();
    if (!doc || !settings)
        return;
    CPrintSetDlg setup(this);
    // The print dialog starts from the memo CSpeedDisplay makes from the document and the settings
    // title.
    setup.m_strMemo = CSpeedDisplay::PrintMemo(*doc, settings->GetTitle());
    if (setup.DoModal() != IDOK)
        return;
    if (setup.m_strMemo != doc->m_strMemo) {
        doc->m_strMemo = setup.m_strMemo;
        // An edited memo is kept, and it is the settings document that becomes modified.
        settings->SetModifiedFlag(TRUE);
    }
    PrintAskingPrinter(this, [this](QPrinter* p) { PrintPage(p); });
}

void CRvSpeedView::OnFilePrintDirect()
{
    PrintOnAppPrinter([this](QPrinter* p) { PrintPage(p); });
}

void CRvSpeedView::OnFilePrintPreview()
{
    ShowPrintPreview(this, [this](QPrinter* p) { PrintPage(p); });
}

BOOL CRvSpeedView::PrintPage(QPrinter* printer)
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    if (!doc || !printer)
        return FALSE;
    const int dpi = printer->resolution();
    const QRect paper = printer->pageLayout().fullRectPixels(dpi);
    const QRect printable = printer->pageLayout().paintRectPixels(dpi);
    // The scale comes from the full paper size and the printable area's offset, all in device
    // pixels at the printer's resolution.
    m_nPrintScale = CSpeedDisplay::PrintScale(paper.width(), paper.height(), printable.left() - paper.left(),
                                              printable.top() - paper.top());
    QPainter painter(printer);
    // A printer that cannot be painted on prints nothing and gives FALSE.
    if (!painter.isActive())
        return FALSE;
    CPainterCanvas canvas(&painter);
    CSpeedDisplay::DrawPrintPage(canvas, *doc, m_nPrintScale, LoadStringId(IDS_PRINT_FONT), dpi);
    return TRUE;
}

// ---------------------------------------------------------------------------
// CSpeedCapture::Page

void CRvSpeedView::SetItemText(int id, const QString& text) { SetControlText(FindDlgItem(this, id), text); }

// The graph choice m_capture reads and writes is Scope1's chooser.
int CRvSpeedView::GetSelectedGraph() { return GetComboSelData(m_graph1); }

void CRvSpeedView::SelectGraph(int n) { SetComboSelData(m_graph1, n); }

void CRvSpeedView::ShowSingleScope()
{
    // Only the radio and its state change here. The document's scope setting is left to the
    // caller.
    m_nScopeRadio = 0;
    m_single->setChecked(true);
    m_single->setFocus();
}

UINT CRvSpeedView::SetTimer(UINT event, UINT elapse)
{
    // One QBasicTimer per event id. Starting an id again restarts its timer with the new interval,
    // and the event id is returned as the timer id.
    m_timers[event].start(static_cast<int>(elapse), this);
    return event;
}

void CRvSpeedView::KillTimer(UINT event)
{
    const auto it = m_timers.find(event);
    // An id never started is ignored.
    if (it != m_timers.end())
        it->second.stop();
}

void CRvSpeedView::EnableMainWindow(BOOL enable) { ::EnableMainWindow(&m_capture, enable); }

void CRvSpeedView::timerEvent(QTimerEvent* event)
{
    // A Qt timer id is mapped back to its event id for m_capture. Any other timer goes to the base
    // class.
    for (auto& [id, timer] : m_timers)
        if (timer.timerId() == event->timerId()) {
            m_capture.OnTimer(id);
            return;
        }
    CView::timerEvent(event);
}
