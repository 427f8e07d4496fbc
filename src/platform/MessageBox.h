#pragma once
// Every message box of the program goes through these functions, so tests can
// answer them with a script and see exactly what the user would have seen.
#include "platform/Types.h"
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

// The dialog id under which the language modules hold the texts of the
// message boxes' buttons (control ids IDOK, IDCANCEL, IDYES, ...).
constexpr int kMessageBoxDialogId = 1;

struct MessageBoxRecord {
    int id = 0;          // string id, 0 when the box was given a plain text
    QString text;
    QString caption;
    UINT type = MB_OK;   // buttons | icon
    // false for a box that does not wait for its answer (RvMessageBoxNoWait)
    bool waits = true;
    // The window the box is shown over (MessageBoxParent), when one is.
    QPointer<QWidget> over{};
    UINT Buttons() const { return type & MB_TYPEMASK; }
    UINT Icon() const { return type & MB_ICONMASK; }
};

// The application title that captions boxes given no caption of their own:
// string 128 of the loaded language, unless the program set another.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// A box with the text of string id; the caption is the application title.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK);
// A box with a plain text; the caption is the application title.
int AfxMessageBox(const QString& text, UINT nType = MB_OK);
// A box owned by a window with its own caption (empty caption: application title).
int RvMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType);
// As above, remembering the string id the text came from.
int RvMessageBoxId(QWidget* owner, UINT id, const QString& text, const QString& caption, UINT nType);

// A box that does not wait for its answer: shown, and the call returns at
// once. While a command pumps events (a tuning run's waits), a box that waits
// would stop that command until the user answers it. A box of the same text
// already up comes to the front instead of a second one, and only the request
// that showed it gets its answer. done, when given, gets the answer once the
// user has given it (a box left up when the program ends gives none).
void RvMessageBoxNoWait(QWidget* owner, UINT id, const QString& text, const QString& caption, UINT nType,
                        std::function<void(int)> done = {});

// Ends the box on screen that shows this text with OK, as if the user had
// pressed it; false when no such box is up.
bool EndShownMessageBox(const QString& text);

// The window a box is shown over, always one on screen: its owner while that
// is shown and not minimised, else the modal window in front, else the owner's
// nearest shown ancestor (a box without an owner: the active window), else the
// main window (none when no window is shown). While a window that stays on top
// of the others is up (a progress box), a box of any other window is shown over
// that one instead, or it would open under it.
QWidget* MessageBoxParent(QWidget* owner);

// While it lives, boxes shown without an owner by the code it wraps are
// owned by window: what a modeless window's own work brings up (a command of
// the terminal, a button or a poll of the operation panel or the I/O display,
// the link's communication error among them) comes up in front of that
// window, wherever the program's active window is. It holds at the dispatch
// level where it was made: what that code dispatches meanwhile (another
// window's timer) is not its work.
class CMessageBoxOwner {
public:
    explicit CMessageBoxOwner(QWidget* window);
    ~CMessageBoxOwner();
    CMessageBoxOwner(const CMessageBoxOwner&) = delete;
    CMessageBoxOwner& operator=(const CMessageBoxOwner&) = delete;

    // The owner for a box shown now without one; null when none holds.
    static QWidget* Current();

private:
    QPointer<QWidget> m_window;
    int m_level;
    CMessageBoxOwner* m_outer;
};

// Called at the level of the code that shows a box waiting for the user's
// answer, before it is shown: what it returns lives while the box is up (a
// command that holds the driver lets it go meanwhile). An empty function
// removes it.
void SetBoxWaitScope(std::function<std::shared_ptr<void>()> scope);

// The box as it is shown for the record (caption, text, icon, buttons), not yet
// run; the caller owns it. Over a window that stays on top, the box does too.
// Shown, it centres itself over its owner's window, or over the nearest shown
// window above an owner not shown, else over the main window.
QMessageBox* NewMessageBox(QWidget* owner, const MessageBoxRecord& record);

// Answers the boxes shown while it lives (tests). Every box is recorded;
// answers are taken in order, and when none is left the default answer is used
// (IDOK for OK boxes and OK/Cancel, IDYES for Yes/No boxes, unless set). A
// box that does not wait gets its answer from the event loop, as on screen.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(int result) { m_answers.push_back(result); }
    void SetDefaultAnswer(int result) { m_default = result; }
    // Called for each box before it is answered (may inspect state).
    void OnBox(std::function<void(const MessageBoxRecord&)> f) { m_observer = std::move(f); }
    // Boxes of string id are recorded, then shown as on screen and left to
    // whoever answers them there (a test that keeps a box up).
    void ShowOnScreen(int id) { m_onScreen.push_back(id); }
    bool ShowsOnScreen(int id) const { return std::find(m_onScreen.begin(), m_onScreen.end(), id) != m_onScreen.end(); }

    const std::vector<MessageBoxRecord>& Records() const { return m_records; }
    std::vector<int> Ids() const;
    void Clear() { m_records.clear(); }

    int Respond(const MessageBoxRecord& record);
    void Record(const MessageBoxRecord& record);

private:
    std::vector<int> m_answers;
    std::vector<int> m_onScreen;
    std::vector<MessageBoxRecord> m_records;
    std::function<void(const MessageBoxRecord&)> m_observer;
    int m_default = 0;
    ScriptedMessageBoxes* m_previous;
};
