#include "iocheck/IOMonitorLine.h"

#include "driver/PanelExchange.h"

#include <algorithm>

namespace {

// The text after the first blank; the text itself when it has none.
QString AfterBlank(const QString& text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.mid(blank + 1);
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The leading hexadecimal number (blanks first), saturated to 32 bits: the
// driver's LeadingHex stops at the int range and would garble a word with
// bit 31 set.
std::uint32_t LeadingHex32(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::uint64_t v = 0;
    for (int d; i < text.size() && (d = HexDigit(text[i])) >= 0; ++i)
        v = std::min<std::uint64_t>(v * 16 + static_cast<unsigned>(d), 0xFFFFFFFFull);
    return static_cast<std::uint32_t>(v);
}

} // namespace

CIOMonitorLine CIOMonitorLine::Parse(const QString& line)
{
    CIOMonitorLine r;
    r.time = LeadingInt(line);
    const QString inputs = AfterBlank(line);
    r.inputs = LeadingHex32(inputs);
    const QString outputs = AfterBlank(inputs);
    r.outputs = LeadingHex32(outputs);
    r.aux = LeadingInt(AfterBlank(outputs));
    return r;
}

std::int32_t CIOMonitorLine::PackWord(std::uint32_t inputs, std::uint32_t outputs)
{
    const std::uint32_t word = (inputs & 0x3FFFu) | ((outputs & 0xFFFFu) << 14) | (((outputs >> 29) & 3u) << 30);
    return static_cast<std::int32_t>(word);
}
