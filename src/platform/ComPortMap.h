#pragma once
// COM port numbers on this system. COM n is the device that the link
// PortsFolder()/COM<n> points to (the simulator registers its pseudo-terminal
// this way); without a link it is /dev/ttyS<n-1>. Only names "COM<n>" with n
// written in decimal without leading zeros, 1 <= n <= MaxPort, are ever read.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ComPortMap {

// The highest COM number (the link's port number is a 16-bit value).
constexpr int MaxPort = 32767;

// ConfigFolder() + "/ports".
QString PortsFolder();
// The device that COM com opens; empty for a number out of range.
QString DevicePath(int com);
// COM numbers present, ascending and unique: every link whose target exists,
// plus n for each /dev/ttyS<n-1> that the system lists as a serial port.
std::vector<int> ExistingPorts();
// Creates or replaces the link COM<com> -> device.
bool Register(int com, const QString& device);
// Removes the link COM<com>; true when no link is left (also when there was none).
bool Unregister(int com);

// The serial device names (such as "ttyS0") the system lists; tests replace
// the lister so that the machine's own ports do not leak in. An empty
// function restores the system's list.
using SystemPortLister = std::function<QStringList()>;
void SetSystemPortLister(SystemPortLister lister);

} // namespace ComPortMap
