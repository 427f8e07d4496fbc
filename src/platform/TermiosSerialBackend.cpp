#include "platform/TermiosSerialBackend.h"

#include "platform/Clock.h"
#include "platform/ComPortMap.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <asm/termbits.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <limits>
#include <linux/serial.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

TermiosSerialBackend::FaultInjector& Injector()
{
    static TermiosSerialBackend::FaultInjector injector;
    return injector;
}

// errno of a failure a test injects at this step, else 0.
int Injected(TermiosSerialBackend::Step step)
{
    return Injector() ? Injector()(step) : 0;
}

[[noreturn]] void Fail(const char* what)
{
    throw CCommException(std::string(what) + ": " + std::strerror(errno));
}

TermiosSerialBackend::OwnerLookup& OwnerLookupSeam()
{
    static TermiosSerialBackend::OwnerLookup lookup;
    return lookup;
}

bool StatOwner(const QString& node, TermiosSerialBackend::NodeOwner& owner)
{
    struct stat st;
    if (::stat(QFile::encodeName(node).constData(), &st) != 0)
        return false;
    const passwd* pw = ::getpwuid(st.st_uid);
    const group* gr = ::getgrgid(st.st_gid);
    owner.user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(st.st_uid);
    owner.group = gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(st.st_gid);
    owner.gid = st.st_gid;
    owner.mode = st.st_mode;
    return true;
}

// The advice for a device the user may not open: joining its group helps
// only when the group may read and write it, and the system's group 0 is
// not one to join.
void DescribeAccess(const QString& node, PortOpenFailure& f)
{
    TermiosSerialBackend::NodeOwner owner;
    const bool known = OwnerLookupSeam() ? OwnerLookupSeam()(node, owner) : StatOwner(node, owner);
    if (!known) {
        f.kind = PortOpenFailure::System;
        f.systemText = QString::fromLocal8Bit(std::strerror(EACCES));
        return;
    }
    f.owner = owner.user;
    f.group = owner.group;
    f.mode = static_cast<int>(owner.mode & 07777);
    f.groupMayUse = owner.gid != 0 && (owner.mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
}

// Why opening the device failed with errno err.
[[noreturn]] void FailOpen(int err, const QString& node, const char* what)
{
    PortOpenFailure f;
    f.device = node;
    switch (err) {
    case EACCES:
    case EPERM:
        f.kind = PortOpenFailure::Permission;
        DescribeAccess(node, f);
        break;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case EIO:   // a serial node without its hardware
        f.kind = PortOpenFailure::NoDevice;
        break;
    case EBUSY:
    case EWOULDBLOCK:
        f.kind = PortOpenFailure::Busy;
        break;
    default:
        f.kind = PortOpenFailure::System;
        f.systemText = QString::fromLocal8Bit(std::strerror(err));
        break;
    }
    throw CCommException(std::string(what) + ": " + std::strerror(err), f);
}

void Configure(int fd, const SerialSettings& s, const QString& node)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        FailOpen(errno, node, "not a serial device");
    tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | INPCK);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= CLOCAL | CREAD | BOTHER | (BOTHER << IBSHIFT);
    tio.c_cflag |= s.dataBits == 8 ? CS8 : s.dataBits == 6 ? CS6 : s.dataBits == 5 ? CS5 : CS7;
    switch (s.parity) {
    case 'o': tio.c_cflag |= PARENB | PARODD; break;
    case 'e': tio.c_cflag |= PARENB; break;
    case 'm': tio.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 's': tio.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    if (s.stopBits == u"2")
        tio.c_cflag |= CSTOPB;
    tio.c_ispeed = static_cast<speed_t>(s.baud);
    tio.c_ospeed = static_cast<speed_t>(s.baud);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (ioctl(fd, TCSETS2, &tio) != 0)
        FailOpen(errno, node, "cannot apply the port settings");
}

// USB adapters otherwise hold received bytes until their latency timer runs
// out (16 ms on common chips), adding that to every exchange. Drivers that do
// not know the flag, and pseudo-terminals, refuse it: that is no error.
void AskLowLatency(int fd)
{
    serial_struct ss;
    std::memset(&ss, 0, sizeof ss);
    if (ioctl(fd, TIOCGSERIAL, &ss) != 0 || (ss.flags & ASYNC_LOW_LATENCY))
        return;
    ss.flags |= ASYNC_LOW_LATENCY;
    ioctl(fd, TIOCSSERIAL, &ss);
}

// ---- lock files ----

TermiosSerialBackend::LockFolders& LockFoldersSeam()
{
    static TermiosSerialBackend::LockFolders folders = TermiosSerialBackend::SystemLockFolders();
    return folders;
}

QString LockName(const QString& deviceNode)
{
    QString name = deviceNode;
    if (name.startsWith(QStringLiteral("/dev/")))
        name.remove(0, 5);
    name.replace(u'/', u'_');
    return QStringLiteral("LCK..") + name;
}

// Blanks inside a lock's first line (what trimming it used to drop).
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The PID a lock names: leading blanks, 1 to 10 decimal digits, then the end,
// a blank or a line feed. Whatever follows is the holder's business: the
// classic "%10d\n", older minicom's "%10ld minicom user\n" and Qt's lock (PID,
// host and application on lines of their own) all read so. 0 for anything
// else, so that no other number ever reaches kill().
pid_t LockPid(const QByteArray& content)
{
    qsizetype i = 0;
    while (i < content.size() && IsBlank(content[i]))
        ++i;
    const qsizetype digits = i;
    qint64 pid = 0;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9'; ++i) {
        if (i - digits == 10)
            return 0;
        pid = pid * 10 + (content[i] - '0');
    }
    if (i == digits || (i < content.size() && content[i] != '\n' && !IsBlank(content[i])))
        return 0;
    return pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

// The start of a lock file, and which file it was; false when it cannot be read.
bool ReadLock(const QByteArray& path, QByteArray& content, struct stat& st)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buf[128];
    ssize_t n;
    do {
        n = ::read(fd, buf, sizeof buf);
    } while (n < 0 && errno == EINTR);
    const bool ok = n >= 0 && ::fstat(fd, &st) == 0;
    ::close(fd);
    content = ok ? QByteArray(buf, n) : QByteArray();
    return ok;
}

enum class LockState { None, Held, Stale };

// Whether the lock at path holds the port (pid: its holder, 0 when unknown).
// A stale one is removed, unless another program replaced it meanwhile.
LockState InspectLock(const QString& path, pid_t& pid)
{
    pid = 0;
    const QByteArray name = QFile::encodeName(path);
    QByteArray content;
    struct stat st;
    if (!ReadLock(name, content, st))
        return errno == ENOENT ? LockState::None : LockState::Held;
    pid = LockPid(content);
    // EPERM: the process runs, under another user.
    if (pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM))
        return LockState::Held;
    pid = 0;
    struct stat now;
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
        ::unlink(name.constData());
    return LockState::Stale;
}

QString ProcessName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

[[noreturn]] void FailBusy(const QString& node, pid_t holder)
{
    PortOpenFailure f;
    f.kind = PortOpenFailure::Busy;
    f.device = node;
    if (holder > 0) {
        f.holderPid = holder;
        f.holder = ProcessName(holder);
    }
    throw CCommException("the port is in use", f);
}

// Takes the port's lock for this process: its path, or empty when no lock
// folder may be written (the other guards still hold). Throws Busy when a
// running process holds a lock in any lock folder.
QString TakeLock(const QString& node)
{
    const QString name = LockName(node);
    const TermiosSerialBackend::LockFolders& folders = LockFoldersSeam();
    QStringList seen;   // each real folder once: /var/lock is usually /run/lock
    for (const QString& folder : folders.own + folders.others) {
        const QString real = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real) || !QFileInfo(real).isDir())
            continue;
        seen << real;
        pid_t pid = 0;
        if (InspectLock(real + u'/' + name, pid) == LockState::Held)
            FailBusy(node, pid);
    }

    const QString own = TermiosSerialBackend::LockFilePath(node);
    if (own.isEmpty())
        return QString();
    // Written whole under a temporary name and linked into place, so no tool
    // reads it half written; link() never replaces another's lock. The name
    // is one nobody could have taken before us: anyone may create files here.
    QByteArray temp = QFile::encodeName(QFileInfo(own).path() + QStringLiteral("/LTMP.XXXXXX"));
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct RemoveTemp {
        const QByteArray& path;
        ~RemoveTemp() { ::unlink(path.constData()); }
    } removeTemp{temp};
    char text[16];
    const int len = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(::getpid()));
    bool written = ::fchmod(fd, 0644) == 0 && ::write(fd, text, static_cast<size_t>(len)) == len;
    written = ::close(fd) == 0 && written;
    for (int attempt = 0; written && attempt < 3; ++attempt) {
        if (::link(temp.constData(), QFile::encodeName(own).constData()) == 0)
            return own;
        if (errno != EEXIST)
            break;
        // Another program made one since we looked.
        pid_t pid = 0;
        if (InspectLock(own, pid) == LockState::Held)
            FailBusy(node, pid);
    }
    return QString();
}

// Removes our lock; one that names another process is left alone.
void ReleaseLock(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = QFile::encodeName(path);
    QByteArray content;
    struct stat st;
    if (ReadLock(name, content, st) && LockPid(content) == ::getpid())
        ::unlink(name.constData());
}

// ---- a session's terminal ----

// The session whose controlling terminal the device open on fd is (its
// leader's PID), 0 when it is nobody's. The kernel answers TIOCGSID on a
// terminal only inside its own session, so the other sessions' terminals are
// read from their processes' status, as ps reads them.
pid_t SessionOfTerminal(int fd)
{
    pid_t sid = 0;
    if (ioctl(fd, TIOCGSID, &sid) == 0 && sid > 0)
        return sid;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode))
        return 0;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return 0;
    sid = 0;
    while (const dirent* entry = ::readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9')
            continue;
        char path[sizeof entry->d_name + 16];
        std::snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
        const int statFd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (statFd < 0)
            continue;
        char text[512];
        const ssize_t n = ::read(statFd, text, sizeof text - 1);
        ::close(statFd);
        if (n <= 0)
            continue;
        text[n] = '\0';
        // "pid (name) state ppid pgrp session tty_nr ...": the name may hold
        // blanks and brackets, so the fields start after the last ')'.
        const char* fields = std::strrchr(text, ')');
        int session = 0;
        unsigned tty = 0;
        if (!fields || std::sscanf(fields + 1, " %*c %*d %*d %d %u", &session, &tty) != 2 || tty == 0)
            continue;
        const unsigned ttyMajor = (tty >> 8) & 0xfff;
        const unsigned ttyMinor = (tty & 0xff) | ((tty >> 12) & 0xfff00);
        if (ttyMajor == major(st.st_rdev) && ttyMinor == minor(st.st_rdev) && session > 0) {
            sid = session;
            break;
        }
    }
    ::closedir(proc);
    return sid;
}

} // namespace

void TermiosSerialBackend::SetFaultInjector(FaultInjector injector)
{
    Injector() = std::move(injector);
}

void TermiosSerialBackend::SetOwnerLookup(OwnerLookup lookup)
{
    OwnerLookupSeam() = std::move(lookup);
}

TermiosSerialBackend::LockFolders TermiosSerialBackend::SystemLockFolders()
{
    // Ours goes where the classic tools put theirs; the others are where
    // QSerialPort and older tools may have put one.
    return {{QStringLiteral("/var/lock"), QStringLiteral("/run/lock")},
            {QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"), QStringLiteral("/var/spool/uucp"),
             QStringLiteral("/tmp"), QStringLiteral("/var/tmp"), QStringLiteral("/var/lock/lockdev")}};
}

void TermiosSerialBackend::SetLockFolders(LockFolders folders)
{
    LockFoldersSeam() = std::move(folders);
}

QString TermiosSerialBackend::LockFilePath(const QString& deviceNode)
{
    for (const QString& folder : LockFoldersSeam().own) {
        const QFileInfo info(folder);
        if (info.isDir() && info.isWritable())
            return info.canonicalFilePath() + u'/' + LockName(deviceNode);
    }
    return QString();
}

TermiosSerialBackend::TermiosSerialBackend() = default;

TermiosSerialBackend::~TermiosSerialBackend() { Close(); }

void TermiosSerialBackend::Open(int commPort, const SerialSettings& settings)
{
    const QString path = ComPortMap::DevicePath(commPort);
    if (path.isEmpty())
        throw CCommException("invalid port number");
    OpenDevice(path, settings);
}

void TermiosSerialBackend::OpenDevice(const QString& path, const SerialSettings& settings)
{
    if (m_fd >= 0)
        throw CCommException("the port is already open");
    const QString node = ComPortMap::DeviceNode(path);

    // A COM port belongs to one program at a time: a second link on the same
    // device would read half of every reply. The lock file comes first, as
    // with the other serial tools, so a port in use is not even opened.
    const QString lockPath = TakeLock(node);
    int fd = -1;
    try {
        if (const int err = Injected(Step::Open))
            errno = err;
        else
            fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            FailOpen(errno, node, "cannot open the port");
        // A shell's terminal is no driver's line: a COM link left behind by a
        // simulator that was killed may lead to a pseudo-terminal a shell has
        // since been given. Setting it raw and sending commands would wreck it.
        if (const pid_t session = SessionOfTerminal(fd)) {
            PortOpenFailure f;
            f.kind = PortOpenFailure::Terminal;
            f.device = node;
            f.holderPid = session;
            f.holder = ProcessName(session);
            throw CCommException("the device is a session's terminal", f);
        }
        const int lockErr = Injected(Step::Lock);
        if (lockErr || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            FailOpen(lockErr ? lockErr : errno, node, "the port is in use");
        Configure(fd, settings, node);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ReleaseLock(lockPath);
        throw;
    }
    ioctl(fd, TIOCEXCL);
    AskLowLatency(fd);
    ioctl(fd, TCFLSH, TCIOFLUSH);
    m_fd = fd;
    m_lockPath = lockPath;
    m_unsent.clear();
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { OnActivated(); });
}

void TermiosSerialBackend::Close()
{
    m_notifier.reset();
    if (m_fd >= 0) {
        ioctl(m_fd, TIOCNXCL);
        ::close(m_fd);
    }
    m_fd = -1;
    ReleaseLock(m_lockPath);
    m_lockPath.clear();
    m_unsent.clear();
}

bool TermiosSerialBackend::HungUp() const
{
    pollfd p{m_fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL));
}

void TermiosSerialBackend::OnActivated()
{
    // Level-triggered: the control takes the characters now. A device that
    // has gone away (the other end of a pseudo-terminal closed, a USB adapter
    // pulled) is reported once as an error event, after its last characters.
    if (HungUp()) {
        m_notifier->setEnabled(false);
        if (onReadable)
            onReadable();
        if (onError)
            onError(CommEvent::DeviceLost);
        return;
    }
    if (onReadable)
        onReadable();
}

QByteArray TermiosSerialBackend::ReadAvailable()
{
    QByteArray out;
    if (m_fd < 0)
        return out;
    char buf[4096];
    for (;;) {
        ssize_t n;
        if (const int err = Injected(Step::Read)) {
            errno = err;
            n = -1;
        } else {
            n = ::read(m_fd, buf, sizeof buf);
        }
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Raw mode reads 0 both when nothing is waiting and after a hang-up.
        if (out.isEmpty() && ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || HungUp()))
            throw CDeviceLostException("the device has gone away");
        break;
    }
    return out;
}

void TermiosSerialBackend::Flush()
{
    while (!m_unsent.isEmpty()) {
        const ssize_t n = ::write(m_fd, m_unsent.constData(), static_cast<size_t>(m_unsent.size()));
        if (n > 0) {
            m_unsent.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EIO || errno == ENODEV || errno == ENXIO))
            throw CDeviceLostException("the device has gone away");
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            Fail("write failed");
        break;
    }
}

void TermiosSerialBackend::Write(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw CCommException("the port is closed");
    m_unsent += bytes;
    Flush();
}

int TermiosSerialBackend::OutputPending()
{
    if (m_fd < 0)
        return 0;
    Flush();
    int queued = 0;
    if (ioctl(m_fd, TIOCOUTQ, &queued) != 0)
        queued = 0;
    if (queued > 0 || !m_unsent.isEmpty()) {
        // Let the line drain a little before the caller looks again.
        ::usleep(200);
    }
    return queued + static_cast<int>(m_unsent.size());
}

void TermiosSerialBackend::DiscardInput()
{
    if (m_fd >= 0)
        ioctl(m_fd, TCFLSH, TCIFLUSH);
}

void TermiosSerialBackend::DiscardOutput()
{
    m_unsent.clear();
    if (m_fd >= 0)
        ioctl(m_fd, TCFLSH, TCOFLUSH);
}

void TermiosSerialBackend::WaitForInput(DWORD ms)
{
    if (m_fd < 0)
        return;
    const DWORD start = GetTickCount();
    pollfd p{m_fd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, static_cast<int>(ms));
    } while (rc < 0 && errno == EINTR);
    // The wait is on the program's clock: one that did not move with the
    // real wait (a test's) is moved on, so a caller's time limit still comes.
    const DWORD passed = GetTickCount() - start;
    if (rc == 0 && passed < ms)
        Sleep(ms - passed);
}
