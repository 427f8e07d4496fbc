#pragma once
// Gives the main window its three modeless driver dialogs: the terminal
// (32771), the operation panel (32782) and the live I/O display (32803).
// Until this runs, their commands stay disabled.
void RegisterDriverDialogs();
