#include "platform/MessageBox.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/DialogTexts.h"
#include "platform/EventPump.h"
#include "platform/ModalCursor.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <algorithm>
#include <memory>

namespace {

// Set by the program only where it wants another title than the module's.
QString& Title()
{
    static QString title;
    return title;
}

QString CaptionOf(const MessageBoxRecord& r) { return r.caption.isEmpty() ? ApplicationTitle() : r.caption; }

// The title bar a window manager adds; a window it has not framed yet (or a
// frame reported without one) is taken to get one this high.
constexpr int kAssumedTitleBar = 32;

// A window's frame on screen, title bar included, also before the window
// manager has reported it.
QRect FrameOf(const QWidget& w)
{
    QRect frame = w.frameGeometry();
    const QRect client = w.geometry();
    if (!w.windowFlags().testFlag(Qt::FramelessWindowHint) && client.top() - frame.top() < kAssumedTitleBar / 2)
        frame.setTop(client.top() - kAssumedTitleBar);
    return frame;
}

// A box's frame of that size centred on the part of its owner's frame that
// is on the screen (on the screen when it has no owner), and whole on it.
QRect PlaceOver(const QRect& ownerFrame, const QRect& area, QSize size)
{
    QRect over = ownerFrame.intersected(area);
    if (over.isEmpty())
        over = ownerFrame.isEmpty() ? area : ownerFrame;
    QRect r(QPoint(0, 0), size);
    r.moveCenter(over.center());
    r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    return r;
}

bool StaysOnTop(const QWidget* w) { return w && w->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

QWidget* ShownMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && IsOnScreen(w))
            return w;
    return nullptr;
}

// The toolkit sizes a box to its text and buttons; a short text would cut
// the caption, so the box keeps at least the width the caption needs.
//
// The box places itself once it has its final size. The toolkit's own
// placement reads the owner where the window system last reported it (the
// top-left corner for a window the window manager has not placed yet), takes
// no title bar into account, and comes before the box widens for its caption:
// the box could open in the corner with its title bar off the screen. While
// the box is where it put itself, it follows its owner, so an owner the
// window manager places only after the box opened still gets it centred.
class CaptionWideMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent* event) override
    {
        // The box places itself once shown: the toolkit's own placement
        // would only move the window once more.
        if (event->type() == QEvent::Show && !event->spontaneous())
            setAttribute(Qt::WA_Moved, true);
        const bool result = QMessageBox::event(event);
        // The toolkit sets the box's size again on Show, LayoutRequest and
        // WindowTitleChange.
        switch (event->type()) {
        case QEvent::Show:
            KeepCaptionWidth();
            if (!event->spontaneous()) {
                FollowOwner();
                Place();
            }
            break;
        case QEvent::LayoutRequest:
        case QEvent::WindowTitleChange: KeepCaptionWidth(); break;
        case QEvent::Move:
        case QEvent::Resize: KeepPlace(); break;
        case QEvent::Hide:
            if (!event->spontaneous())
                StopFollowing();
            break;
        default: break;
        }
        return result;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_owner && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            KeepPlace();
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void KeepCaptionWidth()
    {
        const int width = CaptionWidth(windowTitle());
        if (this->width() < width)
            setFixedWidth(width);
    }

    void FollowOwner()
    {
        StopFollowing();
        // An owner not shown yet lies at the toolkit's default place: the box
        // goes over the nearest shown window above it, else the main window.
        QWidget* over = NearestShown(parentWidget());
        if (!over)
            over = ShownMainWindow();
        m_owner = over ? over->window() : nullptr;
        if (m_owner)
            m_owner->installEventFilter(this);
    }

    void StopFollowing()
    {
        if (m_owner)
            m_owner->removeEventFilter(this);
        m_owner = nullptr;
        m_placed = false;
    }

    // Placed again when the box or its owner changes, unless the user (or the
    // window manager) has put the box elsewhere.
    void KeepPlace()
    {
        if (!m_placed || m_placing || !isVisible())
            return;
        if (geometry().topLeft() != m_placedAt) {
            m_placed = false;
            return;
        }
        Place();
    }

    void Place()
    {
        QScreen* screen = m_owner && m_owner->screen() ? m_owner->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect frame = FrameOf(*this);
        const QRect target = PlaceOver(m_owner ? FrameOf(*m_owner) : QRect(), screen->availableGeometry(), frame.size());
        // The client area, not the frame: a window the window manager has not
        // framed yet would otherwise get its title bar above the place.
        m_placedAt = target.topLeft() + (geometry().topLeft() - frame.topLeft());
        m_placed = true;
        m_placing = true;
        setGeometry(QRect(m_placedAt, size()));
        m_placing = false;
        // Not the user's own place: showing the box again places it again.
        setAttribute(Qt::WA_Moved, false);
    }

    QPointer<QWidget> m_owner;
    QPoint m_placedAt;
    bool m_placed = false;
    bool m_placing = false;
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

// The answer of a box that ended with the toolkit's result rc; any other
// end (Escape, the title bar's close) is its Cancel, No, or only button.
int AnswerOf(const MessageBoxRecord& r, int rc)
{
    const std::vector<B> buttons = ButtonsOf(r);
    for (const B& b : buttons)
        if (rc == b.b)
            return b.id;
    for (int escape : {IDCANCEL, IDNO})
        for (const B& b : buttons)
            if (b.id == escape)
                return escape;
    return buttons[0].id;
}

int NoScreenAnswer(const MessageBoxRecord& r)
{
    return (r.Buttons() == MB_YESNO || r.Buttons() == MB_YESNOCANCEL) ? IDNO : IDCANCEL;
}

bool HasScreen() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

int ShowReal(QWidget* parent, const MessageBoxRecord& r)
{
    if (!HasScreen())
        return NoScreenAnswer(r);
    std::unique_ptr<QMessageBox> box(NewMessageBox(parent, r));
    return AnswerOf(r, box->exec());
}

// Marks the boxes that do not wait, so a second one of the same text finds the first.
constexpr char kNoWaitProperty[] = "rvMessageBoxNoWait";

QMessageBox* ShownNoWaitBox(const QString& text)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w))
            if (box->isVisible() && box->property(kNoWaitProperty).toBool() && box->text() == text)
                return box;
    return nullptr;
}

void Later(std::function<void(int)> done, int answer)
{
    if (done)
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done = std::move(done), answer] { done(answer); }, Qt::QueuedConnection);
}

std::function<std::shared_ptr<void>()>& BoxWaitScope()
{
    static std::function<std::shared_ptr<void>()> scope;
    return scope;
}

CMessageBoxOwner*& InnermostOwner()
{
    static CMessageBoxOwner* innermost = nullptr;
    return innermost;
}

// The window a box of owner is shown over, resolved at the caller's
// dispatch level (before the box's own).
QWidget* OverFor(QWidget* owner) { return MessageBoxParent(owner ? owner : CMessageBoxOwner::Current()); }

int Show(QWidget* owner, MessageBoxRecord r)
{
    r.caption = CaptionOf(r);
    r.over = OverFor(owner);
    const std::shared_ptr<void> whileUp = BoxWaitScope() ? BoxWaitScope()() : nullptr;
    const CModalCursor arrow;
    // What the box's answer dispatches is not the code that shows it.
    const CDispatchLevelUp up;
    if (ScriptedMessageBoxes* s = ActiveScript()) {
        if (!s->ShowsOnScreen(r.id))
            return s->Respond(r);
        s->Record(r);
    }
    return ShowReal(r.over.data(), r);
}

} // namespace

CMessageBoxOwner::CMessageBoxOwner(QWidget* window)
    : m_window(window), m_level(DispatchLevel()), m_outer(InnermostOwner())
{
    InnermostOwner() = this;
}

CMessageBoxOwner::~CMessageBoxOwner()
{
    for (CMessageBoxOwner** p = &InnermostOwner(); *p; p = &(*p)->m_outer) {
        if (*p == this) {
            *p = m_outer;
            break;
        }
    }
}

QWidget* CMessageBoxOwner::Current()
{
    const int level = DispatchLevel();
    for (const CMessageBoxOwner* o = InnermostOwner(); o; o = o->m_outer)
        if (o->m_level == level && o->m_window)
            return o->m_window.data();
    return nullptr;
}

void SetBoxWaitScope(std::function<std::shared_ptr<void>()> scope) { BoxWaitScope() = std::move(scope); }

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
    if (!IsOnScreen(parent)) {
        // The owner has gone (a dialog just closed), is not shown yet, or none
        // was given: the modal window in front, else the owner's nearest shown
        // ancestor; without an owner the active window; else the main window.
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* active = QApplication::activeWindow();
        if (IsOnScreen(modal))
            parent = modal;
        else if (owner)
            parent = NearestShown(owner);
        else if (IsOnScreen(active))
            parent = active;
        if (!parent)
            parent = ShownMainWindow();
    }
    if (StaysOnTop(parent))
        return parent;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (IsOnScreen(w) && StaysOnTop(w) && !qobject_cast<QMessageBox*>(w))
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

void ScriptedMessageBoxes::Record(const MessageBoxRecord& record)
{
    m_records.push_back(record);
    if (m_observer)
        m_observer(record);
}

int ScriptedMessageBoxes::Respond(const MessageBoxRecord& record)
{
    Record(record);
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

void RvMessageBoxNoWait(QWidget* owner, UINT id, const QString& text, const QString& caption, UINT nType,
                        std::function<void(int)> done)
{
    MessageBoxRecord r;
    r.id = static_cast<int>(id);
    r.text = text;
    r.caption = caption;
    r.caption = CaptionOf(r);
    r.type = nType;
    r.waits = false;
    r.over = OverFor(owner);
    if (ScriptedMessageBoxes* s = ActiveScript()) {
        if (!s->ShowsOnScreen(r.id)) {
            Later(std::move(done), s->Respond(r));
            return;
        }
        s->Record(r);
    }
    if (!HasScreen()) {
        Later(std::move(done), NoScreenAnswer(r));
        return;
    }
    // Asked again meanwhile, the box up says it: it comes to the front, and
    // its answer goes to the request that showed it.
    if (QMessageBox* shown = ShownNoWaitBox(text)) {
        shown->raise();
        shown->activateWindow();
        return;
    }
    QMessageBox* box = NewMessageBox(r.over.data(), r);
    box->setProperty(kNoWaitProperty, true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_QuitOnClose, false);
    box->setWindowModality(Qt::NonModal);
    QObject::connect(box, &QDialog::finished, box, [r, done = std::move(done)](int rc) {
        if (done)
            done(AnswerOf(r, rc));
    });
    box->show();
}

bool EndShownMessageBox(const QString& text)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || box->text() != text)
        return false;
    box->done(QMessageBox::Ok);
    return true;
}
