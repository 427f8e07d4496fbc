#pragma once
// The COM ports the system lists, as the port choosers read them.
#include <QString>
#include <vector>

class QComboBox;

struct ComPortListing {
    std::vector<int> ports;   // in the order read, numbers of the values read
    bool opened = false;      // the list could be opened and counted, with values
    bool complete = false;    // every value was read
    unsigned count = 0;       // how many values the list has
};

// Reads the list: each value "COM<n>" gives n (the text after its first
// three characters, in decimal); reading stops at the first value that cannot be read.
ComPortListing ReadComPortListing();
// The decimal number after the first three characters of a port name (0 when none).
int PortNumberFromName(const QString& data);
// The port numbers the port setting dialog lists: those read, and 0 for
// each value that could not be read.
std::vector<int> PortSetNumbers(const ComPortListing& listing);
// The tooltip of a port's item: the device it reaches and, when the system
// reports one, the adapter (maker, product, serial number), a line each.
QString PortToolTip(int port);
// Adds "COM%d" for each port (item data: the number; tooltip: PortToolTip),
// selecting the one equal to selected. Returns the index selected, -1 for none.
int AddComPortItems(QComboBox* combo, std::vector<int> ports, int selected);
