/*
 * Builds the operation-order panel and connects its controls to CSetonRules, which works on the
 * link and on m_view. A precise QTimer drives the status poll. Each command button stops the poll,
 * runs its rule and restarts the poll. A click on the panel or the status button prepares the link
 * and restarts polling. OnInitDialog detects the driver and mode first, then rebuilds the tabs;
 * the gain tab and the servo gain read are added only for new-generation types. Ticks and commands
 * are skipped while the link is busy or CDriverHold refuses the exchange.
 */
#include "driver/SetonDlg.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "shell/common/NumericInput.h"

#include <QContextMenuEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

CSetonDlg::CSetonDlg(CMSCommDlg* link, QWidget* parent)
    : CDialog(174, parent), m_view(this), m_rules(link, m_view, this)
{
    using R = CSetonRules;
    SetCaption(QStringLiteral("Operation order menu"));
    // Captions without a control id take ids counting down from -1, one per call, so the order of
    // these calls fixes which id each text gets.
    int nextTextId = -1;

    m_tab = NewControl<QTabBar>(R::IDC_TAB);
    connect(m_tab, &QTabBar::currentChanged, this, [this] { OnTcnSelchangeTab(); });

    // Buttons are made without auto-default so none becomes the dialog's default button. A null
    // handler leaves the click unconnected for the caller.
    auto button = [this](int id, const char* text, void (CSetonDlg::*handler)()) {
        QPushButton* b = NewButton(id, QString::fromLatin1(text));
        b->setAutoDefault(false);
        if (handler)
            connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    auto* commands = new QGridLayout;
    commands->addWidget(button(R::IDC_AUTO_START, "Automatic operation starting", &CSetonDlg::OnBnClickedAutoStart), 0, 0);
    commands->addWidget(button(R::IDC_SINGLE_BLOCK, "Single block starting", &CSetonDlg::OnBnClickedSingleBlock), 0, 0);
    commands->addWidget(button(R::IDC_AUTO_STOP, "Automatic operation stopping", &CSetonDlg::OnBnClickedAutoStop), 1, 0);
    commands->addWidget(button(R::IDC_SELECT_PROGRAM, "Select program number", &CSetonDlg::OnBnClickedSelectProgram), 2, 0);
    commands->addWidget(button(R::IDC_BRAKE, "Brake operation", &CSetonDlg::OnBnClickedBrake), 2, 0);
    commands->addWidget(button(R::IDC_HOME_POSITIONING, "Home positioning", &CSetonDlg::OnBnClickedHomePositioning), 3, 0);
    commands->addWidget(button(R::IDC_HOME_OFFSET, "Home position offset amount", &CSetonDlg::OnBnClickedHomeOffset), 3, 0);
    commands->addWidget(button(R::IDC_SERVO_ON_OFF, "Servo On-Off", &CSetonDlg::OnBnClickedServoOnOff), 4, 0);
    // I/O Display runs no rule here; it only emits ioDisplayRequested.
    QPushButton* ioDisplay = button(R::IDC_IO_DISPLAY, "I/O Display", nullptr);
    connect(ioDisplay, &QPushButton::clicked, this, &CSetonDlg::ioDisplayRequested);
    commands->addWidget(ioDisplay, 4, 0);
    QPushButton* mdi = button(R::IDC_MDI, "MDI", nullptr);
    mdi->hide();
    commands->addWidget(mdi, 5, 0);

    // Servo gain page.
    auto* gainGroup = NewControl<QGroupBox>(R::IDC_GAIN_GROUP);
    gainGroup->setTitle(Text(R::IDC_GAIN_GROUP, QStringLiteral("Servo gain")));
    m_edit = NewControl<QLineEdit>(R::IDC_SERVO_GAIN);
    // Two characters cover the gain range; the width fits four digits plus a margin.
    m_edit->setMaxLength(2);
    m_edit->setMaximumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    connect(m_edit, &QLineEdit::textEdited, this, [this] { OnEnUpdateServoGain(); });
    m_spin = NewControl<QWidget>(R::IDC_SERVO_GAIN_SPIN);
    auto* spinBox = new QVBoxLayout(m_spin);
    spinBox->setContentsMargins(0, 0, 0, 0);
    spinBox->setSpacing(0);
    // Up gives +1 and down gives -1. Both auto-repeat while held and go through StepServoGain, so
    // they are clamped the same way.
    for (int delta : {1, -1}) {
        auto* arrow = new QToolButton(m_spin);
        arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFixedHeight(11);
        connect(arrow, &QToolButton::clicked, this, [this, delta] { StepServoGain(delta); });
        spinBox->addWidget(arrow);
    }
    m_slider = NewControl<QSlider>(R::IDC_SLIDER);
    m_slider->setOrientation(Qt::Horizontal);
    // A range of 0 to 32 with a tick every 4 gives ticks at 0, 4, ..., 32 under the three-point
    // scale label.
    m_slider->setRange(0, 32);
    m_slider->setTickPosition(QSlider::TicksBelow);
    m_slider->setTickInterval(4);
    auto* scale = NewLabel(R::IDC_SLIDER_SCALE, QStringLiteral("0                 16                32"));
    auto* gainRow = new QHBoxLayout;
    gainRow->addWidget(NewLabel(R::IDC_SERVO_GAIN_LABEL, QStringLiteral("Servo gain (1-32)")));
    gainRow->addWidget(m_edit);
    gainRow->addWidget(m_spin);
    auto* gainBox = new QVBoxLayout(gainGroup);
    gainBox->addLayout(gainRow);
    gainBox->addWidget(m_slider);
    gainBox->addWidget(scale);
    for (QWidget* w : {static_cast<QWidget*>(m_edit), m_spin, static_cast<QWidget*>(m_slider),
                       static_cast<QWidget*>(scale)})
        w->setParent(gainGroup);

    auto* valuesGroup = NewControl<QGroupBox>(R::IDC_GAIN_VALUES_GROUP);
    valuesGroup->setTitle(Text(R::IDC_GAIN_VALUES_GROUP, QStringLiteral("Gain")));
    auto* values = new QFormLayout(valuesGroup);
    auto valueLabel = [this, valuesGroup](int id) {
        QLabel* l = NewLabel(id, QString());
        l->setParent(valuesGroup);
        l->setMinimumWidth(60);
        return l;
    };
    values->addRow(NewLabel(1205, QStringLiteral("Integral gain")), valueLabel(R::IDC_INTEGRAL));
    values->addRow(NewLabel(1206, QStringLiteral("Proportional gain")), valueLabel(R::IDC_PROPORTIONAL));
    values->addRow(NewLabel(1207, QStringLiteral("Differential gain")), valueLabel(R::IDC_DIFFERENTIAL));
    values->addRow(NewLabel(R::IDC_GAIN_SWITCH_LABEL, QStringLiteral("Gain switch")), valueLabel(R::IDC_GAIN_SWITCH));

    auto* pageArea = new QVBoxLayout;
    pageArea->addLayout(commands);
    pageArea->addWidget(gainGroup);
    pageArea->addWidget(valuesGroup);
    pageArea->addStretch(1);

    // Status area.
    auto* status = new QFormLayout;
    // Status values are shown as plain text, so driver text is never read as rich text.
    auto statusText = [this](int id) {
        QLabel* l = NewLabel(id, QString());
        l->setTextFormat(Qt::PlainText);
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(110);
        return l;
    };
    auto* alarm = NewControl<QPlainTextEdit>(R::IDC_ALARM);
    alarm->setReadOnly(true);
    // About four lines fit: four line spacings plus 12 pixels.
    alarm->setMaximumHeight(alarm->fontMetrics().lineSpacing() * 4 + 12);
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Alarm")), alarm);
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Operation mode")), statusText(R::IDC_MODE));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Program number")), statusText(R::IDC_PROGRAM));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Actuator coordinates [pulse]")), statusText(R::IDC_POS_PULSE));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Actuator coordinates [deg]")), statusText(R::IDC_POS_DEGREE));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("User coordinates [pulse]")), statusText(R::IDC_USER_PULSE));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("User coordinates [deg]")), statusText(R::IDC_USER_DEGREE));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Position deviation amount")), statusText(R::IDC_DEVIATION));
    status->addRow(NewLabel(nextTextId--, QStringLiteral("Actuator temperature rise")), statusText(R::IDC_TEMPERATURE));
    // The countdown continues after the nine status captions (-1 to -9): the group caption takes
    // -10 and the three tab texts -11 to -13.
    auto* statusGroup = new QGroupBox(Text(nextTextId--, QStringLiteral("Operation situation")), this);
    // Kept for OnInitDialog, which rebuilds the tabs from these texts.
    m_strTabText[0] = Text(nextTextId--, QStringLiteral("1 page"));
    m_strTabText[1] = Text(nextTextId--, QStringLiteral("2 page"));
    m_strTabText[2] = Text(nextTextId--, QStringLiteral("Gain"));
    statusGroup->setLayout(status);

    auto* columns = new QHBoxLayout;
    columns->addLayout(pageArea);
    columns->addWidget(statusGroup, 1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(m_tab);
    box->addLayout(columns);
    QPushButton* close = NewButton(IDCANCEL, QStringLiteral("Close"));
    close->setAutoDefault(false);
    box->addLayout(ButtonRow({button(R::IDC_ALARM_RESET, "Alarm reset", &CSetonDlg::OnBnClickedAlarmReset),
                              button(R::IDC_STATUS_DISPLAY, "Display of operation situation",
                                     &CSetonDlg::OnBnClickedStatusDisplay),
                              close}));

    // Lays out page 0 before any tab exists; OnInitDialog lays it out again after the tabs are
    // rebuilt.
    m_rules.LayoutPage(0);
    m_timer.setTimerType(Qt::PreciseTimer);
    // Each timeout enters OnTimer with kPollTimerId, which acts only while StartPollTimer has
    // marked the poll as running.
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kPollTimerId); });
}

CSetonDlg::~CSetonDlg() { m_timer.stop(); }

// Create runs the same initialization as OnInitDialog.
BOOL CSetonDlg::Create() { return OnInitDialog(); }

BOOL CSetonDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Detection runs first, under the wait cursor, because the tabs and the gain read depend on
    // whether the detected type is new-generation.
    RunWithWaitCursor([this] { m_rules.DetectDriverAndMode(); });
    // Tab signals are blocked while the tabs are rebuilt, so removing and adding tabs triggers no
    // page layouts; the final LayoutPage(0) does it once.
    const QSignalBlocker quiet(m_tab);
    while (m_tab->count() > 0)
        m_tab->removeTab(0);
    m_tab->addTab(m_strTabText[0]);
    m_tab->addTab(m_strTabText[1]);
    if (m_rules.IsNewGenType()) {
        m_tab->addTab(m_strTabText[2]);
        m_edit->setMaxLength(2);
        // The gain is read before the slider takes its value from m_nServoGain.
        m_rules.ReadServoGain();
        m_slider->setRange(0, 32);
        m_slider->setValue(m_rules.m_nServoGain);
    }
    m_tab->setCurrentIndex(0);
    m_rules.LayoutPage(0);
    return TRUE;
}

void CSetonDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_IntText(pDX, CSetonRules::IDC_SERVO_GAIN, m_rules.m_nServoGain);
    DDX_Text(pDX, CSetonRules::IDC_SERVO_GAIN, m_rules.m_nServoGain);
    DDV_MinMaxInt(pDX, m_rules.m_nServoGain, 0, 32);
}

void CSetonDlg::StartPollTimer()
{
    // m_nTimerId marks the poll as running. A timeout that arrives after StopPollTimer has zeroed
    // it is ignored by OnTimer.
    m_timer.start(m_nPollInterval);
    m_nTimerId = kPollTimerId;
}

void CSetonDlg::StopPollTimer()
{
    m_timer.stop();
    m_nTimerId = 0;
}

void CSetonDlg::OnTimer(UINT nIDEvent)
{
    // Id 0 means stopped, so it never matches; any other mismatched id is a stale tick.
    if (nIDEvent == 0 || nIDEvent != m_nTimerId)
        return;
    // One exchange at a time: a tick that comes while another exchange is
    // draining its command, or while a run's exchanges follow each other, is
    // skipped; the next tick polls. So is one the link would refuse, while
    // an operation or a run has it.
    CMSCommDlg* link = m_rules.Link();
    // Without a link, only the driver hold is checked before PollStatus runs.
    if ((link && (link->IsBusy() || !link->MayExchangeNow())) || !CDriverHold::MayExchange())
        return;
    const CMessageBoxOwner over(this);
    // PollStatus is told whether the gain tab is showing. A false answer stops the poll until a
    // command, a click or the status button restarts it.
    if (!m_rules.PollStatus(m_tab->currentIndex() == CSetonRules::kGainTab))
        StopPollTimer();
}

void CSetonDlg::WithPollStopped(const std::function<void()>& work)
{
    // Every button here operates the driver, which a run or a score table
    // may hold: then nothing is sent, and the poll goes on as it was.
    if (!CDriverHold::CheckWrite(this))
        return;
    const CMessageBoxOwner over(this);
    // The poll is stopped so no poll exchange interleaves with the command. It is restarted
    // afterwards even if it was not running before.
    StopPollTimer();
    work();
    StartPollTimer();
}

void CSetonDlg::OnBnClickedAutoStart() { WithPollStopped([this] { m_rules.AutoStart(); }); }
void CSetonDlg::OnBnClickedAutoStop() { WithPollStopped([this] { m_rules.AutoStop(); }); }
void CSetonDlg::OnBnClickedSingleBlock() { WithPollStopped([this] { m_rules.SingleBlock(); }); }
// Handlers that need an answer from the user pass m_pPrompts to the rules.
void CSetonDlg::OnBnClickedSelectProgram() { WithPollStopped([this] { m_rules.SelectProgram(m_pPrompts); }); }
void CSetonDlg::OnBnClickedAlarmReset() { WithPollStopped([this] { m_rules.AlarmReset(); }); }
void CSetonDlg::OnBnClickedBrake() { WithPollStopped([this] { m_rules.Brake(m_pPrompts); }); }
void CSetonDlg::OnBnClickedHomePositioning() { WithPollStopped([this] { m_rules.HomePositioning(); }); }
void CSetonDlg::OnBnClickedServoOnOff() { WithPollStopped([this] { m_rules.ServoOnOff(m_pPrompts); }); }
void CSetonDlg::OnBnClickedHomeOffset() { WithPollStopped([this] { m_rules.HomeOffset(m_pPrompts); }); }

bool CSetonDlg::CheckLinkAndPrepare()
{
    // Passes DetectDriverAndMode to EnsureLinkOpen as the step that prepares the driver once the
    // link is checked.
    return EnsureLinkOpen(m_rules.Link(), m_view, [this] { m_rules.DetectDriverAndMode(); });
}

void CSetonDlg::OnBnClickedStatusDisplay()
{
    // Checks only that an exchange is allowed, unlike the command buttons, which use CheckWrite.
    if (!CDriverHold::CheckExchange(this))
        return;
    const CMessageBoxOwner over(this);
    StopPollTimer();
    // The poll stays stopped if the link cannot be prepared.
    if (CheckLinkAndPrepare())
        StartPollTimer();
}

void CSetonDlg::OnLButtonDown()
{
    // A click only wakes the poll, which waits while a run holds the driver.
    if (!CDriverHold::MayExchange())
        return;
    const CMessageBoxOwner over(this);
    // Starts only a stopped poll, so a click while polling does not restart the timer interval.
    if (CheckLinkAndPrepare() && !IsPolling())
        StartPollTimer();
}

// A right-click acts like a left click.
void CSetonDlg::OnContextMenu() { OnLButtonDown(); }

void CSetonDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
    // The base handler still receives every press.
    CDialog::mousePressEvent(event);
}

void CSetonDlg::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu();
    // Accepted, so the event does not propagate to the parent.
    event->accept();
}

// The page layout follows the tab index; the gain page is index kGainTab.
void CSetonDlg::OnTcnSelchangeTab() { m_rules.LayoutPage(m_tab->currentIndex()); }

void CSetonDlg::OnEnUpdateServoGain()
{
    const CMessageBoxOwner over(this);
    // Polling pauses while ServoGainEdited handles the text; the slider follows only when it
    // accepts.
    StopPollTimer();
    if (m_rules.ServoGainEdited(m_edit->text()))
        m_slider->setValue(m_rules.m_nServoGain);
    StartPollTimer();
}

void CSetonDlg::StepServoGain(int delta)
{
    // The up-down control moves the number in its edit within 1 to 32; the
    // edit then reports its change as typing does.
    const int value = std::clamp(CSetonRules::EditInt(m_edit->text()) + delta, 1, 32);
    // setText does not emit textEdited, so the handler is called directly.
    m_edit->setText(Format("%d", value));
    OnEnUpdateServoGain();
}

// OK only pulls the control values into the data through UpdateData(TRUE); it does not close the
// dialog.
void CSetonDlg::OnOK() { UpdateData(TRUE); }

void CSetonDlg::OnCancel()
{
    // The poll is stopped before the base class closes the dialog.
    StopPollTimer();
    CDialog::OnCancel();
}
