#pragma once
// Up-down arrows that keep a position within a range and write it, as an
// integer, into a buddy edit (which may be hidden): the speed page's scale
// and cursor spins. Before each step the position is taken from the buddy's
// text when that is a number, as the platform's control does. Without wrap a
// step stops at the ends of the range; with wrap it goes round from one end
// to the other.
#include <QWidget>

class QLineEdit;

class CScaleSpin : public QWidget {
    Q_OBJECT
public:
    // Horizontal: left arrow down, right arrow up; vertical: up and down.
    explicit CScaleSpin(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CScaleSpin() override;

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    void SetWrap(bool wrap) { m_bWrap = wrap; }
    void SetPos(int pos);
    int GetPos() const { return m_nPos; }
    // One step towards the upper end (+1) or the lower end (-1).
    void Step(int delta);

private:
    QLineEdit* m_buddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nPos = 0;
    bool m_bWrap = false;
};
