#pragma once
// The listing view's commands whose code lives with the program generators
// (the equal-segment, table-program and point-table editors), registered
// when the program starts.
void RegisterGeneratorCommands();
