#pragma once
// What the transfers need of the listing view that runs them: the listing,
// the status bar, the owner of its message boxes, the settings document's
// type propagation and the wait cursor. The listing view implements it;
// tests give a recording stand-in.
#include <QString>

class QWidget;

class CSBookViewServices {
public:
    virtual ~CSBookViewServices() = default;

    // Writes the whole listing again from the edit data.
    virtual void BuildListing() = 0;
    // Status bar pane 1 (the driver type).
    virtual void SetDriverTypePane(const QString& text) = 0;
    // Owner of the view's message boxes; null for none.
    virtual QWidget* MessageOwner() = 0;
    // Hands one driver type to every sub-document of the settings document
    // (nothing when the view has none).
    virtual void SetDriverTypeAll(const QString& typeName) = 0;
    // The information and tuning pages' type managers follow the connected type.
    virtual void SyncPageTypeManagers() = 0;
    virtual void BeginWaitCursor() {}
    virtual void EndWaitCursor() {}
};
