#include "editdata/NcNumberDlg.h"

#include "editdata/NumberSpin.h"
#include "platform/DataExchange.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kExplanation = 1103;
constexpr int kMaxMemoChars = 50;

} // namespace

CNcNumberDlg::CNcNumberDlg(const Ids& ids, QWidget* parent) : CDialog(ids.dialog, parent), m_ids(ids)
{
    SetCaption(QString::fromUtf8(ids.caption));
    m_editNumber = NewControl<QLineEdit>(ids.number);
    m_spin = NewControl<CNumberSpin>(ids.spin);
    m_spin->SetBuddy(m_editNumber);
    m_editMemo = NewControl<QLineEdit>(ids.memo);
    m_explain = NewLabel(kExplanation, QString());
    m_explain->setWordWrap(true);
    // Wide enough for either explanation on one line.
    const QFontMetrics fm(m_explain->font());
    m_explain->setMinimumWidth(std::max({260, fm.horizontalAdvance(LoadStringId(ids.explainNumber)) + 4,
                                         fm.horizontalAdvance(LoadStringId(ids.explainMemo)) + 4}));
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    QPushButton* cancel = NewButton(IDCANCEL, QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(NewLabel(-1, QStringLiteral("Program number :")), 0, 0);
    auto* numberRow = new QHBoxLayout;
    numberRow->setSpacing(0);
    numberRow->addWidget(m_editNumber);
    numberRow->addWidget(m_spin);
    numberRow->addStretch(1);
    grid->addLayout(numberRow, 0, 1);
    grid->addWidget(ok, 0, 2);
    grid->addWidget(NewLabel(-2, QStringLiteral("Memo :")), 1, 0);
    grid->addWidget(m_editMemo, 1, 1);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(NewLabel(-3, QStringLiteral("Explanation :")), 2, 0);
    grid->addWidget(m_explain, 2, 1, 1, 2);
    m_editNumber->setMaximumWidth(80);

    m_editNumber->installEventFilter(this);
    m_editMemo->installEventFilter(this);
    // Only the user's changes are filtered; the dialog's own filling is not.
    connect(m_editMemo, &QLineEdit::textEdited, this, [this] { OnUpdateMemo(); });
}

CNcNumberDlg::~CNcNumberDlg() = default;

BOOL CNcNumberDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_spin->SetRange(0, 999);
    m_strMemoBefore = m_editMemo->text();
    return TRUE;
}

void CNcNumberDlg::ExchangeNumber(CDataExchange* pDX)
{
    DDX_IntText(pDX, m_ids.number, m_nNumber);
    DDX_Text(pDX, m_ids.number, m_nNumber);
    DDV_MinMaxInt(pDX, m_nNumber, 0, 999);
}

void CNcNumberDlg::ExchangeMemo(CDataExchange* pDX)
{
    DDX_Text(pDX, m_ids.memo, m_strMemo);
    DDV_MaxChars(pDX, m_strMemo, kMaxMemoChars);
}

void CNcNumberDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_ids.numberFirst) {
        ExchangeNumber(pDX);
        ExchangeMemo(pDX);
    } else {
        ExchangeMemo(pDX);
        ExchangeNumber(pDX);
    }
}

void CNcNumberDlg::OnUpdateMemo()
{
    // The memo control is tested itself, not through the whole dialog's data
    // exchange: a number that does not check yet must neither stop the filter
    // (the separator would reach the program text) nor report itself at every
    // keystroke in the memo.
    // Typing also stops at the memo's limit, as an edit with a text limit
    // does; a longer text the dialog was given is not cut (OK reports it).
    const QString memo = m_editMemo->text();
    const bool tooLong = memo.size() > kMaxMemoChars && memo.size() > m_strMemoBefore.size();
    if (tooLong || memo.contains(u';') || memo.contains(u':')) {
        const int caret = m_editMemo->cursorPosition();
        const int grew = static_cast<int>(memo.size() - m_strMemoBefore.size());
        m_editMemo->setText(m_strMemoBefore);
        m_editMemo->setCursorPosition(std::max(0, caret - grew));
    }
    // The next change can be taken back alone.
    m_strMemoBefore = m_editMemo->text();
}

bool CNcNumberDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_editNumber)
            m_explain->setText(LoadStringId(m_ids.explainNumber));
        else if (watched == m_editMemo)
            m_explain->setText(LoadStringId(m_ids.explainMemo));
    }
    return CDialog::eventFilter(watched, event);
}
