#pragma once
// The desktop's theme name, where one can be read: GTK_THEME, else the
// "gtk-theme-name" of the GTK 4 or GTK 3 settings.ini. Empty when none.
#include <QString>

QString ReadDesktopThemeName();
