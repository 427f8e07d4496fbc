#include "waveform/DecimalCut.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

double CDecimalCut::Cut(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0)
        return value;
    // The shortest fixed-point text that reads back as the same double.
    char buf[400];
    const double magnitude = std::fabs(value);
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    if (res.ec != std::errc())
        return value;
    std::string text(buf, res.ptr);
    bool dropped = false;
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        const std::size_t keep = point + 1 + static_cast<std::size_t>(decimals);
        if (keep < text.size()) {
            dropped = text.find_first_not_of('0', keep) != std::string::npos;
            text.resize(keep);
        }
    }
    double cut = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), cut);
    if (value >= 0)
        return cut;
    // Below zero the cut goes down, away from zero, as floor does.
    if (dropped)
        cut += std::pow(10.0, -decimals);
    return -cut;
}
