#include "platform/FileDialogs.h"
#include "platform/DialogRunner.h"
#include "platform/FileKindIconProvider.h"
#include "platform/ModalCursor.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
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
    auto dlg = std::make_unique<QFileDialog>(parent, QString(), request.directory);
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
    if (!(request.flags & OFN_OVERWRITEPROMPT))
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
    FileDialogRequest request;
    request.open = m_bOpen;
    request.defaultExt = m_defaultExt;
    request.fileName = m_fileName;
    request.flags = m_flags;
    request.filter = m_filter;
    request.nameFilters = FileFilterToNameFilters(m_filter);
    request.directory = FileDialogStartFolder(m_fileName);

    const CModalCursor arrow;
    QStringList chosen;
    m_nFilterIndex = 0;
    if (ScriptedDialogs* script = ScriptedDialogs::Active()) {
        const FileDialogAnswer answer = script->AnswerFile(request);
        if (answer.result != IDOK)
            return IDCANCEL;
        chosen = answer.paths;
        m_nFilterIndex = answer.filterIndex;
    } else if (DialogsCanBeShown()) {
        const std::unique_ptr<QFileDialog> dlg = CreateFileDialog(request, m_parent);
        PlaceOverMainWindow(*dlg);
        if (dlg->exec() != QDialog::Accepted)
            return IDCANCEL;
        chosen = dlg->selectedFiles();
        m_nFilterIndex = std::max(0, static_cast<int>(request.nameFilters.indexOf(dlg->selectedNameFilter())));
    } else {
        return IDCANCEL;
    }
    if (!(m_flags & OFN_ALLOWMULTISELECT) && chosen.size() > 1)
        chosen = chosen.mid(0, 1);
    const QString chosenExt = m_bOpen ? QString() : FilterExtension(m_filter, m_nFilterIndex);
    for (const QString& p : chosen)
        m_paths << ApplyDefaultExtension(p, chosenExt.isEmpty() ? m_defaultExt : chosenExt);
    if (!m_paths.isEmpty())
        LastFolder() = QFileInfo(m_paths.front()).absolutePath();
    return m_paths.isEmpty() ? IDCANCEL : IDOK;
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
