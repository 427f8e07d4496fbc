#pragma once
// The listing view's commands whose code lives with the program generators
// (the equal-segment editor and the point-table editor), registered when the
// program starts.
void RegisterGeneratorCommands();
