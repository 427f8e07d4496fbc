#include "platform/AppPrinter.h"

#include "platform/DialogRunner.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

QPrinter& AppPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void PrintAskingPrinter(QWidget* owner, const PrintPages& print)
{
    QPrinter& printer = AppPrinter();
    QPrintDialog dlg(&printer, owner);
    if (RunModal(dlg) == IDOK)
        print(&printer);
}

void PrintOnAppPrinter(const PrintPages& print)
{
    QPrinter& printer = AppPrinter();
    if (printer.isValid())
        print(&printer);
}

void ShowPrintPreview(QWidget* owner, const PrintPages& print)
{
    QPrintPreviewDialog dlg(&AppPrinter(), owner);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg, [&print](QPrinter* p) { print(p); });
    RunModal(dlg);
}
