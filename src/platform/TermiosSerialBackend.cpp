#include "platform/TermiosSerialBackend.h"

#include "platform/Clock.h"
#include "platform/ComPortMap.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <asm/termbits.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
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

QString GroupOf(const QString& node)
{
    struct stat st;
    if (::stat(QFile::encodeName(node).constData(), &st) != 0)
        return QString();
    if (const group* g = ::getgrgid(st.st_gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(st.st_gid);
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
        f.group = GroupOf(node);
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

} // namespace

void TermiosSerialBackend::SetFaultInjector(FaultInjector injector)
{
    Injector() = std::move(injector);
}

QString TermiosSerialBackend::LockFilePath(const QString& deviceNode)
{
    // The folders, in order, where serial tools look for each other's locks.
    static const char* const kFolders[] = {"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                           "/tmp", "/var/tmp", "/var/lock/lockdev", "/run/lock"};
    QString name = deviceNode;
    if (name.startsWith(QStringLiteral("/dev/")))
        name.remove(0, 5);
    name.replace(u'/', u'_');
    for (const char* folder : kFolders) {
        const QFileInfo info(QString::fromLatin1(folder));
        if (info.isDir() && info.isWritable())
            return info.absoluteFilePath() + QStringLiteral("/LCK..") + name;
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
    std::unique_ptr<QLockFile> lock;
    const QString lockPath = LockFilePath(node);
    if (!lockPath.isEmpty()) {
        lock = std::make_unique<QLockFile>(lockPath);
        lock->setStaleLockTime(0);   // stale only when its process is gone
        if (!lock->tryLock(0)) {
            if (lock->error() == QLockFile::LockFailedError) {
                PortOpenFailure f;
                f.kind = PortOpenFailure::Busy;
                f.device = node;
                QString host;
                lock->getLockInfo(&f.holderPid, &host, &f.holder);
                throw CCommException("the port is in use", f);
            }
            lock.reset();   // no lock can be made here; the other guards still hold
        }
    }

    int fd = -1;
    if (const int err = Injected(Step::Open))
        errno = err;
    else
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        FailOpen(errno, node, "cannot open the port");
    const int lockErr = Injected(Step::Lock);
    if (lockErr || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = lockErr ? lockErr : errno;
        ::close(fd);
        FailOpen(err, node, "the port is in use");
    }
    try {
        Configure(fd, settings, node);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ioctl(fd, TIOCEXCL);
    AskLowLatency(fd);
    ioctl(fd, TCFLSH, TCIOFLUSH);
    m_fd = fd;
    m_lock = std::move(lock);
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
    m_lock.reset();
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
