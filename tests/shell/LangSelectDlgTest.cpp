/*
 * Runs the language selection dialog over a small language table and checks what it lists, what it
 * selects first, which code page it stores and which box it shows. SetUp sends stored settings to
 * a temporary configuration home and loads the table; TearDown puts back the environment variable
 * and the program's code page.
 */
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "shell/LangSelectDlg.h"
#include "shell/LangSupportInfo.h"
#include "shell/RvSuiteApp.h"
#include "shell/common/RegistryAccess.h"

#include <QComboBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Copies the string's UTF-16 code units as raw bytes in host byte order, two bytes per unit, which
// is the form LoadBytes is fed here.
QByteArray Utf16(const QString& text) { return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2); }

class LangSelectDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        // Section #1 gives each code page its module and #2 its list of code page=name pairs split
        // by '|'. Code page 949 has a module but no list, which the third test relies on.
        // LoadBytes returns 0 on success.
        ASSERT_EQ(info.LoadBytes(Utf16(QStringLiteral("[#1]\nCP=932;RvSuiteJPN.rcc\nCP=1252;RvSuiteENU.rcc\nCP=949;k.rcc\n"
                                                      "[#2]\nCP=932;932=日本語|1252=English\nCP=1252;932=Japanese|1252=English\n"))),
                  0);
        m_oldCodePage = AfxGetRvSuiteApp().GetCodePage();
    }
    void TearDown() override
    {
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
        AfxGetRvSuiteApp().SetCodePage(m_oldCodePage);
    }
    static int StoredCodePage()
    {
        DWORD cp = 0;
        // -1 stands for nothing read, which is what a fresh configuration home gives before the
        // dialog stores a choice.
        return CRegistryAccess().Read(1, &cp) == 0 ? static_cast<int>(cp) : -1;
    }
    // Runs the dialog, choosing the item at index (-1: leave the selection).
    int Run(int index)
    {
        ScriptedDialogs dialogs;
        dialogs.On<CLangSelectDlg>([&](CLangSelectDlg& d) {
            shown.clear();
            for (int i = 0; i < d.m_combo->count(); ++i)
                shown << d.m_combo->itemText(i);
            selectedAtStart = d.m_combo->currentIndex();
            if (index >= 0)
                d.m_combo->setCurrentIndex(index);
            d.OnOK();
        });
        CLangSelectDlg dlg(nullptr, &info);
        return dlg.DoModal();
    }

    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    int m_oldCodePage = 0;
    CLangSupportInfo info;
    ScriptedMessageBoxes boxes;
    QStringList shown;
    // -2 tells a handler that never ran apart from -1, a combo with no current item.
    int selectedAtStart = -2;
};

TEST_F(LangSelectDlgTest, OffersTheListOfTheCurrentCodePageAndStoresTheChoice)
{
    AfxGetRvSuiteApp().SetCodePage(932);
    // Index 1 is English, so 1252 is stored and an information box follows.
    EXPECT_EQ(Run(1), IDOK);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("日本語"), QStringLiteral("English")}));
    EXPECT_EQ(selectedAtStart, 0);
    EXPECT_EQ(StoredCodePage(), 1252);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3090});
    EXPECT_EQ(boxes.Records()[0].Icon(), MB_ICONINFORMATION);
}

TEST_F(LangSelectDlgTest, ChoosingTheCurrentLanguageStoresItSilently)
{
    AfxGetRvSuiteApp().SetCodePage(1252);
    // Under 1252, English at index 1 starts selected, and accepting it unchanged stores 1252
    // without a box.
    EXPECT_EQ(Run(-1), IDOK);
    EXPECT_EQ(selectedAtStart, 1);
    EXPECT_EQ(StoredCodePage(), 1252);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(LangSelectDlgTest, NoLanguageToChooseShows3091)
{
    // 949 has no list, so the combo is empty, nothing is stored and a warning box is shown.
    AfxGetRvSuiteApp().SetCodePage(949);
    EXPECT_EQ(Run(-1), IDOK);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(StoredCodePage(), -1);
    EXPECT_EQ(boxes.Ids(), std::vector<int>{3091});
    EXPECT_EQ(boxes.Records()[0].Icon(), MB_ICONWARNING);
}

} // namespace
