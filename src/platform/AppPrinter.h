#pragma once
// The program's printer: the one printer setup chooses and that printing,
// printing without the dialog and the print preview of every page use. A
// printer chosen in a print dialog stays chosen for the next print.
#include <functional>

class QPrinter;
class QWidget;

QPrinter& AppPrinter();

// Draws a page's printout on the printer it is given.
using PrintPages = std::function<void(QPrinter*)>;

// The print dialog, then the pages on the printer chosen in it.
void PrintAskingPrinter(QWidget* owner, const PrintPages& print);
// The pages on the program's printer without a dialog, when it is usable.
void PrintOnAppPrinter(const PrintPages& print);
// The pages in the print preview.
void ShowPrintPreview(QWidget* owner, const PrintPages& print);
