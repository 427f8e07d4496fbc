#pragma once
// The program's printer: the one printer setup chooses and that printing,
// printing without the dialog and the print preview of every page use. A
// printer chosen in a print dialog stays chosen for the next print.
class QPrinter;

QPrinter& AppPrinter();
