/*
 * Implements the NC program edit on a QPlainTextEdit: typed characters, input-method text and
 * pasted text are not inserted by the base class but are passed to the static filters. The filters
 * work on the CR LF form of the text and return a Replace, or nothing. Apply converts the CR LF
 * positions of a Replace into the document's LF-only positions and performs it. ToQtPos and
 * ToWinPos map between the two position spaces, so GetSel, SetSel and LineIndex all use CR LF
 * positions. The limit set by SetLimitText is checked by both filters and for Return and Enter.
 */
#include "editdata/NcPrgEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool IsControl(QChar ch)
{
    // C0 controls and DEL; CR and LF count too, so a typed line break never reaches FilterChar.
    return ch.unicode() < 0x20 || ch.unicode() == 0x7f;
}

} // namespace

CNcPrgEdit::CNcPrgEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // One block per line: long lines scroll instead of wrapping, so a line of
    // the edit is a line of the program.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

CNcPrgEdit::~CNcPrgEdit() = default;

BOOL CNcPrgEdit::CanInsertHere(const QString& text, int selStart)
{
    // Example: in "N1;\r\n", selStart 3 (right after the ";") gives FALSE; selStart 0, or one
    // beyond the text, gives TRUE.
    if (selStart >= 1 && selStart <= text.size() && text[selStart - 1] == u';')
        return FALSE;
    return TRUE;
}

std::optional<CNcPrgEdit::Replace> CNcPrgEdit::FilterChar(const QString& text, int selStart, int selEnd, QChar ch,
                                                          int limit)
{
    const QChar up = ch.toUpper();
    // The character is upper-cased before the test, so a typed "g" is inserted as "G".
    if (IsControl(ch) || !m_strAllowed.contains(up))
        return std::nullopt;
    if (!CanInsertHere(text, selStart))
        return std::nullopt;
    // Usual case: the selection is replaced by the one character, and the caret follows it.
    Replace r{selStart, selEnd, QString(up), selStart + 1};
    if (up == u';') {
        // The block ends its line: a line break already standing right after
        // the ";" is taken over instead of doubled.
        if (QStringView(text).mid(selEnd).startsWith(kCrLf))
            r.end += 2;
        r.text = QStringLiteral(";\r\n");
        r.caret = selStart + 3;
    }
    // A full edit takes nothing more, the line break of a ";" included: a
    // text over the limit would not reach the program.
    if (limit > 0 && text.size() - (r.end - r.start) + r.text.size() > limit)
        return std::nullopt;
    return r;
}

std::optional<CNcPrgEdit::Replace> CNcPrgEdit::FilterPaste(const QString& text, int selStart, int selEnd,
                                                           const QString& clip, int limit)
{
    if (clip.isEmpty())
        return std::nullopt;
    // If any character is outside the language, the whole clip is refused; the test ignores case.
    for (QChar ch : clip)
        if (!m_strAllowed.contains(ch.toUpper()))
            return std::nullopt;
    QString norm = clip;
    // Turning CR LF into LF first keeps the lone-CR step from doubling breaks. Then every line
    // break becomes CR LF, and every ";" gets exactly one CR LF after it: "N1;\nN2;" becomes
    // "N1;\r\nN2;\r\n".
    norm.replace(kCrLf, QStringLiteral("\n"));
    norm.replace(u'\r', u'\n');
    norm.replace(QStringLiteral("\n"), kCrLf);
    norm.replace(QStringLiteral(";\r\n"), QStringLiteral(";"));
    norm.replace(QStringLiteral(";"), QStringLiteral(";\r\n"));
    // After a ";", only a clip that starts with a line break is taken, so nothing follows the ";"
    // on its line.
    if (!CanInsertHere(text, selStart) && !norm.startsWith(kCrLf))
        return std::nullopt;
    if (limit > 0) {
        // Room is the limit minus what is left of the text once the selection is removed.
        const int room = limit - (static_cast<int>(text.size()) - (selEnd - selStart));
        if (room <= 0)
            return std::nullopt;
        if (norm.size() > room) {
            // A clip that is too long is cut to fit rather than refused: with room 4, "N1;\r\nN2"
            // becomes "N1;\r" and then "N1;".
            norm.truncate(room);
            if (norm.endsWith(u'\r'))
                norm.chop(1);  // never half a line break
        }
    }
    // The caret ends after the inserted text.
    return Replace{selStart, selEnd, norm, selStart + static_cast<int>(norm.size())};
}

void CNcPrgEdit::SetWindowText(const QString& text)
{
    QString t = text;
    // Stored with LF only, one block per line; WindowText adds the CR back.
    setPlainText(t.replace(kCrLf, QStringLiteral("\n")));
}

int CNcPrgEdit::ToQtPos(int winPos) const
{
    const QString text = WindowText();
    winPos = std::clamp(winPos, 0, static_cast<int>(text.size()));
    // Each CR LF before winPos counts as one Qt character. In "N1;\r\nN2", winPos 6 maps to 5, and
    // winPos 4 (between CR and LF) maps to 3, the same as winPos 3.
    int breaks = 0;
    for (int i = 0; i + 1 < winPos; ++i)
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++breaks;
    // Between the CR and the LF of a line break counts as before the break.
    if (winPos > 0 && winPos < text.size() && text[winPos - 1] == u'\r' && text[winPos] == u'\n')
        ++breaks;
    return winPos - breaks;
}

int CNcPrgEdit::ToWinPos(int qtPos) const
{
    const QString text = toPlainText();
    qtPos = std::clamp(qtPos, 0, static_cast<int>(text.size()));
    // Each LF before qtPos adds one position for its CR: qtPos 4 in "N1;\nN2" gives 5.
    return qtPos + static_cast<int>(QStringView(text).left(qtPos).count(u'\n'));
}

void CNcPrgEdit::GetSel(int& start, int& end) const
{
    const QTextCursor c = textCursor();
    start = ToWinPos(c.selectionStart());
    end = ToWinPos(c.selectionEnd());
}

void CNcPrgEdit::SetSel(int start, int end)
{
    QTextCursor c = textCursor();
    c.setPosition(ToQtPos(start));
    c.setPosition(ToQtPos(end), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int CNcPrgEdit::GetLineCount() const
{
    return document()->blockCount();
}

int CNcPrgEdit::LineIndex(int line) const
{
    if (line < 0 || line >= GetLineCount())
        return -1;
    // The block's start is converted to its CR LF position.
    return ToWinPos(document()->findBlockByNumber(line).position());
}

void CNcPrgEdit::EmptyUndoBuffer()
{
    document()->clearUndoRedoStacks();
}

void CNcPrgEdit::Apply(const Replace& r)
{
    QTextCursor c(document());
    c.setPosition(ToQtPos(r.start));
    c.setPosition(ToQtPos(r.end), QTextCursor::KeepAnchor);
    QString t = r.text;
    c.insertText(t.replace(kCrLf, QStringLiteral("\n")));
    // The caret is converted after the insert, against the new text, because the Replace's caret
    // is a position in the changed text.
    c.setPosition(ToQtPos(r.caret));
    setTextCursor(c);
    ensureCursorVisible();
}

void CNcPrgEdit::OnChar(QChar ch)
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (const auto r = FilterChar(WindowText(), start, end, ch, m_nLimit))
        Apply(*r);
}

void CNcPrgEdit::OnPaste(const QString& clip)
{
    int start = 0;
    int end = 0;
    GetSel(start, end);
    if (const auto r = FilterPaste(WindowText(), start, end, clip, m_nLimit))
        Apply(*r);
}

void CNcPrgEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // A single printable character without Ctrl, Alt or Meta always goes to the filter and never
    // to the base class; Shift alone still counts as typing.
    if (text.size() == 1 && !IsControl(text[0]) && mods == Qt::NoModifier && !isReadOnly()) {
        OnChar(text[0]);
        event->accept();
        return;
    }
    // Return and Enter are left to the base class, which inserts the line break, unless the two
    // characters of a CR LF would take the text over the limit.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_nLimit > 0) {
        int start = 0;
        int end = 0;
        GetSel(start, end);
        if (WindowText().size() - (end - start) + 2 > m_nLimit) {
            event->accept();  // a line break would not fit either
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CNcPrgEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text composed by an input method is typed text too: it goes through the
    // filter character by character; compositions in progress are not shown.
    if (!isReadOnly())
        for (QChar ch : event->commitString())
            if (!IsControl(ch))
                OnChar(ch);
    // The event is accepted even when the edit is read-only, so composed text never reaches the
    // base class.
    event->accept();
}

void CNcPrgEdit::insertFromMimeData(const QMimeData* source)
{
    // Pasted and dropped text goes through FilterPaste; data without text is ignored.
    if (source && source->hasText() && !isReadOnly())
        OnPaste(source->text());
}
