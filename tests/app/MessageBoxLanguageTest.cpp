// Message boxes carry the application title of the loaded language and speak
// its language on their buttons.
#include "app/ModuleLanguage.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <memory>

// Checks both routes: boxes recorded by ScriptedMessageBoxes, and a box built by NewMessageBox
// whose title and buttons are read directly.
TEST(MessageBoxLanguage, TitleIsString128AndButtonsSpeakTheModulesLanguage)
{
    const struct {
        Module module;
        const char* title;
        const char* cancel;
        const char* no;
    } cases[] = {
        {Module::Japanese, "ZELﾛﾃｨﾍﾞﾝ RvSuite Ver2.30", "キャンセル", "いいえ(&N)"},
        {Module::English, "ZEL ROTIVEN RvSuite-E Ver1.34", "Cancel", "&No"},
    };
    for (const auto& c : cases) {
        ModuleLanguage language(c.module);
        ASSERT_TRUE(language.Loaded());
        {
            // The recorder's scope ends before NewMessageBox is called, while the language stays
            // loaded for the whole iteration.
            ScriptedMessageBoxes boxes;
            AfxMessageBox(3000, MB_OKCANCEL);
            RvMessageBoxId(nullptr, 3037, LoadStringId(3037), LoadStringId(3053), MB_OK);
            // ASSERT stops the test before Records()[1] is read if fewer than two boxes were
            // recorded.
            ASSERT_EQ(boxes.Records().size(), 2u);
            EXPECT_EQ(boxes.Records()[0].caption, QString::fromUtf8(c.title));
            EXPECT_EQ(boxes.Records()[1].caption, LoadStringId(3053));   // a box with its own caption keeps it
        }
        std::unique_ptr<QMessageBox> box(NewMessageBox(nullptr, {3000, LoadStringId(3000), QString(), MB_OKCANCEL}));
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(box->button(QMessageBox::Cancel)->text(), QString::fromUtf8(c.cancel));
        // A yes/no box is needed for a No button; reset deletes the first box.
        box.reset(NewMessageBox(nullptr, {3101, LoadStringId(3101), QString(), MB_YESNO}));
        EXPECT_EQ(box->button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
    }
}
