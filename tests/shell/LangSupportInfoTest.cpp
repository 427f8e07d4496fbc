#include "shell/LangSupportInfo.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

QString Fixture(const char* name) { return QStringLiteral(RV_FIXTURES_DIR "/shell/") + QString::fromUtf8(name); }

struct Expect {
    unsigned cp;
    bool present;
    const char* dll;
    int languages;
    const char* ownName;   // GetLanguageName(cp)
};

// One file holds every grammar case; the same answers must come from each encoding.
const Expect kExpected[] = {
    {1, false, "", 0, ""},                // entry outside any section
    {932, true, "", 2, "日本語"},         // three fields: entry kept, no module; item without "=" skipped
    {933, false, "", 0, ""},              // "CP= 933": a blank is not a digit
    {934, true, "a.dll", 0, ""},          // empty field dropped
    {935, true, "second.dll", 2, "C"},    // later module wins, later list replaces
    {936, false, "", 0, ""},              // "cp=" is not "CP="
    {0, true, "zero.dll", 0, ""},         // "CP=" alone is code page 0
    {938, false, "", 0, ""},              // after a closing section line
    {937, true, "m.dll", 0, ""},          // "[#1 modules]" opens the module section
    {939, true, "", 1, ""},               // "x=Bad" skipped, "=Zero" is code page 0
    {940, true, "", 0, ""},               // wrong field count still creates the entry
    {941, true, "", 1, ""},               // list without itself: no own name
};

class LangSupportFile : public ::testing::TestWithParam<const char*> {};

TEST_P(LangSupportFile, ReadsEveryGrammarCase)
{
    CLangSupportInfo info;
    ASSERT_EQ(info.Load(Fixture(GetParam())), 0);
    for (const Expect& e : kExpected) {
        SCOPED_TRACE(e.cp);
        EXPECT_EQ(info.HasCodePage(e.cp), e.present);
        EXPECT_EQ(info.GetDllName(e.cp), QString::fromUtf8(e.dll));
        EXPECT_EQ(info.GetLanguageCount(e.cp), e.languages);
        EXPECT_EQ(info.GetLanguageName(e.cp), QString::fromUtf8(e.ownName));
    }

    QString name;
    int cp = -1;
    ASSERT_EQ(info.GetLanguageAt(932, 1, name, cp), 0);
    EXPECT_EQ(name, QStringLiteral("English"));
    EXPECT_EQ(cp, 1252);
    ASSERT_EQ(info.GetLanguageAt(935, 0, name, cp), 0);
    EXPECT_EQ(name, QStringLiteral("B"));
    ASSERT_EQ(info.GetLanguageAt(939, 0, name, cp), 0);
    EXPECT_EQ(name, QStringLiteral("Zero"));
    EXPECT_EQ(cp, 0);
    EXPECT_EQ(info.GetLanguageAt(932, 2, name, cp), 1);
    EXPECT_EQ(info.GetLanguageAt(932, -1, name, cp), 1);
    EXPECT_EQ(info.GetLanguageAt(999, 0, name, cp), 1);
}

INSTANTIATE_TEST_SUITE_P(Encodings, LangSupportFile,
                         ::testing::Values("langsupport-utf16le.cnf", "langsupport-utf8bom.cnf",
                                           "langsupport-utf16bom.cnf"));

TEST(LangSupportInfo, FailsWithoutAnyEntry)
{
    CLangSupportInfo outside;
    EXPECT_EQ(outside.Load(Fixture("langsupport-outside.cnf")), 1);
    CLangSupportInfo missing;
    EXPECT_EQ(missing.Load(Fixture("no-such-file.cnf")), 1);
    CLangSupportInfo empty;
    EXPECT_EQ(empty.LoadBytes(QByteArray()), 1);
}

TEST(LangSupportInfo, ShippedFileOffersBothLanguagesUnderBothCodePages)
{
    CLangSupportInfo info;
    ASSERT_EQ(info.Load(QStringLiteral(RV_FIXTURES_DIR "/../../resources/LangSupport.cnf")), 0);
    EXPECT_EQ(info.GetDllName(932), QStringLiteral("RvSuiteJPN.rcc"));
    EXPECT_EQ(info.GetDllName(1252), QStringLiteral("RvSuiteENU.rcc"));
    EXPECT_EQ(info.GetLanguageName(932), QStringLiteral("日本語"));
    EXPECT_EQ(info.GetLanguageName(1252), QStringLiteral("English"));
    EXPECT_EQ(info.GetLanguageCount(932), 2);
    EXPECT_EQ(info.GetLanguageCount(1252), 2);
}

} // namespace
