// The toolkit's own file dialog, shown offscreen and typed into as the user
// would: a typed pattern filters the list to open as to save, and a name
// that exists is that file whatever characters it holds.
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kReplace = 62440;

class ToolkitFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && dir.isValid());
        env.Set("XDG_CONFIG_HOME", home.path());   // the dialog keeps its layout there
        for (const char* name : {"a.csv", "b.csv", "axis[1].rva", "axis1.rva", "e*.rva", "notes.txt"}) {
            QFile f(At(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(name);
        }
    }
    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Types the name and presses Return in the name field. A box of the
    // toolkit's own ("File not found") would wait for an answer: it is noted
    // and closed.
    void Enter(QFileDialog& dlg, const QString& text)
    {
        auto* edit = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        QTimer::singleShot(0, &dlg, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    toolkitBoxes << box->text();
                    box->reject();
                }
        });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
    // The names the dialog's list shows, once its folder is read (the
    // toolkit reads it on a thread of its own).
    static std::string Listed(QFileDialog& dlg, const QStringList& expected)
    {
        auto* view = dlg.findChild<QListView*>(QStringLiteral("listView"));
        QStringList names;
        const auto read = [&] {
            names.clear();
            if (!view)
                return;
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < view->model()->rowCount(root); ++row)
                names << view->model()->index(row, 0, root).data().toString();
            names.sort();
        };
        const QDeadlineTimer deadline(10000);
        for (read(); names != expected && !deadline.hasExpired(); read())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return names.join(u' ').toStdString();
    }

    QTemporaryDir home;
    QTemporaryDir dir;
    ScopedEnv env;
    ScriptedMessageBoxes boxes;
    QStringList toolkitBoxes;
};

} // namespace

// File > Open: the toolkit would refuse the pattern as a file not found.
TEST_F(ToolkitFileDialogTest, APatternTypedToOpenFiltersTheList)
{
    const struct {
        const char* typed;
        QStringList listed;
    } cases[] = {
        {"*", {"a.csv", "axis1.rva", "axis[1].rva", "b.csv", "e*.rva", "notes.txt"}},
        {"*.csv", {"a.csv", "b.csv"}},
    };
    const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva|Text(*.txt)|*.txt||");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        toolkitBoxes.clear();
        QString shownFilter;
        QStringList shownFilters;
        std::string listed;
        ToolkitFileDialogDriver driver;
        driver.Then([&](QFileDialog& dlg) { Enter(dlg, QString::fromUtf8(c.typed)); });
        driver.Then([&](QFileDialog& dlg) {
            shownFilters = dlg.nameFilters();
            shownFilter = dlg.selectedNameFilter();
            listed = Listed(dlg, c.listed);
            Enter(dlg, QStringLiteral("b.csv"));
        });
        CFileDialog dlg(TRUE, QString(), At("NoName"),
                        OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_ALLOWMULTISELECT | OFN_EXPLORER, filter);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(toolkitBoxes.join(u'|').toStdString(), "");
        EXPECT_EQ(driver.Shown(), 2);
        EXPECT_EQ(shownFilters.join(u'|').toStdString(),
                  (FileFilterToNameFilters(filter) << QString::fromUtf8(c.typed)).join(u'|').toStdString());
        EXPECT_EQ(shownFilter.toStdString(), c.typed);
        EXPECT_EQ(listed, c.listed.join(u' ').toStdString());
        EXPECT_EQ(dlg.GetPathNames().join(u'|').toStdString(), At("b.csv").toStdString());
    }
}

// "axis[1].rva" as a pattern matches "axis1.rva"; "e*" matches "e*.rva"
// and more. Where the name exists, or is new and holds no * or ?, it is a name.
TEST_F(ToolkitFileDialogTest, ANameIsThatFileWhateverCharactersItHolds)
{
    const struct {
        const char* name;
        BOOL open;
        const char* typed;
        const char* asked;   // the file the replace question names, "" for none
        const char* path;    // chosen; "" when No brought the dialog back
    } cases[] = {
        {"open with brackets", TRUE, "axis[1].rva", "", "axis[1].rva"},
        {"open with a star", TRUE, "e*.rva", "", "e*.rva"},
        {"save onto a name with brackets", FALSE, "axis[1]", "axis[1].rva", ""},
        {"save onto a name with a star", FALSE, "e*", "e*.rva", ""},
        {"a new name with brackets", FALSE, "new[2]", "", "new[2].rva"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toolkitBoxes.clear();
        boxes.Clear();
        boxes.Answer(IDNO);
        ToolkitFileDialogDriver driver;
        driver.Then([&](QFileDialog& dlg) { Enter(dlg, QString::fromUtf8(c.typed)); });
        const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva||");
        CFileDialog dlg(c.open, QStringLiteral("rva"), At("NoName"),
                        OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT, filter);
        const bool chosen = *c.path != 0;
        EXPECT_EQ(dlg.DoModal(), chosen ? IDOK : IDCANCEL);
        EXPECT_EQ(dlg.GetPathName().toStdString(), chosen ? At(c.path).toStdString() : "");
        EXPECT_EQ(toolkitBoxes.join(u'|').toStdString(), "");
        // No to the question shows the dialog again (then cancelled here).
        EXPECT_EQ(driver.Shown(), chosen ? 1 : 2);
        if (!*c.asked) {
            EXPECT_TRUE(boxes.Records().empty());
            continue;
        }
        EXPECT_EQ(boxes.Ids(), std::vector<int>{kReplace});
        for (const MessageBoxRecord& box : boxes.Records())
            EXPECT_TRUE(box.text.startsWith(QString::fromUtf8(c.asked) + QStringLiteral(" already")))
                << box.text.toStdString();
    }
    EXPECT_FALSE(QFile::exists(At("new[2].rva")));   // choosing writes nothing
}

// File > Open: a name typed without extension that names nothing opens the
// file with the extension of the file type chosen, as a save adds it; a name
// that exists as typed opens as typed.
TEST_F(ToolkitFileDialogTest, OpenAddsTheExtensionOfTheFileTypeChosenOnlyWhereTheNameAloneIsNoFile)
{
    const struct {
        const char* name;
        QStringList files;
        int filterIndex;
        const char* typed;
        const char* opened;
    } cases[] = {
        {"only with the extension", {"doc1.rva"}, 0, "doc1", "doc1.rva"},
        {"as typed", {"doc1", "doc1.rva"}, 0, "doc1", "doc1"},
        {"the other file type", {"doc1.rva", "doc1.txt"}, 1, "doc1", "doc1.txt"},
    };
    const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva|Text(*.txt)|*.txt||");
    int folder = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir sub(At("open") + QString::number(++folder));
        ASSERT_TRUE(QDir().mkpath(sub.path()));
        for (const QString& name : c.files) {
            QFile f(sub.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        toolkitBoxes.clear();
        ToolkitFileDialogDriver driver;
        driver.Then([&](QFileDialog& dlg) {
            dlg.selectNameFilter(FileFilterToNameFilters(filter).at(c.filterIndex));
            Enter(dlg, QString::fromUtf8(c.typed));
        });
        CFileDialog dlg(TRUE, QString(), sub.filePath(QStringLiteral("NoName")),
                        OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_ALLOWMULTISELECT | OFN_EXPLORER, filter);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(toolkitBoxes.join(u'|').toStdString(), "");
        EXPECT_EQ(dlg.GetPathNames().join(u'|').toStdString(),
                  sub.filePath(QString::fromUtf8(c.opened)).toStdString());
    }
}
