#pragma once
// What a drawn window shows, and where a text does not fit.
#include <QSize>
#include <QStringList>

class QWidget;

// The smallest screen the program is made for.
constexpr QSize kSmallestScreen(1024, 768);

// One line per text that is wider (or taller) than its widget, per widget
// that reaches outside the window, and for a dialog larger than the screen.
// Texts that wrap (word-wrapped labels, multi-line edits) are not measured.
QStringList ClippedTexts(QWidget* window);

// Every text the window shows: caption, labels, buttons, group and tab titles,
// combo and list items, grid cells, ribbon buttons and their menus.
QStringList ShownTexts(QWidget* window);

class QPlainTextEdit;

// Where the listing's columns do not line up: the check cells ("[") of the
// program block lines, and the first setting of the point-table lines.
QStringList MisalignedListingColumns(const QPlainTextEdit* listing);
