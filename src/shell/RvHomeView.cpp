/*
 * Builds the home page as four group boxes of task rows. Each row has a picture button and a text
 * button that run the same handler, and each handler turns the main window to a ribbon category or
 * one of its pages. Texts come from the dialog text table with built-in English fallbacks.
 * Pictures come from the language module, with theme and style icons as fallbacks.
 */
#include "shell/RvHomeView.h"

#include "platform/DialogTexts.h"
#include "platform/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/RvSuiteApp.h"

#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPaintEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace {

QPushButton* TextButton(QWidget* parent, int id, const char* fallback)
{
    auto* b = new QPushButton(DialogText(CRvHomeView::IDD, id, QString::fromUtf8(fallback)), parent);
    // The ctl<id> object name matches the one the group boxes get, so each control can be found by
    // its id.
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    b->setMinimumHeight(36);
    return b;
}

// The module's picture when it has one, else the desktop theme's icon of the
// task by its standard name.
QToolButton* PictureButton(QWidget* parent, int id, const QString& image, const char* iconName)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("ctl%1").arg(id));
    // An empty module root means no picture file is looked for at all.
    const QString path = LanguageModuleRoot().isEmpty() ? QString() : LanguageModuleRoot() + image;
    QIcon icon = path.isEmpty() || !QFile::exists(path) ? QIcon() : QIcon(path);
    // If the module's picture is missing or fails to load, the theme icon by its standard name is
    // tried, then a standard arrow icon, so the button never ends up without an icon.
    if (icon.isNull())
        icon = QIcon::fromTheme(QString::fromLatin1(iconName));
    if (icon.isNull())
        icon = b->style()->standardIcon(QStyle::SP_ArrowRight);
    b->setIcon(icon);
    b->setIconSize(QSize(48, 48));
    b->setAutoRaise(true);
    b->setMinimumSize(56, 56);
    return b;
}

} // namespace

CRvHomeView::CRvHomeView(QWidget* parent) : CView(parent)
{
    struct Task {
        int group;
        int text;
        int picture;
        const char* label;
        const char* icon;
        void (CRvHomeView::*handler)();
    };
    static const Task tasks[] = {
        {1550, 1544, 1554, "Set the communication port", "preferences-system-network", &CRvHomeView::OnSetPort},
        {1551, 1545, 1555, "Adjust the gain", "applications-engineering", &CRvHomeView::OnAdjustGain},
        {1551, 1546, 1556, "Adjust the anti-vibration filter", "applications-science", &CRvHomeView::OnAdjustFilter},
        {1552, 1547, 1557, "Edit programs and parameters", "accessories-text-editor", &CRvHomeView::OnEditProgram},
        {1553, 1548, 1558, "Monitor the I/O signals", "media-record", &CRvHomeView::OnMonitorIO},
        {1553, 1549, 1559, "Capture the speed waveform", "media-seek-forward", &CRvHomeView::OnMonitorSpeed},
    };
    static const struct {
        int id;
        const char* text;
    } groups[] = {{1550, "Settings"}, {1551, "Tuning"}, {1552, "Edit"}, {1553, "Monitor"}};

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setSpacing(16);
    int position = 0;
    // Boxes fill two per row in table order: Settings at (0, 0), Tuning at (0, 1), Edit at (1, 0)
    // and Monitor at (1, 1).
    for (const auto& g : groups) {
        auto* box = new QGroupBox(DialogText(IDD, g.id, QString::fromUtf8(g.text)), this);
        box->setObjectName(QStringLiteral("ctl%1").arg(g.id));
        auto* inner = new QGridLayout(box);
        int row = 0;
        for (const Task& t : tasks) {
            if (t.group != g.id)
                continue;
            // Picture numbers run from 298 by the text id's offset from 1544. Text 1544 uses
            // images/298.png and text 1549 uses images/303.png.
            auto* picture = PictureButton(box, t.picture, QStringLiteral("images/%1.png").arg(298 + (t.text - 1544)), t.icon);
            auto* text = TextButton(box, t.text, t.label);
            const auto handler = t.handler;
            // The member pointer is copied into each lambda, so both buttons of a row call that
            // row's handler.
            connect(picture, &QToolButton::clicked, this, [this, handler] { (this->*handler)(); });
            connect(text, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
            inner->addWidget(picture, row, 0);
            inner->addWidget(text, row, 1);
            ++row;
        }
        // The stretch below the last row keeps the rows at the top of their box.
        inner->setRowStretch(row, 1);
        grid->addWidget(box, position / 2, position % 2);
        ++position;
    }
    // Row 2 is the first row below the two rows of boxes, so it takes the spare height.
    grid->setRowStretch(2, 1);
}

void CRvHomeView::OnInitialUpdate() {}

void CRvHomeView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    // The home page shows no driver type.
    if (bActivate)
        if (CMainFrame* main = GetMainFrame())
            main->SetPaneText(1, LoadStringId(5011));
    CView::OnActivateView(bActivate, pActivateView, pDeactiveView);
}

void CRvHomeView::paintEvent(QPaintEvent* event)
{
    // In theme mode 2 nothing is painted here. Every other mode fills the damaged area white.
    if (AfxGetRvSuiteApp().GetThemeMode() != 2) {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
    }
}

namespace {

void Category(int n)
{
    if (CMainFrame* main = GetMainFrame())
        main->ActivateCategory(n);
}

void CategoryPage(int n, int page)
{
    if (CMainFrame* main = GetMainFrame())
        main->ShowCategoryPage(n, page);
}

} // namespace

// The gain and filter tasks open pages 4 and 5 of category 3. The I/O and speed tasks open pages 6
// and 4 of category 5.
void CRvHomeView::OnSetPort() { Category(2); }
void CRvHomeView::OnAdjustGain() { CategoryPage(3, 4); }
void CRvHomeView::OnAdjustFilter() { CategoryPage(3, 5); }
void CRvHomeView::OnEditProgram() { Category(4); }
void CRvHomeView::OnMonitorIO() { CategoryPage(5, 6); }
void CRvHomeView::OnMonitorSpeed() { CategoryPage(5, 4); }
