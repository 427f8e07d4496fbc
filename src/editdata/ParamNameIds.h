#pragma once
// The string ids of the parameters' names, shared by the store grid, the
// conversion grid, the listing and the comparison.

// Index = parameter number 0..120; 0 = no name. Writable, as it always was.
extern int ParamNameIds[121];

// The I/O parameters 52 to 60 take their names from here; ended by number -1.
struct IoParamNameEntry {
    int number;
    int id;
};
extern const IoParamNameEntry IoParamNameIds[];
