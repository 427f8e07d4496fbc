#pragma once
// What a drawn window shows, and where a text does not fit.
#include <QFont>
#include <QSize>
#include <QStringList>

class QWidget;

// The smallest screen the program is made for.
constexpr QSize kSmallestScreen(1024, 768);
// What the window manager puts above a dialog: its frame and title bar.
constexpr int kTitleBarHeight = 32;

// One line per text that is wider (or taller) than its widget, per widget
// that reaches outside the window, for a dialog that does not fit the screen
// with its title bar, and for a dialog narrower than its caption needs (the
// width the program gives a dialog for its caption, CaptionWidth).
// Texts that wrap (word-wrapped labels, multi-line edits) are not measured.
QStringList ClippedTexts(QWidget* window);

// The font families a desktop gives the program: its sans-serif resolves to
// the Noto CJK fonts the install step puts on the machine on a Japanese
// desktop, to DejaVu Sans on an English one.
inline constexpr const char* kJapaneseDesktopFamily = "Noto Sans CJK JP";
inline constexpr const char* kEnglishDesktopFamily = "DejaVu Sans";

// The application font in that family at the toolkit's size, while the
// object lives, so a window is drawn as a user sees it.
class ApplicationFont {
public:
    explicit ApplicationFont(const QString& family);
    ~ApplicationFont();
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

    // Whether the family is on this machine.
    bool Installed() const { return m_installed; }

private:
    QFont m_saved;
    bool m_installed = false;
};

// Every text the window shows: caption, labels, buttons, group and tab titles,
// combo and list items, grid cells, ribbon buttons and their menus.
QStringList ShownTexts(QWidget* window);

class QPlainTextEdit;

// Where the listing's columns do not line up: the check cells ("[") of the
// program block lines, and the first setting of the point-table lines.
QStringList MisalignedListingColumns(const QPlainTextEdit* listing);
