#include "platform/MessageBox.h"
#include "platform/Dialog.h"
#include "platform/DialogTexts.h"
#include "platform/ModalCursor.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {

// Set by the program only where it wants another title than the module's.
QString& Title()
{
    static QString title;
    return title;
}

QString CaptionOf(const MessageBoxRecord& r) { return r.caption.isEmpty() ? ApplicationTitle() : r.caption; }

// The toolkit sizes a box to its text and buttons; a short text would cut
// the caption, so the box keeps at least the width the caption needs.
class CaptionWideMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        const bool result = QMessageBox::event(event);
        // The toolkit sets the box's size again on these.
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::LayoutRequest || type == QEvent::WindowTitleChange)
            KeepCaptionWidth();
        return result;
    }

private:
    void KeepCaptionWidth()
    {
        const int width = CaptionWidth(windowTitle());
        if (this->width() < width)
            setFixedWidth(width);
    }
};

ScriptedMessageBoxes*& ActiveScript()
{
    static ScriptedMessageBoxes* script = nullptr;
    return script;
}

struct B { QMessageBox::StandardButton b; int id; };

std::vector<B> ButtonsOf(const MessageBoxRecord& r)
{
    std::vector<B> buttons;
    switch (r.Buttons()) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    return buttons;
}

bool StaysOnTop(const QWidget* w) { return w && w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

// A box over a hidden or minimised window opens where nobody sees it, without
// its title bar, and cannot be answered.
bool OnScreen(const QWidget* w) { return w && w->isVisible() && !w->window()->isMinimized(); }

QWidget* ShownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && OnScreen(w))
            return w;
    return nullptr;
}

int ShowReal(QWidget* parent, const MessageBoxRecord& r)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return (r.Buttons() == MB_YESNO || r.Buttons() == MB_YESNOCANCEL) ? IDNO : IDCANCEL;
    std::unique_ptr<QMessageBox> box(NewMessageBox(parent, r));
    const std::vector<B> buttons = ButtonsOf(r);
    const int escape = box->standardButtons().testFlag(QMessageBox::Cancel) ? IDCANCEL
                       : box->standardButtons().testFlag(QMessageBox::No) ? IDNO : buttons[0].id;
    const int rc = box->exec();
    for (const B& b : buttons)
        if (rc == b.b)
            return b.id;
    return escape;
}

int Show(QWidget* owner, MessageBoxRecord r)
{
    r.caption = CaptionOf(r);
    const CModalCursor arrow;
    if (ScriptedMessageBoxes* s = ActiveScript())
        return s->Respond(r);
    return ShowReal(MessageBoxParent(owner), r);
}

} // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }

QString ApplicationTitle()
{
    if (!Title().isEmpty())
        return Title();
    const QString title = LoadStringId(128);
    return title.isEmpty() ? QStringLiteral("RvSuite") : title;
}

QWidget* MessageBoxParent(QWidget* owner)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return owner;
    QWidget* parent = owner;
    if (!OnScreen(parent)) {
        // The owner has gone (a dialog just closed) or none was given: the
        // modal window in front, the active one, else the main window.
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* active = QApplication::activeWindow();
        parent = OnScreen(modal) ? modal : OnScreen(active) ? active : ShownMainWindow();
    }
    if (StaysOnTop(parent))
        return parent;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (OnScreen(w) && StaysOnTop(w) && !qobject_cast<QMessageBox*>(w))
            return w;
    return parent;
}

QMessageBox* NewMessageBox(QWidget* owner, const MessageBoxRecord& r)
{
    auto* box = new CaptionWideMessageBox(owner);
    if (StaysOnTop(owner))
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box->setWindowTitle(CaptionOf(r));
    box->setText(r.text);
    switch (r.Icon()) {
    case MB_ICONERROR: box->setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box->setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box->setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<B> buttons = ButtonsOf(r);
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.b;
    box->setStandardButtons(set);
    // The buttons speak the interface's language, whatever the desktop's is.
    for (const B& b : buttons)
        if (QAbstractButton* button = box->button(b.b))
            button->setText(DialogText(kMessageBoxDialogId, b.id, button->text()));
    const size_t def = (r.type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box->setDefaultButton(buttons[def].b);
    return box;
}

int AfxMessageBox(UINT nIDPrompt, UINT nType)
{
    MessageBoxRecord r;
    r.id = static_cast<int>(nIDPrompt);
    r.text = LoadStringId(nIDPrompt);
    r.type = nType;
    return Show(nullptr, r);
}

int AfxMessageBox(const QString& text, UINT nType)
{
    MessageBoxRecord r;
    r.text = text;
    r.type = nType;
    return Show(nullptr, r);
}

int RvMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType)
{
    return RvMessageBoxId(owner, 0, text, caption, nType);
}

int RvMessageBoxId(QWidget* owner, UINT id, const QString& text, const QString& caption, UINT nType)
{
    MessageBoxRecord r;
    r.id = static_cast<int>(id);
    r.text = text;
    r.caption = caption;
    r.type = nType;
    return Show(owner, r);
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(ActiveScript()) { ActiveScript() = this; }
ScriptedMessageBoxes::~ScriptedMessageBoxes() { ActiveScript() = m_previous; }

std::vector<int> ScriptedMessageBoxes::Ids() const
{
    std::vector<int> ids;
    for (const auto& r : m_records)
        ids.push_back(r.id);
    return ids;
}

int ScriptedMessageBoxes::Respond(const MessageBoxRecord& record)
{
    m_records.push_back(record);
    if (m_observer)
        m_observer(record);
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    }
    if (m_default)
        return m_default;
    const UINT b = record.Buttons();
    return (b == MB_YESNO || b == MB_YESNOCANCEL) ? IDYES : IDOK;
}

bool EndShownMessageBox(const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->text() != text)
        return false;
    box->done(QMessageBox::Ok);
    return true;
}
