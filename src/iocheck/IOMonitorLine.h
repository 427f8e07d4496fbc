#pragma once
// One line of the driver's I/O monitor reply: "time inputs outputs aux" -
// the driver time in ms (decimal), the input and output states
// (hexadecimal, bit n = signal n) and an auxiliary value (decimal). Lines are
// read leniently: a missing number reads as 0, and a line without blanks
// gives all four numbers from the same text.
//
// A sample word packs what the chart shows: bits 0-13 inputs 0-13, bits 14-29
// outputs 0-15, bits 30 and 31 outputs 29 and 30. The other inputs and
// outputs are dropped.
#include <QString>
#include <cstdint>

struct CIOMonitorLine {
    std::int32_t time = 0;
    std::uint32_t inputs = 0;
    std::uint32_t outputs = 0;
    std::int32_t aux = 0;

    static CIOMonitorLine Parse(const QString& line);
    static std::int32_t PackWord(std::uint32_t inputs, std::uint32_t outputs);
};
