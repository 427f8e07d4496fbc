/*
 * Converts between QString and Windows code pages through iconv. Each direction opens a Converter
 * between UTF-16LE and the code page's iconv name and runs it once. A callback puts a '?' in place
 * of each sequence that does not convert and says how much input to skip. A number without a name,
 * or one iconv cannot open, gives an empty result with *ok false; empty input with a usable code
 * page gives an empty result with *ok true.
 */
#include "platform/CodePage.h"
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// Owns one iconv descriptor.
class Converter {
public:
    // A failed iconv_open gives (iconv_t)-1, which Valid tests and the destructor skips.
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (Valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts in[0..inLength) into out, calling onBad for each sequence that
    // does not convert (it returns how many input bytes to skip and appends
    // its replacement to out).
    template <typename OnBad> void Run(const char* in, size_t inLength, QByteArray& out, OnBad onBad)
    {
        // The first size is a guess: E2BIG doubles it and the loop retries.
        out.resize(static_cast<qsizetype>(inLength * 2 + 16));
        size_t used = 0;
        char* inPtr = const_cast<char*>(in);
        size_t inLeft = inLength;
        bool flushing = false;
        for (;;) {
            char* outPtr = out.data() + used;
            size_t outLeft = static_cast<size_t>(out.size()) - used;
            const size_t r = flushing ? iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft)
                                      : iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            // iconv moves outPtr even when it fails part way, so used is taken from it after every
            // call.
            used = static_cast<size_t>(outPtr - out.data());
            if (r != static_cast<size_t>(-1)) {
                if (flushing)
                    break;
                flushing = true;  // stateful code pages may hold back a last character
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2 + 16);
                continue;
            }
            // EILSEQ: no mapping or a bad sequence; EINVAL: a sequence cut off at the end.
            out.resize(static_cast<qsizetype>(used));
            const size_t skip = std::min(inLeft, onBad(inPtr, inLeft, errno == EINVAL, out));
            used = static_cast<size_t>(out.size());
            // A zero skip, or a failure during the final flush call, ends the run.
            if (skip == 0 || flushing)
                break;
            inPtr += skip;
            inLeft -= skip;
            if (out.size() - static_cast<qsizetype>(used) < 16)
                out.resize(out.size() * 2 + 16);
        }
        out.resize(static_cast<qsizetype>(used));
    }

private:
    iconv_t m_cd;
};

bool IsHighSurrogate(unsigned v) { return v >= 0xD800 && v <= 0xDBFF; }
bool IsLowSurrogate(unsigned v) { return v >= 0xDC00 && v <= 0xDFFF; }

// One little-endian UTF-16 unit from two bytes, the order both conversions use.
unsigned Utf16At(const char* p)
{
    return static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
}

} // namespace

// Only these numbers have a name; any other returns empty and counts as unsupported.
QByteArray CodePageName(int codePage)
{
    switch (codePage) {
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
        return QByteArray("CP") + QByteArray::number(codePage);
    case 65001:
        return QByteArrayLiteral("UTF-8");
    default:
        return QByteArray();
    }
}

bool IsKnownCodePage(int codePage)
{
    const QByteArray name = CodePageName(codePage);
    if (name.isEmpty())
        return false;
    // Opening a converter is the test, since the system's iconv may lack a listed name.
    Converter probe(name.constData(), "UTF-16LE");
    return probe.Valid();
}

QByteArray ToCodePage(const QString& text, int codePage, bool* ok)
{
    const QByteArray name = CodePageName(codePage);
    // The empty name only lets the Converter be built; the check below rejects it.
    Converter converter(name.isEmpty() ? "" : name.constData(), "UTF-16LE");
    if (name.isEmpty() || !converter.Valid()) {
        if (ok)
            *ok = false;
        return QByteArray();
    }
    if (ok)
        *ok = true;
    QByteArray out;
    if (text.isEmpty())
        return out;
    const char* in = reinterpret_cast<const char*>(text.utf16());
    converter.Run(in, static_cast<size_t>(text.size()) * 2, out,
                  [](const char* at, size_t left, bool, QByteArray& o) -> size_t {
                      // One "?" for the character: a surrogate pair is one character.
                      o.append('?');
                      // Example: an unmappable pair D83D DE00 gives one '?' and skips 4 bytes; a
                      // lone surrogate gives one '?' and skips 2.
                      if (left >= 4 && IsHighSurrogate(Utf16At(at)) && IsLowSurrogate(Utf16At(at + 2)))
                          return 4;
                      return 2;
                  });
    return out;
}

QString FromCodePage(const QByteArray& bytes, int codePage, bool* ok)
{
    const QByteArray name = CodePageName(codePage);
    Converter converter("UTF-16LE", name.isEmpty() ? "" : name.constData());
    if (name.isEmpty() || !converter.Valid()) {
        if (ok)
            *ok = false;
        return QString();
    }
    if (ok)
        *ok = true;
    if (bytes.isEmpty())
        return QString();
    QByteArray out;
    converter.Run(bytes.constData(), static_cast<size_t>(bytes.size()), out,
                  [](const char*, size_t left, bool cutOff, QByteArray& o) -> size_t {
                      o.append('?');
                      o.append('\0');
                      // A sequence cut off by the end of the data is one bad character.
                      return cutOff ? left : 1;
                  });
    // out always holds whole units, since iconv and the callback both write two bytes per unit, so
    // half its size is the length.
    QString text(out.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        text[i] = QChar(static_cast<char16_t>(Utf16At(out.constData() + 2 * i)));
    return text;
}
