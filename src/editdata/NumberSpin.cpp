/*
 * Builds two auto-repeating arrow buttons that never take the focus, so the buddy edit keeps it.
 * Clicks, and Up or Down keys caught by the event filter on the buddy, all end in Step. Step
 * rewrites the buddy's text as the clamped integer and selects it.
 */
#include "editdata/NumberSpin.h"

#include "platform/Format.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

CNumberSpin::CNumberSpin(QWidget* parent) : QWidget(parent)
{
    auto* up = new QToolButton(this);
    auto* down = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up, down}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 11);
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(up);
    box->addWidget(down);
}

CNumberSpin::~CNumberSpin() = default;

void CNumberSpin::SetBuddy(QLineEdit* buddy)
{
    // Moving to another buddy stops filtering the old one, so its arrow keys no longer step.
    if (m_buddy)
        m_buddy->removeEventFilter(this);
    m_buddy = buddy;
    if (m_buddy)
        m_buddy->installEventFilter(this);
}

void CNumberSpin::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper;
}

void CNumberSpin::Step(int delta)
{
    if (!m_buddy)
        return;
    bool ok = false;
    int value = m_buddy->text().trimmed().toInt(&ok);
    // A text that is no number starts from the bottom of the range.
    value = ok ? value + delta : m_nLower;
    // The bounds may come in either order: SetRange(999, 0) still clamps to 0..999. A text such as
    // "abc" gives the lower bound as it was set, 999 in that case.
    value = std::clamp(value, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    m_buddy->setText(Format(QStringLiteral("%d"), value));
    // The new value is selected, so typing replaces it.
    m_buddy->selectAll();
}

bool CNumberSpin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_buddy && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? 1 : -1);
            // The key is consumed, so the edit does not also handle it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
