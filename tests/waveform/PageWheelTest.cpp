// The wheel over a page's combo box: one the user has not gone into keeps
// its choice and the page scrolls; the one with the focus changes its choice.
#include "ProgramWindowsTestSupport.h"

#include "platform/Dialog.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

class PageWheelTest : public ProgramWindowsTest {
protected:
    // The FFT page in the upper of two tiled windows: taller than its window.
    void SetUp() override
    {
        ProgramWindowsTest::SetUp();
        NewWindow();
        child->SwitchPage(kPageFFT);
        main->Commands().Execute(ID_WINDOW_TILE_HORZ);
        Settle();
    }
    static void Settle()
    {
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
    QWidget* Page() const { return child->GetPageWindow(kPageFFT); }
    QScrollBar* PageScrollBar() const
    {
        return child->findChild<QScrollArea*>(QStringLiteral("pageScroll"))->verticalScrollBar();
    }
    // One notch down, over the middle of the widget.
    static void WheelDown(QWidget* over)
    {
        const QPointF at = QRectF(over->rect()).center();
        QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
        Settle();
    }
};

TEST_F(PageWheelTest, AnUnfocusedComboBoxKeepsItsChoiceAndThePageScrollsAFocusedOneChanges)
{
    QComboBox* combo = Page()->findChild<QComboBox*>(DlgItemObjectName(1998));
    QWidget* button = Page()->findChild<QPushButton*>(DlgItemObjectName(1015));
    ASSERT_TRUE(combo && button);
    ASSERT_GE(combo->count(), 2);
    ASSERT_GT(PageScrollBar()->maximum(), 0);
    // The user's own wheel gives a wheel-focus widget the focus before anyone
    // sees the event, so the page's combo box must not take it that way.
    EXPECT_NE(combo->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus);

    QWidget elsewhere;
    const struct {
        const char* name;
        bool focused;       // the combo box has the focus before the wheel
        bool mainActive;    // else another window of the program is active
    } cases[] = {{"unfocused", false, true}, {"unfocused, main window inactive", false, false},
                 {"focused", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        combo->setCurrentIndex(0);
        PageScrollBar()->setValue(0);
        main->activateWindow();
        Settle();
        (c.focused ? static_cast<QWidget*>(combo) : button)->setFocus();
        if (!c.mainActive) {
            elsewhere.show();
            elsewhere.activateWindow();
            Settle();
            ASSERT_EQ(QApplication::activeWindow(), &elsewhere);
        }
        WheelDown(combo);
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        EXPECT_EQ(combo->currentIndex(), c.focused ? 1 : 0);
        EXPECT_EQ(main->focusWidget(), c.focused ? static_cast<QWidget*>(combo) : button);
        if (c.focused) {
            EXPECT_EQ(PageScrollBar()->value(), 0);
        } else {
            EXPECT_GT(PageScrollBar()->value(), 0);
        }
        elsewhere.hide();
    }

    // A combo box in a dialog of its own is not the page's: the wheel chooses.
    QDialog dialog(main.get());
    auto* own = new QComboBox(&dialog);
    own->addItems({QStringLiteral("a"), QStringLiteral("b")});
    (new QVBoxLayout(&dialog))->addWidget(own);
    dialog.show();
    WheelDown(own);
    EXPECT_EQ(own->currentIndex(), 1);
}

} // namespace
