/*
 * Runs CPrintSetDlg through scripted dialogs to check the memo field. The caller's m_strMemo fills
 * the field, OK takes back at most 200 characters, a longer memo keeps the dialog open with a
 * warning, and Cancel leaves m_strMemo alone.
 */
#include "platform/DialogRunner.h"
#include "platform/MessageBox.h"
#include "shell/common/PrintSetDlg.h"

#include <gtest/gtest.h>

TEST(PrintSetDlg, MemoOfAtMost200CharactersIsTaken)
{
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    // In UTF-8 this is 600 bytes, yet it is taken, so the limit counts characters.
    const QString longest(200, u'メ');
    CPrintSetDlg dlg;
    dlg.m_strMemo = "caller's memo";
    script.On<CPrintSetDlg>([&](CPrintSetDlg& d) {
        EXPECT_EQ(d.GetDlgItemText(CPrintSetDlg::IDC_MEMO), "caller's memo");
        d.SetDlgItemText(CPrintSetDlg::IDC_MEMO, longest);
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strMemo, longest);
    EXPECT_TRUE(boxes.Records().empty());
}

TEST(PrintSetDlg, LongerMemoIsRefusedAndTheDialogStays)
{
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    CPrintSetDlg dlg;
    script.On<CPrintSetDlg>([](CPrintSetDlg& d) {
        d.SetDlgItemText(CPrintSetDlg::IDC_MEMO, QString(201, u'x'));
        d.OnOK();
        // The refused OK leaves the dialog open and focuses the memo, so the script can correct it
        // and press OK again.
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(CPrintSetDlg::IDC_MEMO));
        d.SetDlgItemText(CPrintSetDlg::IDC_MEMO, "short");
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strMemo, "short");
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].text, "Please enter no more than 200 characters.");
    EXPECT_EQ(boxes.Records()[0].Icon(), MB_ICONEXCLAMATION);
}

TEST(PrintSetDlg, CancelKeepsTheCallersMemo)
{
    ScriptedDialogs script;
    CPrintSetDlg dlg;
    dlg.m_strMemo = "kept";
    script.On<CPrintSetDlg>([](CPrintSetDlg& d) {
        d.SetDlgItemText(CPrintSetDlg::IDC_MEMO, "typed but cancelled");
        d.OnCancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_strMemo, "kept");
    // The dialog is built from template 147.
    EXPECT_EQ(dlg.GetTemplateId(), 147);
}
