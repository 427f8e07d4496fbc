#include "app/LanguageRules.h"

#include <QRegularExpression>

namespace {

// Latin words the Japanese interface shows as they are: units, number forms,
// and names of products, protocols and the company's tools.
const char* const kAllowedInJapanese[] = {
    // number forms and placeholders
    R"(%[-+ #0]*\d*(\.\d+)?l?[a-zA-Z%])", R"(\\[nrt])", R"(\bNo\.)", R"(\bbit ?\d\b)", R"(\d+(st|nd|rd|th)\b)",
    // units
    R"((?<![A-Za-z])(rpm|sec|msec|Hz|Deg|[Pp]ulse|Time|Celsius|kbps|Mbps|byte)\b)", R"(\b[pP]/(ms2?|rev)\b)",
    // driver types, fieldbuses, fonts and tool names
    R"(\b[A-Z][A-Za-z0-9]* type\b)", R"(\bFY1st\b)", R"(\bCC-Link\b)", R"(\bDeviceNet\b)", R"(\bEtherCAT\b)",
    R"(\bEtherNet/IP\b)", R"(\bArial\b)", R"(\bCopyright\b)", R"(\bEnglish\b)", R"(\bRv(Suite|Speed|FFT|IO|Rchk)\b)", R"(\bSBookWin\b)",
    // the serial number a new waveform document holds (a text of its files) until a driver answers
    R"(^Serial No\.$)",
};

const QRegularExpression& Allowed()
{
    static const QRegularExpression re = [] {
        QStringList parts;
        for (const char* p : kAllowedInJapanese)
            parts << QStringLiteral("(?:%1)").arg(QString::fromUtf8(p));
        return QRegularExpression(parts.join(u'|'));
    }();
    return re;
}

} // namespace

bool HasJapanese(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF)
            || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

bool IsPlainEnglish(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7F)
            return false;
    QString rest = text;
    rest.replace(Allowed(), QStringLiteral(" "));
    static const QRegularExpression lowerWord(QStringLiteral("[A-Za-z]*[a-z][A-Za-z]*"));
    for (auto it = lowerWord.globalMatch(rest); it.hasNext();)
        if (it.next().capturedLength() >= 2)
            return true;
    return false;
}
