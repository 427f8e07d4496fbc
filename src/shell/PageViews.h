#pragma once
// The views of the document window's pages. The home and information views
// are built in; the subsystems that own the other pages register their view
// classes here (the program does so in main). Asking for a page whose view
// nobody registered is a fault of the program: Create throws std::logic_error.
//
//   page 0 home, 1 information, 2 tuning status, 3 edit data listing,
//   4 speed waveform (form | graph), 5 FFT (form | graph),
//   6 I/O check (form | status), 7 resolver check
#include <functional>

class CView;

namespace PageViews {

using Factory = std::function<CView*()>;

// pane: 0 the left (or only) view, 1 the right view of pages 4 to 6.
void Register(int pageKind, int pane, Factory factory);
void Unregister(int pageKind, int pane);
// A new view for the place.
CView* Create(int pageKind, int pane);
// Pages 4, 5 and 6 are split into two panes.
bool IsSplitPage(int pageKind);

} // namespace PageViews
