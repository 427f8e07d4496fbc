/*
 * Builds the four-field address entry from four line edits with dot labels between them. Leaving a
 * field clamps its number into that field's range, and filling a field's third digit moves to the
 * next field. The event filter turns a typed dot, or a Backspace in an empty field, into a move
 * between fields. Values are read through FieldValue, so a blank field reads as 0 and stored text
 * is clamped to m_low and m_high.
 */
#include "platform/IPAddressCtrl.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

CIPAddressCtrl::CIPAddressCtrl(QWidget* parent) : QWidget(parent)
{
    auto* box = new QHBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(2);
    // One validator, owned by the control, serves all four fields; it allows zero to three digits,
    // so a field may stay blank.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), this);
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            box->addWidget(new QLabel(QStringLiteral("."), this));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("field%1").arg(i));
        edit->setValidator(digits);
        edit->setMaxLength(3);
        edit->setAlignment(Qt::AlignCenter);
        // Room for four zeros plus a margin, so three digits fit in any font.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::editingFinished, this, [this, i] { ClampField(i); });
        // Three digits fill a field: the entry goes on in the next one.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            // Moves on only when the cursor is at the end, so retyping inside a full field does
            // not jump, and the last field never moves on. The lambda reads m_fields only when the
            // signal fires, after every field has been stored.
            if (text.size() == 3 && i < 3 && m_fields[i]->cursorPosition() == 3) {
                ClampField(i);
                m_fields[i + 1]->setFocus();
                m_fields[i + 1]->selectAll();
            }
        });
        m_fields[i] = edit;
        box->addWidget(edit);
    }
    box->addStretch(1);
    // Focus given to the control goes to the first field.
    setFocusProxy(m_fields[0]);
}

CIPAddressCtrl::~CIPAddressCtrl() = default;

void CIPAddressCtrl::SetAddress(DWORD address)
{
    for (int i = 0; i < 4; ++i)
        m_fields[i]->setText(QString::number(Field(address, i)));
}

int CIPAddressCtrl::GetAddress(DWORD& address) const
{
    // Example: fields "10", "", "0", "1" give 3 filled and the address 0x0A000001, the blank field
    // counting as 0.
    int filled = 0;
    int b[4];
    for (int i = 0; i < 4; ++i) {
        if (!m_fields[i]->text().isEmpty())
            ++filled;
        b[i] = FieldValue(i);
    }
    address = MakeIpAddress(b[0], b[1], b[2], b[3]);
    return filled;
}

void CIPAddressCtrl::SetFieldRange(int field, int low, int high)
{
    if (field < 0 || field > 3)
        return;
    // Bounds are forced into 0..255 and swapped when given reversed, so (300, 1) becomes 1..255;
    // the field's current text is then clamped at once.
    low = std::clamp(low, 0, 255);
    high = std::clamp(high, 0, 255);
    m_low[field] = std::min(low, high);
    m_high[field] = std::max(low, high);
    ClampField(field);
}

void CIPAddressCtrl::ClearAddress()
{
    for (QLineEdit* edit : m_fields)
        edit->clear();
}

BOOL CIPAddressCtrl::IsBlank() const
{
    for (const QLineEdit* edit : m_fields)
        if (!edit->text().isEmpty())
            return FALSE;
    return TRUE;
}

int CIPAddressCtrl::FieldValue(int field) const
{
    const QString text = m_fields[field]->text();
    if (text.isEmpty())
        return 0;
    // Clamps from both sides: with a range of 10..20, the text "5" reads as 10.
    return std::clamp(text.toInt(), m_low[field], m_high[field]);
}

void CIPAddressCtrl::ClampField(int field)
{
    QLineEdit* edit = m_fields[field];
    // A blank field stays blank rather than becoming the range's low bound.
    if (edit->text().isEmpty())
        return;
    const QString clamped = QString::number(FieldValue(field));
    // The text is rewritten only when it changes, so a valid field keeps its cursor; "007" is
    // rewritten as "7".
    if (clamped != edit->text())
        edit->setText(clamped);
}

bool CIPAddressCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        // An index of 4 means the watched object is not one of the fields.
        const int i = static_cast<int>(std::find(std::begin(m_fields), std::end(m_fields), watched) - std::begin(m_fields));
        if (i < 4) {
            auto* key = static_cast<QKeyEvent*>(event);
            // A dot, or Backspace in an empty field, moves between the fields.
            if (key->text() == QLatin1String(".") && i < 3 && !m_fields[i]->text().isEmpty()) {
                ClampField(i);
                m_fields[i + 1]->setFocus();
                m_fields[i + 1]->selectAll();
                // The dot is consumed here and never reaches the field. In the last field, or in
                // an empty one, the dot goes on to the field, whose validator refuses it.
                return true;
            }
            if (key->key() == Qt::Key_Backspace && i > 0 && m_fields[i]->text().isEmpty()) {
                m_fields[i - 1]->setFocus();
                // This Backspace only moves to the end of the previous field; it deletes nothing.
                m_fields[i - 1]->setCursorPosition(m_fields[i - 1]->text().size());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}
