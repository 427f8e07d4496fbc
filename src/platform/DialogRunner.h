#pragma once
// Every modal dialog runs through RunModal. In the program it runs the
// dialog's event loop (exec). A test installs ScriptedDialogs, which answers
// each run without a display: the dialog is handed, after its OnInitDialog ran,
// to the handler queued for its class; the handler fills controls or calls the
// dialog's handlers (OnOK runs the data exchange and its checks), and the run
// returns what the dialog ended with. A dialog the handler leaves open, and a
// dialog of a class nobody scripted, ends with IDCANCEL.
//
//     ScriptedDialogs script;
//     script.On<CPrintSetDlg>([](CPrintSetDlg& d) {
//         d.SetDlgItemText(1039, "memo");
//         d.OnOK();
//     });
//     script.Reply<CAboutDlg>(IDOK);       // ends it with IDOK, no OnOK
//     ... code under test ...
//     script.Records()                     // every run: class, template, result
//
// File dialogs (platform/FileDialogs.h) are answered by the same script.
#include "platform/Types.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <typeindex>
#include <vector>

class CDialog;
class QDialog;
class QWidget;

// What a file dialog was asked to show (recorded for tests).
struct FileDialogRequest {
    bool open = true;          // open dialog, else save dialog
    QString defaultExt;        // without the leading point
    QString fileName;          // the proposed name
    DWORD flags = 0;           // OFN_ flags
    QString filter;            // the "Name(*.x)|*.x||" text as given
    QStringList nameFilters;   // the same as file dialog name filters
    QString directory;         // the folder it opens in
};

int RunModal(CDialog& dlg);
int RunModal(QDialog& dlg);

// A dialog without an owner window opens centred on the program's main
// window (the visible main window of the application), not on the screen,
// unless the program placed it itself. One whose owner is not shown (yet)
// opens over the nearest shown window above that owner, else the main window.
void PlaceOverMainWindow(QWidget& dialog);

// Whether a window or widget is shown and its window not minimised: a box
// or dialog over it can be seen and answered.
bool IsOnScreen(const QWidget* w);
// The widget itself when it is on screen, else the nearest one above it that
// is: up through its window to the window that owns that one, and so on.
QWidget* NearestShown(QWidget* w);

// False where nobody could answer a dialog (no GUI, or an offscreen test run);
// an unscripted dialog then ends with IDCANCEL at once.
bool DialogsCanBeShown();

// The readable class name of a dialog object ("CPrintSetDlg").
QString DialogClassName(const QDialog& dlg);

struct DialogRunRecord {
    QString className;  // the dialog's class, "CFileDialog" for file dialogs
    int templateId = 0; // 0 for dialogs that are not CDialog
    int result = 0;
    bool scripted = false; // a handler answered it
};

// The answer to a file dialog: IDOK with the chosen paths, or IDCANCEL, and
// the filter entry the user left chosen (0 the first).
struct FileDialogAnswer {
    int result = IDCANCEL;
    QStringList paths;
    int filterIndex = 0;
};

class ScriptedDialogs {
public:
    using Handler = std::function<void(QDialog&)>;
    using FileHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers the next run of dialogs of class T (exactly T, not subclasses).
    template <class T, class F> void On(F handler)
    {
        m_once[std::type_index(typeid(T))].push_back([h = std::move(handler)](QDialog& d) { h(static_cast<T&>(d)); });
    }
    // Answers every run of class T that no queued handler answers.
    template <class T, class F> void OnEvery(F handler)
    {
        m_every[std::type_index(typeid(T))] = [h = std::move(handler)](QDialog& d) { h(static_cast<T&>(d)); };
    }
    // The next run of class T ends with result, without its OK or Cancel handling.
    template <class T> void Reply(int result) { On<T>([result](T& d) { EndWith(d, result); }); }

    // File dialogs, answered in the order they open.
    void ReplyFile(const QString& path) { ReplyFiles({path}); }
    void ReplyFiles(const QStringList& paths);
    void CancelFile();
    void OnFile(FileHandler handler) { m_files.push_back(std::move(handler)); }
    const std::vector<FileDialogRequest>& FileRequests() const { return m_fileRequests; }

    const std::vector<DialogRunRecord>& Records() const { return m_records; }
    // How many runs of dialogs of that class were recorded.
    int Count(const QString& className) const;
    void Clear();

    // Used by the runner.
    bool Answer(QDialog& dlg);
    FileDialogAnswer AnswerFile(const FileDialogRequest& request);
    void Record(const DialogRunRecord& record) { m_records.push_back(record); }
    static ScriptedDialogs* Active();

private:
    static void EndWith(QDialog& dlg, int result);

    std::map<std::type_index, std::deque<Handler>> m_once;
    std::map<std::type_index, Handler> m_every;
    std::deque<FileHandler> m_files;
    std::vector<FileDialogRequest> m_fileRequests;
    std::vector<DialogRunRecord> m_records;
    ScriptedDialogs* m_previous;
};
