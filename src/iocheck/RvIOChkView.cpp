/*
 * Builds the I/O check form in code (captions, status labels, the monitor and name buttons, and a
 * scale spin tied to a hidden edit) and hosts a CIOMonitor, which it feeds the button presses and
 * its one timer and serves through the Host callbacks. The scale edit's text is read by
 * OnChangeScale: in real-time mode it picks the time window, in normal mode the zoom, and both go
 * into the I/O check document. The view-mode commands and the name selection set the document's
 * mode first and then reset the spin's range and digit. OnInitialUpdate copies the stored times
 * and serial number into the labels, reads the driver's identity, and reads the I/O parameters
 * only for a document not loaded from file; it then follows the link's port. Printing draws the
 * chart through CIOTimeChart at a whole-number scale taken from the page, with the start and stop
 * times, the memo and the serial number below it.
 */
#include "iocheck/RvIOChkView.h"

#include "driver/CommDlgAccess.h"
#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "editdata/NumberSpin.h"
#include "iocheck/IOCheckStrings.h"
#include "iocheck/IONameSelDlg.h"
#include "iocheck/IOTimeChart.h"
#include "iocheck/RvIOChkDoc.h"
#include "iocheck/SetIORepeatDlg.h"
#include "platform/AppPrinter.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/Format.h"
#include "platform/PainterCanvas.h"
#include "platform/StringTable.h"
#include "shell/CommandIds.h"
#include "shell/FrameUtilities.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteDoc.h"
#include "shell/common/AboutDlg.h"
#include "shell/common/PrintSetDlg.h"
#include "waveform/MonitorIdentity.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Real-time window in ms for each scale digit, '1' first: the real-time default digit "5" gives
// 5000 ms, and "1" gives 200 ms.
constexpr int kWindows[] = {200, 500, 1000, 2000, 5000, 10000};

// Looks up the control's text for this form by id, falling back to the English text given.
QString FormText(int id, const char* fallback) { return DialogText(CRvIOChkView::IDD, id, QString::fromUtf8(fallback)); }

QLabel* NewLabel(QWidget* parent, int id, const char* fallback)
{
    auto* label = new QLabel(FormText(id, fallback), parent);
    // Ids of zero or less mark fixed captions: they get no object name, so GetDlgItem cannot find
    // them and SetLabel never rewrites them.
    if (id > 0)
        label->setObjectName(DlgItemObjectName(id));
    return label;
}

QPushButton* NewButton(QWidget* parent, int id, const char* fallback)
{
    auto* button = new QPushButton(FormText(id, fallback), parent);
    // Controls are found again by this object name (GetDlgItem), so the id must match what the
    // monitor and this view pass to SetLabel and GetDlgItem.
    button->setObjectName(DlgItemObjectName(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The monitor gets this view as its host, so every label, dialog and timer it uses goes through
// the Host overrides below.
CRvIOChkView::CRvIOChkView(QWidget* parent) : CView(parent), m_monitor(*this)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal scrolling the form narrows with the pane, and word-wrapped labels grow
    // downwards instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    scroll->setWidget(form);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* box = new QVBoxLayout(form);
    for (QLabel* label : {NewLabel(form, 1002, "RV type"), NewLabel(form, 1001, "")}) {
        label->setWordWrap(true);
        // An empty status keeps its line, so the buttons stay where they are.
        label->setMinimumHeight(label->fontMetrics().height());
        box->addWidget(label);
    }
    // The serial number stands under its caption: side by side they are wider
    // than the form in Japanese.
    box->addWidget(NewLabel(form, -1, "Serial No."));
    box->addWidget(NewLabel(form, 1021, ""));

    QPushButton* start = NewButton(form, 1030, "Monitor &Start");
    QPushButton* stop = NewButton(form, 1031, "Monitor Sto&p");
    QPushButton* names = NewButton(form, 1033, "I/O Name S&elect");
    connect(start, &QPushButton::clicked, this, [this] { OnMonitorStart(); });
    connect(stop, &QPushButton::clicked, this, [this] { OnMonitorStop(); });
    connect(names, &QPushButton::clicked, this, [this] { OnIONameSelect(); });
    box->addWidget(start);
    box->addWidget(stop);
    box->addWidget(names);

    // Times and the identity wrap rather than widen the narrow form.
    for (int id : {1043, 1044}) {
        QLabel* time = NewLabel(form, id, "");
        time->setWordWrap(true);
        box->addWidget(time);
    }
    auto* counts = new QGridLayout;
    counts->addWidget(NewLabel(form, -2, "Repeat:"), 0, 0);
    counts->addWidget(NewLabel(form, 1046, ""), 0, 1);
    counts->addWidget(NewLabel(form, -3, "Cnt:"), 1, 0);
    counts->addWidget(NewLabel(form, 1047, ""), 1, 1);
    counts->setColumnStretch(1, 1);
    box->addLayout(counts);

    auto* scale = new QGroupBox(FormText(-4, "IO Scale"), form);
    auto* scaleRow = new QHBoxLayout(scale);
    m_scaleEdit = new QLineEdit(scale);
    m_scaleEdit->setObjectName(DlgItemObjectName(1050));
    // The hidden edit holds the scale digit; its textChanged drives OnChangeScale, so the spin
    // changes the chart by changing this text.
    m_scaleEdit->hide();
    m_scaleSpin = new CNumberSpin(scale);
    m_scaleSpin->setObjectName(DlgItemObjectName(1051));
    m_scaleSpin->SetBuddy(m_scaleEdit);
    scaleRow->addWidget(m_scaleEdit);
    scaleRow->addWidget(m_scaleSpin);
    scaleRow->addStretch(1);
    box->addWidget(scale);
    box->addStretch(1);
    connect(m_scaleEdit, &QLineEdit::textChanged, this, [this] { OnChangeScale(); });

    m_timer.setTimerType(Qt::PreciseTimer);
    // Each timeout hands the monitor the id given to the last SetTimer; there is only this one
    // QTimer, so only one monitor timer runs at a time.
    connect(&m_timer, &QTimer::timeout, this, [this] { m_monitor.OnTimer(m_nTimerId); });
    MapCommands();
}

CRvIOChkView::~CRvIOChkView()
{
    // A port that closes while the page is torn down finds no status line.
    // The driver's monitor was switched off at the window end.
    disconnect(m_linkWatch);
    m_timer.stop();
    BlankTypePaneAfterLastWindow();
}

void CRvIOChkView::OnWindowEnd() { m_monitor.OnDestroy(); }

void CRvIOChkView::OnDriverHold(BOOL held)
{
    // While held is TRUE the start button is disabled; a missing control is ignored.
    if (QWidget* start = GetDlgItem(1030))
        start->setEnabled(held == FALSE);
}

void CRvIOChkView::MapCommands()
{
    OnCommand(ID_NORMAL_VIEW_MODE, [this] { OnNormalViewMode(); });
    OnCommand(ID_REAL_TIME_VIEW_MODE, [this] { OnRealTimeViewMode(); });
    // The two view-mode menu items are checked from the document's m_nViewMode; with no document
    // neither is checked.
    OnUpdate(ID_NORMAL_VIEW_MODE, [this](CCmdUI* ui) {
        const CRvIOChkDoc* doc = GetIOChkDoc();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->m_nViewMode == 0 ? 1 : 0);
    });
    OnUpdate(ID_REAL_TIME_VIEW_MODE, [this](CCmdUI* ui) {
        const CRvIOChkDoc* doc = GetIOChkDoc();
        ui->Enable(TRUE);
        ui->SetCheck(doc && doc->m_nViewMode == 1 ? 1 : 0);
    });
    OnCommand(ID_ABOUT_IOCHECK, [this] { OnAbout(); });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    for (UINT id : {ID_FILE_PRINT, ID_FILE_PRINT_DIRECT, ID_FILE_PRINT_PREVIEW})
        OnUpdate(id, [](CCmdUI* ui) { ui->Enable(TRUE); });
}

CRvIOChkDoc* CRvIOChkView::GetIOChkDoc() const
{
    CRvSuiteDoc* doc = GetDocument();
    // Null when there is no suite document or its I/O check sub-document is not a CRvIOChkDoc;
    // every caller checks for that.
    return doc ? dynamic_cast<CRvIOChkDoc*>(doc->m_subDocs.IOCheck()) : nullptr;
}

QWidget* CRvIOChkView::GetDlgItem(int id) const { return FindDlgItem(this, id); }

QString CRvIOChkView::GetDlgItemText(int id) const
{
    const QWidget* control = GetDlgItem(id);
    return control ? ControlText(control) : QString();
}

void CRvIOChkView::SetLabel(int id, const QString& text)
{
    if (QWidget* control = GetDlgItem(id))
        SetControlText(control, text);
}

void CRvIOChkView::SetPaneText(const QString& text)
{
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, text);
}

void CRvIOChkView::OnInitialUpdate()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    // The spin gets its normal range even with no document, so the scale control is never left
    // without one.
    SetScaleRange(1, 4, QStringLiteral("1"));
    if (!doc)
        return;
    SetLabel(1043, doc->m_strStartTime);
    SetLabel(1044, doc->m_strStopTime);
    SetLabel(1021, doc->m_strSerialNo);
    m_monitor.ReadDriverIdentity();
    // The link must be stored before ReadIOParameters, which is passed this same pointer.
    doc->m_pLink = GetCommDlg();
    // Not while a run or another window's operation has the driver.
    if (!doc->m_bLoaded && CDriverHold::MayExchange(this))
        m_monitor.ReadIOParameters(doc->m_pLink);
    FollowLink();
}

void CRvIOChkView::FollowLink()
{
    // Dropping the old connection first keeps only one watch, even when OnInitialUpdate runs
    // again.
    disconnect(m_linkWatch);
    CMSCommDlg* link = GetCommDlg();
    if (!link)
        return;
    m_linkWatch = connect(link, &CMSCommDlg::portStateChanged, this, [this, link] {
        // A closed port ends any recording before the status text is refreshed from the link and
        // the current label text.
        if (!link->IsPortOpen())
            m_monitor.OnLinkLost();
        SetLabel(1001, CMonitorIdentity::LinkStatusText(link, GetDlgItemText(1001)));
    });
}

void CRvIOChkView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    if (bActivate)
        if (const CRvIOChkDoc* doc = GetIOChkDoc())
            SetPaneText(doc->m_strDriverType);
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRvIOChkView::OnPageLeave(quintptr wParam, qintptr lParam)
{
    // The base handling runs before the monitor is asked to stop, with the same wParam passed on.
    CView::OnPageLeave(wParam, lParam);
    m_monitor.OnStopRequest(wParam);
}

// ---- scale and view mode ----

void CRvIOChkView::SetScaleRange(int lower, int upper, const QString& digit)
{
    // The upper bound is kept for GetScaleUpper; the text is set with the edit's signals blocked,
    // then OnChangeScale runs exactly once below.
    m_nScaleUpper = upper;
    m_scaleSpin->SetRange(lower, upper);
    {
        const QSignalBlocker quiet(m_scaleEdit);
        m_scaleEdit->setText(digit);
    }
    // The change notice comes even when the digit stays the same.
    OnChangeScale();
}

void CRvIOChkView::StepScale(int delta) { m_scaleSpin->Step(delta); }

void CRvIOChkView::OnChangeScale()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    // The text is read as a digit: in real-time mode only its first character counts, so "5" gives
    // 5000 ms and any character outside '1' to '6' leaves the window as it was.
    const QString text = m_scaleEdit->text();
    if (doc->m_nViewMode == 1) {
        const QChar digit = text.isEmpty() ? QChar() : text.front();
        if (digit >= u'1' && digit <= u'6')
            doc->m_nRealTimeWindow = kWindows[digit.unicode() - u'1'];
    } else if (text == u"3") {
        doc->m_dZoom = 2.5;
    } else if (text == u"4") {
        doc->m_dZoom = 5.0;
    } else {
        // Only a zoom the chart can draw is taken.
        const double zoom = text.trimmed().toDouble();
        // Text that does not parse gives 0.0 and is ignored, as are negative and infinite values,
        // so the zoom keeps its last good value.
        if (zoom > 0.0 && std::isfinite(zoom))
            doc->m_dZoom = zoom;
    }
    if (CRvSuiteDoc* settings = GetDocument())
        settings->UpdateAllViews(this);
}

void CRvIOChkView::OnNormalViewMode()
{
    if (CRvIOChkDoc* doc = GetIOChkDoc())
        doc->m_nViewMode = 0;
    // Normal mode spans digits 1 to 4 starting at 1 (zoom 1.0); real-time mode below spans 1 to 6
    // starting at 5 (5000 ms).
    SetScaleRange(1, 4, QStringLiteral("1"));
}

void CRvIOChkView::OnRealTimeViewMode()
{
    if (CRvIOChkDoc* doc = GetIOChkDoc())
        doc->m_nViewMode = 1;
    SetScaleRange(1, 6, QStringLiteral("5"));
}

void CRvIOChkView::OnIONameSelect()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    // The dialog reads the driver's I/O assignment.
    if (!doc || !CDriverHold::CheckExchange(this))
        return;
    CIONameSelDlg dlg(GetCommDlg(), doc->GetTypeCode(), this);
    // The dialog starts from the document's mask and mode; on cancel neither changes.
    dlg.m_dwMask = doc->m_dwSelectMask;
    dlg.m_nViewMode = doc->m_nViewMode;
    if (RunModal(dlg) != IDOK)
        return;
    doc->m_dwSelectMask = dlg.m_dwMask;
    // Any mode other than 1 from the dialog is taken as normal (0).
    doc->m_nViewMode = dlg.m_nViewMode == 1 ? 1 : 0;
    if (doc->m_nViewMode == 1)
        SetScaleRange(1, 6, QStringLiteral("5"));
    else
        SetScaleRange(1, 4, QStringLiteral("1"));
    // The names follow the driver again at the next first display.
    doc->m_bLoaded = 0;
}

void CRvIOChkView::OnAbout()
{
    CAboutDlg3 dlg(this);
    RunModal(dlg);
}

// ---- monitoring host ----

int CRvIOChkView::AskRepeats(int& repeats)
{
    CSetIORepeatDlg dlg(this);
    dlg.m_nRepeat = repeats;
    // The count is written back only on OK; the dialog's result is returned either way so the
    // monitor can tell a cancel.
    const int result = RunModal(dlg);
    if (result == IDOK)
        repeats = dlg.m_nRepeat;
    return result;
}

UINT CRvIOChkView::SetTimer(UINT id, int intervalMs)
{
    // A new SetTimer replaces the stored id and restarts the one timer with the new interval; it
    // returns the id unchanged.
    m_nTimerId = id;
    m_timer.start(intervalMs);
    return id;
}

void CRvIOChkView::KillTimer(UINT id)
{
    // An id other than the running one is ignored, so a late KillTimer cannot stop a newer timer.
    if (id == m_nTimerId) {
        m_timer.stop();
        m_nTimerId = 0;
    }
}

QString CRvIOChkView::WindowName()
{
    // The document window is captioned with its document's title.
    CRvSuiteDoc* settings = GetDocument();
    return settings ? settings->GetTitle() : QString();
}

void CRvIOChkView::DocumentChanged(bool modified)
{
    CRvSuiteDoc* settings = GetDocument();
    if (!settings)
        return;
    // The modified flag is only ever set here, never cleared; the other views are refreshed in
    // both cases.
    if (modified)
        settings->SetModifiedFlag(TRUE);
    settings->UpdateAllViews(this);
}

// ---- printing ----

int CRvIOChkView::PrintScale(int pageWidth, int pageHeight, int offsetX, int offsetY)
{
    // The divisors are the chart's extent before scaling: 568 is kPaperWidth plus kPaperLeft, and
    // 600 is the baseline of the serial number line in OnPrint. For an A4 page at 600 dpi (4960 by
    // 7016 pixels) with 100-pixel margins, min(4760 / 568, 6816 / 600) = min(8, 11) = 8.
    const int scale = std::min((pageWidth - 2 * offsetX) / 568, (pageHeight - 2 * offsetY) / 600);
    // Any result below 2, including zero or negative on a page smaller than its margins, gives
    // scale 1.
    return scale < 2 ? 1 : scale;
}

int CRvIOChkView::PrintScale(const QPrinter& printer)
{
    const int dpi = printer.resolution();
    const QRect full = printer.pageLayout().fullRectPixels(dpi);
    const QRect paint = printer.pageLayout().paintRectPixels(dpi);
    // The paint rectangle's top-left corner is the margin on each side, so it is taken off twice
    // from the full page size.
    return PrintScale(full.width(), full.height(), paint.left(), paint.top());
}

void CRvIOChkView::OnPrint(CPlotCanvas& dc, int scale)
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    // A scale of zero or less still draws at 1.
    const int s = std::max(scale, 1);
    CIOTimeChart chart(kPaperWidth, kPaperPlotWidth, kPaperHeight, kPaperLeft, kPaperBottom, s, doc->GetTypeCode(),
                       doc->m_pLink, doc->m_nIOParams);
    const CanvasPen oldPen = dc.SelectPen(CanvasPen::SolidPen(RGB(0, 255, 0), 4));
    // The font grows with the scale but stops at 140, reached at scale 7.
    const CanvasFont oldFont = dc.SelectFont({LoadStringId(IDS_IOCHK_CHART_FACE), std::min(20 * s, 140)});
    const UINT oldAlign = dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldText = dc.SetTextColor(RGB(0, 0, 0));
    chart.Draw(dc, doc->m_nViewMode, doc->SampleWords(), doc->SampleTimes(), doc->AuxValues(), doc->m_nScrollPos,
               doc->m_nRealTimeWindow, doc->ValidSampleCount(), doc->m_dwSelectMask, doc->m_bShowInterval,
               doc->m_dZoom);

    // The text block sits in the left column at x = 50 times the scale, each caption 15 units
    // above its value, down to y = 600 for the serial number.
    dc.SetTextAlign(TA_BASELINE | TA_LEFT);
    const int x = 50 * s;
    dc.TextOut(x, 475 * s, LoadStringId(IDS_IOCHK_PRINT_START));
    dc.TextOut(x, 490 * s, doc->m_strStartTime);
    dc.TextOut(x, 510 * s, LoadStringId(IDS_IOCHK_PRINT_STOP));
    dc.TextOut(x, 525 * s, doc->m_strStopTime);
    dc.TextOut(x, 550 * s, LoadStringId(IDS_IOCHK_PRINT_MEMO));
    dc.TextOut(x, 565 * s, doc->m_strMemo);
    dc.TextOut(x, 585 * s, LoadStringId(IDS_IOCHK_PRINT_SERIAL));
    dc.TextOut(x, 600 * s, doc->m_strSerialNo);

    // The pen, font and text settings are put back in the reverse order of their selection.
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
    dc.SelectPen(oldPen);
}

void CRvIOChkView::PrintTo(QPrinter* printer)
{
    QPainter painter(printer);
    // A painter that does not become active, such as when the printer fails to start, leaves the
    // page blank without an error.
    if (!painter.isActive())
        return;
    CPainterCanvas dc(&painter);
    OnPrint(dc, PrintScale(*printer));
}

void CRvIOChkView::OnFilePrint()
{
    CRvIOChkDoc* doc = GetIOChkDoc();
    if (!doc)
        return;
    CPrintSetDlg memo(this);
    memo.m_strMemo = doc->m_strMemo;
    // An empty memo is proposed as the model followed by the document title.
    if (memo.m_strMemo.isEmpty()) {
        const CRvSuiteDoc* settings = GetDocument();
        memo.m_strMemo = Format(QStringLiteral("%s %s"), doc->m_strModel, settings ? settings->GetTitle() : QString());
    }
    if (RunModal(memo) != IDOK)
        return;
    // The memo is kept only after OK, before the printer is chosen, and the modified flag is not
    // set for it.
    doc->m_strMemo = memo.m_strMemo;
    PrintAskingPrinter(this, [this](QPrinter* p) { PrintTo(p); });
}

void CRvIOChkView::OnFilePrintDirect()
{
    // Direct printing and the preview ask for no memo and use the document's current one.
    PrintOnAppPrinter([this](QPrinter* p) { PrintTo(p); });
}

void CRvIOChkView::OnFilePrintPreview()
{
    ShowPrintPreview(this, [this](QPrinter* p) { PrintTo(p); });
}
