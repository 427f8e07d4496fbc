/*
 * Drives the FFT page's control strip: the driver's identity and serial number, buttons for test
 * mode, graph setup and filter setting, two slot choosers with a one-or-two-graph switch, and a
 * status line. Every handler works on the FFT sub-document found through GetFFTDoc and does
 * nothing when there is none. Test mode starts a measurement over the serial link, then a timer
 * polls the link until receiving ends, and the received speed data is analysed into the document
 * before all views are refreshed. Set Filter and AI tuning read the driver's eight filter
 * parameters and write values back; AI tuning holds the driver for its whole run and puts the
 * starting values back when it fails. Printing draws one or two graphs, the serial number and the
 * filter parameters, scaled to the paper.
 */
#include "waveform/RvFFTWinView.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverWait.h"
#include "driver/LinkMark.h"
#include "driver/MSCommDlg.h"
#include "driver/WaitCursor.h"
#include "platform/AppPrinter.h"
#include "platform/CommandWait.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/PainterCanvas.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/Utilities.h"
#include "waveform/AIFilterProgressDlg.h"
#include "waveform/AIFilterSettingDlg.h"
#include "waveform/FFTGraphView.h"
#include "waveform/FFTMeasurement.h"
#include "waveform/GraphPlot.h"
#include "waveform/MonitorIdentity.h"
#include "waveform/RvFFTWinDoc.h"
#include "waveform/ScopeDlg.h"
#include "waveform/SetFilterDlg.h"
#include "waveform/TestModeDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QRadioButton>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

// Status text while a started test measurement waits for its samples; OnTimer clears the status
// once receiving has ended.
const QString kReceiving = QStringLiteral("Receiving...");

// Looks up the text of control id in this view's dialog texts, with the Latin-1 fallback when
// there is none; negative ids serve labels that are no control.
QString Text136(int id, const char* fallback) { return DialogText(CRvFFTWinView::IDD, id, QString::fromLatin1(fallback)); }

// Names the widget after dialog item id, so that FindDlgItem (as in OnDriverHold) can find it by
// that id; returns the widget for use inside an expression.
template <class W> W* Named(W* w, int id)
{
    w->setObjectName(DlgItemObjectName(id));
    return w;
}

} // namespace

// The progress dialog is given m_nAbort's address; OnAIFilterStart zeroes that flag before each
// run of tuning rounds.
CRvFFTWinView::CRvFFTWinView(QWidget* parent)
    : CView(parent), m_pProgress(std::make_unique<CAIFilterProgressDlg>(&m_nAbort, this))
{
    m_pIdentity = Named(new QLabel(this), 1002);
    m_pSerial = Named(new QLabel(this), 1021);
    m_pStatus = Named(new QLabel(this), 1001);
    m_pIdentity->setWordWrap(true);
    m_pStatus->setWordWrap(true);
    auto* testMode = Named(new QPushButton(Text136(1013, "Test &Mode"), this), 1013);
    auto* scope = Named(new QPushButton(Text136(1015, "Scope &1"), this), 1015);
    auto* setFilter = Named(new QPushButton(Text136(1016, "&Set Filter"), this), 1016);

    auto* graphs = new QGroupBox(Text136(-1, "Graphs"), this);
    auto* graphBox = new QVBoxLayout(graphs);
    // Choosers for the slots shown by display 1 and display 2; OnInitialUpdate fills them.
    m_pSlot1 = Named(new QComboBox(graphs), 1998);
    m_pSlot2 = Named(new QComboBox(graphs), 1999);
    graphBox->addWidget(new QLabel(Text136(-2, "Graph 1"), graphs));
    graphBox->addWidget(m_pSlot1);
    graphBox->addWidget(new QLabel(Text136(-3, "Graph 2"), graphs));
    graphBox->addWidget(m_pSlot2);
    m_pSingle = Named(new QRadioButton(Text136(1037, "One graph"), graphs), 1037);
    m_pDouble = Named(new QRadioButton(Text136(1038, "Two graphs"), graphs), 1038);
    // The group makes the two radio buttons exclusive.
    auto* radios = new QButtonGroup(this);
    radios->addButton(m_pSingle);
    radios->addButton(m_pDouble);
    graphBox->addWidget(m_pSingle);
    graphBox->addWidget(m_pDouble);
    auto* reset = Named(new QPushButton(Text136(1036, "Reset graphs"), graphs), 1036);
    graphBox->addWidget(reset);

    // Narrow gaps between the groups, so the strip fits an 800 x 600 window
    // in Japanese too.
    auto* box = new QVBoxLayout(this);
    box->addWidget(m_pIdentity);
    box->addWidget(m_pSerial);
    box->addSpacing(4);
    box->addWidget(testMode);
    box->addWidget(scope);
    box->addWidget(setFilter);
    box->addSpacing(4);
    box->addWidget(graphs);
    box->addWidget(m_pStatus);
    box->addStretch(1);

    connect(testMode, &QPushButton::clicked, this, [this] { OnTestMode(); });
    connect(scope, &QPushButton::clicked, this, [this] { OnScope(); });
    connect(setFilter, &QPushButton::clicked, this, [this] { OnSetFilter(); });
    connect(reset, &QPushButton::clicked, this, [this] { OnResetGraphs(); });
    connect(m_pSingle, &QRadioButton::clicked, this, [this] { OnSingleScope(); });
    connect(m_pDouble, &QRadioButton::clicked, this, [this] { OnDoubleScope(); });
    // QComboBox::activated fires only on a user's choice, so the selections ShowSlots makes in
    // code do not call SelectSlot back.
    connect(m_pSlot1, &QComboBox::activated, this, [this] { OnSelectSlot1(); });
    connect(m_pSlot2, &QComboBox::activated, this, [this] { OnSelectSlot2(); });
    MapCommands();
}

// Stopping the timer here keeps ticks from reaching a destroyed view and ends any link operation
// still running.
CRvFFTWinView::~CRvFFTWinView()
{
    StopTimer();
    BlankTypePaneAfterLastWindow();
}

// While the driver is held, Test Mode (1013) and Set Filter (1016) are disabled; the graph
// controls stay usable.
void CRvFFTWinView::OnDriverHold(BOOL held)
{
    for (int id : {1013, 1016})
        if (QWidget* w = FindDlgItem(this, id))
            w->setEnabled(held == FALSE);
}

void CRvFFTWinView::MapCommands()
{
    OnCommand(IDC_RIBBON_BTN_FFT_AISTART, [this] { OnAIFilterStart(); });
    OnCommand(IDC_RIBBON_BTN_FFT_MANUAL, [this] { OnManualFilter(); });
    OnCommand(ID_SINGLE_SCOPE, [this] { OnSingleScope(); });
    OnCommand(ID_DOUBLE_SCOPE, [this] { OnDoubleScope(); });
    // The check marks follow m_bDoubleGraph; without a document neither item is checked, though
    // both stay enabled.
    OnUpdate(ID_SINGLE_SCOPE, [this](CCmdUI* ui) {
        const CRvFFTWinDoc* doc = GetFFTDoc();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->m_bDoubleGraph == 0 ? 1 : 0);
    });
    OnUpdate(ID_DOUBLE_SCOPE, [this](CCmdUI* ui) {
        const CRvFFTWinDoc* doc = GetFFTDoc();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->m_bDoubleGraph == 1 ? 1 : 0);
    });
    OnCommand(ID_ABOUT, [this] { OnAbout(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    // The cast gives the braced list a single element type.
    for (UINT id : {ID_FILE_PRINT, static_cast<UINT>(ID_FILE_PRINT_DIRECT), ID_FILE_PRINT_PREVIEW})
        OnUpdate(id, OnUpdateAlwaysEnabled);
}

// Null when the view has no settings document or its FFT sub-document is not a CRvFFTWinDoc.
CRvFFTWinDoc* CRvFFTWinView::GetFFTDoc() const
{
    CRvSuiteDoc* doc = GetDocument();
    return doc ? dynamic_cast<CRvFFTWinDoc*>(doc->m_subDocs.FFT()) : nullptr;
}

void CRvFFTWinView::UpdateAllViews()
{
    if (CRvSuiteDoc* doc = GetDocument())
        doc->UpdateAllViews(this);
}

// Copies the document's display slots and graph count into the choosers and radio buttons; any
// m_bDoubleGraph value other than 1 shows as one graph.
void CRvFFTWinView::ShowSlots()
{
    const CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    SetComboSelData(m_pSlot1, doc->GetSlot(1));
    SetComboSelData(m_pSlot2, doc->GetSlot(2));
    m_nRadio = doc->m_bDoubleGraph == 1 ? 1 : 0;
    m_pDouble->setChecked(m_nRadio == 1);
    m_pSingle->setChecked(m_nRadio == 0);
}

// The stored serial and "model[type]" are shown first; RefreshDriverInfo may then replace them
// with what the driver reports. The point count is taken only after that refresh, and the choosers
// are cleared before filling so that a second call does not duplicate entries.
void CRvFFTWinView::OnInitialUpdate()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    m_pSerial->setText(doc->m_strSerialNo);
    m_pIdentity->setText(doc->m_strModel + u'[' + doc->m_strDriverType + u']');
    RefreshDriverInfo();
    doc->m_nPointCount = doc->GetTypeMng().GetFftParamB();
    m_pSlot1->clear();
    m_pSlot2->clear();
    FillNumberCombo(m_pSlot1);
    FillNumberCombo(m_pSlot2);
    ShowSlots();
}

// Pane 1 of the main frame shows the driver type of whichever FFT view becomes active.
void CRvFFTWinView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (const CRvFFTWinDoc* doc = GetFFTDoc())
            if (CMainFrame* main = GetMainFrame())
                main->SetPaneText(1, doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

// The count check skips updates that arrive before OnInitialUpdate has filled the choosers.
void CRvFFTWinView::OnUpdate(CView*, qintptr)
{
    // A file read or a measurement may have changed what the choosers show.
    if (m_pSlot1->count() > 0)
        ShowSlots();
}

// Zero in m_nTimerId is what OnTimer and OnPageLeave read as "no measurement running"; the link
// operation is ended even when no timer ran.
void CRvFFTWinView::StopTimer()
{
    if (m_nTimerId != 0)
        killTimer(m_nTimerId);
    m_nTimerId = 0;
    m_operation.End();
}

// Acts only when the page is left (wParam 0) while a measurement is polling; otherwise it does
// nothing.
void CRvFFTWinView::OnPageLeave(quintptr wParam, qintptr)
{
    if (wParam != 0 || m_nTimerId == 0)
        return;
    StopTimer();
    m_pStatus->clear();
    // Nobody will read the samples now: later replies must not be taken for them.
    if (CMSCommDlg* link = GetCommDlg(); link && link->GetRecvMode() == 1)
        link->SetRecvMode(0);
}

// Loops until the port is open: each pass shows string 4000, asks to open, and reconnects, which
// resets the link and rereads the driver identity. Null when there is no link or the user cancels.
CMSCommDlg* CRvFFTWinView::EnsureLink()
{
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return nullptr;
    while (!link->IsPortOpen()) {
        m_pStatus->setText(LoadStringId(4000));
        if (link->AskToOpen(this, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return nullptr;
        Reconnect();
    }
    return link;
}

// CMonitorIdentity::Read writes to the status and identity labels through the two callbacks and
// fills the document's type, model and firmware texts through the pointers.
BOOL CRvFFTWinView::RefreshDriverInfo()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return FALSE;
    CMonitorIdentity::Labels labels{[this](const QString& t) { m_pStatus->setText(t); },
                                    [this](const QString& t) { m_pIdentity->setText(t); }};
    CMonitorIdentity::Texts texts{&doc->m_strDriverType, &doc->m_strModel, &doc->m_strFirmVersion};
    return CMonitorIdentity::Read(GetCommDlg(), doc->GetTypeMng(), GetDocument(), this, labels, texts);
}

void CRvFFTWinView::Reconnect()
{
    if (CMSCommDlg* link = GetCommDlg())
        link->Reset();
    RefreshDriverInfo();
}

// ---- Test Mode ----

void CRvFFTWinView::OnTestMode()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    // The slot is read before the dialog because it is the dialog's starting choice.
    const int slot = GetComboSelData(m_pSlot1);
    if (!CDriverHold::CheckWrite(this))
        return;
    CMSCommDlg* link = EnsureLink();
    if (!link)
        return;
    m_pStatus->clear();
    CTestModeDlg dlg(this, slot);
    if (dlg.DoModal() != IDOK)
        return;

    CWaitCursor wait;
    // Both displays and both choosers move to the measured slot, so the result is shown in both
    // graphs.
    doc->SetSlot(1, dlg.m_nSlot);
    doc->SetSlot(2, dlg.m_nSlot);
    SetComboSelData(m_pSlot1, dlg.m_nSlot);
    SetComboSelData(m_pSlot2, dlg.m_nSlot);
    // Any earlier poll is stopped before the new operation begins; the lost-link callback runs
    // OnPageLeave(0, 0), which stops the timer and resets the receive mode.
    StopTimer();
    // From the first exchange the link is the measurement's; a start that
    // ends before it measures lets go.
    m_operation.Begin(
        link, this,
        [this] {
            CRvSuiteDoc* settings = GetDocument();
            return settings ? settings->GetTitle() : QString();
        },
        [this] { OnPageLeave(0, 0); }, CLinkOperation::IDS_TEST_MODE);
    // On every return before the timer starts, the operation is ended here; once the timer runs,
    // it lasts until StopTimer.
    auto letGo = qScopeGuard([this] {
        if (m_nTimerId == 0)
            m_operation.End();
    });
    const CLinkMark own(m_operation);
    RefreshDriverInfo();
    {
        // The test motion's wait keeps the window painted.
        CDriverWait waiting(link, this, CLinkOperation::IDS_TEST_MODE, &m_operation);
        m_pStatus->setText(waiting.StatusText());
        // The measurement reports the serial number it reads through the callback; a start that
        // fails returns before any polling.
        const BOOL started = CFFTMeasurement::StartTestMode(*link, *doc, dlg.m_nMode,
                                                            [this](const QString& s) { m_pSerial->setText(s); });
        m_pStatus->clear();
        if (!started)
            return;
    }
    m_pStatus->setText(kReceiving);
    // From here OnTimer polls the link every m_nTimerInterval milliseconds.
    m_nTimerId = startTimer(m_nTimerInterval);
}

void CRvFFTWinView::timerEvent(QTimerEvent* event)
{
    // Ticks of any other timer go to the base class.
    if (event->timerId() == m_nTimerId)
        OnTimer(event->timerId());
    else
        CView::timerEvent(event);
}

// Checks run in order: a closed port stops the poll, a busy link or running job skips the tick, a
// non-zero receive mode means samples are still arriving (stopped only when the stream stalls),
// and receive mode 0 means all samples are in.
void CRvFFTWinView::OnTimer(int timerId)
{
    if (timerId == 0 || timerId != m_nTimerId)
        return;
    CMSCommDlg* link = GetCommDlg();
    if (!link || !link->IsPortOpen()) {
        // The link went half-way: what arrived is no measurement.
        StopTimer();
        m_pStatus->setText(LoadStringId(4000));
        return;
    }
    // A tick that comes while the link is busy, or while a run has the
    // driver, waits for the next one.
    if (link->IsBusy() || CDriverHold::IsRunning())
        return;
    if (link->GetRecvMode() != 0) {
        // A driver that stops sending is lost as if a reply never came.
        if (link->IsStreamStalled()) {
            StopTimer();
            link->ShowTimeOut();
            m_pStatus->setText(LoadStringId(4000));
        }
        return;
    }
    // The timer stops before the message box, so no tick comes while it is open; the user is then
    // asked whether to switch the servo on.
    StopTimer();
    RvMessageBox(this, QStringLiteral("Get Speed Data!"), QString(), MB_OK);
    m_pStatus->clear();
    AnalyseSpeedData();
    if (RvMessageBoxId(this, 3115, LoadStringId(3115), QString(), MB_YESNO | MB_ICONQUESTION) == IDYES)
        link->ServoOn(1);
}

// After the analysis the settings document is marked modified and every view is updated, this one
// included, so OnUpdate refreshes the choosers.
void CRvFFTWinView::AnalyseSpeedData()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    CMSCommDlg* link = GetCommDlg();
    if (!doc || !link)
        return;
    CWaitCursor wait;
    CFFTMeasurement::AnalyseSpeedData(link->m_pValues.get(), *doc);
    if (CRvSuiteDoc* settings = GetDocument()) {
        settings->SetModifiedFlag(TRUE);
        settings->UpdateAllViews(nullptr);
    }
}

// ---- graphs ----

void CRvFFTWinView::OnScope()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    CScopeDlg dlg(this);
    // The stored graph codes (0 wave to 4 phase over log Hz) are split into form and axis indexes
    // for the dialog and rebuilt from them on OK.
    CScopeDlg::IndexesFromCode(doc->m_nGraphCode1, dlg.m_nForm1, dlg.m_nAxis1);
    CScopeDlg::IndexesFromCode(doc->m_nGraphCode2, dlg.m_nForm2, dlg.m_nAxis2);
    if (dlg.DoModal() != IDOK)
        return;
    doc->m_nGraphCode1 = CScopeDlg::CodeFromIndexes(dlg.m_nForm1, dlg.m_nAxis1);
    doc->m_nGraphCode2 = CScopeDlg::CodeFromIndexes(dlg.m_nForm2, dlg.m_nAxis2);
    UpdateAllViews();
}

void CRvFFTWinView::OnSingleScope()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    doc->m_bDoubleGraph = 0;
    m_nRadio = 0;
    m_pSingle->setChecked(true);
    UpdateAllViews();
}

void CRvFFTWinView::OnDoubleScope()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    // Display 2 is reloaded from its slot file, or the test data, before it becomes visible.
    doc->RestoreSlot(doc->GetSlotFilePath(doc->GetSlot(2)), 2);
    doc->m_bDoubleGraph = 1;
    m_nRadio = 1;
    m_pDouble->setChecked(true);
    UpdateAllViews();
}

void CRvFFTWinView::OnResetGraphs()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    // With both displays on one slot, graph 1 shows the wave and graph 2 the gain in dB; with
    // different slots both show gain in dB over log Hz.
    doc->m_nGraphCode1 = doc->IsSameSlot() ? 0 : 2;
    doc->m_nGraphCode2 = 2;
    UpdateAllViews();
}

// Choosing the slot already shown does nothing. RestoreSlot's result is not checked, so the slot
// number changes either way.
void CRvFFTWinView::SelectSlot(int display)
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    const int n = GetComboSelData(display == 1 ? m_pSlot1 : m_pSlot2);
    if (n == doc->GetSlot(display))
        return;
    doc->RestoreSlot(doc->GetSlotFilePath(n), display);
    doc->SetSlot(display, n);
    // Display 2 is seen only with two graphs.
    if (display == 1 || doc->m_bDoubleGraph)
        UpdateAllViews();
}

void CRvFFTWinView::OnAbout()
{
    CAboutDlg2 dlg(this);
    dlg.DoModal();
}

// ---- Set Filter ----

void CRvFFTWinView::OnSetFilter()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    // Filter writing needs the driver to itself; CheckWriteAlone refuses otherwise.
    if (!doc || !CDriverHold::CheckWriteAlone(this))
        return;
    CMSCommDlg* link = EnsureLink();
    if (!link)
        return;
    m_pStatus->clear();
    CWaitCursor wait;
    // The number of the first of the eight filter parameters depends on the driver type; a failed
    // read returns before the dialog.
    const int first = doc->GetTypeMng().GetFftParamA();
    std::array<QString, 8> values;
    if (!CFFTMeasurement::ReadFilterParams(*link, first, values))
        return;

    CSetFilterDlg dlg(this);
    // Each text gives its leading number: six integers, then the two Q factors as floats.
    dlg.m_nLowPass1 = CFFTMeasurement::LeadingInt(values[0]);
    dlg.m_nLowPass2 = CFFTMeasurement::LeadingInt(values[1]);
    dlg.m_nNotch1 = CFFTMeasurement::LeadingInt(values[2]);
    dlg.m_nNotch2 = CFFTMeasurement::LeadingInt(values[3]);
    dlg.m_nEnableBits = CFFTMeasurement::LeadingInt(values[4]);
    dlg.m_nGain = CFFTMeasurement::LeadingInt(values[5]);
    dlg.m_fQ1 = CFFTMeasurement::LeadingFloat(values[6]);
    dlg.m_fQ2 = CFFTMeasurement::LeadingFloat(values[7]);
    // Types passing CheckNewGenType(0) allow 10 to 1000 Hz; the others 100 to 500 Hz.
    const bool wide = doc->GetTypeMng().CheckNewGenType(0);
    dlg.m_nMinFreq = wide ? 10 : 100;
    dlg.m_nMaxFreq = wide ? 1000 : 500;
    // The wait cursor is put back before the modal dialog opens.
    wait.Restore();
    if (dlg.DoModal() != IDOK)
        return;
    CWaitCursor writing;
    // Integers go back as plain decimals and Q factors with one decimal, so 1.23 is written as
    // "1.2".
    const std::array<QString, 8> written = {
        Format(QStringLiteral("%d"), dlg.m_nLowPass1), Format(QStringLiteral("%d"), dlg.m_nLowPass2),
        Format(QStringLiteral("%d"), dlg.m_nNotch1),   Format(QStringLiteral("%d"), dlg.m_nNotch2),
        Format(QStringLiteral("%d"), dlg.m_nEnableBits), Format(QStringLiteral("%d"), dlg.m_nGain),
        Format(QStringLiteral("%1.1f"), dlg.m_fQ1),    Format(QStringLiteral("%1.1f"), dlg.m_fQ2)};
    CFFTMeasurement::WriteFilterParams(*link, first, written);
}

// ---- AI filter tuning ----

void CRvFFTWinView::OnAIFilterStart()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    // The hold is checked against m_hold, which this run sets itself below.
    if (!doc || !CDriverHold::CheckWriteAlone(this, &m_hold))
        return;
    CMSCommDlg* link = EnsureLink();
    if (!link)
        return;
    m_pStatus->clear();
    RefreshDriverInfo();
    // Only types passing CheckNewGenType(1) can be tuned; other types return with no message here.
    if (!doc->GetTypeMng().CheckNewGenType(1))
        return;
    CAIFilterTuner& tuner = doc->GetTuner();
    CAIFilterSettingDlg setting(this, &tuner, GetComboSelData(m_pSlot1));
    if (setting.DoModal() != IDOK)
        return;
    // From the first exchange of the run to its end the driver is the run's.
    m_hold.Set(CDriverHold::Kind::Run);
    const auto release = qScopeGuard([this] { m_hold.Set(CDriverHold::Kind::None); });
    const CLinkMark own(m_hold, IDS_AI_FILTER_TUNING);
    QString alarm;
    // The "L1" query reads the driver's alarm: a failed query ends the run, and an active alarm
    // shows message 6060 and tunes nothing.
    if (!link->Query(QStringLiteral("L1\r\n"), alarm))
        return;
    if (!IsNoAlarm(alarm)) {
        RvMessageBoxId(this, 6060, LoadStringId(6060), QString(), MB_OK | MB_ICONWARNING);
        return;
    }

    doc->SetSlot(1, setting.m_nSlot);
    doc->SetSlot(2, setting.m_nSlot);
    SetComboSelData(m_pSlot1, setting.m_nSlot);
    SetComboSelData(m_pSlot2, setting.m_nSlot);
    CWaitCursor wait;
    // A failed start closes the progress dialog and, over an open port, restores the filter
    // parameters read at the start.
    if (!tuner.Start(this, *link, *doc)) {
        m_pProgress->Finish();
        m_pStatus->clear();
        // Over a closed port nothing goes back; the link has said why.
        if (link->IsPortOpen())
            tuner.RestoreFilterParameters(*link, 1);
        return;
    }
    m_nAbort = 0;
    m_pProgress->PlaceWindow(*doc);
    const int result = tuner.RunRounds(this, *link, *doc);
    m_pStatus->clear();
    // Only these three results count as tuned; any other result ends as a failure and restores the
    // starting values.
    const bool tuned = result == CAIFilterTuner::kNoCandidate || result == CAIFilterTuner::kFilterSet
                    || result == CAIFilterTuner::kNoFreeFilter;
    // A result that could not be stored is no result: the box does not show
    // it as applied, and the values read at the start go back.
    if (tuned && tuner.StoreFilterParameters(*link)) {
        // The program is closing: no result waits for its OK.
        if (CCommandWait::IsCloseKept())
            m_pProgress->Finish();
        else
            m_pProgress->SetFilterValues(*doc, TRUE);
        return;
    }
    m_pProgress->Finish();
    // Over a closed port nothing goes back; the link has said why.
    if (link->IsPortOpen())
        tuner.RestoreFilterParameters(*link, 1);
}

void CRvFFTWinView::SetSerialText(const QString& text) { m_pSerial->setText(text); }

void CRvFFTWinView::SetStatusText(const QString& text) { m_pStatus->setText(text); }

// Shows the values of a trial round; FALSE here against TRUE for the final result in
// OnAIFilterStart.
void CRvFFTWinView::ShowTrial()
{
    if (CRvFFTWinDoc* doc = GetFFTDoc())
        m_pProgress->SetFilterValues(*doc, FALSE);
}

void CRvFFTWinView::KeepInput(CCommandWait& wait) { wait.Keep(m_pProgress.get()); }

// ---- printing ----

int CRvFFTWinView::PrintScale(int pageWidth, int pageHeight, int offsetX, int offsetY)
{
    // The page is laid out in 612 x 830 units and scaled by a whole factor; for paper of 4960 x
    // 7016 pixels with 100-pixel margins, min(4760/612, 6816/830) = min(7, 8) = 7. Results below
    // 2, zero and negatives included, give 1.
    const int scale = std::min((pageWidth - 2 * offsetX) / 612, (pageHeight - 2 * offsetY) / 830);
    return scale < 2 ? 1 : scale;
}

// One graph gets double height (400, bottom 480); two graphs get 200 each, with bottoms 240 and
// 480. The text block runs from 580 to 830, the last of the eight parameter lines (655 + 25 * 7),
// matching the page height PrintScale assumes.
void CRvFFTWinView::PrintPage(CPlotCanvas& dc, CRvFFTWinDoc& doc, int scale)
{
    CGraphPlot plot;
    int height = 200;
    int bottom = 240;
    const CanvasPen oldPen = dc.SelectPen(CanvasPen::SolidPen(RGB(0, 0, 0)));
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    if (!doc.m_bDoubleGraph) {
        height *= 2;
        bottom *= 2;
    }
    plot.SetFrame(512, height, 80, bottom, scale, CGraphPlot::kModeStandard);
    CFFTGraphView::DrawGraph(dc, plot, doc, doc.m_nGraphCode1, 1, QString());
    if (doc.m_bDoubleGraph) {
        bottom *= 2;
        plot.SetFrame(512, height, 80, bottom, scale, CGraphPlot::kModeStandard);
        // Graph 2 shows its own buffer, as on the screen.
        CFFTGraphView::DrawGraph(dc, plot, doc, doc.m_nGraphCode2, 2, QString());
    }

    dc.SetTextAlign(TA_LEFT | TA_BASELINE);
    const int x = 50 * scale;
    dc.TextOut(x, 580 * scale, QStringLiteral("<< Serial No. >>"));
    dc.TextOut(x, 605 * scale, doc.m_strSerialNo);
    dc.TextOut(x, 630 * scale, QStringLiteral("<< Parameter >>"));
    const int first = doc.GetTypeMng().GetFftParamA();
    for (int i = 0; i < CRvFFTWinDoc::kFilterCount; ++i)
        dc.TextOut(x, (655 + 25 * i) * scale,
                   Format(QStringLiteral("%3d %s    %4s"), CFFTMeasurement::FilterParam(i, first),
                          CRvFFTWinDoc::FilterName(i), doc.m_astrFilterPrm[static_cast<size_t>(i)]));
    // Pen and text colour are put back so the canvas is left as it was found.
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
}

void CRvFFTWinView::PrintTo(QPrinter* printer, CRvFFTWinDoc& doc)
{
    const QRect paper = printer->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer->pageRect(QPrinter::DevicePixel).toRect();
    // The offsets are the printable area's margins from the paper edge; PrintScale subtracts each
    // one twice.
    const int scale = PrintScale(paper.width(), paper.height(), page.left() - paper.left(), page.top() - paper.top());
    QPainter painter(printer);
    // When painting on the printer cannot begin, nothing is printed.
    if (!painter.isActive())
        return;
    CPainterCanvas dc(&painter);
    PrintPage(dc, doc, scale);
}

// Asking for a printer, direct printing and preview all draw through PrintTo with the same
// document.
void CRvFFTWinView::OnFilePrint()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    PrintAskingPrinter(this, [doc](QPrinter* p) { PrintTo(p, *doc); });
}

void CRvFFTWinView::OnFilePrintDirect()
{
    if (CRvFFTWinDoc* doc = GetFFTDoc())
        PrintOnAppPrinter([doc](QPrinter* p) { PrintTo(p, *doc); });
}

void CRvFFTWinView::OnFilePrintPreview()
{
    CRvFFTWinDoc* doc = GetFFTDoc();
    if (!doc)
        return;
    ShowPrintPreview(this, [doc](QPrinter* p) { PrintTo(p, *doc); });
}
