#pragma once
// COM port numbers on this system. COM n is the device that the link
// PortsFolder()/COM<n> points to (the simulator registers its pseudo-terminal
// this way); without a link it is /dev/ttyS<n-1>. Only names "COM<n>" with n
// written in decimal without leading zeros, 1 <= n <= MaxPort, are ever read.
//
// Every serial device the system reports has a number: ttyS<n> is COM n+1;
// any other (a USB adapter, a USB CDC device) gets the lowest free number from
// FirstAdapterPort up, kept as a link to its stable name (/dev/serial/by-id/...,
// the device node where it has none), so it keeps its number when it is
// replugged or another adapter is added. A link whose device is absent is not
// listed but keeps its number. Links made by hand or by the simulator are
// kept as they are. A number is given by making its link without replacing
// one, so two programs listing at the same time never give one number twice.
#include <QList>
#include <QString>
#include <functional>
#include <set>
#include <vector>

namespace ComPortMap {

// The highest COM number (the link's port number is a 16-bit value).
constexpr int MaxPort = 32767;
// The lowest number given to a device other than ttyS<n>.
constexpr int FirstAdapterPort = 10;

// A serial device as the system reports it.
struct SystemPort {
    QString portName{};         // "ttyUSB0"
    QString systemLocation{};   // "/dev/ttyUSB0"
    QString stableName{};       // its /dev/serial/by-id name; empty when it has none
    QString manufacturer{};
    QString description{};      // the product
    QString serialNumber{};
};
using SystemPortList = QList<SystemPort>;

// ConfigFolder() + "/ports".
QString PortsFolder();
// The device that COM com opens; empty for a number out of range.
QString DevicePath(int com);
// COM numbers present, ascending and unique: every link whose target exists
// and each ttyS<n> the system reports as n+1. A reported device without a
// number is given one first (a new link). The system's devices are read once.
std::vector<int> ExistingPorts();
// Creates or replaces the link COM<com> -> device (a number asked for by name).
bool Register(int com, const QString& device);
// Links device under the lowest number from `from` up that is not in taken
// and has no link yet; a link another program makes meanwhile is never
// replaced, the next number is tried. Returns the number, 0 when none was made.
int RegisterNew(int from, const QString& device, const std::set<int>& taken);
// Removes the link COM<com>; true when no link is left (also when there was none).
bool Unregister(int com);

// The device node a path leads to through its links; for links to something
// absent, the last name they lead to (an unplugged adapter's by-id name).
QString DeviceNode(const QString& path);

// What COM com reaches, for the port list's tooltip: the adapter as the
// system reported it to the last ExistingPorts() (the list the tooltip
// belongs to), so a list is not read again for each of its items.
struct PortDescription {
    QString device;         // the device node (for an absent device, the name its link leads to)
    QString manufacturer;   // the adapter, when the system reports the device
    QString description;
    QString serialNumber;
};
PortDescription Describe(int com);

// The serial devices the system reports: QSerialPortInfo, with the stable
// names found in /dev/serial/by-id. Tests replace the lister so that the
// machine's own ports do not leak in; an empty function restores the system's.
using SystemPortLister = std::function<SystemPortList()>;
void SetSystemPortLister(SystemPortLister lister);
SystemPortList SystemPorts();

} // namespace ComPortMap
