/*
 * Builds two arrow buttons, lays them out for the orientation and turns each click into a step of
 * one. Step first resyncs the position from the buddy's text, then moves it within or around the
 * range. It writes the result back into the buddy only when the position changed.
 */
#include "waveform/ScaleSpin.h"

#include "platform/Format.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

CScaleSpin::CScaleSpin(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    const bool horizontal = orientation == Qt::Horizontal;
    auto* down = new QToolButton(this);
    auto* up = new QToolButton(this);
    down->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    up->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    for (QToolButton* b : {down, up}) {
        b->setAutoRepeat(true);
        // Auto-repeat keeps a held arrow stepping, and with no focus policy a click leaves the
        // keyboard focus in the buddy edit.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(horizontal ? QSize(22, 20) : QSize(22, 12));
    }
    connect(up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    auto* box = new QBoxLayout(horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (horizontal) {
        box->addWidget(down);
        box->addWidget(up);
    } else {
        box->addWidget(up);
        box->addWidget(down);
    }
}

CScaleSpin::~CScaleSpin() = default;

void CScaleSpin::SetBuddy(QLineEdit* buddy) { m_buddy = buddy; }

void CScaleSpin::SetRange(int lower, int upper)
{
    // Bounds given in either order are sorted, so SetRange(10, 1) gives 1 to 10, and the current
    // position is pulled inside the new range.
    m_nLower = std::min(lower, upper);
    m_nUpper = std::max(lower, upper);
    m_nPos = std::clamp(m_nPos, m_nLower, m_nUpper);
}

void CScaleSpin::SetPos(int pos) { m_nPos = std::clamp(pos, m_nLower, m_nUpper); }

void CScaleSpin::Step(int delta)
{
    if (m_buddy) {
        bool ok = false;
        const int shown = m_buddy->text().trimmed().toInt(&ok);
        // A number in the buddy becomes the base of the step, clamped to the range; any other text
        // is ignored and the stored position is used.
        if (ok)
            SetPos(shown);
    }
    int pos = m_nPos + delta;
    // With range 0 to 10 and position 10, a step of +1 stays at 10 without wrap and goes to 0 with
    // wrap.
    if (pos > m_nUpper)
        pos = m_bWrap ? m_nLower : m_nUpper;
    else if (pos < m_nLower)
        pos = m_bWrap ? m_nUpper : m_nLower;
    // A step that cannot move leaves the buddy's text as it is.
    if (pos == m_nPos)
        return;
    m_nPos = pos;
    if (m_buddy)
        m_buddy->setText(Format(QStringLiteral("%d"), pos));
}
