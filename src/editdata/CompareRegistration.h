#pragma once
// The listing view's four compare commands (all, parameters, programs, point table).
void RegisterCompareCommands();
