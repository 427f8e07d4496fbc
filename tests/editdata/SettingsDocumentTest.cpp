/*
 * Checks that edit data placed in a new settings document survives a save to a container file and
 * a reopen. One program is written to slot 5 and must come back unchanged. The program count,
 * never set on the saving side, must read 1 after loading. No message box may appear along the
 * way. The factory set is saved first and handed back at the end, since RegisterEditDataClass
 * changes it for the whole process.
 */
#include "editdata/EditDataRegistration.h"
#include "editdata/SBookWinDoc.h"
#include "platform/MessageBox.h"
#include "shell/RvSuiteApp.h"
#include "shell/RvSuiteDoc.h"
#include "shell/SubDocSet.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The real edit data inside the settings document: a container keeps its
// programs and reopens them.
TEST(SettingsDocumentWithEditData, ContainerKeepsTheEditData)
{
    const CSubDocSet::Factories before = CSubDocSet::GetFactories();
    RegisterEditDataClass();
    AfxGetRvSuiteApp().SetCodePage(1252);
    ScriptedMessageBoxes boxes;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("work.rva"));

    {
        CRvSuiteDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        auto* edit = dynamic_cast<CSBookWinDoc*>(doc.m_subDocs.EditData());
        ASSERT_NE(edit, nullptr);
        edit->m_strProgram[5] = QStringLiteral("TEST:O5;N10G105;N999M30;");
        ASSERT_TRUE(doc.OnSaveDocument(path));
    }
    CRvSuiteDoc loaded;
    ASSERT_TRUE(loaded.OnNewDocument());
    ASSERT_TRUE(loaded.OnOpenDocument(path));
    auto* edit = dynamic_cast<CSBookWinDoc*>(loaded.m_subDocs.EditData());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->m_strProgram[5], QStringLiteral("TEST:O5;N10G105;N999M30;"));
    // The saved side never recounted its programs, so this 1 is derived from the filled slot
    // during the save or the load.
    EXPECT_EQ(edit->m_nProgramCount, 1);
    EXPECT_TRUE(boxes.Records().empty());
    CSubDocSet::SetFactories(before);
}
