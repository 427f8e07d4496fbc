// The "Parameter settings" command: what reaches the edit data after each
// way the wizard can end, and the command as the listing view carries it out.
#include "driver/CommDlgAccess.h"
#include "editdata/EditDataRegistration.h"
#include "editdata/ListingCommands.h"
#include "editdata/SBookWinView.h"
#include "params/ParamSettingCommand.h"
#include "params/WizardFixture.h"
#include "params/WizardRegistration.h"
#include "platform/DialogRunner.h"
#include "platform/StringTable.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace wizard_test;

namespace {

// Loads an edit data of the given series, then clears its modified flag and listing count. The
// texts and flags are snapshotted only after that, so the Unchanged checks compare against exactly
// what the command was handed.
struct CommandTest {
    explicit CommandTest(std::int16_t type) : t(LoadedEditData(type))
    {
        t->doc->SetModifiedFlag(FALSE);
        t->view.listings = 0;
        std::copy(std::begin(t->doc->m_strParam), std::end(t->doc->m_strParam), texts);
        std::copy(std::begin(t->doc->m_nStoreFlag), std::end(t->doc->m_nStoreFlag), flags);
    }
    // Each call builds a new command over the same edit data, view and settings document, so
    // several runs in one test accumulate their effects on the edit data.
    void Run() { CParamSettingCommand(*t->doc, t->view, &settings).OnParamSetting(); }
    bool TextsUnchanged() const { return std::equal(std::begin(texts), std::end(texts), t->doc->m_strParam); }
    bool FlagsUnchanged() const { return std::equal(std::begin(flags), std::end(flags), t->doc->m_nStoreFlag); }

    std::unique_ptr<TransferTest> t;
    // Second document whose modified flag the tests check alongside the edit data's.
    CDocument settings;
    ScriptedDialogs script;
    // 121 entries, so parameters 1 to 120 index the snapshot by their own numbers.
    QString texts[121];
    int flags[121] = {};
};

TEST(ParamSettingCommand, AnEditTypeWithoutParametersIsRefused)
{
    // RP data is loaded first, then switched to QP2, so the refusal comes from the edit type alone
    // and not from the data.
    CommandTest c(RvType::RP);
    c.t->doc->m_typeMng.SetEditType(RvType::QP2);
    // Drops the message boxes recorded while loading, so only the command's own boxes are
    // compared.
    c.t->link.boxes().Clear();
    c.Run();
    ASSERT_EQ(c.t->link.boxes().Ids(), std::vector<int>{3098});
    EXPECT_EQ(c.t->link.boxes().Records()[0].Icon(), MB_ICONWARNING);
    // The refusal happens before the wizard: the sheet is never opened.
    EXPECT_EQ(c.script.Count(QStringLiteral("CParaSheet1")), 0);
}

TEST(ParamSettingCommand, OnlyAFinishedWizardChangesTheEditData)
{
    // Cancel on the last page, after changing a value and a box.
    CommandTest c(RvType::RP);
    // The edits are made and the sheet is walked to the last page before cancelling, so the edits
    // exist in the wizard and are dropped at the cancel.
    c.script.On<CParaSheet1>([](CParaSheet1& s) {
        s.Page1().SetDlgItemText(1012, QStringLiteral("3.5"));
        s.Page1().GetDlgItemAs<QCheckBox>(1245)->click();
        NextToLastPage(s);
        s.OnCancel();
    });
    c.Run();
    EXPECT_TRUE(c.TextsUnchanged());
    EXPECT_TRUE(c.FlagsUnchanged());
    EXPECT_EQ(c.t->view.listings, 0);
    EXPECT_FALSE(c.t->doc->IsModified());
    EXPECT_FALSE(c.settings.IsModified());

    // Finished without a change: a read edit data is already in the wizard's form.
    c.script.On<CParaSheet1>([](CParaSheet1& s) {
        NextToLastPage(s);
        Finish(s);
    });
    c.Run();
    EXPECT_TRUE(c.TextsUnchanged());
    EXPECT_EQ(c.t->view.listings, 0);
    EXPECT_FALSE(c.settings.IsModified());

    // One changed value: copied, listed again, the documents modified.
    c.script.On<CParaSheet1>([](CParaSheet1& s) {
        s.Page1().SetDlgItemText(1012, QStringLiteral("3.5"));
        NextToLastPage(s);
        Finish(s);
    });
    c.Run();
    EXPECT_EQ(c.t->doc->m_strParam[2], QStringLiteral("3.5 sec"));
    // Puts PRM2 back, so the next check proves that PRM2 was the only text the run changed.
    c.t->doc->m_strParam[2] = c.texts[2];
    EXPECT_TRUE(c.TextsUnchanged());
    EXPECT_EQ(c.t->view.listings, 1);
    EXPECT_TRUE(c.t->doc->IsModified());
    EXPECT_TRUE(c.settings.IsModified());
}

// A store flag is an edit too: the documents are modified, the listing (which
// shows no flags) is not rebuilt.
TEST(ParamSettingCommand, AChangedStoreFlagAloneMarksTheDocumentsModified)
{
    CommandTest c(RvType::RP);
    const int before = c.t->doc->m_nStoreFlag[1];
    c.script.On<CParaSheet1>([](CParaSheet1& s) {
        // The box clicked here is expected to flip PRM1's store flag, with no text changed.
        s.Page1().GetDlgItemAs<QCheckBox>(1245)->click();
        NextToLastPage(s);
        Finish(s);
    });
    c.Run();
    EXPECT_EQ(c.t->doc->m_nStoreFlag[1], 1 - before);
    EXPECT_TRUE(c.TextsUnchanged());
    EXPECT_EQ(c.t->view.listings, 0);
    EXPECT_TRUE(c.t->doc->IsModified());
    EXPECT_TRUE(c.settings.IsModified());
}

// A text the wizard writes in its own form counts as a change.
TEST(ParamSettingCommand, ABareChoiceComesBackAsItsItem)
{
    CommandTest c(RvType::P);
    // A bare choice number, which the wizard is expected to write back as its full item text.
    c.t->doc->m_strParam[1] = QStringLiteral("1");
    c.script.On<CParaSheet1>([](CParaSheet1& s) {
        NextToLastPage(s);
        Finish(s);
    });
    c.Run();
    // The bare text and the written item differ, so the run counts as a change and the listing is
    // rebuilt once.
    EXPECT_EQ(c.t->doc->m_strParam[1], LoadStringId(4658));
    EXPECT_EQ(c.t->view.listings, 1);
}

TEST(ParamSettingCommand, TheListingViewCarriesTheCommandOut)
{
    // The document factories are saved here and restored at the end, so the registrations this
    // test adds do not leak into other tests.
    const auto factories = CSubDocSet::GetFactories();
    RegisterEditDataClass();
    RegisterParamWizard();
    {
        SimLink link(RvType::RP);
        ScopedCommDlg scopedLink(&link.dlg());
        CRvSuiteDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        CSBookWinView view;
        view.SetDocument(&doc);
        ScriptedDialogs script;
        script.On<CParaSheet1>([](CParaSheet1& s) {
            s.Page1().SetDlgItemText(1154, QStringLiteral("12.5"));
            NextToLastPage(s);
            Finish(s);
        });
        CCmdUI ui(IDM_ROMPARA);
        // The command must be enabled for an RP link before it is sent.
        view.UpdateCommand(ui);
        EXPECT_TRUE(ui.m_bEnabled);
        // Sent through the view's command routing rather than by building the command, which
        // proves the view reaches the wizard: the sheet opens once and the typed 12.5 lands in
        // PRM14 and in the listing.
        EXPECT_TRUE(view.OnCmdMsg(IDM_ROMPARA, CmdCode::Command, nullptr));
        EXPECT_EQ(script.Count(QStringLiteral("CParaSheet1")), 1);
        EXPECT_EQ(view.GetEditData()->m_strParam[14], QStringLiteral("12.5 rpm"));
        EXPECT_TRUE(view.ListingText().contains(QStringLiteral("12.5 rpm")));
        EXPECT_TRUE(doc.IsModified());
    }
    // Undoes what RegisterParamWizard added for this command id.
    ListingCommands::Unregister(IDM_ROMPARA);
    CSubDocSet::SetFactories(factories);
}

} // namespace
