#pragma once
// The Windows ANSI code page that stands for a POSIX locale name
// ("ja_JP.UTF-8" -> 932), used where the program asks for the code page of
// the user's locale.
#include <QString>

// 0 when the locale maps to no code page.
unsigned CodePageFromLocaleName(const QString& localeName);
// The user's character-type locale name from the environment (LC_ALL,
// LC_CTYPE, LANG, first that is set), empty when none is.
QString UserLocaleNameFromEnvironment();
