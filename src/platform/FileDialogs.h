#pragma once
// Open and save file dialogs, in the form the program asks for them: open or
// save, a default extension, a proposed name, OFN_ flags and a filter text
// "Name(*.x)|*.x|Other(*.y;*.z)|*.y;*.z||". Tests answer them through
// ScriptedDialogs (platform/DialogRunner.h); unanswered ones are cancelled.
#include "platform/Types.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QFileDialog;
class QWidget;
struct FileDialogRequest;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;

// "Name(*.x)|*.x|Two(*.y;*.z)|*.y;*.z||" as file dialog name filters
// ("Name(*.x)", "Two(*.y;*.z) (*.y *.z)"): a name that already ends with its
// patterns in brackets is kept as it is.
QStringList FileFilterToNameFilters(const QString& filter);
// The path with ".ext" added when its file name has no extension.
QString ApplyDefaultExtension(const QString& path, const QString& defaultExt);
// The extension (without the point) that entry index of the filter names
// first, as "rvw" for "SBookWin(*.rvw)|*.rvw"; empty for "*.*", "*" or no entry.
QString FilterExtension(const QString& filter, int index);

// The folder a file dialog opens in: the folder of a proposed name that
// carries one, else the folder of the last file chosen in any file dialog
// while it exists, else the user's documents folder (home when there is none).
QString FileDialogStartFolder(const QString& fileName);
// Forgets the last folder (tests).
void ForgetFileDialogFolder();

// The dialog DoModal shows for a request, set up but not shown. Listing a
// folder opens none of its files: icons and type names come from each entry's
// name and kind alone (CFileKindIconProvider), so a pipe or a file whose
// reading never ends (/proc/kmsg) cannot hang the program.
std::unique_ptr<QFileDialog> CreateFileDialog(const FileDialogRequest& request, QWidget* parent);

class CFileDialog {
public:
    CFileDialog(BOOL bOpenFileDialog, const QString& defaultExt = QString(), const QString& fileName = QString(),
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const QString& filter = QString(),
                QWidget* parent = nullptr);

    // IDOK when the user chose a file, else IDCANCEL. Whichever dialog the
    // desktop shows, a chosen name is checked once the dialog returns: a name
    // that exists, as typed or with the extension added, is that file or
    // folder; one that names nothing and holds * or ? is a pattern that
    // filters the list; a folder is entered; a named pipe, a socket or a
    // device is refused; and with OFN_OVERWRITEPROMPT a save asks once before
    // replacing existing files, about the paths as they will be written. No
    // to that question shows the dialog again.
    int DoModal();
    // How a save's chosen path (with its default extension) becomes the path
    // the caller writes, when that adds to it; the checks are about the result.
    void SetFinalPath(std::function<QString(const QString&)> finalPath) { m_finalPath = std::move(finalPath); }
    // Every file a save writes for its final path, when that is not the path
    // alone (numbered files beside it): each is checked, and those that exist
    // are asked about in one question. GetPathName stays the path chosen.
    void SetWrittenPaths(std::function<QStringList(const QString&)> writtenPaths)
    {
        m_writtenPaths = std::move(writtenPaths);
    }

    QString GetPathName() const { return m_paths.isEmpty() ? QString() : m_paths.first(); }
    // The files the save chosen writes, as the question named them: what
    // SetWrittenPaths gave for the path chosen, else that path alone. The
    // caller writes these, not a list made again after the question.
    QStringList GetWrittenPaths() const { return m_written; }
    // Every chosen path, in the dialog's order (several with OFN_ALLOWMULTISELECT).
    QStringList GetPathNames() const { return m_paths; }
    QString GetFileName() const;   // name with extension
    QString GetFileExt() const;    // extension without the point
    QString GetFileTitle() const;  // name without the extension
    // The filter entry chosen in the dialog (0 the first).
    int GetFilterIndex() const { return m_nFilterIndex; }

    DWORD m_flags;

private:
    bool m_bOpen;
    QString m_defaultExt;
    QString m_fileName;
    QString m_filter;
    QWidget* m_parent;
    std::function<QString(const QString&)> m_finalPath;
    std::function<QStringList(const QString&)> m_writtenPaths;
    QStringList m_paths;
    QStringList m_written;
    int m_nFilterIndex = 0;
};

// Tests: while one lives and no script answers file dialogs, DoModal shows
// the toolkit's own dialog even where nothing could be seen (offscreen), and
// hands each showing, once its event loop runs, to the next step queued. A
// dialog that its step leaves open, or that finds no step left, is cancelled.
class ToolkitFileDialogDriver {
public:
    using Step = std::function<void(QFileDialog&)>;

    ToolkitFileDialogDriver();
    ~ToolkitFileDialogDriver();
    ToolkitFileDialogDriver(const ToolkitFileDialogDriver&) = delete;
    ToolkitFileDialogDriver& operator=(const ToolkitFileDialogDriver&) = delete;

    void Then(Step step) { m_steps.push_back(std::move(step)); }
    // How many times a dialog was shown.
    int Shown() const { return m_shown; }

    // Used by DoModal.
    static ToolkitFileDialogDriver* Active();
    void Drive(QFileDialog& dlg);

private:
    std::deque<Step> m_steps;
    int m_shown = 0;
    ToolkitFileDialogDriver* m_previous;
};
