#include "driver/ComPortList.h"

#include "platform/ComPortMap.h"
#include "platform/Format.h"
#include "shell/common/Utilities.h"

#include <QComboBox>
#include <QFileInfo>
#include <algorithm>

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
    if (OpenSerialCommKey(key) != 0 || QuerySerialCommCount(key, count) != 0 || count == 0)
        return listing;
    listing.opened = true;
    listing.count = static_cast<unsigned>(count);
    for (DWORD i = 0; i < count; ++i) {
        QString name;
        QString data;
        if (EnumSerialCommValue(key, i, name, 256, data, 256) != 0)
            return listing;
        listing.ports.push_back(PortNumberFromName(data.left(127)));
    }
    listing.complete = true;
    return listing;
}

std::vector<int> PortSetNumbers(const ComPortListing& listing)
{
    std::vector<int> ports = listing.ports;
    if (ports.size() < listing.count)
        ports.resize(listing.count, 0);
    return ports;
}

int AddComPortItems(QComboBox* combo, std::vector<int> ports, int selected)
{
    std::sort(ports.begin(), ports.end());
    int selectedIndex = -1;
    for (int port : ports) {
        combo->addItem(Format("COM%d", port), port);
        const int index = combo->count() - 1;
        // The tooltip names the device itself, not the link that maps the number.
        QString device = ComPortMap::DevicePath(port);
        const QFileInfo info(device);
        if (info.isSymLink())
            device = info.symLinkTarget();
        combo->setItemData(index, device, Qt::ToolTipRole);
        if (port == selected && selectedIndex < 0)
            selectedIndex = index;
    }
    combo->setCurrentIndex(selectedIndex);
    return selectedIndex;
}
