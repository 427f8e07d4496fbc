#pragma once
// The NC program edit: takes only the characters of the NC language, keeps
// one block per line (a typed or pasted ";" ends its line) and lets nothing
// follow a ";" on its line.
//
// Positions and texts of the rules are those of the Windows edit the files
// and the driver count in: every line break is CR LF.
#include "platform/Types.h"

#include <QPlainTextEdit>
#include <QString>
#include <optional>

class CNcPrgEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    // One change of the edit: [start, end) is replaced by text, then the
    // caret stands at caret.
    struct Replace {
        int start = 0;
        int end = 0;
        QString text;
        int caret = 0;
    };

    explicit CNcPrgEdit(QWidget* parent = nullptr);
    ~CNcPrgEdit() override;

    // A typed character that is no control character: the change it makes, or
    // nothing when it is dropped. limit: most characters the edit holds (0: any).
    static std::optional<Replace> FilterChar(const QString& text, int selStart, int selEnd, QChar ch,
                                             int limit = 0);
    // A pasted clipboard text: the change it makes, or nothing when refused.
    static std::optional<Replace> FilterPaste(const QString& text, int selStart, int selEnd,
                                              const QString& clip, int limit = 0);
    // FALSE when the character before selStart is ";".
    static BOOL CanInsertHere(const QString& text, int selStart);

    // The text with CR LF line ends and the selection in its positions.
    QString WindowText() const { return toPlainText().replace(u'\n', QStringLiteral("\r\n")); }
    void SetWindowText(const QString& text);
    void GetSel(int& start, int& end) const;
    void SetSel(int start, int end);
    // Where line n starts (EM_LINEINDEX); -1 when there is no such line.
    int LineIndex(int line) const;
    int GetLineCount() const;
    // Most characters the edit takes from the keyboard and the clipboard (0: any).
    void SetLimitText(int limit) { m_nLimit = limit; }
    void ScrollCaret() { ensureCursorVisible(); }
    void EmptyUndoBuffer();

    // Applies a typed character as the edit would (control characters go
    // to the edit unchanged); used by the key handler and by tests.
    void OnChar(QChar ch);
    // Pastes a text through the filter.
    void OnPaste(const QString& clip);

    // The characters the NC language is written in.
    static inline const QString m_strAllowed = QStringLiteral("AFGJLMNPS-0123456789;.\r\n");

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int ToQtPos(int winPos) const;
    int ToWinPos(int qtPos) const;
    void Apply(const Replace& r);

    int m_nLimit = 0;
};
