/*
 * Reads the serial ports the system lists, turns each value into a port number, and fills a combo
 * box with sorted "COM<n>" items. Each item carries a tooltip describing its device.
 * ReadComPortListing records how far reading got, and PortSetNumbers pads that result back to the
 * full count.
 */
#include "driver/ComPortList.h"

#include "platform/ComPortMap.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

#include <QComboBox>
#include <QStringList>
#include <algorithm>

namespace {

// A string id whose text carries one %1 placeholder for the serial number.
constexpr UINT kSerialNumberId = 62426;

} // namespace

// Parses the text after the first three characters: for example, "COM12" gives 12, "COM -3" gives
// -3, and "COMX" or "COM" gives 0.
int PortNumberFromName(const QString& data)
{
    // Like _wtoi of the text after "COM": leading blanks, a sign, digits.
    const QString rest = data.mid(3);
    qsizetype i = 0;
    while (i < rest.size() && rest[i].isSpace())
        ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'+' || rest[i] == u'-'))
        negative = rest[i++] == u'-';
    long long v = 0;
    for (; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i)
        v = std::min<long long>(v * 10 + (rest[i].unicode() - u'0'), 0x7fffffffLL);
    return static_cast<int>(negative ? -v : v);
}

ComPortListing ReadComPortListing()
{
    ComPortListing listing;
    SerialCommKey key;
    DWORD count = 0;
    // A list that cannot be opened or counted, or has zero values, returns with opened false and
    // no ports.
    if (OpenSerialCommKey(key) != 0 || QuerySerialCommCount(key, count) != 0 || count == 0)
        return listing;
    listing.opened = true;
    listing.count = static_cast<unsigned>(count);
    for (DWORD i = 0; i < count; ++i) {
        QString name;
        QString data;
        if (EnumSerialCommValue(key, i, name, 256, data, 256) != 0)
            return listing;
        // Only the first 127 characters of each value are parsed.
        listing.ports.push_back(PortNumberFromName(data.left(127)));
    }
    listing.complete = true;
    return listing;
}

// Pads with 0 up to count; for example, count 4 with two values read gives {a, b, 0, 0}.
std::vector<int> PortSetNumbers(const ComPortListing& listing)
{
    std::vector<int> ports = listing.ports;
    if (ports.size() < listing.count)
        ports.resize(listing.count, 0);
    return ports;
}

QString PortToolTip(int port)
{
    // The device itself, not the link that maps the number; then the adapter.
    const ComPortMap::PortDescription d = ComPortMap::Describe(port);
    QStringList lines{d.device};
    QStringList adapter;
    for (const QString& part : {d.manufacturer, d.description})
        if (!part.isEmpty() && !adapter.contains(part))
            adapter << part;
    if (!adapter.isEmpty())
        lines << adapter.join(QStringLiteral(", "));
    if (!d.serialNumber.isEmpty())
        lines << LoadStringId(kSerialNumberId).arg(d.serialNumber);
    return lines.join(u'\n');
}

// ports is taken by value, so sorting leaves the caller's vector alone. Duplicate numbers each get
// an item, and the first one matching selected wins. With no match, index -1 leaves the combo with
// no current item.
int AddComPortItems(QComboBox* combo, std::vector<int> ports, int selected)
{
    std::sort(ports.begin(), ports.end());
    int selectedIndex = -1;
    for (int port : ports) {
        combo->addItem(Format("COM%d", port), port);
        const int index = combo->count() - 1;
        combo->setItemData(index, PortToolTip(port), Qt::ToolTipRole);
        if (port == selected && selectedIndex < 0)
            selectedIndex = index;
    }
    combo->setCurrentIndex(selectedIndex);
    return selectedIndex;
}
