#include "platform/FileDialogs.h"
#include "platform/DialogRunner.h"
#include "platform/FileKindIconProvider.h"
#include "platform/ModalCursor.h"
#include "platform/UserFiles.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>

namespace {

QStringList Patterns(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    return text.split(separators, Qt::SkipEmptyParts);
}

QString StripPoint(const QString& ext) { return ext.startsWith(u'.') ? ext.mid(1) : ext; }

QString& LastFolder()
{
    static QString folder;
    return folder;
}

// Keeps the icon provider while the dialog's file list may ask it: a child
// added after the list, so it goes after the list.
class IconProviderOwner : public QObject {
public:
    explicit IconProviderOwner(QObject* dialog) : QObject(dialog) {}
    CFileKindIconProvider icons;
};

ToolkitFileDialogDriver*& ActiveDriver()
{
    static ToolkitFileDialogDriver* driver = nullptr;
    return driver;
}

// A typed name is a pattern only when it names nothing, as typed or with the
// extension the dialog adds, and holds * or ?: "axis[1].rva" or an existing
// "a*b" is a name.
bool IsPattern(const QString& path, const QString& defaultExt)
{
    return HasWildcard(QFileInfo(path).fileName()) && !QFileInfo::exists(path)
           && !QFileInfo::exists(ApplyDefaultExtension(path, defaultExt));
}

// The toolkit adds the default suffix to a typed name before it looks at it,
// and to open, refuses a name that does not exist with its own message. So a
// typed folder is entered here first ("data" would become "data.rva" and be
// saved beside the folder), and a pattern, or a name that exists only as
// typed, goes back to DoModal as typed. To open, a name that exists only with
// the extension of the file type chosen goes back with it ("doc1" opens
// "doc1.rva"), as a save adds it.
class ToolkitFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The path typed when it went back as typed (or with the extension
    // added to open), else empty.
    QString TypedPath() const { return m_typed; }
    // The caller's filter text, whose entries are the first name filters.
    void SetFilter(const QString& filter) { m_filter = filter; }

protected:
    void accept() override
    {
        m_typed.clear();
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Quoted names are several: the toolkit's to split.
        if (edit && !edit->text().isEmpty() && !edit->text().contains(u'"')) {
            const QFileInfo typed(QDir(directory()).absoluteFilePath(edit->text()));
            if (typed.isDir()) {
                setDirectory(typed.absoluteFilePath());
                edit->clear();
                return;
            }
            if (typed.exists() || IsPattern(typed.absoluteFilePath(), defaultSuffix())) {
                m_typed = typed.absoluteFilePath();
                QDialog::accept();
                return;
            }
            if (acceptMode() == AcceptOpen) {
                const QString withExt = ApplyDefaultExtension(typed.absoluteFilePath(), ChosenExtension());
                if (withExt != typed.absoluteFilePath() && QFileInfo::exists(withExt)) {
                    m_typed = withExt;
                    QDialog::accept();
                    return;
                }
            }
        }
        QFileDialog::accept();
    }

private:
    // The extension of the file type chosen, else the default suffix.
    QString ChosenExtension() const
    {
        const QString ext = FilterExtension(m_filter, static_cast<int>(nameFilters().indexOf(selectedNameFilter())));
        return ext.isEmpty() ? defaultSuffix() : ext;
    }

    QString m_typed;
    QString m_filter;
};

} // namespace

QString FileDialogStartFolder(const QString& fileName)
{
    const QFileInfo proposed(fileName);
    if (!fileName.isEmpty() && proposed.isAbsolute())
        return proposed.absolutePath();
    if (!LastFolder().isEmpty() && QFileInfo(LastFolder()).isDir())
        return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void ForgetFileDialogFolder() { LastFolder().clear(); }

QStringList FileFilterToNameFilters(const QString& filter)
{
    QStringList result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i];
        if (name.isEmpty())
            break;
        const QStringList patterns = Patterns(parts[i + 1]);
        const qsizetype open = name.lastIndexOf(u'(');
        if (open >= 0 && name.endsWith(u')')) {
            QStringList shown = Patterns(name.mid(open + 1, name.size() - open - 2));
            QStringList wanted = patterns;
            std::sort(shown.begin(), shown.end());
            std::sort(wanted.begin(), wanted.end());
            if (shown == wanted) {
                result << name;
                continue;
            }
        }
        result << name + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return result;
}

QString ApplyDefaultExtension(const QString& path, const QString& defaultExt)
{
    const QString ext = StripPoint(defaultExt);
    if (ext.isEmpty() || path.isEmpty() || QFileInfo(path).fileName().contains(u'.'))
        return path;
    return path + u'.' + ext;
}

QString FilterExtension(const QString& filter, int index)
{
    const QStringList parts = filter.split(u'|');
    const qsizetype at = 2 * static_cast<qsizetype>(index) + 1;
    if (index < 0 || at >= parts.size() || parts[at - 1].isEmpty())
        return QString();
    const QStringList patterns = Patterns(parts[at]);
    if (patterns.isEmpty())
        return QString();
    const QString& first = patterns.first();
    if (!first.startsWith(QStringLiteral("*.")))
        return QString();
    const QString ext = first.mid(2);
    return ext.contains(u'*') || ext.contains(u'?') ? QString() : ext;
}

std::unique_ptr<QFileDialog> CreateFileDialog(const FileDialogRequest& request, QWidget* parent)
{
    auto toolkit = std::make_unique<ToolkitFileDialog>(parent, QString(), request.directory);
    toolkit->SetFilter(request.filter);
    std::unique_ptr<QFileDialog> dlg = std::move(toolkit);
    // Straight after construction: the toolkit asks the provider from the
    // event loop, and selectFile below asks it about the proposed file at once.
    auto* owner = new IconProviderOwner(dlg.get());
    dlg->setIconProvider(&owner->icons);
    dlg->setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dlg->setFileMode(!request.open ? QFileDialog::AnyFile
                     : (request.flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                              : QFileDialog::ExistingFile);
    if (!request.nameFilters.isEmpty())
        dlg->setNameFilters(request.nameFilters);
    // A name saved without extension takes the one of the file type chosen in
    // the dialog.
    auto suffixFor = [filter = request.filter, defaultExt = request.defaultExt, names = request.nameFilters,
                      save = !request.open](const QString& nameFilter) {
        const QString ext = save ? FilterExtension(filter, static_cast<int>(names.indexOf(nameFilter))) : QString();
        return ext.isEmpty() ? defaultExt : ext;
    };
    dlg->setDefaultSuffix(suffixFor(dlg->selectedNameFilter()));
    QFileDialog* d = dlg.get();
    QObject::connect(d, &QFileDialog::filterSelected, d,
                     [d, suffixFor](const QString& nameFilter) { d->setDefaultSuffix(suffixFor(nameFilter)); });
    // DoModal asks about replacing a file once the dialog has returned, about
    // the path with its extension, whatever dialog the desktop shows.
    dlg->setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dlg->selectFile(request.fileName);
    return dlg;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, const QString& defaultExt, const QString& fileName, DWORD flags,
                         const QString& filter, QWidget* parent)
    : m_flags(flags), m_bOpen(bOpenFileDialog != FALSE), m_defaultExt(StripPoint(defaultExt)),
      m_fileName(fileName), m_filter(filter), m_parent(parent)
{
}

int CFileDialog::DoModal()
{
    m_paths.clear();
    m_written.clear();
    FileDialogRequest request;
    request.open = m_bOpen;
    request.defaultExt = m_defaultExt;
    request.fileName = m_fileName;
    request.flags = m_flags;
    request.filter = m_filter;
    request.nameFilters = FileFilterToNameFilters(m_filter);
    request.directory = FileDialogStartFolder(m_fileName);
    const qsizetype ownFilters = request.nameFilters.size();
    const QString proposedName = QFileInfo(m_fileName).fileName();

    const CModalCursor arrow;
    // The dialog comes back until it returns paths that may be used as they
    // are: a pattern, a folder, a special file or a file the user would not
    // replace shows it again.
    for (;;) {
        QStringList chosen;
        qsizetype filterIndex = 0;
        if (ScriptedDialogs* script = ScriptedDialogs::Active()) {
            const FileDialogAnswer answer = script->AnswerFile(request);
            if (answer.result != IDOK)
                return IDCANCEL;
            chosen = answer.paths;
            filterIndex = answer.filterIndex;
        } else if (ToolkitFileDialogDriver* driver = ToolkitFileDialogDriver::Active(); driver || DialogsCanBeShown()) {
            const std::unique_ptr<QFileDialog> dlg = CreateFileDialog(request, m_parent);
            if (request.nameFilters.size() > ownFilters) {
                dlg->selectNameFilter(request.nameFilters.last());
                dlg->setDefaultSuffix(m_defaultExt);
            }
            PlaceOverMainWindow(*dlg);
            if (driver)
                driver->Drive(*dlg);
            if (dlg->exec() != QDialog::Accepted)
                return IDCANCEL;
            const auto* toolkit = dynamic_cast<const ToolkitFileDialog*>(dlg.get());
            chosen = toolkit && !toolkit->TypedPath().isEmpty() ? QStringList{toolkit->TypedPath()}
                                                                : dlg->selectedFiles();
            filterIndex = request.nameFilters.indexOf(dlg->selectedNameFilter());
        } else {
            return IDCANCEL;
        }
        if (!(m_flags & OFN_ALLOWMULTISELECT) && chosen.size() > 1)
            chosen = chosen.mid(0, 1);
        if (chosen.isEmpty())
            return IDCANCEL;
        // A pattern typed into the dialog is an entry of its own, after the
        // caller's: it names no extension.
        const bool ownEntry = filterIndex >= 0 && filterIndex < ownFilters;
        m_nFilterIndex = ownEntry ? static_cast<int>(filterIndex) : 0;
        const QString chosenExt =
            m_bOpen || !ownEntry ? QString() : FilterExtension(m_filter, static_cast<int>(filterIndex));

        const QString ext = chosenExt.isEmpty() ? m_defaultExt : chosenExt;

        QStringList paths;
        QStringList allWritten;
        bool again = false;
        for (const QString& p : chosen) {
            const QFileInfo typed(p);
            if (IsPattern(p, ext)) {
                // The list shows what the pattern matches, as a file type would.
                request.directory = typed.absolutePath();
                request.nameFilters = request.nameFilters.mid(0, ownFilters);
                request.nameFilters << typed.fileName();
                request.fileName.clear();
                again = true;
                break;
            }
            // A file to open is the one that exists as typed, if any.
            QString path = m_bOpen && typed.exists() ? p : ApplyDefaultExtension(p, ext);
            if (m_finalPath && !m_bOpen)
                path = m_finalPath(path);
            const QFileInfo target(path);
            if (typed.isDir() || target.isDir()) {
                // A folder is entered, never opened or written as a file.
                request.directory = (typed.isDir() ? typed : target).absoluteFilePath();
                request.fileName = proposedName;
                again = true;
                break;
            }
            const QStringList written = m_writtenPaths && !m_bOpen ? m_writtenPaths(path) : QStringList{path};
            // The name chosen is refused as any file written would be, even
            // where only numbered files beside it are written.
            const QStringList checked = written.contains(path) ? written : QStringList{path} + written;
            if (std::any_of(checked.cbegin(), checked.cend(),
                            [this](const QString& w) { return RefuseSpecialFile(w, m_parent); })) {
                request.directory = target.absolutePath();
                request.fileName = proposedName;
                again = true;
                break;
            }
            if (!m_bOpen && (m_flags & OFN_OVERWRITEPROMPT) && !ConfirmReplace(written, m_parent)) {
                request.directory = target.absolutePath();
                request.fileName = typed.fileName();
                again = true;
                break;
            }
            paths << path;
            allWritten << written;
        }
        if (again)
            continue;
        m_paths = paths;
        m_written = allWritten;
        LastFolder() = QFileInfo(m_paths.front()).absolutePath();
        return IDOK;
    }
}

QString CFileDialog::GetFileName() const { return QFileInfo(GetPathName()).fileName(); }

QString CFileDialog::GetFileExt() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString CFileDialog::GetFileTitle() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

ToolkitFileDialogDriver::ToolkitFileDialogDriver() : m_previous(ActiveDriver()) { ActiveDriver() = this; }

ToolkitFileDialogDriver::~ToolkitFileDialogDriver() { ActiveDriver() = m_previous; }

ToolkitFileDialogDriver* ToolkitFileDialogDriver::Active() { return ActiveDriver(); }

void ToolkitFileDialogDriver::Drive(QFileDialog& dlg)
{
    ++m_shown;
    Step step;
    if (!m_steps.empty()) {
        step = std::move(m_steps.front());
        m_steps.pop_front();
    }
    QTimer::singleShot(0, &dlg, [&dlg, step = std::move(step)] {
        if (step)
            step(dlg);
        if (dlg.isVisible())
            dlg.reject();
    });
}
