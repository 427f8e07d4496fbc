/*
 * Maps a POSIX locale name to a Windows code page number. A numeric suffix after the last "." is
 * taken as it stands. Otherwise the language and territory decide the result from a fixed set of
 * cases, and 0 means no match. UserLocaleNameFromEnvironment supplies the name from the usual
 * variables, in priority order.
 */
#include "shell/LocaleCodePage.h"

#include <QSet>
#include <QStringList>

unsigned CodePageFromLocaleName(const QString& localeName)
{
    QString name = localeName;
    // A modifier is cut first: "de_DE.UTF-8@euro" is handled as "de_DE.UTF-8".
    const qsizetype at = name.indexOf(u'@');
    if (at >= 0)
        name.truncate(at);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0) {
        // A name that carries a code page number ("xx_YY.932") says it outright.
        const QString suffix = name.mid(dot + 1);
        bool ok = false;
        const unsigned cp = suffix.toUInt(&ok);
        // Only a suffix that starts with a digit counts, even where toUInt would accept the text.
        if (ok && !suffix.isEmpty() && suffix.front().isDigit())
            return cp;
        name.truncate(dot);
    }
    const qsizetype us = name.indexOf(u'_');
    // The language is compared in lower case and the territory in upper case, so "JA_jp" is
    // treated like "ja_JP".
    const QString lang = (us >= 0 ? name.left(us) : name).toLower();
    const QString territory = us >= 0 ? name.mid(us + 1).toUpper() : QString();

    if (lang == u"ja")
        return 932;
    if (lang == u"ko")
        return 949;
    if (lang == u"zh") {
        // "zh_TW" and "zh_HK" give 950; "zh_CN" and a bare "zh" give 936.
        static const QSet<QString> traditional{QStringLiteral("TW"), QStringLiteral("HK"), QStringLiteral("MO")};
        return traditional.contains(territory) ? 950 : 936;
    }
    static const QSet<QString> western{
        QStringLiteral("af"), QStringLiteral("br"), QStringLiteral("ca"), QStringLiteral("cy"),
        QStringLiteral("da"), QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("es"),
        QStringLiteral("eu"), QStringLiteral("fi"), QStringLiteral("fo"), QStringLiteral("fr"),
        QStringLiteral("fy"), QStringLiteral("ga"), QStringLiteral("gd"), QStringLiteral("gl"),
        QStringLiteral("id"), QStringLiteral("is"), QStringLiteral("it"), QStringLiteral("lb"),
        QStringLiteral("ms"), QStringLiteral("nb"), QStringLiteral("nl"), QStringLiteral("nn"),
        QStringLiteral("no"), QStringLiteral("oc"), QStringLiteral("pt"), QStringLiteral("rm"),
        QStringLiteral("sq"), QStringLiteral("sv"), QStringLiteral("sw")};
    if (western.contains(lang))
        return 1252;
    // Names such as "C", "POSIX" or "ru_RU.UTF-8" match none of these cases and give 0.
    return 0;
}

QString UserLocaleNameFromEnvironment()
{
    // A variable that is set but empty is passed over like an unset one.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const QString value = qEnvironmentVariable(var);
        if (!value.isEmpty())
            return value;
    }
    return {};
}
