/*
 * Runs the dialog that lists the edit data's NC programs in two combo boxes, one for numbers and
 * one for memos, kept at one shared index. The selected program is shown in a plain-text edit. On
 * opening, each non-empty stored text is converted to edit form in place in m_strPrgText. Every
 * change in the edit is copied straight back there, and New, Change, Copy, Delete and Sample
 * rearrange the lists and that array. Only Commit, run once Close is confirmed, converts the
 * listed programs back to stored form. m_bFilling keeps the edit's change handler from storing
 * text while the dialog fills the edit itself.
 */
#include "editdata/HensyuDlg.h"

#include "editdata/EditDataNumbers.h"
#include "editdata/NcChangeDlg.h"
#include "editdata/NcCopyDlg.h"
#include "editdata/NcDelDlg.h"
#include "editdata/NcNewDlg.h"
#include "editdata/NcPrgEdit.h"
#include "editdata/NcSampleDlg.h"
#include "platform/DataExchange.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr int kNumberCombo = 1059;
constexpr int kMemoCombo = 1113;
constexpr int kPrgEdit = 1046;
constexpr int kExplanation = 1103;
// The same limit is set on the edit and checked again by DDV_MaxChars when data is exchanged.
constexpr int kMaxEditChars = 2000;

QString NumberText(int n)
{
    return Format(QStringLiteral("%d"), n);
}

} // namespace

CHensyuDlg::CHensyuDlg(QWidget* parent) : CDialog(139, parent)
{
    SetCaption(QStringLiteral("NC program editing"));
    m_cbNumber = NewControl<QComboBox>(kNumberCombo);
    m_cbMemo = NewControl<QComboBox>(kMemoCombo);
    m_editPrg = NewControl<CNcPrgEdit>(kPrgEdit);
    m_editPrg->SetLimitText(kMaxEditChars);
    m_editPrg->setMinimumSize(320, 240);
    m_explain = NewLabel(kExplanation, QString());
    m_explain->setWordWrap(true);
    QPushButton* ok = NewButton(IDOK, QStringLiteral("OK"));
    ok->hide();  // Enter outside the program edit still reaches it
    QPushButton* close = NewButton(IDCANCEL, QStringLiteral("Close"));
    QPushButton* newButton = NewButton(1060, QStringLiteral("New"));
    QPushButton* change = NewButton(1061, QStringLiteral("Change"));
    QPushButton* copy = NewButton(1071, QStringLiteral("Copy"));
    QPushButton* del = NewButton(1062, QStringLiteral("Delete"));
    QPushButton* sample = NewButton(1082, QStringLiteral("Sample"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(NewLabel(-1, QStringLiteral("Program number :")), 0, 0);
    grid->addWidget(m_cbNumber, 0, 1);
    grid->addWidget(NewLabel(-2, QStringLiteral("Memo :")), 1, 0);
    grid->addWidget(m_cbMemo, 1, 1);
    grid->addWidget(NewLabel(-3, QStringLiteral("NC program :")), 2, 0, 1, 2);
    grid->addWidget(m_editPrg, 3, 0, 1, 2);
    grid->addWidget(NewLabel(-4, QStringLiteral("Explanation :")), 4, 0);
    grid->addWidget(m_explain, 4, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {close, newButton, change, copy, del, sample, ok})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);

    // SetWindowText also fires textChanged, so OnUpdatePrgEdit stores whatever was just set under
    // the selected number unless m_bFilling is on.
    connect(m_editPrg, &QPlainTextEdit::textChanged, this, [this] { OnUpdatePrgEdit(); });
    connect(newButton, &QPushButton::clicked, this, [this] { OnNew(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(change, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(m_cbNumber, &QComboBox::activated, this, [this] { OnSelChangeNumber(); });
    connect(copy, &QPushButton::clicked, this, [this] { OnCopy(); });
    connect(sample, &QPushButton::clicked, this, [this] { OnSample(); });
    connect(m_cbMemo, &QComboBox::activated, this, [this] { OnSelChangeMemo(); });
    // eventFilter routes focus-in events on these three widgets to the OnSetFocus handlers, which
    // set the explanation text.
    m_cbNumber->installEventFilter(this);
    m_cbMemo->installEventFilter(this);
    m_editPrg->installEventFilter(this);
}

CHensyuDlg::~CHensyuDlg() = default;

QString CHensyuDlg::MemoOf(const QString& stored)
{
    // Only the first colon splits, so a memo holding a colon comes back cut at it. A text without
    // a colon has an empty memo.
    const qsizetype colon = stored.indexOf(u':');
    return colon < 0 ? QString() : stored.left(colon);
}

QString CHensyuDlg::ToEditForm(const QString& stored, int number)
{
    // A text without memo part (an imported program) counts as one with an empty memo.
    const qsizetype colon = stored.indexOf(u':');
    const qsizetype start = colon < 0 ? 0 : colon + 1;
    // The 2 skips the 'O' and the ';' around the number. For example, "Drill:O12;G00X0;G01Y5;"
    // with number 12 gives colon 5 and start 6, skips 4 characters, and yields
    // "G00X0;\r\nG01Y5;\r\n".
    QString body = stored.mid(start + 2 + NumberText(number).size());
    return body.replace(QStringLiteral(";"), QStringLiteral(";\r\n"));
}

QString CHensyuDlg::ToStoredForm(int number, const QString& memo, const QString& editText)
{
    QString body;
    body.reserve(editText.size());
    for (qsizetype i = 0; i < editText.size(); ++i) {
        // Each CR is dropped together with the character after it, the LF of a CR LF pair, so
        // "G00;\r\nG01;\r\n" becomes "G00;G01;". A lone CR takes the next character with it too.
        if (editText[i] == u'\r') {
            ++i;  // the CR and the character after it
            continue;
        }
        body += editText[i];
    }
    // This is the inverse of ToEditForm: memo "Drill", number 12 and "G00;\r\nG01;\r\n" give
    // "Drill:O12;G00;G01;".
    return memo + QStringLiteral(":O") + NumberText(number) + QStringLiteral(";") + body;
}

BOOL CHensyuDlg::RefusedLineRange(const QString& reply, const QString& editText, int& start, int& end)
{
    // An empty reply or "0" means the driver refused no line.
    if (reply.isEmpty() || reply == u"0")
        return FALSE;
    const long refused = LeadingLong(reply.section(u' ', 0, 0));
    const QStringList lines = editText.split(QStringLiteral("\r\n"));
    int last = static_cast<int>(lines.size()) - 1;
    if (last > 0 && lines[last].isEmpty())
        --last;  // the empty line after the last line break holds no block
    const int line = static_cast<int>(std::clamp<long>(refused - 2, 0, last));
    int pos = 0;
    for (int i = 0; i < line; ++i)
        pos += static_cast<int>(lines[i].size()) + 2;
    start = pos;
    end = pos + static_cast<int>(lines[line].size());
    if (line + 1 < lines.size())
        ++end;  // the CR before the next line's LF
    return TRUE;
}

void CHensyuDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kPrgEdit, m_strEditText);
    DDV_MaxChars(pDX, m_strEditText, kMaxEditChars);
    DDX_CBString(pDX, kNumberCombo, m_strNumberText);
    // Three characters cover every number from 0 to 999.
    DDV_MaxChars(pDX, m_strNumberText, 3);
    DDX_CBString(pDX, kMemoCombo, m_strMemoText);
}

BOOL CHensyuDlg::OnInitDialog()
{
    // Kept on through the base initialisation and the clears, so any edit text change they raise
    // is not stored into m_strPrgText.
    m_bFilling = true;
    CDialog::OnInitDialog();
    m_cbNumber->clear();
    m_cbMemo->clear();
    m_bFilling = false;
    // The edit takes the focus first, as the dialog opens; the marks below
    // then stay shown (the focus arriving when the window appears is that
    // same focus, not a new one).
    m_editPrg->setFocus();
    OnSetFocusPrgEdit();
    // eventFilter clears this flag on the edit's next focus-in and skips OnSetFocusPrgEdit that
    // one time.
    m_bOpeningFocus = true;

    const bool any = std::any_of(std::begin(m_strPrgText), std::end(m_strPrgText),
                                 [](const QString& t) { return !t.isEmpty(); });
    // With no program at all, the dialog asks for a first number at once. Cancelling that request
    // closes the whole dialog, while accepting it lists the number with an empty text.
    if (!any) {
        CNcNewDlg dlg(this);
        if (dlg.DoModal() != IDOK) {
            EndDialog(IDCANCEL);
            return FALSE;
        }
        AppendAndSelect(dlg.m_nNumber, dlg.m_strMemo);
        return FALSE;
    }
    // Each program is listed, shown and marked in turn, so a refused line in
    // any of them leaves its hint; the highest-numbered one stays shown. The
    // edit shows the working texts as they are: nothing to take back yet.
    m_bFilling = true;
    for (int n = 0; n < kPrograms; ++n) {
        if (m_strPrgText[n].isEmpty())
            continue;
        const QString memo = MemoOf(m_strPrgText[n]);
        // The text is converted in place: from here until Commit the array holds edit form, which
        // the selection handlers show as it is.
        m_strPrgText[n] = ToEditForm(m_strPrgText[n], n);
        m_cbNumber->addItem(NumberText(n));
        m_cbMemo->addItem(memo);
        SelectBoth(m_cbNumber->count() - 1);
        m_editPrg->SetWindowText(m_strPrgText[n]);
        MarkRefusedLine(n);
    }
    m_bFilling = false;
    return FALSE;
}

int CHensyuDlg::SelectedNumber() const
{
    if (m_cbNumber->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int n = m_cbNumber->currentText().toInt(&ok);
    // A text that does not parse, or that lies outside 0 to 999, gives -1 as if nothing were
    // selected.
    return ok && n >= 0 && n < kPrograms ? n : -1;
}

void CHensyuDlg::SelectBoth(int index)
{
    m_cbNumber->setCurrentIndex(index);
    m_cbMemo->setCurrentIndex(index);
}

void CHensyuDlg::RemoveItem(int index)
{
    const int selected = m_cbNumber->currentIndex();
    m_cbNumber->removeItem(index);
    m_cbMemo->removeItem(index);
    // When an item above the selection is removed, the selection moves up one, so it stays on the
    // same program; for example, removing index 1 with 3 selected selects 2.
    if (index == selected)
        SelectBoth(-1);
    else
        SelectBoth(index < selected ? selected - 1 : selected);
}

void CHensyuDlg::AppendAndSelect(int number, const QString& memo)
{
    m_cbNumber->addItem(NumberText(number));
    m_cbMemo->addItem(memo);
    SelectBoth(m_cbNumber->count() - 1);
}

void CHensyuDlg::ShowExplanation(UINT id)
{
    m_explain->setText(LoadStringId(id));
}

void CHensyuDlg::WarnNoNumber()
{
    RvMessageBoxId(this, 3014, LoadStringId(3014), LoadStringId(3053), MB_ICONWARNING);
}

void CHensyuDlg::MarkRefusedLine(int n)
{
    if (n < 0 || n >= kPrograms)
        return;
    int start = 0;
    int end = 0;
    const QString text = m_editPrg->WindowText();
    if (!RefusedLineRange(m_strPrgReply[n], text, start, end))
        return;
    // The edit holds a line break as one character: taking its CR takes the
    // break, so the selection reaches the next line's start.
    if (end > 0 && end < text.size() && text[end - 1] == u'\r' && text[end] == u'\n')
        ++end;
    m_editPrg->SetSel(start, end);
    m_editPrg->ScrollCaret();
    ShowExplanation(4082);
}

void CHensyuDlg::OnSelChangeNumber()
{
    // The memo list follows first, so the memo text read by UpdateData matches the chosen number.
    m_cbMemo->setCurrentIndex(m_cbNumber->currentIndex());
    if (!UpdateData(TRUE))
        return;
    const int n = SelectedNumber();
    // Showing the text fires textChanged, and OnUpdatePrgEdit stores the same text back under n.
    m_editPrg->SetWindowText(n >= 0 ? m_strPrgText[n] : QString());
    // This re-enables the edit that OnDelete disabled.
    m_editPrg->setEnabled(true);
}

void CHensyuDlg::OnSelChangeMemo()
{
    m_cbNumber->setCurrentIndex(m_cbMemo->currentIndex());
    if (!UpdateData(TRUE))
        return;
    const int n = SelectedNumber();
    m_editPrg->SetWindowText(n >= 0 ? m_strPrgText[n] : QString());
    m_editPrg->setEnabled(true);
}

void CHensyuDlg::OnUpdatePrgEdit()
{
    if (m_bFilling)
        return;
    // The copy happens on every change, so switching programs loses nothing. With no valid
    // selection the text is kept only in m_strEditText.
    if (UpdateData(TRUE)) {
        const int n = SelectedNumber();
        if (n >= 0)
            m_strPrgText[n] = m_strEditText;
    }
    m_editPrg->EmptyUndoBuffer();
}

void CHensyuDlg::OnSetFocusNumber()
{
    ShowExplanation(4079);
}

void CHensyuDlg::OnSetFocusMemo()
{
    ShowExplanation(4081);
}

void CHensyuDlg::OnSetFocusPrgEdit()
{
    ShowExplanation(4080);
    // Only the selected number is needed here; a text over the limit is
    // reported where it is taken, not each time the edit gets the focus
    // (the message box would hand the focus back and report it again).
    MarkRefusedLine(SelectedNumber());
}

void CHensyuDlg::OnNew()
{
    CNcNewDlg dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    // If the number is already listed and the user declines to replace it, nothing changes.
    if (!ReplaceListedNumber(dlg.m_nNumber))
        return;
    AppendAndSelect(dlg.m_nNumber, dlg.m_strMemo);
    // A replaced number's old text is discarded, and the new program starts empty.
    m_strPrgText[dlg.m_nNumber].clear();
    m_editPrg->SetWindowText(QString());
    m_editPrg->setEnabled(true);
    m_editPrg->setFocus();
}

BOOL CHensyuDlg::ReplaceListedNumber(int number)
{
    const int existing = m_cbNumber->findText(NumberText(number), Qt::MatchExactly);
    if (existing < 0)
        return TRUE;
    if (AfxMessageBox(3013, MB_OKCANCEL) != IDOK)
        return FALSE;
    RemoveItem(existing);
    return TRUE;
}

void CHensyuDlg::OnChange()
{
    if (!UpdateData(TRUE))
        return;
    const int oldNumber = SelectedNumber();
    if (oldNumber < 0) {
        WarnNoNumber();
        return;
    }
    CNcChangeDlg dlg(this);
    dlg.m_nNumber = oldNumber;
    dlg.m_strMemo = m_strMemoText;
    if (dlg.DoModal() != IDOK)
        return;
    if (!ReplaceListedNumber(dlg.m_nNumber))
        return;
    // When the existing item was the selected one, nothing is selected now.
    if (const int selected = m_cbNumber->currentIndex(); selected >= 0)
        RemoveItem(selected);
    // The edit text is taken before the lists change, because it becomes the text of the new
    // number.
    const QString text = m_strEditText;
    AppendAndSelect(dlg.m_nNumber, dlg.m_strMemo);
    // Clearing before assigning matters when the number stays the same: in the other order that
    // program would end up empty.
    m_strPrgText[oldNumber].clear();
    m_strPrgText[dlg.m_nNumber] = text;
    m_editPrg->setFocus();
}

void CHensyuDlg::OnCopy()
{
    if (!UpdateData(TRUE))
        return;
    const int number = SelectedNumber();
    if (number < 0) {
        WarnNoNumber();
        return;
    }
    CNcCopyDlg dlg(this);
    dlg.m_nNumber = number;
    dlg.m_strMemo = m_strMemoText;
    if (dlg.DoModal() != IDOK)
        return;
    if (!ReplaceListedNumber(dlg.m_nNumber))
        return;
    // The copy takes the source's current edit text, and the source stays listed under its own
    // number.
    const QString text = m_strEditText;
    AppendAndSelect(dlg.m_nNumber, dlg.m_strMemo);
    m_strPrgText[dlg.m_nNumber] = text;
    m_editPrg->setFocus();
}

void CHensyuDlg::OnDelete()
{
    if (!UpdateData(TRUE))
        return;
    const int number = SelectedNumber();
    if (number < 0) {
        WarnNoNumber();
        return;
    }
    CNcDelDlg dlg(this);
    dlg.m_strNumber = m_strNumberText;
    dlg.m_strMemo = m_strMemoText;
    if (dlg.DoModal() != IDOK)
        return;
    // Removing the selected item leaves both lists without a selection, so the edit is emptied and
    // disabled until another program is chosen.
    RemoveItem(m_cbNumber->currentIndex());
    m_strPrgText[number].clear();
    m_editPrg->SetWindowText(QString());
    m_editPrg->setEnabled(false);
    m_cbNumber->setFocus();
}

void CHensyuDlg::OnSample()
{
    if (!UpdateData(TRUE))
        return;
    const int number = SelectedNumber();
    if (number < 0) {
        WarnNoNumber();
        return;
    }
    CNcSampleDlg dlg(this);
    // A negative sample index means no sample was picked.
    if (dlg.DoModal() != IDOK || dlg.m_nSample < 0)
        return;
    // An empty edit takes the sample without asking; otherwise message 3015 must be confirmed. The
    // memo item is replaced at the same index, so both lists stay aligned.
    if (m_strEditText.isEmpty() || AfxMessageBox(3015, MB_OKCANCEL) == IDOK) {
        m_strEditText = CNcSampleDlg::SampleText(dlg.m_nSample);
        const int index = m_cbMemo->currentIndex();
        m_cbMemo->removeItem(index);
        m_cbMemo->insertItem(index, dlg.m_strSample);
        m_cbMemo->setCurrentIndex(index);
    }
    // This also runs when the user declined, and then it stores the edit text unchanged.
    m_strPrgText[number] = m_strEditText;
    m_editPrg->SetWindowText(m_strEditText);
    m_editPrg->setFocus();
}

void CHensyuDlg::OnOK()
{
    // Enter on a list reaches the hidden OK button: it asks as Close does.
    OnCancel();
}

void CHensyuDlg::OnCancel()
{
    // Declining keeps the dialog open, with every program still in edit form.
    if (AfxMessageBox(3016, MB_OKCANCEL) != IDOK)
        return;
    // Commit runs before EndDialog, so m_strPrgText holds stored forms once the dialog has closed.
    Commit();
    EndDialog(IDCANCEL);
}

void CHensyuDlg::Commit()
{
    // Only listed programs are converted. A slot that is not listed keeps its text, which is empty
    // for a deleted or renumbered program.
    for (int i = 0; i < m_cbNumber->count(); ++i) {
        bool ok = false;
        const int n = m_cbNumber->itemText(i).toInt(&ok);
        if (!ok || n < 0 || n >= kPrograms)
            continue;
        m_strPrgText[n] = ToStoredForm(n, m_cbMemo->itemText(i), m_strPrgText[n]);
    }
}

bool CHensyuDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only focus-in events are handled here, and every event still goes on to the base filter.
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_cbNumber)
            OnSetFocusNumber();
        else if (watched == m_cbMemo)
            OnSetFocusMemo();
        else if (watched == m_editPrg && !std::exchange(m_bOpeningFocus, false))
            OnSetFocusPrgEdit();
    }
    return CDialog::eventFilter(watched, event);
}
