#pragma once
// The ribbon: an application button with its menu, a quick access bar, tabs
// (categories) holding panels of buttons, and a few buttons beside the tabs.
// It is built from a ribbon description (XML, see below) and its buttons are
// the CommandRegistry's actions, keyed by command id. Categories are numbered
// by position: 0 is the application category (the application button's
// menu), 1.. the tabs in description order; each carries a data value.
//
// Description:
//   <ribbon>
//     <application id="32860" text="File">        the application button
//       <item id="57600" text="&amp;New"/>         menu items
//       <separator/>
//       <main id="57665" text="Exit"/>             the button at the menu's foot
//     </application>
//     <quickaccess> <item id="32803" text="..."/> </quickaccess>
//     <tabsbar> <item id="57664" text="Version"/> </tabsbar>
//     <category text="Home">
//       <panel text="File">
//         <button id="57600" text="New" icon="document-new"/>  icon: a standard
//                                                            name of the desktop's icon theme
//         <button id="59393" text="Status bar" check="1"/>   a check box
//         <button id="6026" text="Window">                   a drop-down
//           <item id="57651" text="Tile"/>
//           <item id="6016" text="More"> <item .../> </item>  a sub-menu
//         </button>
//         <separator/>
//       </panel>
//     </category>
//   </ribbon>
// An element without id (or id 0) has no command and is never enabled. A
// drop-down whose own id some target carries out is a split button: its face
// runs that command and its arrow opens the items.
//
// A tab's panels stand side by side; when the window is too narrow for all of
// them, panels collapse from the right into one button at the end of the tab,
// whose menu holds their commands (a panel's drop-down as a sub-menu).
#include "platform/Types.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class CommandRegistry;
class QAction;
class QButtonGroup;
class QHBoxLayout;
class QMenu;
class QStackedWidget;
class QToolButton;

class CRibbonElement {
public:
    UINT m_nID = 0;
    QString m_strText;
    QString m_strIcon;   // standard icon name, empty for none
    bool m_bSeparator = false;
    bool m_bCheckBox = false;
    std::vector<std::unique_ptr<CRibbonElement>> m_items;   // drop-down items

    UINT GetID() const { return m_nID; }
    const QString& GetText() const { return m_strText; }
    int GetSubItemCount() const { return static_cast<int>(m_items.size()); }
    CRibbonElement* GetSubItem(int i) const;
    bool RemoveSubItem(int i);
};

class CRibbonPanel {
public:
    QString m_strName;
    std::vector<std::unique_ptr<CRibbonElement>> m_elements;

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    CRibbonElement* GetElement(int i) const;
    bool RemoveElement(int i);
};

class CRibbonCategory {
public:
    QString m_strName;
    std::vector<std::unique_ptr<CRibbonPanel>> m_panels;

    const QString& GetName() const { return m_strName; }
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CRibbonPanel* GetPanel(int i) const;
    void SetData(const QVariant& data) { m_data = data; }
    QVariant GetData() const { return m_data; }
    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

private:
    QVariant m_data;
    bool m_bVisible = true;
};

class CRibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit CRibbonBar(CommandRegistry* registry, QWidget* parent = nullptr);
    ~CRibbonBar() override;

    // Replaces the ribbon's content with the description; false (and an empty
    // ribbon) when it cannot be read.
    bool LoadFromXml(const QByteArray& xml);
    bool LoadFromFile(const QString& path);

    // Categories: 0 the application category, then the tabs.
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CRibbonCategory* GetCategory(int i) const;
    int GetCategoryIndex(const CRibbonCategory* category) const;
    CRibbonCategory* GetActiveCategory() const;
    // Makes the category the active tab; notifies categoryChanged when it
    // changed. forceRestore also brings a minimised ribbon back.
    virtual BOOL SetActiveCategory(CRibbonCategory* category, BOOL forceRestore = FALSE);

    // The first element anywhere with the id (menus and sub-items included).
    CRibbonElement* FindByID(UINT id) const;
    // Builds the buttons again after the content changed.
    void RecalcLayout();

    bool IsMinimized() const { return m_bMinimized; }
    void SetMinimized(bool minimized);
    void ToggleMinimize() { SetMinimized(!m_bMinimized); }

    // Ids of the buttons the user sees: the active tab's panels, the quick
    // access bar and the buttons beside the tabs (drop-down items excluded).
    std::vector<UINT> VisibleCommandIds() const;

    // The widgets (tests).
    QToolButton* ApplicationButton() const { return m_appButton; }
    QToolButton* TabButton(int categoryIndex) const;
    // The button of element id on the active tab, or in the bars; null when none.
    QToolButton* FindButton(UINT id) const;
    QMenu* ApplicationMenu() const { return m_appMenu; }
    // The button that holds the active tab's collapsed panels (hidden while
    // every panel fits), and the panels' frames of the active tab.
    QToolButton* OverflowButton() const;
    std::vector<QWidget*> PanelFrames() const;

signals:
    // The active category changed (by the user or SetActiveCategory).
    void categoryChanged();
    // A tab was clicked; the switch happens only when SetActiveCategory agrees.
    void tabClicked(int categoryIndex);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear();
    // Buttons show the pointer over them only where it is now: after a modal
    // box, the pointer left them while their window could not hear of it.
    void RefreshHover();
    QToolButton* MakeButton(const CRibbonElement& element, QWidget* parent, bool large);
    QWidget* MakePage(int categoryIndex);
    QMenu* MakeMenu(const CRibbonElement& element, QWidget* parent);
    void ShowActivePage();

    CommandRegistry* m_registry;
    std::vector<std::unique_ptr<CRibbonCategory>> m_categories;
    std::unique_ptr<CRibbonElement> m_application;      // items: the menu
    std::unique_ptr<CRibbonElement> m_mainButton;       // foot of the menu
    std::vector<std::unique_ptr<CRibbonElement>> m_quickAccess;
    std::vector<std::unique_ptr<CRibbonElement>> m_tabsBar;
    int m_nActive = -1;
    bool m_bMinimized = false;

    QHBoxLayout* m_topRow = nullptr;
    QWidget* m_top = nullptr;
    QStackedWidget* m_pages = nullptr;
    QToolButton* m_appButton = nullptr;
    QMenu* m_appMenu = nullptr;
    std::vector<QToolButton*> m_tabButtons;           // index = category index (0 unused)
    std::vector<std::vector<QToolButton*>> m_pageButtons;  // per category
    std::vector<QToolButton*> m_barButtons;           // quick access and beside the tabs
};
