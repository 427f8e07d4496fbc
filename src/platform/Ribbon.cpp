/*
 * Reads a ribbon description from XML into a tree of categories, panels and elements, then builds
 * Qt widgets from that tree. The widgets are a top row (application button, quick-access frame,
 * one checkable tab per category, tab-bar buttons) and a stack with one page per category.
 * Commands come from the CommandRegistry by id, so every button and menu entry with the same id
 * shares one action. RecalcLayout deletes and rebuilds all widgets from the model; LoadFromXml and
 * LoadFromFile call it at the end. Each page hides the panels that do not fit its width behind an
 * overflow button whose menu is filled each time it opens.
 */
#include "platform/Ribbon.h"
#include "platform/CommandRegistry.h"

#include <QAction>
#include <QActionEvent>
#include <QCursor>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QXmlStreamReader>

namespace {

UINT IdAttribute(const QXmlStreamReader& xml)
{
    // A missing or non-numeric id gives 0, which the builders treat as an element without a
    // command: a disabled button or a dead menu entry.
    bool ok = false;
    const UINT id = xml.attributes().value(QStringLiteral("id")).toUInt(&ok);
    return ok ? id : 0;
}

// Reads one element and its items up to its end tag.
std::unique_ptr<CRibbonElement> ReadElement(QXmlStreamReader& xml)
{
    auto element = std::make_unique<CRibbonElement>();
    // A separator's children are skipped and its id stays 0.
    if (xml.name() == u"separator") {
        element->m_bSeparator = true;
        xml.skipCurrentElement();
        return element;
    }
    element->m_nID = IdAttribute(xml);
    element->m_strText = xml.attributes().value(QStringLiteral("text")).toString();
    element->m_strIcon = xml.attributes().value(QStringLiteral("icon")).toString();
    // Only the exact value "1" marks a checkable command.
    element->m_bCheckBox = xml.attributes().value(QStringLiteral("check")) == u"1";
    // readNextStartElement returns false at this element's end tag, so each recursion consumes
    // exactly its own subtree.
    while (xml.readNextStartElement())
        element->m_items.push_back(ReadElement(xml));
    return element;
}

// "&New" shows as "New" on a ribbon button, and "新規作成(&N)" as "新規作成";
// menus keep the mnemonic.
QString ButtonText(const QString& text)
{
    // The pattern removes only a trailing "(&X)" with one character that is not &, ( or ).
    static const QRegularExpression suffix(QStringLiteral("\\(&[^&()]\\)$"));
    QString t = text;
    t.remove(suffix);
    // An escaped "&&" is parked as \x01 while single ampersands are removed, then restored; "Save
    // && &Quit" becomes "Save && Quit".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(QChar(1), QStringLiteral("&&"));
    return t;
}

// The kind of writing a character belongs to, for breaking Japanese texts.
int ScriptOf(QChar c)
{
    const char16_t u = c.unicode();
    // ASCII counts as one script, so a switch between Latin letters and Japanese is also a break
    // point.
    if (u < 0x80)
        return 0;
    if (u >= 0x3040 && u <= 0x309F)
        return 1;  // hiragana
    if ((u >= 0x30A0 && u <= 0x30FF) || (u >= 0xFF66 && u <= 0xFF9F))
        return 2;  // katakana
    return 3;      // kanji and the rest
}

// Where a line may break inside a text without blanks: between two kinds of
// writing, but never before a particle, a long-vowel mark, a slash or a closing
// bracket, nor after an opening one.
bool CanBreakBefore(const QString& t, qsizetype i)
{
    static const QString noStart = QStringLiteral("のをにでとはがへもやーｰ/)）」、。");
    static const QString noEnd = QStringLiteral("(（「/");
    // Breaks before index 2 or at the last character are refused, so each of the two lines keeps
    // at least two characters.
    if (i <= 1 || i >= t.size() - 1)
        return false;
    if (noStart.contains(t[i]) || noEnd.contains(t[i - 1]))
        return false;
    // Never inside a word's kana ending (付|けて): a line starts with no hiragana.
    if (ScriptOf(t[i]) == 1)
        return false;
    // "データ送信開始" (7 characters) may break at index 3, where katakana turns to kanji. An all-kanji
    // text has no candidate and stays on one line.
    return ScriptOf(t[i - 1]) != ScriptOf(t[i]);
}

// Large buttons show a long text on two lines, broken at the blank nearest
// its middle (or, in a text without blanks, at the nearest place where the
// writing changes), so a panel stays narrow enough for the window.
QString LargeButtonText(const QString& text)
{
    const bool blanks = text.contains(u' ');
    // Texts of up to 10 characters with blanks, or up to 5 without, stay on one line.
    if (text.size() <= (blanks ? 10 : 5))
        return text;
    const qsizetype mid = text.size() / 2;
    qsizetype best = -1;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const bool candidate = blanks ? text[i] == u' ' : CanBreakBefore(text, i);
        // The strict < keeps the earlier of two candidates that are equally near the middle.
        if (candidate && (best < 0 || qAbs(i - mid) < qAbs(best - mid)))
            best = i;
    }
    // No candidate was found, so the text is returned unchanged.
    if (best <= 0)
        return text;
    // "Show all records" (16 characters, middle 8, blanks at 4 and 8) becomes "Show all\nrecords",
    // and the blank is dropped. A text without blanks keeps every character and gets the line
    // break inserted.
    return blanks ? text.left(best) + u'\n' + text.mid(best + 1) : text.left(best) + u'\n' + text.mid(best);
}

// A drop-down button looks untouched again once its menu has closed (the
// pointer left it while the menu was open, which the button never saw).
void ClearAfterMenu(QToolButton* button, QMenu* menu)
{
    // The QPointer lets the deferred call notice a button that was deleted in the meantime, for
    // example by RecalcLayout.
    QPointer<QToolButton> guard(button);
    QObject::connect(menu, &QMenu::aboutToHide, button, [guard] {
        // The reset runs from the event loop after aboutToHide has returned.
        QTimer::singleShot(0, guard.data(), [guard] {
            if (!guard)
                return;
            guard->setDown(false);
            // The hover flag is taken from the real cursor position, so the highlight matches
            // where the pointer now is.
            guard->setAttribute(Qt::WA_UnderMouse, guard->rect().contains(guard->mapFromGlobal(QCursor::pos())));
            guard->update();
        });
    });
}

// The icon of a standard name from the desktop's icon theme (null when the
// theme has none).
QIcon ThemeIcon(const QString& name) { return name.isEmpty() ? QIcon() : QIcon::fromTheme(name); }

// One tab's page: its panels side by side, and the button for the panels
// that do not fit (see the header).
class RibbonPage : public QWidget {
public:
    struct Panel {
        QWidget* frame;
        QString name;
        std::vector<QToolButton*> buttons;  // null for a separator
    };

    explicit RibbonPage(QWidget* parent = nullptr) : QWidget(parent)
    {
        m_row = new QHBoxLayout(this);
        m_row->setContentsMargins(2, 2, 2, 2);
        m_row->setSpacing(4);
        // An ignored horizontal policy lets the page take whatever width the ribbon gives it;
        // Arrange then decides which panels show.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void AddPanel(Panel panel)
    {
        m_row->addWidget(panel.frame);
        m_panels.push_back(std::move(panel));
    }

    void Finish(QToolButton* more)
    {
        m_more = more;
        m_row->addWidget(more, 0, Qt::AlignTop);
        m_row->addStretch(1);
        more->hide();
        // The menu is rebuilt on every opening, so it lists exactly the panels hidden at that
        // moment.
        connect(more->menu(), &QMenu::aboutToShow, this, [this] { FillMore(); });
    }

    QToolButton* More() const { return m_more; }
    std::vector<QWidget*> Frames() const
    {
        std::vector<QWidget*> frames;
        for (const Panel& p : m_panels)
            frames.push_back(p.frame);
        return frames;
    }

    QSize sizeHint() const override
    {
        // The hint adds up every panel's width, hidden or not, plus one spacing per panel. The
        // overflow button adds to the height only.
        int w = m_row->contentsMargins().left() + m_row->contentsMargins().right();
        int h = m_more ? m_more->sizeHint().height() : 0;
        for (const Panel& p : m_panels) {
            w += p.frame->sizeHint().width() + m_row->spacing();
            h = std::max(h, p.frame->sizeHint().height());
        }
        return {w, h + m_row->contentsMargins().top() + m_row->contentsMargins().bottom()};
    }
    // A minimum width of 0 lets the window shrink the page below its panels' total width.
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        Arrange(event->size().width());
        QWidget::resizeEvent(event);
    }
    bool event(QEvent* event) override
    {
        // The page's size follows its panels' (their texts grow once the
        // window's font is known); the ribbon around it must hear of it.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    // Shows the panels that fit from the left; the rest go into the button.
    void Arrange(int width)
    {
        const QMargins m = m_row->contentsMargins();
        const int spacing = m_row->spacing();
        const int moreWidth = m_more ? m_more->sizeHint().width() + spacing : 0;
        int used = m.left() + m.right();
        size_t fitting = 0;
        int all = used;
        for (const Panel& p : m_panels)
            all += p.frame->sizeHint().width() + spacing;
        // When everything fits, no room is kept for the overflow button.
        if (all <= width) {
            fitting = m_panels.size();
        } else {
            for (const Panel& p : m_panels) {
                const int w = p.frame->sizeHint().width() + spacing;
                // Otherwise, room for the overflow button is reserved and panels are taken from
                // the left until one does not fit; any later panel is hidden even if it is
                // smaller. Example with width 300, margins 4, spacing 4, a 30-wide button and
                // three 100-wide panels: the first two fit (used 108, then 212), and the third
                // would need 350.
                if (used + w + moreWidth > width)
                    break;
                used += w;
                ++fitting;
            }
        }
        for (size_t i = 0; i < m_panels.size(); ++i)
            m_panels[i].frame->setVisible(i < fitting);
        if (m_more)
            m_more->setVisible(fitting < m_panels.size());
        // FillMore starts its list at this count.
        m_nFitting = fitting;
    }

    void FillMore()
    {
        QMenu* menu = m_more->menu();
        menu->clear();
        for (size_t i = m_nFitting; i < m_panels.size(); ++i) {
            const Panel& p = m_panels[i];
            // A panel without a name gets a plain separator instead of a section heading.
            if (p.name.isEmpty())
                menu->addSeparator();
            else
                menu->addSection(p.name);
            for (QToolButton* b : p.buttons) {
                if (!b) {
                    menu->addSeparator();
                } else if (QMenu* sub = b->menu()) {
                    // A split button's face is a command of its own.
                    if (b->popupMode() == QToolButton::MenuButtonPopup && b->defaultAction())
                        menu->addAction(b->defaultAction());
                    menu->addMenu(sub);
                } else if (QAction* a = b->defaultAction()) {
                    menu->addAction(a);
                } else {
                    // A button with neither a menu nor an action (id 0) shows up as a disabled
                    // entry.
                    QAction* dead = menu->addAction(b->icon(), b->text());
                    dead->setEnabled(false);
                }
            }
        }
    }

    QHBoxLayout* m_row;
    std::vector<Panel> m_panels;
    QToolButton* m_more = nullptr;
    size_t m_nFitting = 0;
};

// A ribbon button keeps its own text (a large button's may be on two lines)
// when its shared command action changes.
class RibbonButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // An empty text leaves the button showing its action's text.
    void SetOwnText(const QString& text)
    {
        m_text = text;
        setText(text);
    }

protected:
    void actionEvent(QActionEvent* event) override
    {
        QToolButton::actionEvent(event);
        // The toolkit copies the action's text onto the button when the action changes; this puts
        // the button's own text back.
        if (!m_text.isEmpty() && text() != m_text)
            setText(m_text);
    }

private:
    QString m_text;
};

} // namespace

CRibbonElement* CRibbonElement::GetSubItem(int i) const
{
    // An index out of range gives null.
    return i >= 0 && i < GetSubItemCount() ? m_items[static_cast<size_t>(i)].get() : nullptr;
}

bool CRibbonElement::RemoveSubItem(int i)
{
    if (i < 0 || i >= GetSubItemCount())
        return false;
    // Erasing the unique_ptr destroys the element together with its sub-items.
    m_items.erase(m_items.begin() + i);
    return true;
}

CRibbonElement* CRibbonPanel::GetElement(int i) const
{
    return i >= 0 && i < GetCount() ? m_elements[static_cast<size_t>(i)].get() : nullptr;
}

bool CRibbonPanel::RemoveElement(int i)
{
    if (i < 0 || i >= GetCount())
        return false;
    m_elements.erase(m_elements.begin() + i);
    return true;
}

CRibbonPanel* CRibbonCategory::GetPanel(int i) const
{
    return i >= 0 && i < GetPanelCount() ? m_panels[static_cast<size_t>(i)].get() : nullptr;
}

// ---------------------------------------------------------------------------

CRibbonBar::CRibbonBar(CommandRegistry* registry, QWidget* parent) : QWidget(parent), m_registry(registry)
{
    setObjectName(QStringLiteral("ribbon"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_top = new QWidget(this);
    m_topRow = new QHBoxLayout(m_top);
    m_topRow->setContentsMargins(2, 2, 2, 0);
    m_topRow->setSpacing(2);
    box->addWidget(m_top);
    m_pages = new QStackedWidget(this);
    box->addWidget(m_pages);
    // The window's width decides how much of a wide tab shows, not the other way round.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

CRibbonBar::~CRibbonBar() = default;

void CRibbonBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The filter sits on the top-level window, so the ribbon hears of that window's activation and
    // unblocking.
    if (QWidget* top = window(); top && top != this)
        top->installEventFilter(this);
}

bool CRibbonBar::eventFilter(QObject* watched, QEvent* event)
{
    // After a modal box closes or the window is activated again, the buttons may have missed leave
    // events, so their hover states are recomputed.
    if (event->type() == QEvent::WindowUnblocked || event->type() == QEvent::WindowActivate)
        RefreshHover();
    return QWidget::eventFilter(watched, event);
}

void CRibbonBar::RefreshHover()
{
    for (QToolButton* b : findChildren<QToolButton*>()) {
        const bool over = b->isVisible() && b->rect().contains(b->mapFromGlobal(QCursor::pos()));
        // Only buttons whose hover flag disagrees with the cursor, or that are still down, are
        // reset and repainted.
        if (b->testAttribute(Qt::WA_UnderMouse) != over || b->isDown()) {
            b->setDown(false);
            b->setAttribute(Qt::WA_UnderMouse, over);
            b->update();
        }
    }
}

void CRibbonBar::Clear()
{
    // Clear empties the model only; the widgets stay until RecalcLayout rebuilds them.
    m_categories.clear();
    m_application.reset();
    m_mainButton.reset();
    m_quickAccess.clear();
    m_tabsBar.clear();
    m_nActive = -1;
}

bool CRibbonBar::LoadFromFile(const QString& path)
{
    QFile file(path);
    // An unreadable file leaves an empty model, and empty widgets are built from it.
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        RecalcLayout();
        return false;
    }
    return LoadFromXml(file.readAll());
}

bool CRibbonBar::LoadFromXml(const QByteArray& bytes)
{
    Clear();
    QXmlStreamReader xml(bytes);
    // The root element must be <ribbon>; anything else clears the model.
    bool ok = xml.readNextStartElement() && xml.name() == u"ribbon";
    if (ok) {
        // Category 0: the application category; its menu is the application button's.
        auto app = std::make_unique<CRibbonCategory>();
        m_categories.push_back(std::move(app));
        while (xml.readNextStartElement()) {
            const auto name = xml.name();
            if (name == u"application") {
                m_application = std::make_unique<CRibbonElement>();
                m_application->m_nID = IdAttribute(xml);
                m_application->m_strText = xml.attributes().value(QStringLiteral("text")).toString();
                while (xml.readNextStartElement()) {
                    // The <main> child becomes the main button; every other child becomes an
                    // application menu item.
                    if (xml.name() == u"main")
                        m_mainButton = ReadElement(xml);
                    else
                        m_application->m_items.push_back(ReadElement(xml));
                }
                m_categories[0]->m_strName = m_application->m_strText;
            } else if (name == u"quickaccess" || name == u"tabsbar") {
                auto& list = name == u"quickaccess" ? m_quickAccess : m_tabsBar;
                while (xml.readNextStartElement())
                    list.push_back(ReadElement(xml));
            } else if (name == u"category") {
                auto category = std::make_unique<CRibbonCategory>();
                category->m_strName = xml.attributes().value(QStringLiteral("text")).toString();
                while (xml.readNextStartElement()) {
                    // Children of a category other than <panel> are skipped along with their
                    // subtrees.
                    if (xml.name() != u"panel") {
                        xml.skipCurrentElement();
                        continue;
                    }
                    auto panel = std::make_unique<CRibbonPanel>();
                    panel->m_strName = xml.attributes().value(QStringLiteral("text")).toString();
                    while (xml.readNextStartElement())
                        panel->m_elements.push_back(ReadElement(xml));
                    category->m_panels.push_back(std::move(panel));
                }
                m_categories.push_back(std::move(category));
            } else {
                xml.skipCurrentElement();
            }
        }
        // A parse error anywhere discards the whole model, including the parts read before it.
        ok = !xml.hasError();
    }
    if (!ok)
        Clear();
    // The first real category becomes active; with none, -1 hides the page area.
    m_nActive = GetCategoryCount() > 1 ? 1 : -1;
    RecalcLayout();
    return ok;
}

CRibbonCategory* CRibbonBar::GetCategory(int i) const
{
    return i >= 0 && i < GetCategoryCount() ? m_categories[static_cast<size_t>(i)].get() : nullptr;
}

int CRibbonBar::GetCategoryIndex(const CRibbonCategory* category) const
{
    for (int i = 0; i < GetCategoryCount(); ++i)
        if (m_categories[static_cast<size_t>(i)].get() == category)
            return i;
    return -1;
}

CRibbonCategory* CRibbonBar::GetActiveCategory() const { return GetCategory(m_nActive); }

BOOL CRibbonBar::SetActiveCategory(CRibbonCategory* category, BOOL forceRestore)
{
    const int index = GetCategoryIndex(category);
    // An index below 1 rejects both category 0 and categories not in this ribbon (-1), so category
    // is only dereferenced when it was found.
    if (index < 1 || !category->IsVisible())
        return FALSE;
    if (forceRestore && m_bMinimized)
        SetMinimized(false);
    // categoryChanged is emitted only on a real switch, while ShowActivePage runs in either case
    // to bring the tabs back in line.
    const bool changed = index != m_nActive;
    m_nActive = index;
    ShowActivePage();
    if (changed)
        emit categoryChanged();
    return TRUE;
}

CRibbonElement* CRibbonBar::FindByID(UINT id) const
{
    // The search is depth-first and skips separators even when their id matches. The order is
    // categories' panels, quick access, tabs bar, application, and then the main button; with
    // duplicate ids the first match wins.
    std::function<CRibbonElement*(CRibbonElement*)> search = [&](CRibbonElement* e) -> CRibbonElement* {
        if (!e)
            return nullptr;
        if (e->m_nID == id && !e->m_bSeparator)
            return e;
        for (auto& item : e->m_items)
            if (CRibbonElement* found = search(item.get()))
                return found;
        return nullptr;
    };
    for (auto& c : m_categories)
        for (auto& p : c->m_panels)
            for (auto& e : p->m_elements)
                if (CRibbonElement* found = search(e.get()))
                    return found;
    for (auto* list : {&m_quickAccess, &m_tabsBar})
        for (auto& e : *list)
            if (CRibbonElement* found = search(e.get()))
                return found;
    if (CRibbonElement* found = search(m_application.get()))
        return found;
    return search(m_mainButton.get());
}

QMenu* CRibbonBar::MakeMenu(const CRibbonElement& element, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("menu%1").arg(element.m_nID));
    menu->setTitle(element.m_strText);
    menu->setIcon(ThemeIcon(element.m_strIcon));
    for (const auto& item : element.m_items) {
        if (item->m_bSeparator) {
            menu->addSeparator();
            continue;
        }
        // An item with sub-items becomes a submenu, and its id is stored as the data of the
        // submenu's action.
        if (!item->m_items.empty()) {
            QMenu* sub = MakeMenu(*item, menu);
            QAction* subAction = menu->addMenu(sub);
            subAction->setData(item->m_nID);
            continue;
        }
        // A leaf without an id becomes a disabled entry that carries no command.
        if (item->m_nID == 0) {
            QAction* dead = menu->addAction(item->m_strText);
            dead->setEnabled(false);
            continue;
        }
        // The action is shared by id, so making it checkable or giving it an icon affects every
        // widget that uses it. An icon is only set when the action has none yet, so the first one
        // found is kept.
        QAction* action = m_registry->Action(item->m_nID, item->m_strText);
        if (item->m_bCheckBox)
            action->setCheckable(true);
        if (action->icon().isNull())
            action->setIcon(ThemeIcon(item->m_strIcon));
        menu->addAction(action);
    }
    m_registry->WatchMenu(menu);
    return menu;
}

QToolButton* CRibbonBar::MakeButton(const CRibbonElement& element, QWidget* parent, bool large)
{
    auto* button = new RibbonButton(parent);
    // FindButton searches by this "btn<id>" object name.
    button->setObjectName(QStringLiteral("btn%1").arg(element.m_nID));
    const QIcon icon = ThemeIcon(element.m_strIcon);
    if (element.m_nID != 0) {
        QAction* action = m_registry->Action(element.m_nID, element.m_strText);
        if (element.m_bCheckBox)
            action->setCheckable(true);
        // The command's icon also shows in the menus that hold it.
        if (action->icon().isNull() && !icon.isNull())
            action->setIcon(icon);
        button->setDefaultAction(action);
    } else {
        // Without an id the button gets no action and stays disabled.
        button->setEnabled(false);
    }
    if (!icon.isNull())
        button->setIcon(icon);
    const QString text = ButtonText(element.m_strText);
    if (large) {
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(QSize(32, 32));
        button->setMinimumHeight(44);
        // The text is set after setDefaultAction, and RibbonButton keeps it when the action
        // changes later.
        button->SetOwnText(LargeButtonText(text));
    } else {
        button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(16, 16));
        button->SetOwnText(text);
    }
    button->setToolTip(text);
    button->setAutoRaise(true);
    // A button is never squeezed below its text; a tab too wide for the
    // window folds its last panels into one button instead.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!element.m_items.empty()) {
        QMenu* menu = MakeMenu(element, button);
        button->setMenu(menu);
        // The button starts as a plain drop-down; follow may turn it into a split button.
        button->setPopupMode(QToolButton::InstantPopup);
        ClearAfterMenu(button, menu);
        // A drop-down whose own command is handled is a split button: its
        // face carries the command out, its arrow opens the menu.
        if (QAction* action = button->defaultAction()) {
            auto follow = [button, action] {
                // The registry's handled property on the action decides between split and plain
                // drop-down.
                const auto mode = action->property(CommandRegistry::kHandledProperty).toBool()
                                      ? QToolButton::MenuButtonPopup
                                      : QToolButton::InstantPopup;
                if (button->popupMode() == mode)
                    return;
                button->setPopupMode(mode);
                // The toolkit keeps the size it measured for the other mode; the
                // split arrow needs its own room beside the text.
                const QSize iconSize = button->iconSize();
                button->setIconSize(QSize());
                button->setIconSize(iconSize);
            };
            follow();
            // follow reruns on every change of the action, and the early return makes a change
            // that keeps the mode cost nothing.
            connect(action, &QAction::changed, button, follow);
        }
    }
    return button;
}

QWidget* CRibbonBar::MakePage(int categoryIndex)
{
    // The page has no parent until the stack takes it in RecalcLayout.
    auto* page = new RibbonPage;
    page->setObjectName(QStringLiteral("category%1").arg(categoryIndex));
    // Category 0 gets a page too; with no panels it holds only the overflow button.
    const CRibbonCategory* category = GetCategory(categoryIndex);
    for (const auto& panel : category->m_panels) {
        auto* frame = new QFrame(page);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* col = new QVBoxLayout(frame);
        col->setContentsMargins(2, 2, 2, 2);
        col->setSpacing(0);
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(1);
        RibbonPage::Panel entry{frame, panel->m_strName, {}};
        for (const auto& e : panel->m_elements) {
            if (e->m_bSeparator) {
                auto* line = new QFrame(frame);
                line->setFrameShape(QFrame::VLine);
                buttons->addWidget(line);
                entry.buttons.push_back(nullptr);
                continue;
            }
            QToolButton* b = MakeButton(*e, frame, true);
            // RecalcLayout sizes m_pageButtons to the category count before any page is made, so
            // this index is in range.
            m_pageButtons[static_cast<size_t>(categoryIndex)].push_back(b);
            buttons->addWidget(b, 0, Qt::AlignTop);
            entry.buttons.push_back(b);
        }
        col->addLayout(buttons, 1);
        auto* caption = new QLabel(panel->m_strName, frame);
        caption->setAlignment(Qt::AlignHCenter);
        col->addWidget(caption);
        page->AddPanel(std::move(entry));
    }
    auto* more = new QToolButton(page);
    more->setObjectName(QStringLiteral("btnMore%1").arg(categoryIndex));
    more->setText(QStringLiteral("\u00BB"));
    more->setToolTip(category->m_strName);
    more->setAutoRaise(true);
    more->setMinimumHeight(44);
    auto* menu = new QMenu(more);
    menu->setObjectName(QStringLiteral("menuMore%1").arg(categoryIndex));
    m_registry->WatchMenu(menu);
    more->setMenu(menu);
    more->setPopupMode(QToolButton::InstantPopup);
    ClearAfterMenu(more, menu);
    page->Finish(more);
    return page;
}

void CRibbonBar::RecalcLayout()
{
    // Drop the old widgets.
    while (QLayoutItem* item = m_topRow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    while (m_pages->count() > 0) {
        QWidget* w = m_pages->widget(0);
        m_pages->removeWidget(w);
        delete w;
    }
    // Slot 0 of m_tabButtons stays null because category 0 has no tab.
    m_tabButtons.assign(static_cast<size_t>(GetCategoryCount()), nullptr);
    m_pageButtons.assign(static_cast<size_t>(GetCategoryCount()), {});
    m_barButtons.clear();
    m_appButton = nullptr;
    m_appMenu = nullptr;

    if (m_application) {
        m_appButton = new QToolButton(m_top);
        m_appButton->setObjectName(QStringLiteral("btnApplication"));
        m_appButton->setText(ButtonText(m_application->m_strText));
        // The menu model copies only id, text and separator flag, so the application menu shows no
        // icons, check marks or submenus.
        CRibbonElement menuModel;
        for (const auto& item : m_application->m_items) {
            auto copy = std::make_unique<CRibbonElement>();
            copy->m_nID = item->m_nID;
            copy->m_strText = item->m_strText;
            copy->m_bSeparator = item->m_bSeparator;
            menuModel.m_items.push_back(std::move(copy));
        }
        m_appMenu = MakeMenu(menuModel, m_appButton);
        m_appMenu->setObjectName(QStringLiteral("menuApplication"));
        // The main button's command is appended after a separator, and only when it has an id.
        if (m_mainButton && m_mainButton->m_nID != 0) {
            m_appMenu->addSeparator();
            m_appMenu->addAction(m_registry->Action(m_mainButton->m_nID, m_mainButton->m_strText));
        }
        m_appButton->setMenu(m_appMenu);
        m_appButton->setPopupMode(QToolButton::InstantPopup);
        ClearAfterMenu(m_appButton, m_appMenu);
        m_topRow->addWidget(m_appButton);
    }
    // The quick access commands: small buttons with their icons (the text in
    // the tool tip), framed apart from the tabs.
    if (!m_quickAccess.empty()) {
        auto* bar = new QFrame(m_top);
        bar->setObjectName(QStringLiteral("quickAccess"));
        bar->setFrameShape(QFrame::StyledPanel);
        auto* row = new QHBoxLayout(bar);
        row->setContentsMargins(1, 1, 1, 1);
        row->setSpacing(1);
        for (const auto& e : m_quickAccess) {
            if (e->m_bSeparator)
                continue;
            QToolButton* b = MakeButton(*e, bar, false);
            // Buttons without an icon keep their text.
            if (!b->icon().isNull())
                b->setToolButtonStyle(Qt::ToolButtonIconOnly);
            m_barButtons.push_back(b);
            row->addWidget(b);
        }
        m_topRow->addWidget(bar);
        m_topRow->addSpacing(6);
    }
    for (int i = 1; i < GetCategoryCount(); ++i) {
        CRibbonCategory* category = GetCategory(i);
        auto* tab = new QToolButton(m_top);
        tab->setObjectName(QStringLiteral("tab%1").arg(i));
        tab->setText(category->m_strName);
        tab->setCheckable(true);
        tab->setAutoRaise(true);
        // A hidden category still gets its tab button; only the button's visibility follows the
        // category.
        tab->setVisible(category->IsVisible());
        connect(tab, &QToolButton::clicked, this, [this, i] {
            emit tabClicked(i);
            SetActiveCategory(GetCategory(i), FALSE);
            ShowActivePage();   // a refused switch keeps the old tab checked
        });
        m_tabButtons[static_cast<size_t>(i)] = tab;
        m_topRow->addWidget(tab);
    }
    m_topRow->addStretch(1);
    // Tab-bar buttons come after the stretch, on the right-hand side of the row.
    for (const auto& e : m_tabsBar) {
        if (e->m_bSeparator)
            continue;
        QToolButton* b = MakeButton(*e, m_top, false);
        m_barButtons.push_back(b);
        m_topRow->addWidget(b);
    }

    // One page per category; category 0 has none of its own.
    for (int i = 0; i < GetCategoryCount(); ++i)
        m_pages->addWidget(MakePage(i));
    ShowActivePage();
}

void CRibbonBar::ShowActivePage()
{
    // The loop starts at 1 because category 0 has no tab.
    for (size_t i = 1; i < m_tabButtons.size(); ++i)
        if (m_tabButtons[i])
            m_tabButtons[i]->setChecked(static_cast<int>(i) == m_nActive);
    if (m_nActive >= 0 && m_nActive < m_pages->count())
        m_pages->setCurrentIndex(m_nActive);
    // The page area is hidden while minimized, or when no category from 1 up is active.
    m_pages->setVisible(!m_bMinimized && m_nActive >= 1);
}

void CRibbonBar::SetMinimized(bool minimized)
{
    m_bMinimized = minimized;
    ShowActivePage();
}

QToolButton* CRibbonBar::OverflowButton() const
{
    // The cast gives null when the stack has no current page.
    auto* page = dynamic_cast<RibbonPage*>(m_pages->currentWidget());
    return page ? page->More() : nullptr;
}

std::vector<QWidget*> CRibbonBar::PanelFrames() const
{
    auto* page = dynamic_cast<RibbonPage*>(m_pages->currentWidget());
    return page ? page->Frames() : std::vector<QWidget*>();
}

QToolButton* CRibbonBar::TabButton(int categoryIndex) const
{
    // Category 0 and indexes out of range give null.
    return categoryIndex > 0 && categoryIndex < static_cast<int>(m_tabButtons.size())
               ? m_tabButtons[static_cast<size_t>(categoryIndex)]
               : nullptr;
}

QToolButton* CRibbonBar::FindButton(UINT id) const
{
    // The bar buttons are searched first, then only the active page's buttons; buttons on other
    // tabs are never found.
    for (QToolButton* b : m_barButtons)
        if (b->objectName() == QStringLiteral("btn%1").arg(id))
            return b;
    if (m_nActive >= 0 && m_nActive < static_cast<int>(m_pageButtons.size()))
        for (QToolButton* b : m_pageButtons[static_cast<size_t>(m_nActive)])
            if (b->objectName() == QStringLiteral("btn%1").arg(id))
                return b;
    return nullptr;
}

std::vector<UINT> CRibbonBar::VisibleCommandIds() const
{
    std::vector<UINT> ids;
    for (const auto* list : {&m_quickAccess, &m_tabsBar})
        for (const auto& e : *list)
            if (!e->m_bSeparator && e->m_nID != 0)
                ids.push_back(e->m_nID);
    // While minimized, only the quick-access and tab-bar commands count as visible.
    if (!m_bMinimized)
        if (const CRibbonCategory* c = GetActiveCategory())
            for (const auto& p : c->m_panels)
                for (const auto& e : p->m_elements)
                    if (!e->m_bSeparator && e->m_nID != 0)
                        ids.push_back(e->m_nID);
    // An id that appears in several places is listed once for each place.
    return ids;
}
