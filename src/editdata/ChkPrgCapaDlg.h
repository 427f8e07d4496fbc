#pragma once
// Program usage: how much of the driver's program memory the edit data's
// programs would fill, as a percentage and a coloured bar. Counted on the
// program texts alone; the driver is not asked.
#include "platform/Dialog.h"

#include <QColor>
#include <QRect>

// The size of one program in the driver's memory units (0 for an empty text).
int CountNcProgramSize(const QString& text);

class CChkPrgCapaDlg : public CDialog {
    Q_OBJECT
public:
    static constexpr int kPrograms = 1000;
    static constexpr int kCapacity = 3987;

    // Where and how the bar is drawn for a window width, the top and bottom
    // of the usage text and a usage.
    struct Bar {
        QRect empty;   // white background
        QRect fill;    // the used part
        QColor colour; // of the used part
        QRect frame;   // the black outline
    };

    explicit CChkPrgCapaDlg(QWidget* parent = nullptr);
    ~CChkPrgCapaDlg() override;

    BOOL OnInitDialog() override;
    void CalcUsage();
    // Usage in percent of a summed size, 0 to 100.
    static int UsageOf(long long units);
    static Bar BarGeometry(int windowWidth, int top, int bottom, int usage);

    QString m_strProgram[kPrograms];
    int m_nUsage = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};
