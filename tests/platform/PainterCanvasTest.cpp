/*
 * Checks that CPainterCanvas, driven by platform-style drawing calls, paints a QImage through a
 * QPainter: pen selection and null pens, text placement by alignment flags, an opaque text
 * background, and exclusive-or lines. Each test paints a 200×100 black image through a painter and
 * canvas held in an inner scope, so painting has ended before any pixel is read. Inked then
 * reduces the image to the bounding box of every pixel that differs from the background.
 */
#include "platform/PainterCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// The bounding box of the pixels that differ from the background.
QRect Inked(const QImage& image, QRgb background)
{
    // Starts as a null rectangle, so an image with no ink yields an empty box. Each differing
    // pixel is united in as a 1×1 rectangle.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

class PainterCanvasTest : public ::testing::Test {
protected:
    PainterCanvasTest() : m_image(200, 100, QImage::Format_RGB32) { m_image.fill(Qt::black); }
    QImage m_image;
};

TEST_F(PainterCanvasTest, LinesUseTheSelectedPenAndANullPenDrawsNothing)
{
    {
        // The painter and canvas live only inside this block, so the image is complete before it
        // is inspected below.
        QPainter painter(&m_image);
        CPainterCanvas dc(&painter);
        dc.SelectPen(CanvasPen::SolidPen(RGB(255, 0, 0)));
        dc.MoveTo(10, 10);
        dc.LineTo(10, 30);
        // A null pen still moves the current position, as the next check shows, but draws nothing.
        dc.SelectPen({CanvasPen::Null, 1, RGB(0, 255, 0)});
        dc.LineTo(100, 30);
        EXPECT_EQ(dc.GetCurrentPosition(), QPoint(100, 30));
    }
    EXPECT_EQ(m_image.pixel(10, 20), qRgb(255, 0, 0));
    // As on the platform, a line stops short of its end point.
    EXPECT_EQ(Inked(m_image, qRgb(0, 0, 0)), QRect(10, 10, 1, 20));
}

TEST_F(PainterCanvasTest, TextIsPlacedByTheAlignmentFlags)
{
    const struct {
        UINT align;
        bool leftOfAnchor, rightOfAnchor, aboveAnchor, belowAnchor;
    } rows[] = {
        {TA_LEFT | TA_TOP, false, true, false, true},
        {TA_RIGHT | TA_BASELINE, true, false, true, false},
        {TA_CENTER | TA_BOTTOM, true, true, true, false},
    };
    // Each row gets a fresh black image, so ink from the previous alignment cannot widen the box.
    for (const auto& r : rows) {
        m_image.fill(Qt::black);
        {
            QPainter painter(&m_image);
            CPainterCanvas dc(&painter);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(RGB(255, 255, 255));
            dc.SetTextAlign(r.align);
            dc.TextOut(100, 50, QStringLiteral("Wave"));
        }
        const QRect box = Inked(m_image, qRgb(0, 0, 0));
        ASSERT_FALSE(box.isEmpty()) << r.align;
        EXPECT_EQ(box.left() < 100, r.leftOfAnchor) << r.align;
        EXPECT_EQ(box.right() > 100, r.rightOfAnchor) << r.align;
        EXPECT_EQ(box.top() < 50, r.aboveAnchor) << r.align;
        // The bottom edge must pass row 51, not 50, before the text counts as below the anchor.
        EXPECT_EQ(box.bottom() > 51, r.belowAnchor) << r.align;
    }
}

TEST_F(PainterCanvasTest, AnOpaqueBackgroundFillsTheTextCell)
{
    {
        QPainter painter(&m_image);
        CPainterCanvas dc(&painter);
        dc.SetBkColor(RGB(0, 0, 255));
        dc.SetTextColor(RGB(255, 255, 255));
        dc.TextOut(20, 20, QStringLiteral("i"));
    }
    // No background mode is set, so the blue at the anchor comes from the cell fill of the default
    // mode.
    EXPECT_EQ(m_image.pixel(20, 20), qRgb(0, 0, 255));  // opaque is the platform's default mode
}

TEST_F(PainterCanvasTest, ExclusiveOrDrawnTwiceLeavesNoTrace)
{
    // A non-black fill gives the exclusive-or something to flip, and the copy is the reference for
    // the end state.
    m_image.fill(qRgb(10, 20, 30));
    const QImage before = m_image;
    {
        QPainter painter(&m_image);
        CPainterCanvas dc(&painter);
        dc.SetROP2(R2_XORPEN);
        dc.SelectPen(CanvasPen::DotPen(RGB(0, 255, 255)));
        for (int pass = 0; pass < 2; ++pass) {
            dc.MoveTo(50, 5);
            dc.LineTo(50, 95);
            if (pass == 0) {
                // After one pass the line must show; the second pass flips the same pixels back.
                EXPECT_NE(m_image, before);
            }
        }
    }
    EXPECT_EQ(m_image, before);
}

} // namespace
