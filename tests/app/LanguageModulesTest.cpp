// Both language modules hold every text the program shows, each in its own
// language, with the same placeholders.
#include "app/LanguageRules.h"
#include "app/ModuleFiles.h"
#include "app/ModuleLanguage.h"
#include "app/SourceStringIds.h"

#include <QRegularExpression>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Texts that go into files whatever the language, one form in both modules:
// a file written in one language is read (and compared by these texts) in
// the other.
const struct SharedText {
    // The string-table id whose text has to read exactly as text in both modules and both
    // compiled-in tables.
    unsigned id;
    const char* text;
} kSharedTexts[] = {
    // the resolver check's verdict, in the container's record and the report
    {3066, "Good !"},
    {3067, "NG !"},
    // the driver type name every file carries and is read back by
    {5000, "Old type"},
    {5001, "D type"},
    {5002, "K type"},
    {5003, "QK type"},
    {5004, "P type"},
    {5005, "QP type"},
    {5006, "QP2 type"},
    {5007, "RK type"},
    {5008, "RP type"},
    {5009, "FY1st type"},
    {5010, "NV type"},
    {5014, "YP type"},
    // an answer the driver information record keeps when the driver gave none
    {2007, "N/A"},
};

// A linear search of kSharedTexts; these ids are exempt from the English-in-Japanese check,
// because their single form is English.
bool IsSharedText(unsigned id)
{
    for (const SharedText& t : kSharedTexts)
        if (t.id == id)
            return true;
    return false;
}

// The placeholders of a text in order: printf forms and %1..%9.
QStringList Placeholders(const QString& text)
{
    // Matches printf conversions (flags, width, precision, optional l, letter) and Qt's
    // single-digit %1 to %9, so "%-5.2lf then %1" yields "%-5.2lf" and "%1".
    static const QRegularExpression re(QStringLiteral(R"(%[-+#0]*\d*(?:\.\d+)?l?[a-zA-Z]|%\d)"));
    QStringList out;
    QString t = text;
    // "%%" is dropped first, so a literal percent neither counts nor starts a false match. For
    // example, "%d%%" yields only "%d".
    t.replace(QStringLiteral("%%"), QString());
    for (auto it = re.globalMatch(t); it.hasNext();)
        out << it.next().captured();
    return out;
}

// For each entry of other whose key have lacks, one line naming name and where the entry sits in
// other. Texts needs count and values with a where field.
template <class Key, class Texts> QStringList KeysMissingIn(const Texts& have, const Texts& other, const QString& name)
{
    QStringList out;
    for (const auto& [key, text] : other)
        if (!have.count(key))
            out << QStringLiteral("%1 lacks the entry of %2").arg(name, text.where);
    return out;
}

} // namespace

TEST(LanguageModules, EveryStringTheCodeAsksForIsInBothModules)
{
    // Maps each string id found under the source's src directory to where it is used.
    const auto used = StringIdsInSource(QStringLiteral(RV_SOURCE_DIR "/src"));
    // The scan sees each way the code names an id: a literal message, a
    // "?:" pair, an id plus an offset, a named constant, a table of ids and a
    // table of rows led by their id.
    for (UINT id : {3000u, 3109u, 3107u, 4319u, 5008u, 3092u, 4227u})
        EXPECT_TRUE(used.count(id)) << id;
    // Setting RV_LIST_STRING_IDS prints every found id with its place, tab separated.
    if (qEnvironmentVariableIsSet("RV_LIST_STRING_IDS"))
        for (const auto& [id, where] : used)
            std::printf("%u\t%s\n", id, qPrintable(where));
    // Each module is checked on its own. A failure names the module and lists each missing id with
    // where the code uses it.
    for (Module m : {Module::Japanese, Module::English}) {
        const auto texts = StringTexts(m);
        QStringList missing;
        for (const auto& [id, where] : used)
            if (!texts.count(id))
                missing << QStringLiteral("%1 (%2)").arg(id).arg(where);
        EXPECT_TRUE(missing.isEmpty()) << ModuleName(m).toStdString() << " has no text for:\n"
                                       << missing.join(u'\n').toStdString();
    }
}

TEST(LanguageModules, BothModulesHoldTheSameEntriesWithTheSamePlaceholders)
{
    QStringList problems;
    const auto ja = StringTexts(Module::Japanese);
    const auto en = StringTexts(Module::English);
    // Checked both ways, so an entry present in only one module is reported.
    problems << KeysMissingIn<unsigned>(ja, en, QStringLiteral("japanese")) << KeysMissingIn<unsigned>(en, ja, QStringLiteral("english"));
    for (const auto& [id, text] : ja)
        if (en.count(id) && Placeholders(text.text) != Placeholders(en.at(id).text))
            problems << QStringLiteral("%1: placeholders differ from %2").arg(text.where, en.at(id).where);

    const auto jaDialogs = DialogTexts(Module::Japanese);
    const auto enDialogs = DialogTexts(Module::English);
    problems << KeysMissingIn<std::pair<int, int>>(jaDialogs, enDialogs, QStringLiteral("japanese"))
             << KeysMissingIn<std::pair<int, int>>(enDialogs, jaDialogs, QStringLiteral("english"));
    for (const auto& [key, text] : jaDialogs)
        if (enDialogs.count(key) && Placeholders(text.text) != Placeholders(enDialogs.at(key).text))
            problems << QStringLiteral("%1: placeholders differ from %2").arg(text.where, enDialogs.at(key).where);

    const auto jaRibbon = RibbonTexts(Module::Japanese);
    const auto enRibbon = RibbonTexts(Module::English);
    // Guards against both ribbon lists being empty and the comparison passing with nothing in it.
    EXPECT_FALSE(jaRibbon.empty());
    problems << KeysMissingIn<QString>(jaRibbon, enRibbon, QStringLiteral("japanese"))
             << KeysMissingIn<QString>(enRibbon, jaRibbon, QStringLiteral("english"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(LanguageModules, EachModuleSpeaksItsOwnLanguage)
{
    QStringList english;
    auto checkJapanese = [&](const QString& text, const QString& where) {
        if (IsPlainEnglish(text))
            english << QStringLiteral("%1: %2").arg(where, text);
    };
    // Shared texts are exempt only on the Japanese side; on the English side every text is
    // checked.
    for (const auto& [id, t] : StringTexts(Module::Japanese))
        if (!IsSharedText(id))
            checkJapanese(t.text, t.where);
    for (const auto& [key, t] : DialogTexts(Module::Japanese))
        checkJapanese(t.text, t.where);
    for (const auto& [key, t] : RibbonTexts(Module::Japanese))
        checkJapanese(t.text, t.where);
    EXPECT_TRUE(english.isEmpty()) << "English in the Japanese module:\n" << english.join(u'\n').toStdString();

    QStringList japanese;
    auto checkEnglish = [&](const QString& text, const QString& where) {
        if (HasJapanese(text))
            japanese << QStringLiteral("%1: %2").arg(where, text);
    };
    for (const auto& [id, t] : StringTexts(Module::English))
        checkEnglish(t.text, t.where);
    for (const auto& [key, t] : DialogTexts(Module::English))
        checkEnglish(t.text, t.where);
    for (const auto& [key, t] : RibbonTexts(Module::English))
        checkEnglish(t.text, t.where);
    EXPECT_TRUE(japanese.isEmpty()) << "Japanese in the English module:\n" << japanese.join(u'\n').toStdString();
}

TEST(LanguageModules, TextsThatReachFilesAreTheSameInBothModules)
{
    for (Module m : {Module::Japanese, Module::English}) {
        SCOPED_TRACE(ModuleName(m).toStdString());
        const ModuleLanguage language(m);
        // Stops this test if a module cannot be loaded, since every comparison below depends on
        // it.
        ASSERT_TRUE(language.Loaded());
        // Both the loaded module and the compiled-in table of the same language must give the
        // exact shared text.
        const StringLanguage builtin = m == Module::Japanese ? StringLanguage::Japanese : StringLanguage::English;
        for (const SharedText& t : kSharedTexts) {
            const std::string wanted = t.text;
            EXPECT_EQ(LoadStringId(t.id).toStdString(), wanted) << "module, " << t.id;
            EXPECT_EQ(LoadBuiltinString(builtin, t.id).toStdString(), wanted) << "compiled-in table, " << t.id;
        }
    }
}

TEST(LanguageModules, PlainEnglishIsToldFromCodesUnitsAndNames)
{
    // Each text paired with the verdict IsPlainEnglish must give. Codes, units, product names and
    // placeholders alone must not count as English.
    struct Case {
        const char* text;
        bool english;
    } cases[] = {
        {"Reading completion", true},
        {"Command [%s] failed.", true},
        {"Message", true},
        {"読込完了", false},
        {"コマンド[%s]が失敗しました。", false},
        {"M1", false},
        {"PRG#SEL.b0", false},
        {"RESET IN", false},
        {"NO ALARM", false},
        {"1:MS", false},
        {"rpm", false},
        {"p/ms2", false},
        {"RP type", false},
        {"EtherNet/IP", false},
        {"\r\nNo.%3d", false},
        {"%d%%", false},
        {"Ready", true},
        {"Gain SW", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlainEnglish(QString::fromUtf8(c.text)), c.english) << c.text;
    // Half-width katakana, kanji and kana count as Japanese; ASCII with a unit does not.
    EXPECT_TRUE(HasJapanese(QStringLiteral("ﾈｯﾄﾜｰｸ運転ﾓｰﾄﾞ")));
    EXPECT_TRUE(HasJapanese(QStringLiteral("共通テーブル")));
    EXPECT_FALSE(HasJapanese(QStringLiteral("Common table - 100 rpm")));
}
