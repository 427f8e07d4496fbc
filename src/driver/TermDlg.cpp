#include "driver/TermDlg.h"

#include "driver/MSCommDlg.h"
#include "platform/DataExchange.h"
#include "platform/EventPump.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/WindowStack.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kInputLimit = 2000;

// Columns a character takes in the fixed-pitch font: kana, kanji and the
// full-width forms take two, everything else (half-width kana too) one.
int Columns(QChar c)
{
    const char16_t u = c.unicode();
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3)
                   || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60)
                   || (u >= 0xFFE0 && u <= 0xFFE6);
    return wide ? 2 : 1;
}

// The list box's default tab stops: every 8 columns.
QString ExpandTabs(const QString& text)
{
    QString out;
    int column = 0;
    for (QChar c : text) {
        if (c == u'\t') {
            const int n = 8 - column % 8;
            out += QString(n, u' ');
            column += n;
        } else {
            out += c;
            column += Columns(c);
        }
    }
    return out;
}

} // namespace

CTermDlg::CTermDlg(CMSCommDlg* link, QWidget* parent, std::optional<CTermAccessCodes> codes)
    : CDialog(135, parent),
      m_view(this),
      m_session(link, m_view, codes ? *codes : CTermAccessCodes::Load(), this)
{
    SetCaption(QStringLiteral("Terminal mode"));
    m_lstCodes = NewControl<QListWidget>(IDC_CODE_LIST);
    m_lstCodes->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lstCodes->setMinimumHeight(180);
    m_cmbInput = NewControl<QComboBox>(IDC_INPUT);
    m_cmbInput->setEditable(true);
    m_cmbInput->setInsertPolicy(QComboBox::NoInsert);
    // What goes out is what was typed: no completion from the history, and a
    // typed text that equals a history entry does not select that entry when
    // typing ends (Enter or focus loss), which would show the old exchange as
    // the one just made.
    m_cmbInput->setCompleter(nullptr);
    QObject::disconnect(m_cmbInput->lineEdit(), SIGNAL(editingFinished()), m_cmbInput, nullptr);
    QObject::disconnect(m_cmbInput->lineEdit(), SIGNAL(returnPressed()), m_cmbInput, nullptr);
    m_cmbInput->setMaxVisibleItems(20);
    m_cmbInput->lineEdit()->setMaxLength(kInputLimit);
    m_lstReplies = NewControl<QListWidget>(IDC_REPLY_LIST);
    m_lstReplies->hide();

    auto readOnly = [this](int id) {
        auto* e = NewControl<QLineEdit>(id);
        e->setReadOnly(true);
        return e;
    };
    auto* exchange = new QGridLayout;
    exchange->addWidget(NewLabel(-1, QStringLiteral("Sending data")), 0, 1);
    exchange->addWidget(NewLabel(-2, QStringLiteral("Reception data")), 0, 2);
    exchange->addWidget(NewLabel(-3, QStringLiteral("Previous")), 1, 0);
    exchange->addWidget(readOnly(CTermSession::IDC_PREV_SENT), 1, 1);
    exchange->addWidget(readOnly(CTermSession::IDC_PREV_REPLY), 1, 2);
    exchange->addWidget(NewLabel(-4, QStringLiteral("Latest")), 2, 0);
    exchange->addWidget(readOnly(CTermSession::IDC_SENT), 2, 1);
    exchange->addWidget(readOnly(CTermSession::IDC_REPLY), 2, 2);
    exchange->setColumnStretch(1, 1);
    exchange->setColumnStretch(2, 2);

    auto* send = NewButton(IDC_SEND, QStringLiteral("Send"));
    send->setDefault(true);
    connect(send, &QPushButton::clicked, this, [this] { OnOK(); });
    auto* close = NewButton(IDCANCEL, QStringLiteral("Close"));
    close->setAutoDefault(false);

    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(NewLabel(-5, QStringLiteral("Communication code")));
    inputRow->addWidget(m_cmbInput, 1);
    inputRow->addWidget(send);

    auto* explanation = NewLabel(IDC_EXPLANATION, QString());
    explanation->setWordWrap(true);

    auto* box = new QVBoxLayout(this);
    box->addWidget(m_lstCodes, 1);
    box->addLayout(inputRow);
    box->addLayout(exchange);
    box->addWidget(explanation);
    box->addLayout(ButtonRow({close}));
    resize(640, 480);

    m_lstCodes->installEventFilter(this);
    m_cmbInput->installEventFilter(this);
    m_cmbInput->lineEdit()->installEventFilter(this);
    connect(m_lstCodes, &QListWidget::itemDoubleClicked, this, [this] { OnDblclkCodeList(); });
    connect(m_cmbInput, qOverload<int>(&QComboBox::activated), this, [this](int i) { OnSelchangeHistory(i); });
}

CTermDlg::~CTermDlg() = default;

BOOL CTermDlg::Create() { return OnInitDialog(); }

void CTermDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CODE_LIST, m_lstCodes);
    DDX_Control(pDX, IDC_INPUT, m_cmbInput);
    DDX_Control(pDX, IDC_REPLY_LIST, m_lstReplies);
    DDX_Text(pDX, IDC_INPUT, m_strInput);
    DDV_MaxChars(pDX, m_strInput, kInputLimit);
}

void CTermDlg::AddCodeLines(int from, int to)
{
    for (int line = from; line < to; ++line) {
        auto* item = new QListWidgetItem(ExpandTabs(CTermSession::CodeLineText(line)), m_lstCodes);
        item->setData(Qt::UserRole, CTermSession::CodeOfLine(line));
    }
}

BOOL CTermDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_lstCodes->clear();
    AddCodeLines(0, m_session.CodeLineCount());
    m_lstCodes->setCurrentRow(0);
    RefreshHistoryLists();
    if (m_listFont)
        m_lstCodes->setFont(*m_listFont);
    UpdateListExtent();
    m_cmbInput->setFocus(Qt::OtherFocusReason);
    return FALSE;
}

void CTermDlg::UpdateListExtent()
{
    const QFontMetrics metrics(m_lstCodes->font());
    int extent = 0;
    for (int i = 0; i < m_lstCodes->count(); ++i)
        extent = std::max(extent, metrics.horizontalAdvance(m_lstCodes->item(i)->text()) + metrics.averageCharWidth());
    m_nListExtent = extent;
    m_lstCodes->setMinimumWidth(std::min(extent, 720) + 2 * m_lstCodes->frameWidth() + 4);
}

void CTermDlg::RefreshHistoryLists()
{
    // Both lists hold the history entry for entry, then one blank entry, and
    // select that blank entry; the input is left empty.
    const QSignalBlocker quiet(m_cmbInput);
    m_cmbInput->clear();
    m_cmbInput->addItems(m_session.History());
    m_cmbInput->addItem(QStringLiteral(" "));
    m_cmbInput->setCurrentIndex(m_cmbInput->count() - 1);
    m_cmbInput->setEditText(QString());
    m_lstReplies->clear();
    m_lstReplies->addItems(m_session.Replies());
    m_lstReplies->addItem(QStringLiteral(" "));
    m_lstReplies->setCurrentRow(m_lstReplies->count() - 1);
}

bool CTermDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_lstCodes)
            OnSetfocusCodeList();
        else if (watched == m_cmbInput || watched == m_cmbInput->lineEdit())
            OnSetfocusHistory();
    }
    return CDialog::eventFilter(watched, event);
}

void CTermDlg::OnSetfocusHistory()
{
    m_bListFocus = 0;
    SetDlgItemText(IDC_EXPLANATION, LoadStringId(4260));
}

void CTermDlg::OnSetfocusCodeList()
{
    m_bListFocus = 1;
    SetDlgItemText(IDC_EXPLANATION, LoadStringId(4261));
}

void CTermDlg::OnDblclkCodeList()
{
    m_cmbInput->setEditText(CTermSession::CodeOfLine(m_lstCodes->currentRow()));
    m_cmbInput->setFocus(Qt::OtherFocusReason);
}

void CTermDlg::OnSelchangeHistory(int index) { m_session.SelectHistory(index); }

void CTermDlg::OnOK()
{
    if (m_bListFocus) {
        OnDblclkCodeList();
        return;
    }
    const QString text = m_cmbInput->currentText();
    if (!text.isEmpty() && text != u" ")
        SendCode();
}

void CTermDlg::SendCode()
{
    if (!UpdateData(TRUE))
        return;
    // The link's boxes about this command come up over the terminal.
    const CMessageBoxOwner over(this);
    const int linesBefore = m_lstCodes->count();
    if (m_session.SendCode(m_strInput)) {
        RefreshHistoryLists();
    } else if (m_session.IsAccessCode(m_strInput)) {
        m_cmbInput->setEditText(QString());
        if (m_session.CodeLineCount() > linesBefore) {
            AddCodeLines(linesBefore, m_session.CodeLineCount());
            UpdateListExtent();
        }
    }
    // Neither: refused while the driver is held. The text stays in the input,
    // to be sent once the driver is free.
    m_strInput.clear();
}

void CTermDlg::OnCancel()
{
    // A window kept above another one (the main window keeps the driver
    // dialogs above it) is minimised by the window manager together with
    // that one: it stays while asking, so the program never goes from sight.
    if (!IsKeptAbove(*this))
        showMinimized();
    // While a command pumps events (a tuning run's waits) a question that
    // waited would stop that command until it is answered.
    if (IsPumpingEvents()) {
        RvMessageBoxNoWait(nullptr, 3024, LoadStringId(3024), QString(), MB_OKCANCEL,
                           [self = QPointer<CTermDlg>(this)](int answer) {
                               if (self && answer == IDOK)
                                   self->EndDialog(IDCANCEL);
                           });
        return;
    }
    if (AfxMessageBox(3024, MB_OKCANCEL) == IDOK)
        EndDialog(IDCANCEL);
}
