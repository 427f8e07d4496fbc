#pragma once
// Cuts a number down to a number of decimals the way the user reads it: on
// its shortest decimal text, so a typed 0.29 cut to two decimals stays 0.29.
// (floor(0.29 x 100) / 100 gives 0.28, because the double nearest 0.29 lies
// just below it, and a stored value would drift down on every cut.)
class CDecimalCut {
public:
    // The largest number with at most `decimals` decimals that is not above
    // the value's decimal text; a value that is not finite comes back as it is.
    static double Cut(double value, int decimals);
};
