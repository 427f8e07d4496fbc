/*
 * Runs modal dialogs in one of three ways: through the toolkit's exec, through a test's
 * ScriptedDialogs handlers, or, with no real display, by cancelling them. A ScriptedDialogs object
 * makes itself the active script on construction and restores the one before it on destruction, so
 * scripts nest. While a script is active, each modal run and each file-dialog request is recorded
 * there for the tests to count. PlaceOverMainWindow positions a dialog before exec when its owner
 * is not yet on screen.
 */
#include "platform/DialogRunner.h"
#include "platform/Dialog.h"
#include "platform/EventPump.h"
#include "platform/ModalCursor.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <cxxabi.h>
#include <cstdlib>
#include <algorithm>
#include <memory>

namespace {

ScriptedDialogs*& ActiveScript()
{
    // The single active script, or nullptr when dialogs run for real.
    static ScriptedDialogs* script = nullptr;
    return script;
}

// Nobody could answer a dialog shown without a real display; such runs are
// cancelled rather than left waiting for ever.
bool NoDisplay()
{
    // A core-only application, without a GUI application object, has no display at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

bool DialogsCanBeShown() { return !NoDisplay(); }

bool IsOnScreen(const QWidget* w) { return w && w->isVisible() && !w->window()->isMinimized(); }

QWidget* NearestShown(QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (IsOnScreen(w))
            return w;
    return nullptr;
}

void PlaceOverMainWindow(QWidget& dialog)
{
    // A dialog that the program or the user has already moved keeps its place.
    if (dialog.testAttribute(Qt::WA_Moved))
        return;
    QWidget* owner = dialog.parentWidget();
    // Over a shown owner the toolkit centres the dialog itself.
    if (IsOnScreen(owner))
        return;
    // An owner not shown yet lies at the toolkit's default place, the screen's
    // corner: the dialog goes over the nearest shown window above it instead.
    QWidget* over = NearestShown(owner);
    if (over)
        over = over->window();
    // With no shown window above the owner, the first visible main window other than the dialog is
    // used.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!over && qobject_cast<QMainWindow*>(w) && w->isVisible() && w != &dialog)
            over = w;
    if (!over)
        return;
    // A dialog that gave itself a size keeps it.
    if (!dialog.testAttribute(Qt::WA_Resized))
        dialog.adjustSize();
    const QRect frame = over->frameGeometry();
    // Before the first showing the frame may not include the title bar yet, so the larger of frame
    // and client size is used.
    QRect r(QPoint(0, 0), dialog.frameGeometry().size().expandedTo(dialog.size()));
    r.moveCenter(frame.center());
    if (QScreen* screen = over->screen()) {
        const QRect area = screen->availableGeometry();
        // The dialog is kept inside the screen's free area. For example, with an area from x 0 to
        // 1919 and a width of 400, left stays between 0 and 1520. The max lets a dialog wider than
        // the area start at the area's left edge.
        r.moveLeft(std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
        r.moveTop(std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    }
    dialog.move(r.topLeft());
    // Placed by the program: a later showing keeps this place. Over an owner
    // not shown the toolkit would centre it on that owner again when shown.
    if (!owner)
        dialog.setAttribute(Qt::WA_Moved, false);
}

QString DialogClassName(const QDialog& dlg)
{
    const char* mangled = typeid(dlg).name();
    int status = 0;
    // The demangled name is freed with free; when demangling fails the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && name ? name.get() : mangled);
}

int RunModal(CDialog& dlg)
{
    // The arrow cursor and the raised dispatch level both last for the whole run, script answers
    // and exec included.
    const CModalCursor arrow;
    // What runs while the dialog is up is not the code that runs it.
    const CDispatchLevelUp up;
    dlg.BeginRun();
    ScriptedDialogs* script = ScriptedDialogs::Active();
    int result = IDCANCEL;
    bool scripted = false;
    // A dialog that ended during OnInitDialog is neither scripted nor shown.
    if (dlg.IsEnded()) {
        result = dlg.GetModalResult();  // ended by its own initialisation
    } else if (script) {
        scripted = script->Answer(dlg);
        // A handler that leaves the dialog open counts as cancelled, as does an active script with
        // no handler for this type.
        result = dlg.IsEnded() ? dlg.GetModalResult() : IDCANCEL;
    } else if (!NoDisplay()) {
        PlaceOverMainWindow(dlg);
        result = dlg.exec();
    }
    // With no display and no script, result stays IDCANCEL and the dialog is never shown.
    if (script)
        script->Record({DialogClassName(dlg), dlg.GetTemplateId(), result, scripted});
    return result;
}

int RunModal(QDialog& dlg)
{
    // CDialogs take the path above, so they get BeginRun and the IsEnded check.
    if (auto* c = dynamic_cast<CDialog*>(&dlg))
        return RunModal(*c);
    const CModalCursor arrow;
    const CDispatchLevelUp up;
    ScriptedDialogs* script = ScriptedDialogs::Active();
    if (!script) {
        if (NoDisplay())
            return IDCANCEL;
        PlaceOverMainWindow(dlg);
        return dlg.exec();
    }
    int ended = -1;
    // A plain QDialog stores its result only through finished; ended starts at -1 to mean "not
    // finished".
    const auto connection = QObject::connect(&dlg, &QDialog::finished, [&ended](int r) { ended = r; });
    const bool scripted = script->Answer(dlg);
    // The connection is removed before this function returns, so a later finished signal cannot
    // write to the local ended.
    QObject::disconnect(connection);
    const int result = ended >= 0 ? ended : IDCANCEL;
    script->Record({DialogClassName(dlg), 0, result, scripted});
    return result;
}

ScriptedDialogs::ScriptedDialogs() : m_previous(ActiveScript()) { ActiveScript() = this; }

ScriptedDialogs::~ScriptedDialogs() { ActiveScript() = m_previous; }

ScriptedDialogs* ScriptedDialogs::Active() { return ActiveScript(); }

void ScriptedDialogs::EndWith(QDialog& dlg, int result)
{
    // A CDialog is ended through EndDialog so that IsEnded and its result are set for RunModal.
    if (auto* c = dynamic_cast<CDialog*>(&dlg))
        c->EndDialog(result);
    else
        dlg.done(result);
}

bool ScriptedDialogs::Answer(QDialog& dlg)
{
    // Handlers are looked up by the dialog's exact dynamic type, so handlers for a base class do
    // not answer a subclass.
    const std::type_index type(typeid(dlg));
    Handler handler;
    auto once = m_once.find(type);
    // One-time handlers run first and in the order they were queued; only when none is left does
    // the standing handler for the type answer.
    if (once != m_once.end() && !once->second.empty()) {
        handler = std::move(once->second.front());
        once->second.pop_front();
    } else if (auto every = m_every.find(type); every != m_every.end()) {
        handler = every->second;
    }
    // false means nothing answered, and the dialog stays open.
    if (!handler)
        return false;
    handler(dlg);
    return true;
}

void ScriptedDialogs::ReplyFiles(const QStringList& paths)
{
    // The paths are captured by value, so the caller's list may change afterwards.
    m_files.push_back([paths](const FileDialogRequest&) { return FileDialogAnswer{IDOK, paths}; });
}

void ScriptedDialogs::CancelFile()
{
    m_files.push_back([](const FileDialogRequest&) { return FileDialogAnswer{IDCANCEL, {}}; });
}

FileDialogAnswer ScriptedDialogs::AnswerFile(const FileDialogRequest& request)
{
    // Every request is kept, whether or not an answer is queued for it.
    m_fileRequests.push_back(request);
    FileDialogAnswer answer;
    bool scripted = false;
    if (!m_files.empty()) {
        FileHandler handler = std::move(m_files.front());
        m_files.pop_front();
        answer = handler(request);
        scripted = true;
    }
    // An OK answer with no paths becomes a cancel.
    if (answer.result == IDOK && answer.paths.isEmpty())
        answer.result = IDCANCEL;
    m_records.push_back({QStringLiteral("CFileDialog"), 0, answer.result, scripted});
    return answer;
}

int ScriptedDialogs::Count(const QString& className) const
{
    int n = 0;
    // Matches whole class names exactly; file dialog answers are counted under "CFileDialog".
    for (const auto& r : m_records)
        n += r.className == className ? 1 : 0;
    return n;
}

void ScriptedDialogs::Clear()
{
    // Queued handlers stay; only the records and the file requests are cleared.
    m_records.clear();
    m_fileRequests.clear();
}
