#pragma once
// The program's printer: the one printer setup chooses and that printing,
// printing without the dialog and the print preview of every page use. A
// printer chosen in a print dialog stays chosen for the next print.
//
// No name given for printing is opened as it is: the toolkit's own printing
// to a file is off in the print dialog and in the preview. A PDF file is
// asked for in the program's save dialog, which refuses pipes, sockets and
// devices and asks before replacing a file; the pages go into a private
// temporary file first and then take the chosen name in one step. Without a
// printer installed every print makes a PDF this way; with one, the print
// dialog offers it on a button of its own. The name serves that one print:
// the program's printer never keeps a file to print into.
#include <functional>

class QPrintPreviewDialog;
class QPrinter;
class QWidget;

QPrinter& AppPrinter();

// Draws a page's printout on the printer it is given.
using PrintPages = std::function<void(QPrinter*)>;

// The print dialog, then the pages on the printer chosen in it.
void PrintAskingPrinter(QWidget* owner, const PrintPages& print);
// The pages on the program's printer without a dialog, when it is usable.
void PrintOnAppPrinter(const PrintPages& print);
// The pages in the print preview; its Print button prints as
// PrintAskingPrinter does.
void ShowPrintPreview(QWidget* owner, const PrintPages& print);

// The preview's Print runs print instead of the toolkit's own print dialog,
// which would print to any file typed into it. False when the toolkit's Print
// could not be found by its wiring: then an error is logged and the preview
// offers no Print at all.
bool TakeOverPreviewPrint(QPrintPreviewDialog& dlg, const std::function<void()>& print);

// Asks for a PDF file in the save dialog and writes the pages into it, on the
// paper page setup chose. False when the user cancelled, or when the file
// could not be written (a box names it).
bool PrintToPdfFile(QWidget* owner, const PrintPages& print);

// Whether the system has a printer to print on.
bool PrintersInstalled();

// Tests: PrintersInstalled gives this answer while it lives.
class ScopedPrintersInstalled {
public:
    explicit ScopedPrintersInstalled(bool installed);
    ~ScopedPrintersInstalled();
    ScopedPrintersInstalled(const ScopedPrintersInstalled&) = delete;
    ScopedPrintersInstalled& operator=(const ScopedPrintersInstalled&) = delete;

private:
    int m_previous;
};
