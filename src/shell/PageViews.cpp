/*
 * Keeps one program-wide table of view factories keyed by page kind and pane. Create looks there
 * first, falls back to the two built-in views, and throws for any other place.
 */
#include "shell/PageViews.h"
#include "shell/RvHomeView.h"
#include "shell/RvSettingView.h"
#include "shell/View.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A function-local static, so Register and Create find the map already built whatever the order of
// static initialisation.
std::map<std::pair<int, int>, PageViews::Factory>& Registry()
{
    static std::map<std::pair<int, int>, PageViews::Factory> registry;
    return registry;
}

} // namespace

namespace PageViews {

void Register(int pageKind, int pane, Factory factory) { Registry()[{pageKind, pane}] = std::move(factory); }

void Unregister(int pageKind, int pane) { Registry().erase({pageKind, pane}); }

bool IsSplitPage(int pageKind) { return pageKind >= 4 && pageKind <= 6; }

CView* Create(int pageKind, int pane)
{
    const auto it = Registry().find({pageKind, pane});
    // A registered but empty factory is passed over like a missing one. For example, an empty
    // factory at (0, 0) still yields a CRvHomeView, and one at (2, 0) reaches the throw.
    if (it != Registry().end() && it->second)
        return it->second();
    if (pageKind == 0 && pane == 0)
        return new CRvHomeView;
    if (pageKind == 1 && pane == 0)
        return new CRvSettingView;
    throw std::logic_error("PageViews: no view registered for page " + std::to_string(pageKind) + " pane " +
                           std::to_string(pane));
}

} // namespace PageViews
