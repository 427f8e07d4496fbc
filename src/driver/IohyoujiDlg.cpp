#include "driver/IohyoujiDlg.h"

#include "driver/CCLinkMonitDlg.h"
#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A signal row of the template: its label (id, or 0 for a label of its own
// with only a compiled-in text) and its lamp.
struct SignalRow {
    int labelId;
    const char* label;
    int lamp;
};

const SignalRow kInputs[] = {
    {0, "5 Program No. selection (bit 0)", 200},
    {0, "6 Program No. selection (bit 1)", 202},
    {0, "7 Program No. selection (bit 2)", 204},
    {0, "8 Program No. selection (bit 3)", 206},
    {1321, " 9 Program number setting (2)", 208},
    {1215, "10 Program number setting(1)", 210},
    {0, "11 Reset", 212},
    {0, "12 Home positioning", 214},
    {0, "13 Start", 216},
    {1220, "14 Servo ON", 218},
    {1217, "15 Ready return", 220},
    {1218, "16 Answer", 222},
    {0, "17 Emergency Stop *", 224},
    {1219, "18 Brake release", 226},
};

const SignalRow kOutputs[] = {
    {0, "33 M code (bit 0)", 228},
    {0, "34 M code (bit 1)", 230},
    {0, "35 M code (bit 2)", 232},
    {0, "36 M code (bit 3)", 234},
    {0, "37 M code (bit 4)", 236},
    {0, "38 M code (bit 5)", 238},
    {0, "39 M code (bit 6)", 240},
    {0, "40 M code (bit 7)", 242},
    {0, "41 In-position", 244},
    {0, "42 Positioning completion", 246},
    {0, "43 Start input wait", 248},
    {0, "44 Alarm1 *", 250},
    {0, "45 Alarm2 *", 252},
    {1221, "46 Output 1 during index", 254},
    {1222, "47 Output 2 during index", 256},
    {1223, "48 Ready", 258},
    {1224, "49 Division position strobe", 260},
    {1225, "50 M code strobe", 262},
};

// A lamp. The control holds the lamp marks the display writes (strings 4083
// and 4084, "o" or "■" lit, blanks or "□" dark) and shows them as a round
// lamp, which reads the same in every language: lit green in the ON column,
// lit grey in the OFF column, dark as an empty ring. An emptied lamp shows
// nothing.
class LampLabel : public QLabel {
public:
    LampLabel(bool onColumn, QWidget* parent) : QLabel(parent), m_bOnColumn(onColumn)
    {
        setTextFormat(Qt::PlainText);
        setMinimumSize(24, 18);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (text().isEmpty())
            return;
        const QString litMark = LoadStringId(4083).trimmed();
        const bool lit = !litMark.isEmpty() && text().trimmed() == litMark;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = std::min(width(), height()) - 6;
        const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        p.setPen(QPen(QColor(96, 96, 96), 1.2));
        p.setBrush(!lit ? QColor(Qt::white) : m_bOnColumn ? QColor(32, 176, 64) : QColor(110, 110, 110));
        p.drawEllipse(r);
    }

private:
    bool m_bOnColumn;
};

} // namespace

CIohyoujiDlg::CIohyoujiDlg(CMSCommDlg* link, QWidget* parent)
    : CDialog(160, parent), m_view(this), m_rules(link, m_view, this)
{
    SetCaption(QStringLiteral("I/O display"));
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int nextTextId = -1;
    auto lamp = [&](int id) {
        // The ON control has the lamp's id, the OFF control the id after it.
        const bool onColumn = id % 2 == 0;
        auto* l = new LampLabel(onColumn, this);
        l->setObjectName(DlgItemObjectName(id));
        l->setFont(fixed);
        return l;
    };
    auto signalGroup = [&](const QString& title, const SignalRow* rows, int count) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->addWidget(NewLabel(nextTextId--, QStringLiteral("ON")), 0, 1);
        grid->addWidget(NewLabel(nextTextId--, QStringLiteral("OFF")), 0, 2);
        for (int i = 0; i < count; ++i) {
            const QString text = QString::fromLatin1(rows[i].label);
            grid->addWidget(NewLabel(rows[i].labelId ? rows[i].labelId : nextTextId--, text), i + 1, 0);
            grid->addWidget(lamp(rows[i].lamp), i + 1, 1);
            grid->addWidget(lamp(rows[i].lamp + 1), i + 1, 2);
        }
        grid->setColumnStretch(0, 1);
        return group;
    };
    auto* inputs = signalGroup(Text(nextTextId--, QStringLiteral("Input")), kInputs, 14);
    auto* outputs = signalGroup(Text(nextTextId--, QStringLiteral("Output")), kOutputs, 18);

    auto* input2 = NewControl<QGroupBox>(CIoDisplayRules::IDC_INPUT2_GROUP);
    input2->setTitle(Text(CIoDisplayRules::IDC_INPUT2_GROUP, QStringLiteral("Input 2")));
    auto* input2Row = new QHBoxLayout(input2);
    input2Row->addWidget(NewLabel(CIoDisplayRules::IDC_INPUT2_LABEL, QStringLiteral("Emergency Stop *")), 1);
    input2Row->addWidget(lamp(CIoDisplayRules::IDC_INPUT2_LAMP));
    input2Row->addWidget(lamp(CIoDisplayRules::IDC_INPUT2_LAMP + 1));

    auto* left = new QVBoxLayout;
    left->addWidget(inputs);
    left->addWidget(input2);
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addWidget(outputs);

    auto* fieldbus = NewButton(CIoDisplayRules::IDC_FIELDBUS, QStringLiteral("CC-Link"));
    connect(fieldbus, &QPushButton::clicked, this, [this] { OnFieldbusStatus(); });
    auto* box = new QVBoxLayout(this);
    box->addLayout(columns);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("Display")), fieldbus,
                              NewButton(IDCANCEL, QStringLiteral("Close"))}));

    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(kPollTimerId); });
}

CIohyoujiDlg::~CIohyoujiDlg() { m_timer.stop(); }

BOOL CIohyoujiDlg::Create() { return OnInitDialog(); }

BOOL CIohyoujiDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    RunWithWaitCursor([this] { m_rules.PrepareDriver(); });
    m_rules.BuildIoLabels();
    m_rules.EnableTypeControls();
    return TRUE;
}

void CIohyoujiDlg::StartPolling()
{
    m_timer.start(m_nPollInterval);
    m_nTimerId = kPollTimerId;
}

void CIohyoujiDlg::StopPolling()
{
    m_timer.stop();
    m_nTimerId = 0;
}

void CIohyoujiDlg::OnTimer(UINT nIDEvent)
{
    if (nIDEvent == 0 || nIDEvent != m_nTimerId)
        return;
    // One exchange at a time: a tick that comes while another exchange is
    // draining its command, or while a run's exchanges follow each other, is
    // skipped; the next tick polls. So is one the link would refuse, while
    // an operation or a run has it.
    CMSCommDlg* link = m_rules.Link();
    if ((link && (link->IsBusy() || !link->MayExchangeNow())) || !CDriverHold::MayExchange())
        return;
    const CMessageBoxOwner over(this);
    if (!m_rules.PollIo())
        StopPolling();
}

void CIohyoujiDlg::StartIfLinkOpen(bool buildLabels, bool onlyWhenStopped)
{
    const CMessageBoxOwner over(this);
    if (!EnsureLinkOpen(m_rules.Link(), m_view, [this] { m_rules.PrepareDriver(); }))
        return;
    if (buildLabels)
        m_rules.BuildIoLabels();
    if (!onlyWhenStopped || !IsPolling())
        StartPolling();
}

void CIohyoujiDlg::OnOK()
{
    if (CDriverHold::CheckExchange(this))
        StartIfLinkOpen(true, false);
}

void CIohyoujiDlg::OnCancel()
{
    StopPolling();
    CDialog::OnCancel();
}

// A click only wakes the poll, which waits while a run holds the driver.
void CIohyoujiDlg::OnLButtonDown()
{
    if (CDriverHold::MayExchange())
        StartIfLinkOpen(false, true);
}

void CIohyoujiDlg::OnContextMenu() { OnLButtonDown(); }

void CIohyoujiDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
    CDialog::mousePressEvent(event);
}

void CIohyoujiDlg::contextMenuEvent(QContextMenuEvent* event)
{
    OnContextMenu();
    event->accept();
}

void CIohyoujiDlg::OnFieldbusStatus()
{
    if (!CDriverHold::CheckExchange(this))
        return;
    const CMessageBoxOwner over(this);
    StopPolling();
    const CIoDisplayRules::FieldbusStatus status = m_rules.ReadFieldbusStatus();
    CCCLinkMonitDlg monitor(this);
    monitor.m_strBaud = status.baud;
    monitor.m_strOccupied = status.occupied;
    monitor.m_strStation = status.station;
    monitor.m_strErrors = status.errors;
    monitor.DoModal();
    StartPolling();
}
