/*
 * Finds texts that a window's own geometry would cut off by measuring each shown control's text
 * with its font and style metrics and comparing against the room the control has. Each shortfall
 * becomes one line of text. ClippedTexts walks every descendant of a window and hands each one to
 * the checker for its kind. It then checks that every widget carrying text lies inside its
 * parents, and that a dialog fits the smallest screen and its own caption. ShownTexts gathers
 * every visible text, menu items included, as a flat list. MisalignedListingColumns checks in
 * pixels that the tab-aligned columns of a plain-text listing line up. ApplicationFont swaps the
 * application font for its own lifetime.
 */
#include "app/LayoutCheck.h"

#include "platform/Dialog.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>

namespace {

// A control's text as drawn: mnemonic marks gone, "&&" shown as "&".
QString Drawn(const QString& text, bool mnemonics = true)
{
    // With mnemonics false the text is measured exactly as given.
    if (!mnemonics)
        return text;
    QString t = text;
    // "&&" is parked as \x01 first so that removing the single marks keeps it. For example, "Save
    // && &Exit" becomes "Save & Exit".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(QChar(1), u'&');
    return t;
}

// The width of the widest line; blanks at a line's end show nothing.
int TextWidth(const QFontMetrics& fm, const QString& text)
{
    int w = 0;
    // Each line is measured on its own and the widest wins. Empty text gives the width of one
    // empty line, 0.
    for (QString line : text.split(u'\n')) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        w = std::max(w, fm.horizontalAdvance(line));
    }
    return w;
}

int TextHeight(const QFontMetrics& fm, const QString& text)
{
    // Each line takes one lineSpacing, less one leading because none follows the last line. For
    // example, two lines at spacing 15 with leading 1 need 2*15-1 = 29.
    return static_cast<int>(text.count(u'\n') + 1) * fm.lineSpacing() - fm.leading();
}

// Shown now, inside the window (not only "not hidden").
bool Shown(const QWidget* w, const QWidget* window)
{
    // isVisibleTo alone also holds for a widget of zero width or height, which draws nothing.
    return w->isVisibleTo(window) && w->width() > 0 && w->height() > 0;
}

QString Name(const QWidget* w)
{
    // The class name, followed by the object name when one is set, identifies the widget in every
    // report line.
    QString name = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        name += u' ' + w->objectName();
    return name;
}

QString Problem(const QWidget* w, const QString& text, int need, int have)
{
    // Newlines are shown as '|' so each problem stays one line. The need and have values are in
    // pixels.
    return QStringLiteral("%1 \"%2\": needs %3, has %4").arg(Name(w), QString(text).replace(u'\n', u'|')).arg(need).arg(have);
}

void CheckButton(const QAbstractButton* b, QStringList& out)
{
    const QString text = Drawn(b->text());
    // Buttons with no text after mnemonic removal are skipped, so icon-only buttons are never
    // reported.
    if (text.isEmpty())
        return;
    const QFontMetrics fm(b->font());
    const QStyle* style = b->style();
    const int textW = TextWidth(fm, text);
    // When an icon is set, it adds its width plus a 4 px gap to the text.
    const int iconW = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    int need = 0;
    if (qobject_cast<const QCheckBox*>(b) || qobject_cast<const QRadioButton*>(b)) {
        const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
        // For a check box or radio button, the need is the indicator, the label spacing, the icon
        // and the text, using the metrics for that kind.
        need = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, b)
             + style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, b)
             + iconW + textW;
    } else if (auto* t = qobject_cast<const QToolButton*>(b)) {
        const bool under = t->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
        // Tool buttons that draw no text are skipped. A follow-style button that has an icon
        // counts as one of them.
        const bool iconOnly = t->toolButtonStyle() == Qt::ToolButtonIconOnly
                           || (t->toolButtonStyle() == Qt::ToolButtonFollowStyle && !t->icon().isNull());
        if (iconOnly)
            return;
        // With text under the icon, the wider of the two counts; beside it, the two widths add up.
        // Either way 4 px more is allowed.
        need = (under ? std::max(textW, iconW) : textW + iconW) + 4;
        if (t->popupMode() == QToolButton::MenuButtonPopup)
            need += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
        // Height is checked only for tool buttons. The icon height is added when the text sits
        // under it.
        const int needH = TextHeight(fm, text) + (under ? t->iconSize().height() : 0);
        if (needH > b->height())
            out << Problem(b, text, needH, b->height()) + QStringLiteral(" (height)");
    } else {
        // As the push button sizes itself: text, margin and frame.
        need = textW + iconW + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
             + 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        // A push button with a menu also needs room for the menu indicator.
        if (auto* p = qobject_cast<const QPushButton*>(b); p && p->menu())
            need += style->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
    }
    if (need > b->width())
        out << Problem(b, text, need, b->width());
}

void CheckLabel(const QLabel* l, QStringList& out)
{
    // Rich text is not measured, since the plain font metrics used here would not match how it is
    // drawn.
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
        return;
    if (l->wordWrap()) {
        // A wrapping text needs the lines it wraps into at this width.
        const int needH = l->heightForWidth(l->width());
        if (needH > l->height() + 1)
            out << Problem(l, l->text(), needH, l->height()) + QStringLiteral(" (height)");
        return;
    }
    // Mnemonic marks are stripped only when the label has a buddy. Without one, QLabel draws '&'
    // literally.
    const QString text = l->buddy() ? Drawn(l->text()) : l->text();
    const QFontMetrics fm(l->font());
    const QRect r = l->contentsRect();
    // A negative indent is counted as 0. The margin is counted on both sides.
    const int margins = 2 * l->margin() + std::max(l->indent(), 0);
    const int need = TextWidth(fm, text) + margins;
    if (need > r.width())
        out << Problem(l, text, need, r.width());
    const int needH = TextHeight(fm, text);
    if (needH > r.height() + 1)
        out << Problem(l, text, needH, r.height()) + QStringLiteral(" (height)");
}

void CheckGroup(const QGroupBox* g, QStringList& out)
{
    if (g->title().isEmpty())
        return;
    // The option is filled as the group box would fill it, so the style returns the label
    // rectangle the box actually draws. A right edge past the box's width means the title is cut.
    QStyleOptionGroupBox option;
    option.initFrom(g);
    option.text = g->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.lineWidth = 1;
    const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
    if (label.right() > g->width())
        out << Problem(g, g->title(), label.right(), g->width());
}

void CheckTabs(const QTabBar* t, QStringList& out)
{
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
        // Hidden tabs are skipped. Each visible tab is judged against its own tabRect.
        if (!t->isTabVisible(i))
            continue;
        const QString text = Drawn(t->tabText(i));
        // Because of integer arithmetic, 2 * hspace / 2 equals PM_TabBarTabHSpace itself. For
        // example, 13 gives 26 / 2 = 13.
        const int need = TextWidth(fm, text) + 2 * t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t) / 2;
        if (need > t->tabRect(i).width())
            out << Problem(t, text, need, t->tabRect(i).width());
    }
}

void CheckCombo(const QComboBox* c, QStringList& out)
{
    // Only the current text is measured, so a caller has to select the widest item for the worst
    // case to be tested.
    if (c->currentText().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(c);
    option.editable = c->isEditable();
    // The need is checked against the style's edit-field rectangle, which excludes the arrow, plus
    // a 4 px margin.
    const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
    const int need = TextWidth(QFontMetrics(c->font()), c->currentText()) + 4;
    if (need > field.width())
        out << Problem(c, c->currentText(), need, field.width());
}

void CheckList(const QListWidget* list, QStringList& out)
{
    const QFontMetrics fm(list->font());
    const int width = list->viewport()->width();
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        // Every item is compared with the viewport width, including a focus-frame margin on each
        // side.
        const int need = TextWidth(fm, text) + 2 * list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list);
        if (need > width)
            out << Problem(list, text, need, width);
    }
}

void CheckLineEdit(const QLineEdit* e, QStringList& out)
{
    // Fields the user types into may scroll; fields that only show a value may not.
    if (!e->isReadOnly() || e->text().isEmpty())
        return;
    const int need = TextWidth(QFontMetrics(e->font()), e->text()) + 8;
    if (need > e->width())
        out << Problem(e, e->text(), need, e->width());
}

void CheckTable(const QTableWidget* t, QStringList& out)
{
    // The columns side by side within the grid, no sideways scrolling.
    if (t->horizontalHeader()->length() > t->viewport()->width() + 1)
        out << Problem(t, QStringLiteral("(all columns)"), t->horizontalHeader()->length(), t->viewport()->width());
    const QFontMetrics fm(t->font());
    // The padding is the focus-frame margin plus 1, taken on both sides.
    const int padding = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (int col = 0; col < t->columnCount(); ++col) {
        if (t->isColumnHidden(col))
            continue;
        const int width = t->columnWidth(col);
        if (auto* h = t->horizontalHeaderItem(col); h && t->horizontalHeader()->isVisible()) {
            // Header text gets twice the cell padding, and only while the header is shown.
            const int need = TextWidth(QFontMetrics(t->horizontalHeader()->font()), h->text()) + 2 * padding;
            if (need > width)
                out << Problem(t, h->text(), need, width);
        }
        for (int row = 0; row < t->rowCount(); ++row) {
            const QTableWidgetItem* item = t->item(row, col);
            // Empty cells, cells without an item and hidden rows are skipped.
            if (!item || item->text().isEmpty() || t->isRowHidden(row))
                continue;
            int need = TextWidth(fm, item->text()) + padding;
            // A checkable cell also needs the indicator width and one more padding.
            if (item->flags() & Qt::ItemIsUserCheckable)
                need += t->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, t) + padding;
            if (need > width)
                out << Problem(t, item->text(), need, width) + QStringLiteral(" (row %1, column %2)").arg(row).arg(col);
        }
    }
}

// The widget must lie inside the window, and inside every parent up to it
// (a parent clips what reaches beyond it).
void CheckInside(const QWidget* w, const QWidget* window, QStringList& out)
{
    // The rectangle is taken in window coordinates. Only the first enclosing parent that fails to
    // contain it is reported, and the window itself is tested only when every parent contains it.
    QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QRect pr(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!pr.contains(r)) {
            out << QStringLiteral("%1 reaches outside %2").arg(Name(w), Name(p));
            return;
        }
    }
    if (!window->rect().contains(r))
        out << QStringLiteral("%1 reaches outside the window").arg(Name(w));
}

bool HasText(const QWidget* w)
{
    // A combo box, line edit or tab bar counts as text-bearing whatever its content; buttons,
    // labels and group boxes count only with non-empty text.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return !b->text().isEmpty();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return !g->title().isEmpty();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTabBar*>(w);
}

void MenuTexts(const QMenu* menu, QStringList& out)
{
    // Separators are skipped. Submenus are walked depth first, each item before the items of its
    // submenu.
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        out << Drawn(a->text());
        if (a->menu())
            MenuTexts(a->menu(), out);
    }
}

} // namespace

QStringList ClippedTexts(QWidget* window)
{
    QStringList out;
    // findChildren returns every descendant, not just direct children. The else-if chain sends
    // each widget to at most one checker, so QComboBox must come before QLineEdit, and a line edit
    // inside a combo box is left to the combo check.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            CheckButton(b, out);
        else if (auto* l = qobject_cast<QLabel*>(w))
            CheckLabel(l, out);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            CheckGroup(g, out);
        else if (auto* t = qobject_cast<QTabBar*>(w))
            CheckTabs(t, out);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            CheckCombo(c, out);
        else if (auto* e = qobject_cast<QLineEdit*>(w); e && !qobject_cast<QComboBox*>(e->parentWidget()))
            CheckLineEdit(e, out);
        else if (auto* t = qobject_cast<QTableWidget*>(w))
            CheckTable(t, out);
        else if (auto* list = qobject_cast<QListWidget*>(w))
            CheckList(list, out);
        // The containment check runs for every text-bearing widget, independently of which checker
        // ran.
        if (HasText(w))
            CheckInside(w, window, out);
    }
    if (qobject_cast<QDialog*>(window)) {
        // The larger of the frame size and the client size is taken in each dimension.
        const QSize size = window->frameGeometry().size().expandedTo(window->size());
        // The height is compared with the title bar added, since the smallest screen has to hold
        // both.
        if (size.width() > kSmallestScreen.width() || size.height() + kTitleBarHeight > kSmallestScreen.height())
            out << QStringLiteral("%1 is %2 x %3 and its title bar %4 high, larger than the screen")
                       .arg(Name(window))
                       .arg(size.width())
                       .arg(size.height())
                       .arg(kTitleBarHeight);
        // A dialog narrower than the width its caption needs is reported with both numbers.
        const int caption = CaptionWidth(window->windowTitle());
        if (size.width() < caption)
            out << QStringLiteral("%1 caption \"%2\": needs %3, has %4").arg(Name(window), window->windowTitle()).arg(caption).arg(size.width());
    }
    return out;
}

ApplicationFont::ApplicationFont(const QString& family) : m_saved(QApplication::font())
{
    // m_installed only records whether the family exists. The font is set either way, so a missing
    // family falls back to whatever Qt substitutes.
    m_installed = QFontDatabase::hasFamily(family);
    QFont font = m_saved;
    font.setFamilies({family});
    QApplication::setFont(font);
}

// Restores the font saved at construction, so the swap lasts exactly as long as the object.
ApplicationFont::~ApplicationFont() { QApplication::setFont(m_saved); }

// Unlike ClippedTexts, this collects from widgets that are merely not hidden, even at zero size.
// It takes label texts raw, adds button tooltips and includes every combo, list and table item,
// not only the shown one.
QStringList ShownTexts(QWidget* window)
{
    QStringList out;
    out << window->windowTitle();
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            out << Drawn(b->text()) << b->toolTip();
            if (auto* t = qobject_cast<QToolButton*>(b); t && t->menu())
                MenuTexts(t->menu(), out);
            if (auto* p = qobject_cast<QPushButton*>(b); p && p->menu())
                MenuTexts(p->menu(), out);
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            out << l->text();
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            out << g->title();
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out << t->tabText(i);
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                out << c->itemText(i);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                out << list->item(i)->text();
        } else if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int col = 0; col < t->columnCount(); ++col) {
                if (auto* h = t->horizontalHeaderItem(col))
                    out << h->text();
                for (int row = 0; row < t->rowCount(); ++row)
                    if (const QTableWidgetItem* item = t->item(row, col))
                        out << item->text();
            }
        }
    }
    // Empty entries, such as missing tooltips or an empty title, are dropped once at the end.
    out.removeAll(QString());
    return out;
}

QStringList MisalignedListingColumns(const QPlainTextEdit* listing)
{
    QStringList out;
    const QTextDocument* doc = listing->document();
    // xAt gives the pixel x of a character position within its laid-out line, or -1 when the block
    // has no layout or line there.
    auto xAt = [&](const QTextBlock& block, int index) {
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout ? layout->lineForTextPosition(index) : QTextLine();
        return line.isValid() ? qRound(line.cursorToX(index)) : -1;
    };
    // A program block line is a name, ';', tabs, '[', tabs and ']'. The x of '[' on the first such
    // line becomes the column every later one must match.
    static const QRegularExpression blockLine(QStringLiteral(R"(^\S+;\t+\[\t+\]$)"));
    // The first digits after the first tab are found lazily, and the x where those digits end is
    // the setting's column.
    static const QRegularExpression firstSetting(QStringLiteral(R"(\t\D*?(\d+) )"));
    int checkX = -1, settingX = -1;
    bool inPointTable = false;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        // Every line starting "<<" opens a section. Only the one equal to trimmed string 4874 is
        // the point table, so any later header ends it.
        if (text.startsWith(QStringLiteral("<<")))
            inPointTable = text == LoadStringId(4874).trimmed();
        if (blockLine.match(text).hasMatch()) {
            const int x = xAt(b, static_cast<int>(text.indexOf(u'[')));
            if (checkX < 0)
                checkX = x;
            else if (x != checkX)
                out << QStringLiteral("check cell of \"%1\" at %2, not %3").arg(text.section(u'\t', 0, 0)).arg(x).arg(checkX);
        } else if (inPointTable) {
            const auto m = firstSetting.match(text);
            if (!m.hasMatch())
                continue;
            const int x = xAt(b, static_cast<int>(m.capturedEnd(1)));
            if (settingX < 0)
                settingX = x;
            else if (x != settingX)
                out << QStringLiteral("point-table setting of \"%1\" ends at %2, not %3").arg(text.section(u'\t', 0, 0)).arg(x).arg(settingX);
        }
    }
    // A listing without either kind of line is reported, so an empty listing cannot pass.
    if (checkX < 0)
        out << QStringLiteral("no program block line in the listing");
    if (settingX < 0)
        out << QStringLiteral("no point-table line in the listing");
    return out;
}
