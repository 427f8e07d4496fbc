#include "platform/TermiosSerialBackend.h"

#include "platform/ComPortMap.h"

#include <QSocketNotifier>
#include <asm/termbits.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what)
{
    throw CCommException(std::string(what) + ": " + std::strerror(errno));
}

void Configure(int fd, const SerialSettings& s)
{
    struct termios2 tio;
    if (ioctl(fd, TCGETS2, &tio) != 0)
        Fail("not a serial device");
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
        Fail("cannot apply the port settings");
}

} // namespace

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
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        Fail("cannot open the port");
    // A COM port belongs to one program at a time: a second link on the same
    // device would read half of every reply.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        Fail("the port is in use");
    }
    try {
        Configure(fd, settings);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ioctl(fd, TIOCEXCL);
    ioctl(fd, TCFLSH, TCIOFLUSH);
    m_fd = fd;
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
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Raw mode reads 0 both when nothing is waiting and after a hang-up.
        if (out.isEmpty() && ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) || HungUp()))
            throw CCommException("the device has gone away");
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
    pollfd p{m_fd, POLLIN, 0};
    int rc;
    do {
        rc = ::poll(&p, 1, static_cast<int>(ms));
    } while (rc < 0 && errno == EINTR);
}
