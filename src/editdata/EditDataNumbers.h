#pragma once
// Number readings of texts from files and from the driver, in the C
// conventions whatever the user's locale: the leading number of a text, the
// way the edit data's readers have always taken it.
#include <QString>

// Leading blanks, an optional sign and decimal digits; 0 when there are none.
// A value beyond the 32-bit range gives the nearest 32-bit limit.
long LeadingLong(const QString& text);

// The longest leading decimal number (blanks skipped, optional sign, digits
// with an optional point and exponent); 0.0 when there is none.
double LeadingDouble(const QString& text);
