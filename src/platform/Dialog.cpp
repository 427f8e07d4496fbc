/*
 * Finds dialog controls by the object name "ctl<id>" and reads and writes their text the way the
 * program expects Windows controls to behave. CDialog builds on these helpers. RunModal calls
 * BeginRun, which clears the end state and runs OnInitDialog, and OnInitDialog loads the controls
 * through UpdateData(FALSE). OK saves and validates through UpdateData(TRUE) and ends the dialog
 * only on success. Cancel, Escape and closing the window all lead to OnCancel. EndDialog stores
 * the result before closing, so a run that never reaches exec, such as a scripted one, still has a
 * result.
 */
#include "platform/Dialog.h"
#include "platform/DataExchange.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

QString DlgItemObjectName(int id) { return QStringLiteral("ctl") + QString::number(id); }

int DlgItemId(const QObject* control)
{
    if (!control || !control->objectName().startsWith(QStringLiteral("ctl")))
        return 0;
    // toInt gives 0 for text that is not a number, so a name such as "ctlx" also yields 0.
    return control->objectName().mid(3).toInt();
}

QWidget* FindDlgItem(const QWidget* parent, int id)
{
    // findChild searches all descendants, so controls inside group boxes or nested widgets are
    // found too. With duplicate ids only one of them is returned.
    return parent ? parent->findChild<QWidget*>(DlgItemObjectName(id)) : nullptr;
}

QString ControlText(const QWidget* control)
{
    if (!control)
        return {};
    if (auto* e = qobject_cast<const QLineEdit*>(control))
        return e->text();
    // Multi-line edits hand out Windows line ends, as the rest of the program
    // counts and stores them.
    if (auto* e = qobject_cast<const QPlainTextEdit*>(control))
        return e->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto* e = qobject_cast<const QTextEdit*>(control))
        return e->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    if (auto* c = qobject_cast<const QComboBox*>(control))
        return c->currentText();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(control))
        return s->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    return control->windowTitle();
}

void SetControlText(QWidget* control, const QString& text)
{
    if (!control)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setText(text);
    } else if (auto* e = qobject_cast<QPlainTextEdit*>(control)) {
        QString t = text;
        e->setPlainText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* e = qobject_cast<QTextEdit*>(control)) {
        QString t = text;
        e->setPlainText(t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        // A non-editable combo box ignores the text; no item is picked by it.
        if (c->isEditable())
            c->setEditText(text);
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(control)) {
        // The text goes into the spin box's inner line edit, and interpretText then makes the spin
        // box's value follow it.
        if (auto* e = s->findChild<QLineEdit*>())
            e->setText(text);
        s->interpretText();
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(control)) {
        l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(control)) {
        g->setTitle(text);
    } else {
        control->setWindowTitle(text);
    }
}

int CaptionWidth(const QString& caption)
{
    // The window's icon on the left, its three buttons on the right and the
    // title's padding: about 132 pixels in a usual window manager's title bar.
    constexpr int kTitleBarRoom = 140;
    // For example, a caption 200 pixels wide in the application font asks for 340.
    return QFontMetrics(QApplication::font()).horizontalAdvance(caption) + kTitleBarRoom;
}

CDialog::CDialog(int templateId, QWidget* parent) : QDialog(parent), m_nIDTemplate(templateId)
{
    // Dialogs are named "dlg<id>", so they never clash with the "ctl<id>" names FindDlgItem looks
    // for.
    setObjectName(QStringLiteral("dlg") + QString::number(templateId));
}

CDialog::~CDialog() = default;

int CDialog::DoModal() { return RunModal(*this); }

QSize CDialog::sizeHint() const
{
    QSize size = QDialog::sizeHint();
    // Only a top-level dialog has a title bar, so an embedded one keeps the plain hint.
    if (isWindow())
        size.setWidth(std::max(size.width(), CaptionWidth(windowTitle())));
    return size;
}

void CDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Before showing, sizeHint covers the caption. While shown, a longer title only widens the
    // dialog and never narrows it.
    if (event->type() == QEvent::WindowTitleChange && isWindow() && isVisible()) {
        const int width = CaptionWidth(windowTitle());
        if (this->width() < width)
            resize(width, height());
    }
}

void CDialog::BeginRun()
{
    // The end state is cleared before OnInitDialog, because that may itself call EndDialog, and
    // RunModal then skips the run.
    m_bEnded = false;
    m_nModalResult = 0;
    OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

// Only CUserException is turned into FALSE; a logic_error for a missing or wrong control passes
// through to the caller.
BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    // On failure the dialog stays open, with the message already shown and the focus in the
    // failing control.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult)
{
    // The result is stored before done, so RunModal can read it even when no event loop runs.
    m_bEnded = true;
    m_nModalResult = nResult;
    QDialog::done(nResult);
}

QString CDialog::GetDlgItemText(int id) const { return ControlText(GetDlgItem(id)); }

void CDialog::SetDlgItemText(int id, const QString& text) { SetControlText(GetDlgItem(id), text); }

void CDialog::CheckDlgButton(int id, UINT nCheck)
{
    if (auto* c = GetDlgItemAs<QCheckBox>(id)) {
        c->setCheckState(nCheck == 2 ? Qt::PartiallyChecked : nCheck ? Qt::Checked : Qt::Unchecked);
    } else if (auto* b = GetDlgItemAs<QAbstractButton>(id)) {
        // Unchecking one button of an exclusive group needs the exclusivity off.
        const bool exclusive = b->autoExclusive();
        b->setAutoExclusive(false);
        b->setChecked(nCheck != 0);
        b->setAutoExclusive(exclusive);
    }
}

UINT CDialog::IsDlgButtonChecked(int id) const
{
    if (auto* c = GetDlgItemAs<QCheckBox>(id))
        return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
    if (auto* b = GetDlgItemAs<QAbstractButton>(id))
        return b->isChecked() ? 1 : 0;
    return 0;
}

QString CDialog::Text(int controlId, const QString& fallback) const
{
    return DialogText(m_nIDTemplate, controlId, fallback);
}

void CDialog::SetCaption(const QString& fallback) { setWindowTitle(Text(0, fallback)); }

// Only IDOK and IDCANCEL get handlers, and IDOK becomes the default button; buttons with other ids
// are left for the subclass to connect.
QPushButton* CDialog::NewButton(int id, const QString& fallbackText)
{
    auto* b = NewControl<QPushButton>(id);
    b->setText(Text(id, fallbackText));
    if (id == IDOK) {
        b->setDefault(true);
        connect(b, &QPushButton::clicked, this, [this] { OnOK(); });
    } else if (id == IDCANCEL) {
        connect(b, &QPushButton::clicked, this, [this] { OnCancel(); });
    }
    return b;
}

QLabel* CDialog::NewLabel(int id, const QString& fallbackText)
{
    auto* l = new QLabel(Text(id, fallbackText), this);
    // A label with an id of 0 or below gets no object name, so GetDlgItem cannot find it.
    if (id > 0)
        l->setObjectName(DlgItemObjectName(id));
    return l;
}

QHBoxLayout* CDialog::ButtonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons)
        row->addWidget(b);
    return row;
}

// Gives the dialog its whole top-level layout. The radios share one QButtonGroup, so DDX_Radio
// with the first choice's id reads the whole set in order.
void CDialog::LayOutRadioChoice(const QString& frameText, std::initializer_list<RadioChoice> choices)
{
    auto* frame = new QGroupBox(frameText, this);
    auto* inner = new QVBoxLayout(frame);
    auto* group = new QButtonGroup(this);
    for (const RadioChoice& c : choices) {
        auto* radio = NewControl<QRadioButton>(c.id);
        radio->setText(Text(c.id, QString::fromUtf8(c.fallbackText)));
        group->addButton(radio);
        inner->addWidget(radio);
    }
    auto* box = new QVBoxLayout(this);
    box->addWidget(frame);
    box->addLayout(ButtonRow({NewButton(IDOK, QStringLiteral("OK")), NewButton(IDCANCEL, QStringLiteral("Cancel"))}));
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    // The keypad modifier is dropped so that the keypad's Enter acts like Return.
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // A focused push button is pressed first. Otherwise the first visible default button is
        // pressed, and with none at all OnOK runs. A disabled button does nothing, but the key is
        // still consumed.
        QPushButton* button = qobject_cast<QPushButton*>(focusWidget());
        if (!button) {
            for (QPushButton* b : findChildren<QPushButton*>())
                if (b->isDefault() && b->isVisibleTo(this)) {
                    button = b;
                    break;
                }
        }
        if (!button)
            OnOK();
        else if (button->isEnabled())
            button->click();
        event->accept();
        return;
    }
    if (mods == Qt::NoModifier && event->key() == Qt::Key_Escape) {
        OnCancel();
        event->accept();
        return;
    }
    // Other keys, and Enter or Escape with modifiers, go through the ordinary QDialog handling.
    QDialog::keyPressEvent(event);
}
