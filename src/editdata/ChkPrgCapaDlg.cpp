#include "editdata/ChkPrgCapaDlg.h"

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kUsageText = 2117;

qsizetype RunOf(const QString& text, qsizetype from, QStringView set)
{
    qsizetype n = 0;
    while (from + n < text.size() && set.contains(text[from + n]))
        ++n;
    return n;
}

} // namespace

int CountNcProgramSize(const QString& text)
{
    const qsizetype colon = text.indexOf(u':');
    qsizetype p = colon < 0 ? 0 : colon + 1;
    // Wide enough for the penalty of many unknown characters in a long text.
    long long count = 0;
    while (p < text.size()) {
        const QChar c = text[p];
        if (c == u'\n' || c == u'\r') {
            ++p;
            continue;
        }
        if (c == QChar(0))
            break;
        if (const qsizetype a = RunOf(text, p, u"AFGJLMNOPS")) {
            count += a;  // one unit per address letter
            p += a;
        } else if (const qsizetype s = RunOf(text, p, u";")) {
            count += s;  // one unit per block end
            p += s;
        } else if (const qsizetype d = RunOf(text, p, u"-0123456789.")) {
            count += 1;  // a number is one unit, whatever its length
            p += d;
        } else {
            // A character the driver does not know costs twice the text; the
            // count goes on after it.
            count += 2 * static_cast<long long>(text.size());
            ++p;
        }
    }
    if (count > 0)
        ++count;
    return static_cast<int>(std::min<long long>(count, INT_MAX));
}

CChkPrgCapaDlg::CChkPrgCapaDlg(QWidget* parent) : CDialog(315, parent)
{
    SetCaption(QStringLiteral("Program usage"));
    // The dialog keeps its template's proportions (190 x 88 dialog units):
    // the bar is placed in fractions of the window's width. The texts may
    // need more room in another language; the dialog then grows wider and
    // everything on the right keeps its share of the width.
    const QFontMetrics fm(font());
    const double dluX = fm.averageCharWidth() / 4.0;
    const double dluY = fm.height() / 8.0;
    QPushButton* close = NewButton(IDOK, QStringLiteral("Close"));
    QLabel* title = NewLabel(-1, QStringLiteral("Current program usage:"));
    QLabel* note = NewLabel(-2, QStringLiteral("* Storing programs into the ROTIVEN at 100% usage\n"
                                                 "   gives a program error."));
    QLabel* usage = NewLabel(kUsageText, QString());
    usage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int margin = RoundToInt(7 * dluX);
    int width = RoundToInt(190 * dluX);
    width = std::max(width, margin + fm.boundingRect(QRect(), 0, title->text()).width() + margin);
    // The note stands left of the Close button (at 133 of 190).
    const int noteWidth = margin + fm.boundingRect(QRect(), 0, note->text()).width() + margin;
    width = std::max(width, static_cast<int>(std::ceil(noteWidth * 190.0 / 133.0)));
    const double scaleX = width / 190.0;
    auto place = [&](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(RoundToInt(x * scaleX), RoundToInt(y * dluY), RoundToInt(cx * scaleX), RoundToInt(cy * dluY));
    };
    place(close, 133, 67, 50, 14);
    place(usage, 152, 25, 31, 8);
    title->setGeometry(margin, RoundToInt(7 * dluY), width - 2 * margin, RoundToInt(8 * dluY));
    note->setGeometry(margin, RoundToInt(44 * dluY), RoundToInt(133 * scaleX) - margin, RoundToInt(21 * dluY));
    setFixedSize(width, RoundToInt(88 * dluY));
}

CChkPrgCapaDlg::~CChkPrgCapaDlg() = default;

BOOL CChkPrgCapaDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CalcUsage();
    return TRUE;
}

int CChkPrgCapaDlg::UsageOf(long long units)
{
    // Rounded through a single-precision value, as the count always was.
    const float v = static_cast<float>(static_cast<double>(units) / kCapacity * 100.0 + 0.5);
    const double u = std::floor(static_cast<double>(v));
    return u > 100.0 ? 100 : static_cast<int>(u);
}

void CChkPrgCapaDlg::CalcUsage()
{
    long long sum = 0;
    for (const QString& t : m_strProgram)
        sum += CountNcProgramSize(t);
    m_nUsage = UsageOf(sum);
    SetDlgItemText(kUsageText, Format(QStringLiteral("%d%%"), m_nUsage));
    update();
}

CChkPrgCapaDlg::Bar CChkPrgCapaDlg::BarGeometry(int windowWidth, int top, int bottom, int usage)
{
    const double unit = windowWidth / 339.0;
    const int x = RoundToInt(60 * unit);
    const int full = RoundToInt(200 * unit);
    const int fill = RoundToInt(usage * (200 * unit) / 100);
    Bar bar;
    bar.empty = QRect(x, top, full, bottom - top);
    bar.fill = QRect(x, top, fill, bottom - top);
    if (usage >= 100)
        bar.colour = QColor(255, 0, 0);
    else if (usage >= 80)
        bar.colour = QColor(224, 216, 0);
    else if (usage >= 1)
        bar.colour = QColor(50, 200, 50);
    else
        bar.colour = QColor(255, 255, 255);
    bar.frame = QRect(x, top, RoundToInt(260 * unit) - x, bottom - top);
    return bar;
}

void CChkPrgCapaDlg::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    const QWidget* usage = GetDlgItem(kUsageText);
    if (!usage)
        return;
    const QRect r = usage->geometry();
    const Bar bar = BarGeometry(frameGeometry().width(), r.top(), r.top() + r.height(), m_nUsage);
    QPainter p(this);
    p.fillRect(bar.empty, Qt::white);
    if (bar.fill.width() > 0)
        p.fillRect(bar.fill, bar.colour);
    QPen pen(Qt::black, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(bar.frame);
}
