#include "platform/AppPrinter.h"

#include "platform/DialogRunner.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "platform/UserFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>

Q_LOGGING_CATEGORY(lcPrint, "rv.platform.print")

namespace {
// "PDF File(*.pdf)|*.pdf||"
constexpr UINT kPdfFilter = 62446;
// The print dialog's button that makes a PDF file instead.
constexpr UINT kSaveAsPdf = 62447;
// "The PDF file %1 could not be written."
constexpr UINT kPdfNotWritten = 62448;

// -1: ask the system; 0 or 1: a test's answer.
int& PrintersOverride()
{
    static int installed = -1;
    return installed;
}

// The program's printer as printing uses it: it prints to a printer, never
// into a file named on it earlier.
QPrinter& PrinterForPrinting()
{
    QPrinter& printer = AppPrinter();
    if (!printer.outputFileName().isEmpty())
        printer.setOutputFileName(QString());
    // Without a printer at the start the toolkit made it a PDF printer; one
    // installed since is taken up.
    if (printer.outputFormat() != QPrinter::NativeFormat && PrintersInstalled())
        printer.setOutputFormat(QPrinter::NativeFormat);
    return printer;
}

// The pages as PDF bytes, printed into a file of a private temporary folder
// on the paper of the program's printer; empty when nothing was printed.
QByteArray PrintPdfBytes(const PrintPages& print)
{
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString path = folder.filePath(QStringLiteral("print.pdf"));
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(path);
        const QPrinter& app = AppPrinter();
        pdf.setPageLayout(app.pageLayout());
        pdf.setColorMode(app.colorMode());
        print(&pdf);
    }
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The print dialog without the toolkit's printing to a file, or the PDF
// file when there is no printer or the user asks for one; true when the
// pages were printed.
bool PrintWithDialog(QWidget* owner, const PrintPages& print)
{
    if (!PrintersInstalled())
        return PrintToPdfFile(owner, print);
    QPrinter& printer = PrinterForPrinting();
    QPrintDialog dlg(&printer, owner);
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    bool toPdf = false;
    if (auto* buttons = dlg.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly)) {
        QPushButton* pdf = buttons->addButton(LoadStringId(kSaveAsPdf), QDialogButtonBox::ActionRole);
        pdf->setObjectName(QStringLiteral("savePdf"));
        QObject::connect(pdf, &QPushButton::clicked, &dlg, [&dlg, &toPdf] {
            toPdf = true;
            dlg.reject();
        });
    }
    const int result = RunModal(dlg);
    if (toPdf)
        return PrintToPdfFile(owner, print);
    if (result != IDOK)
        return false;
    print(&printer);
    return true;
}

} // namespace

bool TakeOverPreviewPrint(QPrintPreviewDialog& dlg, const std::function<void()>& print)
{
    bool taken = false;
    for (QAction* action : dlg.findChildren<QAction*>())
        if (QObject::disconnect(action, SIGNAL(triggered(bool)), &dlg, SLOT(_q_print()))) {
            QObject::connect(action, &QAction::triggered, &dlg, print);
            taken = true;
        }
    if (taken)
        return true;
    // The toolkit wires its Print otherwise: better no Print than one that
    // writes to any file typed.
    qCCritical(lcPrint, "print preview: the toolkit's Print could not be taken over; the preview offers none");
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dlg.findChildren<QAction*>())
        if (action->text() == printText) {
            action->setEnabled(false);
            action->setVisible(false);
        }
    return false;
}

QPrinter& AppPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrintersInstalled()
{
    if (PrintersOverride() >= 0)
        return PrintersOverride() == 1;
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

ScopedPrintersInstalled::ScopedPrintersInstalled(bool installed) : m_previous(PrintersOverride())
{
    PrintersOverride() = installed ? 1 : 0;
}

ScopedPrintersInstalled::~ScopedPrintersInstalled() { PrintersOverride() = m_previous; }

bool PrintToPdfFile(QWidget* owner, const PrintPages& print)
{
    CFileDialog dlg(FALSE, QStringLiteral("pdf"), QString(), OFN_HIDEREADONLY | OFN_LONGNAMES | OFN_OVERWRITEPROMPT,
                    LoadStringId(kPdfFilter), owner);
    if (dlg.DoModal() != IDOK)
        return false;
    const QString path = dlg.GetPathName();
    const QByteArray pdf = PrintPdfBytes(print);
    // Asked again after printing: a pipe made under the name meanwhile is
    // not replaced either.
    if (RefuseSpecialFile(path, owner))
        return false;
    QSaveFile out(path);
    if (pdf.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        RvMessageBoxId(owner, kPdfNotWritten, LoadStringId(kPdfNotWritten).arg(QDir::toNativeSeparators(path)),
                       QString(), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

void PrintAskingPrinter(QWidget* owner, const PrintPages& print) { PrintWithDialog(owner, print); }

void PrintOnAppPrinter(const PrintPages& print)
{
    // Without a printer the print can only become a PDF file.
    if (!PrintersInstalled()) {
        PrintToPdfFile(nullptr, print);
        return;
    }
    QPrinter& printer = PrinterForPrinting();
    if (printer.isValid())
        print(&printer);
}

void ShowPrintPreview(QWidget* owner, const PrintPages& print)
{
    QPrintPreviewDialog dlg(&PrinterForPrinting(), owner);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&print](QPrinter* p) { print(p); });
    TakeOverPreviewPrint(dlg, [&dlg, &print] {
        if (PrintWithDialog(&dlg, print))
            dlg.accept();
    });
    RunModal(dlg);
}
