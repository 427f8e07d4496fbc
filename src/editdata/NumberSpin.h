#pragma once
// Up-down arrows beside a number edit (the edit is their buddy): each step
// sets the buddy's integer one up or down within the range; the arrow keys
// in the buddy do the same.
#include <QWidget>

class QLineEdit;
class QToolButton;

class CNumberSpin : public QWidget {
    Q_OBJECT
public:
    explicit CNumberSpin(QWidget* parent = nullptr);
    ~CNumberSpin() override;

    void SetBuddy(QLineEdit* buddy);
    void SetRange(int lower, int upper);
    // One step up (+1) or down (-1) from the buddy's number.
    void Step(int delta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_buddy = nullptr;
    int m_nLower = 0;
    int m_nUpper = 100;
};
