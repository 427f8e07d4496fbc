#pragma once
// Text in Windows code pages (932, 936, 949, 950, 1250-1258, 65001), the form
// the program's data files carry. A character the code page cannot hold is
// written as "?", and bytes that do not decode read as "?", so a file never
// carries a substitute of the converter's own.
#include <QByteArray>
#include <QString>

// The iconv name of a code page ("CP932"), empty when it is not supported.
QByteArray CodePageName(int codePage);
// False when the code page is not supported.
bool IsKnownCodePage(int codePage);

// The text in the code page. An unsupported code page gives an empty result
// and *ok false.
QByteArray ToCodePage(const QString& text, int codePage, bool* ok = nullptr);
// Bytes of the code page as text (a zero byte is kept as a character).
// An unsupported code page gives an empty result and *ok false.
QString FromCodePage(const QByteArray& bytes, int codePage, bool* ok = nullptr);
