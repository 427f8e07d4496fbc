#pragma once
// What each language module may show.
#include <QString>

// A text of the Japanese interface that is plain English: it holds no
// Japanese, and words in lower case remain once the codes, units, number
// forms and names of the one allowed list are taken out. Words in capitals
// alone (M1, L9M, PRM52, NC, I/O, ROTIVEN, PRG#SEL) count as codes.
bool IsPlainEnglish(const QString& text);

// A text with kana, kanji or full-width forms (not for the English interface).
bool HasJapanese(const QString& text);
