// Printing opens no name blind: the print dialog and the preview print to
// printers only, and a PDF is named in the program's save dialog, which
// refuses pipes and asks before replacing a file. The name serves one print.
#include "platform/AppPrinter.h"
#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "support/FileBytes.h"
#include "support/SpecialFiles.h"
#include "support/Watchdog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The message-box ids the tests expect from boxes.Ids(): the replace question and the refusal of a
// name that is not a plain file.
constexpr int kReplace = 62440;
constexpr int kNotAFile = 62441;

// Each test gets its own temporary folder for PDFs, scripted file and print dialogs, and recorded
// message boxes. Page() fills the last four fields.
class Printing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ForgetFileDialogFolder();
    }
    // Absolute path of a name inside the temporary folder.
    QString At(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // One page with a line of text, noting the printer it was given. The
    // program's printer has no printer behind it here: a page begun on it
    // would leave it busy for the tests after.
    PrintPages Page()
    {
        // Runs once per print. It counts the print and records the printer, its output file name
        // and its page layout, so tests can check where and on what paper a print went.
        return [this](QPrinter* p) {
            ++printed;
            printer = p;
            fileOnPrinter = p->outputFileName();
            paper = p->pageLayout();
            if (p == &AppPrinter())
                return;
            QPainter painter(p);
            // Beginning a painter can fail, so text is drawn only when it began.
            if (painter.isActive())
                painter.drawText(200, 200, QStringLiteral("page"));
        };
    }

    QTemporaryDir dir;
    ScriptedDialogs script;
    ScriptedMessageBoxes boxes;
    int printed = 0;
    QPrinter* printer = nullptr;
    QString fileOnPrinter;
    QPageLayout paper;
};

// Presses Print in the preview; true when the toolkit's own print dialog
// came up (it is closed again at once, so the test goes on).
bool PressPreviewPrint(QPrintPreviewDialog& preview)
{
    // Matched by the translated "Print" text, so the search works under any loaded translation. If
    // several actions match, the last one is used.
    QAction* print = nullptr;
    for (QAction* a : preview.findChildren<QAction*>())
        if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
            print = a;
    EXPECT_NE(print, nullptr);
    if (!print)
        return false;
    bool toolkitDialog = false;
    // A zero single-shot timer fires only once an event loop runs. If triggering Print opens a
    // modal dialog, that dialog's loop fires it, and any visible QPrintDialog is noted and
    // rejected so trigger returns. If no loop runs, the timer dies with the function and the
    // result stays false.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&toolkitDialog] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
                toolkitDialog = true;
                d->reject();
            }
    });
    guard.start(0);
    print->trigger();
    return toolkitDialog;
}

// Should a print open the pipe to write into it, a reader comes and takes
// what is written, so the test fails instead of hanging.
class PipeReader {
public:
    // The watchdog callback opens the path read-only and non-blocking, so opening a FIFO with no
    // writer does not block. It then drains whatever is readable, letting a writer in the print
    // get past its open or writes.
    explicit PipeReader(const QString& path)
        : m_watchdog(std::chrono::seconds(5), std::chrono::milliseconds(50), [this, native = QFile::encodeName(path)] {
              if (m_fd < 0)
                  m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
              char buffer[4096];
              while (m_fd >= 0 && ::read(m_fd, buffer, sizeof buffer) > 0) {
              }
          })
    {
    }
    // Finish comes before close, so the callback cannot run on a closed descriptor.
    ~PipeReader()
    {
        Finish();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // True when the reader had to come.
    bool Finish() { return m_watchdog.Finish(); }

private:
    // Declared before m_watchdog, so it is already -1 when the watchdog, whose callback uses it,
    // is built.
    int m_fd = -1;
    Watchdog m_watchdog;
};

} // namespace

// With no printers, printing from the print command, from the app printer and from the preview's
// Print must each ask for a PDF name once. The PDF must use the page-setup paper, and no name may
// stay on the app printer.
TEST_F(Printing, WithoutAPrinterEachPrintAsksForAPdfOfItsOwnOnThePaperOfPageSetup)
{
    // Makes the program see no installed printers for the rest of this test.
    const ScopedPrintersInstalled none(false);
    QPrinter& app = AppPrinter();
    // Saved so the app printer's layout can be restored at the end. Landscape is set next to show
    // that each PDF copies the orientation.
    const QPageLayout setup = app.pageLayout();
    app.setPageOrientation(QPageLayout::Landscape);
    const struct {
        const char* name;
        std::function<void()> run;
    } ways[] = {
        {"print.pdf", [&] { PrintAskingPrinter(nullptr, Page()); }},
        {"direct.pdf", [&] { PrintOnAppPrinter(Page()); }},
        {"preview.pdf",
         [&] {
             // The preview's Print must not raise the toolkit's own print dialog.
             script.On<QPrintPreviewDialog>([](QPrintPreviewDialog& d) { EXPECT_FALSE(PressPreviewPrint(d)); });
             ShowPrintPreview(nullptr, Page());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Clears the dialog records and queued replies left by the previous way.
        script.Clear();
        const QString pdf = At(way.name);
        // Queues this path as the answer to the next save dialog.
        script.ReplyFile(pdf);
        way.run();
        EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
        EXPECT_EQ(script.Count(QStringLiteral("QPrintDialog")), 0);
        // Exactly one save dialog, and no print dialog was shown.
        ASSERT_EQ(script.FileRequests().size(), 1u);
        const FileDialogRequest& request = script.FileRequests()[0];
        EXPECT_FALSE(request.open);
        EXPECT_EQ(request.defaultExt, QStringLiteral("pdf"));
        EXPECT_TRUE(request.flags & OFN_OVERWRITEPROMPT);
        // Pipe-separated description and pattern pairs, closed by an empty pair.
        EXPECT_EQ(request.filter, QStringLiteral("PDF File(*.pdf)|*.pdf||"));
        // The PDF was printed on a separate printer. The app printer keeps an empty output name,
        // so its next print does not go to this file.
        EXPECT_NE(printer, &app);
        EXPECT_EQ(paper.orientation(), QPageLayout::Landscape);
        EXPECT_EQ(paper.pageSize().id(), setup.pageSize().id());
        EXPECT_TRUE(app.outputFileName().isEmpty());

        // The next print asks again and proposes no name; cancelled, it
        // writes nothing.
        ASSERT_TRUE(QFile::remove(pdf));
        script.Clear();
        script.CancelFile();
        way.run();
        ASSERT_EQ(script.FileRequests().size(), 1u);
        EXPECT_TRUE(script.FileRequests()[0].fileName.isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // None of the six prints raised a message box.
    EXPECT_TRUE(boxes.Records().empty());
    app.setPageLayout(setup);
}

TEST_F(Printing, APipeSocketOrDeviceNamedForThePdfIsRefusedWithoutWaiting)
{
    const ScopedPrintersInstalled none(false);
    // Makes special entries (pipes, sockets, devices) in the folder, each named with the ".pdf"
    // suffix.
    SpecialFiles special(dir.path(), QStringLiteral("x"), QStringLiteral(".pdf"));
    ASSERT_TRUE(special.Made());
    for (const auto& entry : special.Entries()) {
        SCOPED_TRACE(entry.kind);
        script.Clear();
        boxes.Clear();
        printed = 0;
        // Inode and mode are compared afterwards to show the entry was neither replaced nor turned
        // into a plain file.
        struct stat before {};
        ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &before), 0);
        script.ReplyFile(entry.path);   // then the dialog again, cancelled
        // Built before the print, so a print that opened a FIFO for writing is unblocked and shows
        // up through Finish instead of hanging the test.
        PipeReader reader(entry.path);
        PrintAskingPrinter(nullptr, Page());
        EXPECT_FALSE(reader.Finish()) << "the print opened it";
        EXPECT_EQ(boxes.Ids(), std::vector<int>{kNotAFile});
        // Two dialogs: one for the refused name and one for the cancelled retry. The page callback
        // never ran.
        EXPECT_EQ(script.FileRequests().size(), 2u);
        EXPECT_EQ(printed, 0);
        struct stat after {};
        ASSERT_EQ(stat(QFile::encodeName(entry.path).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(Printing, AnExistingFileIsReplacedOnlyAfterYesAndNoLaterPrintWritesThere)
{
    const ScopedPrintersInstalled none(false);
    {
        QFile old(At("old.pdf"));
        // Four known bytes, so it is clear whether a later print replaced the file.
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("keep") == 4);
    }
    // No keeps the file and shows the dialog again.
    script.ReplyFile(At("old.pdf"));
    // The first reply is refused with No, then a second dialog receives new.pdf.
    boxes.Answer(IDNO);
    script.ReplyFile(At("new.pdf"));
    PrintAskingPrinter(nullptr, Page());
    EXPECT_EQ(boxes.Ids(), std::vector<int>{kReplace});
    EXPECT_EQ(script.FileRequests().size(), 2u);
    EXPECT_EQ(ReadFileBytes(At("old.pdf")), "keep");
    EXPECT_TRUE(ReadFileBytes(At("new.pdf")).startsWith("%PDF"));

    // Yes replaces it.
    boxes.Clear();
    script.ReplyFile(At("old.pdf"));
    boxes.Answer(IDYES);
    // With no printers, printing on the app printer also asks for a PDF name and asks before
    // replacing.
    PrintOnAppPrinter(Page());
    EXPECT_EQ(boxes.Ids(), std::vector<int>{kReplace});
    EXPECT_TRUE(ReadFileBytes(At("old.pdf")).startsWith("%PDF"));

    // Printing on a printer afterwards goes to the printer, not into a file.
    ASSERT_TRUE(QFile::remove(At("old.pdf")) && QFile::remove(At("new.pdf")));
    // From here on printers are installed, so later prints must not reuse either file name.
    const ScopedPrintersInstalled some(true);
    script.Clear();
    // Accepts the program's print dialog without changes.
    script.On<QPrintDialog>([](QPrintDialog& d) { d.done(QDialog::Accepted); });
    PrintAskingPrinter(nullptr, Page());
    EXPECT_EQ(printer, &AppPrinter());
    EXPECT_TRUE(fileOnPrinter.isEmpty());
    // Cleared so the next check sees only what the direct print recorded.
    printer = nullptr;
    PrintOnAppPrinter(Page());
    EXPECT_EQ(printer, &AppPrinter());
    EXPECT_TRUE(fileOnPrinter.isEmpty());
    EXPECT_TRUE(script.FileRequests().empty());
    EXPECT_FALSE(QFile::exists(At("old.pdf")));
    EXPECT_FALSE(QFile::exists(At("new.pdf")));
}

TEST_F(Printing, ThePrintDialogPrintsToPrintersOnlyAndOffersAPdfOfItsOwn)
{
    const ScopedPrintersInstalled some(true);
    bool toFile = true;
    QPrinter* asked = nullptr;
    script.On<QPrintDialog>([&](QPrintDialog& d) {
        // Records whether print-to-file is offered and which printer the dialog edits, then
        // accepts it.
        toFile = d.testOption(QAbstractPrintDialog::PrintToFile);
        asked = d.printer();
        d.done(QDialog::Accepted);
    });
    PrintAskingPrinter(nullptr, Page());
    EXPECT_FALSE(toFile);
    EXPECT_EQ(asked, &AppPrinter());
    EXPECT_EQ(printer, &AppPrinter());

    // Its PDF button leaves the dialog for the save dialog.
    QString buttonText;
    script.On<QPrintDialog>([&](QPrintDialog& d) {
        // Found by object name. Clicking it must leave the print dialog for the save dialog.
        auto* pdf = d.findChild<QPushButton*>(QStringLiteral("savePdf"));
        ASSERT_NE(pdf, nullptr);
        buttonText = pdf->text();
        pdf->click();
    });
    // A reply without an extension. The default extension "pdf" yields chosen.pdf.
    script.ReplyFile(At("chosen"));
    printed = 0;
    PrintAskingPrinter(nullptr, Page());
    EXPECT_EQ(buttonText, QStringLiteral("Save as P&DF..."));
    EXPECT_EQ(printed, 1);
    EXPECT_NE(printer, &AppPrinter());
    EXPECT_TRUE(ReadFileBytes(At("chosen.pdf")).startsWith("%PDF"));
    // The PDF went to its own printer, so the app printer's output name stays empty.
    EXPECT_TRUE(AppPrinter().outputFileName().isEmpty());
}

TEST_F(Printing, ThePreviewsPrintRunsTheProgramsPrintAndClosesThePreview)
{
    const ScopedPrintersInstalled some(true);
    bool toolkitDialog = true;
    QPrinter* previewed = nullptr;
    // Notes the previewed printer and presses Print. The program's print dialog, scripted below,
    // must answer the press instead of the toolkit's.
    script.On<QPrintPreviewDialog>([&](QPrintPreviewDialog& d) {
        previewed = d.printer();
        toolkitDialog = PressPreviewPrint(d);
    });
    bool toFile = true;
    script.On<QPrintDialog>([&](QPrintDialog& d) {
        toFile = d.testOption(QAbstractPrintDialog::PrintToFile);
        d.done(QDialog::Accepted);
    });
    ShowPrintPreview(nullptr, Page());
    EXPECT_FALSE(toolkitDialog);
    EXPECT_EQ(previewed, &AppPrinter());
    // Exactly one print dialog ran and it offered no print to file.
    EXPECT_EQ(script.Count(QStringLiteral("QPrintDialog")), 1);
    EXPECT_FALSE(toFile);
    EXPECT_EQ(printer, &AppPrinter());
    ASSERT_FALSE(script.Records().empty());
    // The last dialog recorded is the preview, closed with IDOK after the print.
    EXPECT_EQ(script.Records().back().className, QStringLiteral("QPrintPreviewDialog"));
    EXPECT_EQ(script.Records().back().result, IDOK);
}

// The preview's Print is found by the toolkit's wiring. Wired otherwise, the
// takeover says so, logs an error and leaves the preview with no Print, never
// the toolkit's own.
TEST_F(Printing, TakingOverThePreviewsPrintSaysWhetherItDidAndLeavesNoToolkitPrint)
{
    // Static because the handler is a plain function pointer and cannot capture. Only critical
    // messages in the print category are kept.
    static QStringList errors;
    errors.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtCriticalMsg && context.category && QByteArray(context.category) == "rv.platform.print")
                errors << text;
        });
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (const bool wiredOtherwise : {false, true}) {
        SCOPED_TRACE(wiredOtherwise ? "wired otherwise" : "the toolkit's wiring");
        errors.clear();
        // A PDF printer gives the preview something to show without any printer installed.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        QPrintPreviewDialog preview(&pdf);
        if (wiredOtherwise)
            for (QAction* a : preview.findChildren<QAction*>())
                QObject::disconnect(a, SIGNAL(triggered(bool)), &preview, SLOT(_q_print()));
        int ours = 0;
        // True only on the toolkit's wiring. Otherwise exactly one error is logged.
        EXPECT_EQ(TakeOverPreviewPrint(preview, [&ours] { ++ours; }), !wiredOtherwise);
        EXPECT_EQ(errors.size(), wiredOtherwise ? 1 : 0);

        int offered = 0;
        // Counts the Print actions still enabled and visible, and triggers each. Every trigger
        // must reach the program's handler, and none is left when the takeover failed.
        for (QAction* a : preview.findChildren<QAction*>())
            if (a->text() == printText && a->isEnabled() && a->isVisible()) {
                ++offered;
                a->trigger();
            }
        EXPECT_EQ(offered, wiredOtherwise ? 0 : 1);
        EXPECT_EQ(ours, offered);
    }
    // Restores the handler that was active before, so later tests log normally.
    qInstallMessageHandler(previous);
}
