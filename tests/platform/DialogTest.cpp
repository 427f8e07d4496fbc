/*
 * Exercises the dialog layer through its scripted runners: a CDialog subclass names controls by
 * numeric id and binds them to members in DoDataExchange, and DoModal, while a ScriptedDialogs
 * lives, hands the initialised dialog to a queued handler instead of the user and records class,
 * template id, result and whether a script answered. ScriptedMessageBoxes records each message box
 * raised meanwhile and supplies its answer. The tests pin the exchange's parse and print rules and
 * messages, how filter strings and default extensions shape file dialog requests, where dialogs
 * and file dialogs open, and the cursor and width of modal windows.
 */
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "support/ScopedEnv.h"
#include "support/ScopedLanguage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <memory>

namespace {

// A small dialog with one control of each kind the data exchange handles.
class TinyDlg : public CDialog {
public:
    // 900 is the template id each run records; every control is made by NewControl under the id
    // that GetDlgItem, the DlgItem helpers and the DDX calls look it up by.
    explicit TinyDlg(QWidget* parent = nullptr) : CDialog(900, parent)
    {
        auto* box = new QVBoxLayout(this);
        // Three edits: 1001 holds text, 1002 an integer and 1003 a real number.
        for (int id : {1001, 1002, 1003})
            box->addWidget(NewControl<QLineEdit>(id));
        box->addWidget(NewControl<QCheckBox>(1004));
        // The radios share one group so DDX_Radio, given the first id 1005, reads and writes the
        // checked one's position in it: m_radio 2 checks 1007.
        auto* group = new QButtonGroup(this);
        for (int id : {1005, 1006, 1007}) {
            auto* r = NewControl<QRadioButton>(id);
            group->addButton(r);
            box->addWidget(r);
        }
        // 1008 is exchanged by item index, 1009 below by item text.
        auto* list = NewControl<QComboBox>(1008);
        list->addItems({"zero", "one", "two"});
        box->addWidget(list);
        auto* names = NewControl<QComboBox>(1009);
        names->addItems({"Alpha", "Beta", "Gamma"});
        box->addWidget(names);
        box->addLayout(ButtonRow({NewButton(IDOK, "OK"), NewButton(IDCANCEL, "Cancel")}));
    }

    // Starting values that loading puts into the controls; OnOK or UpdateData(TRUE) writes the
    // controls back into them.
    QString m_name = "start";
    int m_count = 3;
    double m_ratio = 0.5;
    int m_check = 1;
    int m_radio = 2;
    int m_index = 1;
    // Lower case on purpose: loading selects the item Gamma, so the match on the item's beginning
    // ignores case.
    QString m_pick = "gam";
    // Counts OnInitDialog calls, one per DoModal as the unscripted-replies test shows.
    int initRuns = 0;

    // By the time a script's handler runs, this has run once and the controls already show the
    // members.
    BOOL OnInitDialog() override
    {
        ++initRuns;
        return CDialog::OnInitDialog();
    }
    // Each DDV check follows the DDX of the value it tests; on saving, a failed check throws out
    // of the exchange, so members exchanged before it keep their new values and those after it
    // keep their old ones.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 1001, m_name);
        // At most 8 characters; memo, written by the first test, passes.
        DDV_MaxChars(pDX, m_name, 8);
        DDX_Text(pDX, 1002, m_count);
        // 1 to 255: the text 300 fails here and the message names both limits.
        DDV_MinMaxInt(pDX, m_count, 1, 255);
        DDX_Text(pDX, 1003, m_ratio);
        // Limits 0.01 to 9; the range test shows 9.0 passes while 9.5 and NaN fail.
        DDV_MinMaxDouble(pDX, m_ratio, 0.01, 9);
        DDX_Check(pDX, 1004, m_check);
        DDX_Radio(pDX, 1005, m_radio);
        DDX_CBIndex(pDX, 1008, m_index);
        DDX_CBString(pDX, 1009, m_pick);
    }
};

// Adds nothing, so only its class differs: a script for TinyDlg does not answer it.
class SubDlg : public TinyDlg {};

// A dialog whose controls need less room than its caption.
class OneButtonDlg : public CDialog {
public:
    // Template 901 holds a single OK button, so its width is set by the caption rather than by its
    // controls.
    OneButtonDlg() : CDialog(901)
    {
        auto* box = new QVBoxLayout(this);
        box->addLayout(ButtonRow({NewButton(IDOK, "OK")}));
    }
};

} // namespace

// One handler is queued for TinyDlg; DoModal runs it once on the initialised dialog, and OnOK
// inside it exchanges the controls into the members and ends the run with IDOK without raising a
// box.
TEST(DialogRunner, ScriptSeesInitialisedDialogAndOkRunsTheExchange)
{
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    TinyDlg dlg;
    script.On<TinyDlg>([](TinyDlg& d) {
        EXPECT_EQ(d.initRuns, 1);
        EXPECT_EQ(d.GetDlgItemText(1001), "start");
        EXPECT_EQ(d.GetDlgItemText(1002), "3");
        EXPECT_EQ(d.GetDlgItemText(1003), "0.5");
        EXPECT_EQ(d.IsDlgButtonChecked(1004), 1u);
        EXPECT_EQ(d.IsDlgButtonChecked(1007), 1u);
        EXPECT_EQ(d.GetDlgItemText(1008), "one");
        EXPECT_EQ(d.GetDlgItemText(1009), "Gamma");  // the first item beginning with the text
        // Traced through the save direction: " 42 " loses its blanks to give 42, 1e-1 gives 0.1,
        // checking 1005 makes m_radio 0, and item 1 of 1009 stores its text Beta.
        d.SetDlgItemText(1001, "memo");
        d.SetDlgItemText(1002, " 42 ");
        d.SetDlgItemText(1003, "1e-1");
        d.CheckDlgButton(1004, 0);
        d.CheckDlgButton(1005, 1);
        d.GetDlgItemAs<QComboBox>(1008)->setCurrentIndex(2);
        d.GetDlgItemAs<QComboBox>(1009)->setCurrentIndex(1);
        d.OnOK();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_name, "memo");
    EXPECT_EQ(dlg.m_count, 42);
    EXPECT_DOUBLE_EQ(dlg.m_ratio, 0.1);
    EXPECT_EQ(dlg.m_check, 0);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_EQ(dlg.m_index, 2);
    EXPECT_EQ(dlg.m_pick, "Beta");
    EXPECT_TRUE(boxes.Records().empty());
    ASSERT_EQ(script.Records().size(), 1u);
    // The recorded class name is the qualified one, so it ends in ::TinyDlg rather than equalling
    // it.
    EXPECT_EQ(script.Records()[0].className, DialogClassName(dlg));
    EXPECT_TRUE(DialogClassName(dlg).endsWith("::TinyDlg"));
    EXPECT_EQ(script.Records()[0].templateId, 900);
    EXPECT_EQ(script.Records()[0].result, IDOK);
}

// On a failed check OnOK leaves the dialog open, moves focus to the failing edit with its text
// selected and shows box 61714 with the exclamation icon; a handler that returns without ending
// the dialog makes DoModal give IDCANCEL.
TEST(DialogRunner, FailedCheckKeepsDialogOpenWithFocusInTheField)
{
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    TinyDlg dlg;
    script.On<TinyDlg>([](TinyDlg& d) {
        d.SetDlgItemText(1001, "changed");
        d.SetDlgItemText(1002, "300");
        d.OnOK();
        EXPECT_FALSE(d.IsEnded());
        EXPECT_EQ(d.focusWidget(), d.GetDlgItem(1002));
        EXPECT_TRUE(d.GetDlgItemAs<QLineEdit>(1002)->hasSelectedText());
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // left open by the script
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records()[0].id, 61714);
    EXPECT_EQ(boxes.Records()[0].text, "Please enter an integer between 1 and 255.");
    EXPECT_EQ(boxes.Records()[0].Icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(dlg.m_name, "changed");  // fields before the failing check are taken
}

// Records, in order: tiny unscripted, sub unscripted, tiny by Reply, then tiny twice by OnEvery;
// so Count on TinyDlg's name is 4 and index 2 is the first scripted run. Reply ends the run
// without exchanging the controls, and OnEvery answers each later run.
TEST(DialogRunner, UnscriptedRepliesEveryRunAndExactClassMatching)
{
    ScriptedDialogs script;
    TinyDlg tiny;
    SubDlg sub;
    EXPECT_EQ(tiny.DoModal(), IDCANCEL);  // nobody scripted it
    script.Reply<TinyDlg>(IDOK);
    EXPECT_EQ(sub.DoModal(), IDCANCEL);   // a subclass is another class
    EXPECT_EQ(tiny.DoModal(), IDOK);
    EXPECT_EQ(tiny.initRuns, 2);          // initialised before every run
    EXPECT_EQ(tiny.m_count, 3);           // Reply does not take the controls
    script.OnEvery<TinyDlg>([](TinyDlg& d) { d.EndDialog(7); });
    EXPECT_EQ(tiny.DoModal(), 7);
    EXPECT_EQ(tiny.DoModal(), 7);
    EXPECT_EQ(script.Count(DialogClassName(tiny)), 4);
    EXPECT_FALSE(script.Records()[0].scripted);
    EXPECT_TRUE(script.Records()[2].scripted);
}

// Three handlers are queued and each DoModal takes the next: Escape cancels, Return with focus in
// an edit acts as OK and exchanges 9 into m_count, and a click on the IDCANCEL button cancels.
TEST(DialogRunner, KeysAndButtonsReachOkAndCancel)
{
    ScriptedDialogs script;
    script.On<TinyDlg>([](TinyDlg& d) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
        // The result is set as soon as the key is handled, before the handler returns.
        EXPECT_EQ(d.GetModalResult(), IDCANCEL);
    });
    script.On<TinyDlg>([](TinyDlg& d) {
        d.GetDlgItem(1001)->setFocus();
        d.SetDlgItemText(1002, "9");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&d, &enter);
    });
    script.On<TinyDlg>([](TinyDlg& d) { d.GetDlgItemAs<QPushButton>(IDCANCEL)->click(); });
    TinyDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_count, 9);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

TEST(DataExchange, NumberTextsFollowTheParseRules)
{
    struct Case {
        const char* text;
        bool ok;
    };
    ScriptedMessageBoxes boxes;
    TinyDlg dlg;
    // Writes the text, then exchanges it into value in the save direction; true when it parses,
    // false when the exchange throws CUserException after its box.
    auto take = [&](int id, const char* text, auto& value) {
        dlg.SetDlgItemText(id, QString::fromUtf8(text));
        CDataExchange dx(&dlg, TRUE);
        try {
            DDX_Text(&dx, id, value);
            return true;
        } catch (const CUserException&) {
            return false;
        }
    };
    // Integers accept surrounding blanks and a plus sign but refuse -0, fractions, trailing
    // letters, full-width digits and anything outside 32 bits: -2147483648 is the lowest accepted,
    // 2147483648 the first refused.
    const Case ints[] = {{"12", true},    {" -7\t", true},   {"+5", true},  {"0", true},  {"-0", false},
                         {"", false},     {"1.5", false},    {"12a", false}, {"a", false}, {"2147483648", false},
                         {"-2147483648", true}, {"１２", false}};
    for (const Case& c : ints) {
        int v = 0;
        EXPECT_EQ(take(1002, c.text, v), c.ok) << c.text;
    }
    // Unsigned values run up to 4294967295; a minus sign is refused, a plus sign accepted.
    const Case uints[] = {{"4294967295", true}, {"-1", false}, {"4294967296", false}, {"+3", true}};
    for (const Case& c : uints) {
        UINT v = 0;
        EXPECT_EQ(take(1002, c.text, v), c.ok) << c.text;
    }
    // Reals refuse a zero lacking a leading digit or carrying a minus sign, infinities, NaN,
    // overflow, a decimal comma and empty text, while 0.0, .5 and 5. pass.
    const Case reals[] = {{"0.5", true},  {"-1e3", true},  {".5", true},   {"5.", true},   {"0.0", true},
                          {".0", false},  {"-0.0", false}, {"inf", false}, {"nan", false}, {"1e999", false},
                          {"1,5", false}, {"", false}};
    for (const Case& c : reals) {
        double v = 0;
        EXPECT_EQ(take(1003, c.text, v), c.ok) << c.text;
    }
    // 1e39 is beyond the float range although a double holds it.
    float f = 0;
    EXPECT_FALSE(take(1003, "1e39", f));
    EXPECT_TRUE(take(1003, "3.25", f));
    EXPECT_EQ(f, 3.25f);

    // Message ids: not an integer, not a positive integer, not a number.
    boxes.Clear();
    int i = 0;
    UINT u = 0;
    double d = 0;
    take(1002, "x", i);
    take(1002, "-1", u);
    take(1003, "x", d);
    EXPECT_EQ(boxes.Ids(), (std::vector<int>{61712, 61719, 61713}));
    // The first of these boxes carries no icon, unlike the exclamation on a range failure.
    EXPECT_EQ(boxes.Records()[0].Icon(), 0u);
}

// Load direction: integers print plainly, doubles with up to 15 significant digits (1/3 gives
// fifteen 3s) and a three-digit exponent for large values, and a float prints at its own
// precision, so 0.1f stays 0.1.
TEST(DataExchange, NumbersAreWrittenInTheFrameworkForms)
{
    TinyDlg dlg;
    auto show = [&](auto value) {
        CDataExchange dx(&dlg, FALSE);
        DDX_Text(&dx, 1003, value);
        return dlg.GetDlgItemText(1003);
    };
    EXPECT_EQ(show(-5), "-5");
    EXPECT_EQ(show(4000000000u), "4000000000");
    EXPECT_EQ(show(0.1), "0.1");
    EXPECT_EQ(show(1.0 / 3), "0.333333333333333");
    EXPECT_EQ(show(1e20), "1e+020");
    EXPECT_EQ(show(0.1f), "0.1");
}

// Each check runs in the save direction and reports whether it threw; the four failures leave four
// boxes, NaN's being the second, with the limits written as given.
TEST(DataExchange, RangeAndLengthMessagesNameTheLimits)
{
    ScriptedMessageBoxes boxes;
    TinyDlg dlg;
    auto fails = [&](auto check) {
        CDataExchange dx(&dlg, TRUE);
        try {
            check(&dx);
            return false;
        } catch (const CUserException&) {
            return true;
        }
    };
    EXPECT_TRUE(fails([](CDataExchange* dx) { DDV_MinMaxDouble(dx, 9.5, 0.01, 9); }));
    EXPECT_TRUE(fails([](CDataExchange* dx) { DDV_MinMaxDouble(dx, std::nan(""), 0.01, 9); }));
    EXPECT_FALSE(fails([](CDataExchange* dx) { DDV_MinMaxDouble(dx, 9.0, 0.01, 9); }));
    EXPECT_TRUE(fails([](CDataExchange* dx) { DDV_MinMaxUInt(dx, 0, 1, 999); }));
    EXPECT_TRUE(fails([](CDataExchange* dx) { DDV_MaxChars(dx, QString(9, u'x'), 8); }));
    EXPECT_FALSE(fails([](CDataExchange* dx) { DDV_MaxChars(dx, QString(8, u'x'), 8); }));
    ASSERT_EQ(boxes.Records().size(), 4u);
    EXPECT_EQ(boxes.Records()[0].text, "Please enter a number between 0.01 and 9.");
    EXPECT_EQ(boxes.Records()[2].text, "Please enter an integer between 1 and 999.");
    EXPECT_EQ(boxes.Records()[3].text, "Please enter no more than 8 characters.");
    EXPECT_EQ(boxes.Records()[3].id, 61716);

    // With the string language switched, the same range message comes from the Japanese table.
    ScopedLanguage japanese(StringLanguage::Japanese);
    boxes.Clear();
    EXPECT_TRUE(fails([](CDataExchange* dx) { DDV_MinMaxInt(dx, 0, 1, 255); }));
    EXPECT_EQ(boxes.Records()[0].text, "1 から 255 までの整数を入力してください。");

    // Filling the dialog never fails on a stored value out of range.
    CDataExchange load(&dlg, FALSE);
    EXPECT_NO_THROW(DDV_MinMaxInt(&load, 0, 1, 255));
}

// With m_radio -1 loading unchecks the whole group; saving with none checked reads -1 back,
// whatever the member held before, here 5.
TEST(DataExchange, RadioGroupWithoutSelectionAndMissingControl)
{
    TinyDlg dlg;
    dlg.m_radio = -1;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    for (int id : {1005, 1006, 1007})
        EXPECT_EQ(dlg.IsDlgButtonChecked(id), 0u);
    dlg.m_radio = 5;
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.m_radio, -1);

    CDataExchange dx(&dlg, TRUE);
    QString text;
    // An id with no control throws std::logic_error, not the user exception that puts up a box.
    EXPECT_THROW(DDX_Text(&dx, 4242, text), std::logic_error);
}

// Each name-and-pattern pair becomes one name filter: a name already ending in its own patterns in
// parentheses stays as it is, any other gets its patterns appended in parentheses with semicolons
// turned to spaces, and an empty filter gives no entries.
TEST(FileDialogs, FiltersBecomeNameFilters)
{
    EXPECT_EQ(FileFilterToNameFilters("SBookWin(*.rvw)|*.rvw||"), QStringList{"SBookWin(*.rvw)"});
    EXPECT_EQ(FileFilterToNameFilters("RvSuite(*.rva)|*.rva|Texts|*.txt;*.log||"),
              (QStringList{"RvSuite(*.rva)", "Texts (*.txt *.log)"}));
    EXPECT_EQ(FileFilterToNameFilters("Wrong(*.abc)|*.rvw||"), QStringList{"Wrong(*.abc) (*.rvw)"});
    EXPECT_TRUE(FileFilterToNameFilters("").isEmpty());
}

// Replies are taken in order, one per DoModal.
TEST(FileDialogs, ScriptedAnswersGetTheDefaultExtension)
{
    ScriptedDialogs script;
    script.ReplyFile("/tmp/out/NoName");
    script.ReplyFile("/tmp/out/data.v2/report.TXT");
    // The default extension is recorded without its dot; the first reply has no extension and
    // gains .txt, the second keeps its own TXT, and the dot in the folder data.v2 is not taken for
    // an extension.
    CFileDialog save(FALSE, ".txt", "NoName", OFN_HIDEREADONLY | OFN_LONGNAMES, "RvInfo(*.txt)|*.txt||");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/out/NoName.txt");
    EXPECT_EQ(save.GetFileTitle(), "NoName");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/out/data.v2/report.TXT");
    EXPECT_EQ(save.GetFileExt(), "TXT");

    CFileDialog open(TRUE, "rvw", QString(), OFN_HIDEREADONLY | OFN_LONGNAMES, "SBookWin(*.rvw)|*.rvw||");
    EXPECT_EQ(open.DoModal(), IDCANCEL);  // unscripted
    EXPECT_TRUE(open.GetPathName().isEmpty());

    // Every DoModal makes a request, the unscripted one too, and all three count under
    // CFileDialog.
    ASSERT_EQ(script.FileRequests().size(), 3u);
    const FileDialogRequest& r = script.FileRequests()[0];
    EXPECT_FALSE(r.open);
    EXPECT_EQ(r.defaultExt, "txt");
    EXPECT_EQ(r.fileName, "NoName");
    EXPECT_EQ(r.nameFilters, QStringList{"RvInfo(*.txt)"});
    EXPECT_EQ(script.Count("CFileDialog"), 3);
}

TEST(FileDialogs, OpenInTheDocumentsFolderThenInTheLastFolderUsed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ScopedEnv env;
    env.Set("HOME", home.path());
    env.Set("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")));
    // Drops the remembered folder so the first request starts from Documents under the temporary
    // HOME.
    ForgetFileDialogFolder();
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("work/data")));
    const QString documents = home.filePath(QStringLiteral("Documents"));
    const QString data = home.filePath(QStringLiteral("work/data"));

    ScriptedDialogs script;
    script.CancelFile();
    script.ReplyFile(data + QStringLiteral("/a.rva"));
    script.CancelFile();
    script.CancelFile();
    CFileDialog open(TRUE, "rva", QString(), OFN_HIDEREADONLY, "RvSuite(*.rva)|*.rva||");
    open.DoModal();                                   // nothing chosen yet: the documents folder
    open.DoModal();                                   // chosen in work/data
    open.DoModal();                                   // back where the last file was chosen
    CFileDialog save(FALSE, "txt", home.filePath(QStringLiteral("report.txt")));
    save.DoModal();                                   // a proposed path opens in its own folder
    ASSERT_EQ(script.FileRequests().size(), 4u);
    EXPECT_EQ(script.FileRequests()[0].directory, documents);
    EXPECT_EQ(script.FileRequests()[1].directory, documents);
    EXPECT_EQ(script.FileRequests()[2].directory, data);
    EXPECT_EQ(script.FileRequests()[3].directory, home.path());

    // A last folder that has gone, and no documents folder: the home folder.
    ASSERT_TRUE(QDir(data).removeRecursively());
    ASSERT_TRUE(QDir(documents).removeRecursively());
    EXPECT_EQ(FileDialogStartFolder(QStringLiteral("NoName")), home.path());
    ForgetFileDialogFolder();
}

// A dialog with no owner is centred on the main window's frame; the size taken is the larger of
// frame and client size, and 2 pixels of rounding are allowed.
TEST(DialogRunner, AnUnownedDialogOpensCentredOnTheMainWindow)
{
    QMainWindow main;
    main.setGeometry(40, 60, 700, 500);
    main.show();
    TinyDlg dlg;
    PlaceOverMainWindow(dlg);
    const QPoint centre = QRect(dlg.pos(), dlg.frameGeometry().size().expandedTo(dlg.size())).center();
    EXPECT_LE((centre - main.frameGeometry().center()).manhattanLength(), 2);

    // One the program placed itself stays there.
    TinyDlg placed;
    placed.move(5, 7);
    PlaceOverMainWindow(placed);
    EXPECT_EQ(placed.pos(), QPoint(5, 7));
}

// A dialog of a window not shown yet (the equal-segment editor asking for a
// new program number before it opens) would open centred on that window's
// default place, the screen's top-left corner: it opens over the nearest shown
// window above its owner, else over the main window, whole on the screen.
TEST(DialogRunner, ADialogOfAWindowNotShownOpensOverTheNearestShownOne)
{
    // main sits at the bottom right of the available area and list at the top left, so centring on
    // either is told apart from the other and from the corner where an unshown owner lies.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QMainWindow main;
    main.setGeometry(area.right() - 460, area.bottom() - 330, 440, 300);
    main.show();
    QDialog list(&main);
    list.setGeometry(area.left() + 20, area.top() + 40, 300, 240);
    list.show();
    QDialog editor;             // never shown: 640 x 480 at the corner
    QDialog listEditor(&list);  // the same, opened from a shown window
    const struct {
        const char* name;
        QWidget* owner;
        QWidget* over;
    } cases[] = {{"a window of nobody", &editor, &main}, {"a window of a shown one", &listEditor, &list}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TinyDlg dlg(c.owner);
        PlaceOverMainWindow(dlg);
        dlg.show();
        QApplication::processEvents();
        // The larger of frame and client rectangle must lie wholly within the available area and
        // be centred over the expected window.
        const QRect frame = dlg.frameGeometry().united(dlg.geometry());
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
        EXPECT_TRUE(c.over->frameGeometry().contains(frame.center()))
            << "centre " << frame.center().x() << "," << frame.center().y();
        dlg.hide();
    }
}

// A name saved without extension takes the one of the file type left chosen
// in the dialog; a type without a single extension falls back to the default.
TEST(FileDialogs, SavedNamesTakeTheExtensionOfTheChosenType)
{
    // Filter indexes count from 0 over three entries; index 2, the one for all files, has no
    // single extension, so a save falls back to the default rva.
    const QString filter = QStringLiteral("RvSuite(*.rva)|*.rva|SBookWin(*.rvw)|*.rvw|All(*.*)|*.*||");
    const struct {
        BOOL open;
        int filterIndex;
        const char* chosen;
        const char* path;
    } cases[] = {
        {FALSE, 0, "/d/work", "/d/work.rva"},
        {FALSE, 1, "/d/work", "/d/work.rvw"},
        {FALSE, 2, "/d/work", "/d/work.rva"},       // "*.*": the default extension
        {FALSE, 1, "/d/work.txt", "/d/work.txt"},   // a typed extension stays
        {TRUE, 1, "/d/work", "/d/work"},            // an opened file is the one chosen
    };
    for (const auto& c : cases) {
        ScriptedDialogs script;
        script.OnFile([&](const FileDialogRequest&) {
            return FileDialogAnswer{IDOK, {QString::fromLatin1(c.chosen)}, c.filterIndex};
        });
        // An open gets no default extension and returns the chosen path as it is.
        CFileDialog dlg(c.open, c.open ? QString() : QStringLiteral("rva"), QString(), OFN_HIDEREADONLY, filter);
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), QString::fromLatin1(c.path)) << c.chosen << " " << c.filterIndex;
        EXPECT_EQ(dlg.GetFilterIndex(), c.filterIndex);
    }
    // Gives an entry's single extension, and nothing for index 3, past the last entry.
    EXPECT_EQ(FilterExtension(filter, 1), QStringLiteral("rvw"));
    EXPECT_TRUE(FilterExtension(filter, 3).isEmpty());
}

// While a box or a dialog asks the user something, the pointer is the arrow,
// even when the command around it shows the wait cursor.
TEST(ModalCursor, BoxesAndDialogsShowTheArrowOverTheWaitCursor)
{
    // The shape helper below treats no override as the arrow, so each runner must put the arrow on
    // top while it asks.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::vector<Qt::CursorShape> seen;
    auto shape = [] { return QApplication::overrideCursor() ? QApplication::overrideCursor()->shape() : Qt::ArrowCursor; };
    {
        ScriptedMessageBoxes boxes;
        boxes.OnBox([&](const MessageBoxRecord&) { seen.push_back(shape()); });
        // The box goes to ScriptedMessageBoxes, whose OnBox hook samples the cursor while it is
        // up.
        AfxMessageBox(QStringLiteral("question"), MB_OKCANCEL);
        ScriptedDialogs script;
        script.On<TinyDlg>([&](TinyDlg& d) {
            seen.push_back(shape());
            d.OnOK();
        });
        TinyDlg dlg;
        dlg.DoModal();
        script.OnFile([&](const FileDialogRequest&) {
            seen.push_back(shape());
            return FileDialogAnswer{};
        });
        CFileDialog(TRUE).DoModal();
    }
    // Afterwards the wait cursor is back on top and one restore empties the stack, so the runners'
    // own cursor changes balanced out.
    EXPECT_EQ(seen, std::vector<Qt::CursorShape>({Qt::ArrowCursor, Qt::ArrowCursor, Qt::ArrowCursor}));
    EXPECT_EQ(shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A dialog or a message box is at least as wide as its caption needs, so the
// title bar shows the caption whole; a longer caption while shown widens it.
TEST(CaptionWidth, DialogsAndMessageBoxesShowTheirCaptionWhole)
{
    // Shown first, then retitled while visible; its width must reach CaptionWidth both times.
    OneButtonDlg dlg;
    dlg.setWindowTitle(QStringLiteral("Driver type conversion"));
    dlg.show();
    EXPECT_GE(dlg.width(), CaptionWidth(dlg.windowTitle()));
    dlg.setWindowTitle(QStringLiteral("Driver type conversion of the edit data"));
    EXPECT_GE(dlg.width(), CaptionWidth(dlg.windowTitle()));

    // Short boxes under the application title, as after a read or a store.
    const struct {
        const char* title;
        const char* text;
    } boxes[] = {
        {"ZELﾛﾃｨﾍﾞﾝ RvSuite Ver2.30", "読込完了"},
        {"ZEL ROTIVEN RvSuite-E Ver1.34", "Stored."},
    };
    for (const auto& b : boxes) {
        // NewMessageBox takes an id, text, title and style and returns a box the caller owns;
        // events are processed after show so the width is read once shown.
        std::unique_ptr<QMessageBox> box(
            NewMessageBox(nullptr, {0, QString::fromUtf8(b.text), QString::fromUtf8(b.title), MB_OK | MB_ICONINFORMATION}));
        box->show();
        QApplication::processEvents();
        EXPECT_GE(box->width(), CaptionWidth(box->windowTitle())) << b.title;
    }
}
