#pragma once
// The desktop's theme name, where one can be read: GTK_THEME, else the
// "gtk-theme-name" of the GTK 4 or GTK 3 settings.ini. Empty when none.
#include <QString>

QString ReadDesktopThemeName();

// Icons come from the desktop's freedesktop icon theme by their standard
// names; where the desktop names no theme of its own (no desktop, or only the
// bare fallback theme), the freedesktop default theme installed with the
// program is used.
void UseDesktopIconTheme();
