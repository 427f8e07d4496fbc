#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "support/ScopedEnv.h"
#include "support/Watchdog.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The names of a folder's entries that were opened or read since the watch
// began (the folder itself is read to list it and does not count).
class OpenWatch {
public:
    explicit OpenWatch(const QString& folder) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_ACCESS);
    }
    ~OpenWatch()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool IsValid() const { return m_fd >= 0 && m_watch >= 0; }
    std::string Touched() const
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (const char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                if (!name.isEmpty() && !names.contains(name))
                    names << name;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return names.join(u' ').toStdString();
    }

private:
    int m_fd;
    int m_watch = -1;
};

// Opening a pipe for reading waits for a writer. Should the listing not have
// finished in time, a writer comes and goes, again and again, so a listing
// that opens the pipe fails the test instead of hanging it.
Watchdog PipeWatchdog(const QString& pipe)
{
    return Watchdog(std::chrono::seconds(20), std::chrono::milliseconds(100), [path = QFile::encodeName(pipe)] {
        const int fd = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            close(fd);
    });
}

bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(FileDialogs, ListingAFolderOpensNoneOfItsFiles)
{
    QTemporaryDir home;  // the dialog keeps its layout in the user's settings
    QTemporaryDir dir;
    ASSERT_TRUE(home.isValid() && dir.isValid());
    ScopedEnv env;
    env.Set("XDG_CONFIG_HOME", home.path());
    const QString folder = dir.path();
    // Only its contents tell what "notes" is: the toolkit would read them.
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/notes"), "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n"));
    ASSERT_TRUE(WriteFile(folder + QStringLiteral("/report.txt"), "text\n"));
    // The list shows no pipe, but the dialog asks about it all the same.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/pipe"), folder + QStringLiteral("/to-pipe")));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("sub")));

    OpenWatch watch(folder);
    ASSERT_TRUE(watch.IsValid());
    Watchdog watchdog = PipeWatchdog(folder + QStringLiteral("/pipe"));

    FileDialogRequest request;
    request.open = true;
    request.directory = folder;
    request.fileName = folder + QStringLiteral("/notes");  // selected at once, as a proposed name is
    const std::unique_ptr<QFileDialog> dlg = CreateFileDialog(request, nullptr);
    auto* model = dlg->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &loop, [&](const QString& path) {
        if (path == folder) {
            loaded = true;
            loop.quit();
        }
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(loaded);

    // Every row's icon and type, as the dialog's views ask for them.
    const QModelIndex root = model->index(folder);
    std::map<QString, std::string> types;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex name = model->index(row, 0, root);
        EXPECT_FALSE(name.data(Qt::DecorationRole).value<QIcon>().isNull()) << name.data().toString().toStdString();
        types[name.data().toString()] = model->index(row, 2, root).data().toString().toStdString();
    }
    EXPECT_FALSE(watchdog.Finish()) << "the listing hung on the pipe";
    EXPECT_EQ(watch.Touched(), "");
    ASSERT_TRUE(types.count(QStringLiteral("notes")) && types.count(QStringLiteral("report.txt")) &&
                types.count(QStringLiteral("sub")));
    // Names give types; contents do not.
    const QMimeDatabase mime;
    auto comment = [&mime](const char* name) { return mime.mimeTypeForName(QLatin1String(name)).comment().toStdString(); };
    EXPECT_EQ(types[QStringLiteral("report.txt")], comment("text/plain"));
    EXPECT_NE(types[QStringLiteral("notes")], comment("application/pdf"));
}
