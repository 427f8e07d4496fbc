/*
 * Checks the string tables against the tab-separated table files under
 * resources/<language>/strings. ReadTables loads every .tsv file of one language into a multimap
 * from id to file name and raw text. One test uses that map to find ids given two different texts.
 * The others compare what LoadStringId returns with the built-in text for the language chosen by
 * SetBuiltinStringLanguage, and with a language module while one is loaded. The chosen language
 * stays set between calls, so each test sets it before it compares texts.
 */
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// id -> (file, text) of every entry in one language's table files.
struct Entry {
    // Name of the .tsv file the entry came from, used only in failure messages.
    QString file;
    // Everything after the first tab, as stored in the file: escapes such as \n are not expanded
    // here.
    QString text;
};

// Reads every entry of one language's tables into a multimap. If an id appears more than once,
// every entry is kept under that id. A missing or empty folder gives an empty map.
QMultiMap<UINT, Entry> ReadTables(const QString& language)
{
    QMultiMap<UINT, Entry> entries;
    QDir dir(QStringLiteral(RV_SOURCE_DIR "/resources/") + language + QStringLiteral("/strings"));
    for (const QString& name : dir.entryList({QStringLiteral("*.tsv")}, QDir::Files)) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        int lineNo = 0;
        // Splits on LF and then chops a trailing CR, so files with CRLF line ends read the same as
        // LF files.
        for (QString line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            ++lineNo;
            if (line.endsWith(u'\r'))
                line.chop(1);
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const qsizetype tab = line.indexOf(u'\t');
            bool ok = false;
            // tab > 0 requires a non-empty id before the first tab. "101\tOpen" gives id 101 and
            // text "Open". A line with no tab (-1), or one that starts with a tab, leaves ok
            // false. It then fails the test and is not stored.
            const UINT id = tab > 0 ? line.left(tab).toUInt(&ok) : 0;
            EXPECT_TRUE(ok) << name.toStdString() << ":" << lineNo << " is not \"id<TAB>text\"";
            if (ok)
                entries.insert(id, {name, line.mid(tab + 1)});
        }
    }
    return entries;
}

} // namespace

// Several table files share one id space: an id given twice with different
// texts would make the shown text depend on the order the files load in.
TEST(StringTable, NoIdHasTwoDifferentTexts)
{
    for (const QString& language : {QStringLiteral("japanese"), QStringLiteral("english")}) {
        const auto entries = ReadTables(language);
        for (UINT id : entries.uniqueKeys()) {
            // values(id) holds every entry for the id, so a single disagreeing file is reported
            // against the first entry.
            const auto list = entries.values(id);
            for (const Entry& e : list)
                EXPECT_EQ(e.text, list.front().text)
                    << language.toStdString() << " id " << id << ": " << e.file.toStdString()
                    << " and " << list.front().file.toStdString() << " disagree";
        }
    }
}

TEST(StringTable, BuiltinTablesFollowTheChosenLanguageAndMissingIdsAreEmpty)
{
    const auto ja = ReadTables(QStringLiteral("japanese"));
    ASSERT_FALSE(ja.isEmpty());
    // firstKey is the smallest id in the Japanese tables, so the id surely exists there.
    const UINT id = ja.firstKey();
    SetBuiltinStringLanguage(StringLanguage::Japanese);
    QString expected = ja.value(id).text;
    // Expands the table's escape sequences into the characters that LoadStringId is expected to
    // return.
    expected.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    expected.replace(QStringLiteral("\\r"), QStringLiteral("\r"));
    expected.replace(QStringLiteral("\\t"), QStringLiteral("\t"));
    expected.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    EXPECT_EQ(LoadStringId(id), expected);
    SetBuiltinStringLanguage(StringLanguage::English);
    // The same id, after the switch to English, follows the newly chosen language.
    EXPECT_EQ(LoadStringId(id), LoadBuiltinString(StringLanguage::English, id));
    // An id that no table holds loads as an empty string, and HasStringId reports it as absent.
    EXPECT_TRUE(LoadStringId(4000000000u).isEmpty());
    EXPECT_FALSE(HasStringId(4000000000u));
}

// A language module is the .rcc the build makes from resources/<language>/;
// once loaded, its table answers before the compiled-in one.
TEST(StringTable, LanguageModuleTableIsUsedWhileLoaded)
{
    SetBuiltinStringLanguage(StringLanguage::English);
    const auto ja = ReadTables(QStringLiteral("japanese"));
    UINT id = 0;
    // Looks for an id whose Japanese and English built-in texts differ. Otherwise the text from
    // the module and the English text could not be told apart.
    for (UINT key : ja.uniqueKeys())
        if (LoadBuiltinString(StringLanguage::Japanese, key) != LoadBuiltinString(StringLanguage::English, key)) {
            id = key;
            break;
        }
    // An id of 0 means no differing text was found, and the rest of the test would prove nothing.
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(LoadLanguageModule(QStringLiteral(RV_BINARY_DIR "/bin/RvSuiteJPN.rcc")));
    // While a module is loaded, its resources are rooted at ":/module/".
    EXPECT_EQ(LanguageModuleRoot(), QStringLiteral(":/module/"));
    EXPECT_EQ(LoadStringId(id), LoadBuiltinString(StringLanguage::Japanese, id));
    UnloadLanguageModule();
    EXPECT_TRUE(LanguageModuleRoot().isEmpty());
    // After unloading, the root is empty again and lookups fall back to the chosen built-in
    // language, English.
    EXPECT_EQ(LoadStringId(id), LoadBuiltinString(StringLanguage::English, id));
    // A module file that does not exist fails to load and returns false.
    EXPECT_FALSE(LoadLanguageModule(QStringLiteral(RV_BINARY_DIR "/bin/no-such-module.rcc")));
}
