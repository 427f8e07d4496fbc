// rvsim: a simulated driver on a pseudo-terminal, registered as a COM number
// so that RvSuite (and the end-to-end tests) reach it through the ordinary
// serial path.
//
//   rvsim [--series RP] [--com N] [--baud 9600] [--empty] [--serial TEXT]
//         [--resonance HZ] [--inertia RATIO] [--seed N]
//         [--fieldbus cclink|profibus|devicenet|ethercat|ethernetip]
//         [--resolver-kind 2|3] [--resolver-fault]
// The driver starts with three sample programs unless --empty is given. The
// other options set the simulated actuator (sim/README.md): its mechanical
// resonance in Hz (default 300), its load inertia as a multiple of the rotor's
// (0 to 200, default 5), the seed of its deterministic details (default 1), the
// fieldbus interface (RK, RP, NV and YP series; interface kind and the
// registers in parameters 61 and 103-105), the resolver kind and a faulty
// resolver whose readings the resolver check rejects.
//
// Both directions are paced at the baud rate: a command's characters take
// their wire time before the driver sees the line end, and the reply leaves
// one character at a time at the line rate. SIGTERM or SIGINT stops it and
// removes the COM registration.
#include "engine/SimEngine.h"
#include "platform/ComPortMap.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_stop = 0;
int g_wakePipe[2] = {-1, -1};

void OnSignal(int)
{
    g_stop = 1;
    const char c = 1;
    [[maybe_unused]] ssize_t n = ::write(g_wakePipe[1], &c, 1);
}

using Nanos = long long;

Nanos Now()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Nanos>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Wire bits per character from the terminal settings the host applied.
double BitsPerCharacter(int slaveFd)
{
    termios t;
    if (tcgetattr(slaveFd, &t) != 0)
        return 10.0;
    int data = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: data = 5; break;
    case CS6: data = 6; break;
    case CS7: data = 7; break;
    default: data = 8; break;
    }
    return 1.0 + data + ((t.c_cflag & PARENB) ? 1.0 : 0.0) + ((t.c_cflag & CSTOPB) ? 2.0 : 1.0);
}

void Usage()
{
    std::fprintf(stderr,
                 "usage: rvsim [--series %s] [--com N] [--baud B] [--empty] [--serial TEXT]\n"
                 "             [--resonance HZ] [--inertia RATIO] [--seed N]\n"
                 "             [--fieldbus %s]\n"
                 "             [--resolver-kind 2|3] [--resolver-fault]\n",
                 qPrintable(sim::SimEngine::SeriesNames().join(u'|')),
                 qPrintable(sim::SimEngine::FieldbusNames().join(u'|')));
}

// A number within [low, high], or nothing.
std::optional<double> Number(const QString& text, double low, double high)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < low || v > high)
        return std::nullopt;
    return v;
}

struct Outgoing {
    Nanos start;   // when the first character may begin on the wire
    QByteArray bytes;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString series = QStringLiteral("RP");
    int com = 0;
    long baud = 9600;
    bool empty = false;
    std::optional<double> resonance, inertia, seed;
    QString fieldbus;
    int resolverKind = 0;
    bool resolverFault = false;
    std::optional<QString> serial;
    bool bad = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size() && !bad; ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--series" && hasValue) {
            series = args[++i];
        } else if (a == u"--com" && hasValue) {
            com = args[++i].toInt();
        } else if (a == u"--baud" && hasValue) {
            baud = args[++i].toLong();
        } else if (a == u"--empty") {
            empty = true;
        } else if (a == u"--resonance" && hasValue) {
            resonance = Number(args[++i], 5.0, 1500.0);
            bad = !resonance;
        } else if (a == u"--inertia" && hasValue) {
            inertia = Number(args[++i], 0.0, sim::SimEngine::kMaxInertiaRatio);
            bad = !inertia;
        } else if (a == u"--seed" && hasValue) {
            seed = Number(args[++i], 0.0, 4294967295.0);
            bad = !seed || *seed != std::floor(*seed);
        } else if (a == u"--fieldbus" && hasValue) {
            fieldbus = args[++i].toLower();
            bad = !sim::SimEngine::FieldbusNames().contains(fieldbus);
        } else if (a == u"--resolver-kind" && hasValue) {
            const QString k = args[++i];
            resolverKind = k == u"2" ? 2 : k == u"3" ? 3 : 0;
            bad = resolverKind == 0;
        } else if (a == u"--resolver-fault") {
            resolverFault = true;
        } else if (a == u"--serial" && hasValue) {
            // The reply to "L89": one line, nothing that would end it early.
            serial = args[++i];
            bad = serial->isEmpty() || serial->contains(u'\r') || serial->contains(u'\n');
        } else {
            bad = true;
        }
    }
    const std::int16_t type = sim::SimEngine::TypeFromSeriesName(series);
    if (bad || type == 0 || baud <= 0 || com < 0 || com > ComPortMap::MaxPort) {
        Usage();
        return 2;
    }
    sim::SimEngine engine(type);
    engine.SetKeepTranscript(false);
    if (!fieldbus.isEmpty() && engine.MParam(1020).isEmpty()) {
        std::fprintf(stderr, "rvsim: the %s series has no fieldbus interface (RK, RP, NV and YP have)\n",
                     qPrintable(engine.SeriesName()));
        return 2;
    }
    if (seed)
        engine.SetSeed(static_cast<std::uint32_t>(*seed));
    if (resonance)
        engine.SetResonanceHz(*resonance);
    if (inertia)
        engine.SetInertiaRatio(*inertia);
    if (!fieldbus.isEmpty())
        engine.SetFieldbus(fieldbus);
    if (resolverKind != 0)
        engine.SetResolverKind(resolverKind);
    engine.SetResolverFault(resolverFault);
    if (serial)
        engine.SetSerial(*serial);
    // The I/O monitor's answer to each one-second request must fit the line:
    // about 20 characters a line, and room for the other exchanges.
    engine.SetIoMonitorLinesPerRequest(static_cast<int>(std::clamp(baud / 10 / 20 / 2, 10L, 100L)));
    if (!empty) {
        // Something to read and list: a move to 0 degrees, a 90 degree step
        // and a table program.
        engine.SetProgram(0, QStringLiteral("O0;N1G90A0F5;N999M30;"));
        engine.SetProgram(1, QStringLiteral("O1;N1G91A90F10;N999M30;"));
        engine.SetProgram(5, QStringLiteral("O5;N10G105;N11G11;N12G90;N13M69;N14A90F1.5;N999M30;"));
    }

    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("rvsim: pseudo-terminal");
        return 1;
    }
    const char* slaveName = ptsname(master);
    if (!slaveName) {
        std::perror("rvsim: ptsname");
        return 1;
    }
    const QString device = QString::fromLocal8Bit(slaveName);
    // Holding the slave open keeps the master readable while no host has it,
    // and lets us read the host's line settings.
    const int slave = ::open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        std::perror("rvsim: open slave");
        return 1;
    }
    termios raw;
    if (tcgetattr(slave, &raw) == 0) {
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
    }

    // A number asked for replaces its link; a free one is taken without
    // replacing any (another program may be taking numbers at the same time,
    // and a link to an unplugged adapter keeps its number).
    if (com == 0) {
        const std::vector<int> used = ComPortMap::ExistingPorts();
        com = ComPortMap::RegisterNew(1, device, std::set<int>(used.begin(), used.end()));
        if (com == 0) {
            std::fprintf(stderr, "rvsim: cannot register a COM number\n");
            return 1;
        }
    } else if (!ComPortMap::Register(com, device)) {
        std::fprintf(stderr, "rvsim: cannot register COM%d\n", com);
        return 1;
    }

    if (pipe2(g_wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("rvsim: pipe");
        ComPortMap::Unregister(com);
        return 1;
    }
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    std::printf("rvsim: %s driver on device %s, COM%d, %ld baud; resonance %g Hz, inertia %g, seed %u, "
                "resolver kind %d%s%s%s\n",
                qPrintable(engine.SeriesName()), slaveName, com, baud, engine.ResonanceHz(), engine.InertiaRatio(),
                static_cast<unsigned>(engine.Seed()), engine.ResolverKind(), resolverFault ? " (faulty)" : "",
                fieldbus.isEmpty() ? "" : ", fieldbus ", qPrintable(fieldbus));
    std::fflush(stdout);

    std::deque<Outgoing> out;
    Nanos rxWireEnd = 0;     // when the last received character finished on the wire
    Nanos txNext = 0;        // when the next character may leave
    Nanos stuckSince = 0;    // output refused by a full buffer since then

    while (!g_stop) {
        const Nanos now = Now();
        const double bits = BitsPerCharacter(slave);
        const Nanos charNs = static_cast<Nanos>(bits * 1e9 / static_cast<double>(baud));

        // Send every character whose wire time has passed.
        while (!out.empty()) {
            Outgoing& o = out.front();
            if (o.bytes.isEmpty()) {
                out.pop_front();
                continue;
            }
            const Nanos begin = std::max(o.start, txNext);
            const Nanos due = begin + charNs;   // the character has fully left the line
            if (due > now)
                break;
            const Nanos elapsed = now - begin;
            const qsizetype ready = std::min<qsizetype>(o.bytes.size(), std::max<Nanos>(1, elapsed / charNs));
            const ssize_t n = ::write(master, o.bytes.constData(), static_cast<size_t>(ready));
            if (n <= 0) {
                if (stuckSince == 0)
                    stuckSince = now;
                else if (now - stuckSince > 1000000000LL)
                    out.clear();   // nobody reads: drop what a real line would lose too
                break;
            }
            stuckSince = 0;
            o.bytes.remove(0, n);
            txNext = begin + n * charNs;
        }

        Nanos wakeAt = -1;
        if (!out.empty()) {
            const Outgoing& o = out.front();
            wakeAt = std::max(o.start, txNext) + charNs;
            if (stuckSince)
                wakeAt = std::max(wakeAt, now + 2000000);
        }

        pollfd fds[2] = {{master, POLLIN, 0}, {g_wakePipe[0], POLLIN, 0}};
        timespec timeout;
        timespec* pTimeout = nullptr;
        if (wakeAt >= 0) {
            const Nanos wait = std::max<Nanos>(0, wakeAt - Now());
            timeout.tv_sec = wait / 1000000000LL;
            timeout.tv_nsec = wait % 1000000000LL;
            pTimeout = &timeout;
        }
        const int rc = ppoll(fds, 2, pTimeout, nullptr);
        if (rc < 0) {
            if (errno == EINTR)
                continue;
            std::perror("rvsim: poll");
            break;
        }
        if (!(fds[0].revents & POLLIN))
            continue;

        char buf[4096];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0)
            continue;
        // The characters arrive one after another on the wire; the driver
        // takes them into its own receive buffer and answers each line once
        // its line feed is in.
        const Nanos readAt = Now();
        Nanos t = std::max(rxWireEnd, readAt);
        ssize_t from = 0;
        while (from < n) {
            const char* lf = static_cast<const char*>(std::memchr(buf + from, '\n', static_cast<size_t>(n - from)));
            const ssize_t end = lf ? lf - buf + 1 : n;
            t += (end - from) * charNs;
            // A reply the driver gives later (a recording still being
            // taken) waits for its time.
            for (const sim::SimEngine::TimedReply& r :
                 engine.ReceiveTimed(QByteArray::fromRawData(buf + from, end - from)))
                if (!r.bytes.isEmpty())
                    out.push_back({t + static_cast<Nanos>(r.delayMs) * 1000000LL, r.bytes});
            from = end;
        }
        rxWireEnd = t;
    }

    ComPortMap::Unregister(com);
    ::close(slave);
    ::close(master);
    std::printf("rvsim: stopped, COM%d removed\n", com);
    return 0;
}
