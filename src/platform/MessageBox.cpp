#include "platform/MessageBox.h"
#include "platform/ModalCursor.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString& Title()
{
    static QString title = QStringLiteral("RvSuite");
    return title;
}

ScriptedMessageBoxes*& ActiveScript()
{
    static ScriptedMessageBoxes* script = nullptr;
    return script;
}

int ShowReal(QWidget* owner, const MessageBoxRecord& r)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return (r.Buttons() == MB_YESNO || r.Buttons() == MB_YESNOCANCEL) ? IDNO : IDCANCEL;
    QMessageBox box(owner ? owner : QApplication::activeWindow());
    box.setWindowTitle(r.caption);
    box.setText(r.text);
    switch (r.Icon()) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    struct B { QMessageBox::StandardButton b; int id; };
    std::vector<B> buttons;
    switch (r.Buttons()) {
    case MB_OKCANCEL: buttons = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}; break;
    case MB_ABORTRETRYIGNORE:
        buttons = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
        break;
    case MB_YESNOCANCEL:
        buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
        break;
    case MB_YESNO: buttons = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}; break;
    case MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, IDOK}}; break;
    }
    QMessageBox::StandardButtons set;
    for (const B& b : buttons)
        set |= b.b;
    box.setStandardButtons(set);
    const size_t def = (r.type & MB_DEFBUTTON2) && buttons.size() > 1 ? 1 : 0;
    box.setDefaultButton(buttons[def].b);
    const int escape = set.testFlag(QMessageBox::Cancel) ? IDCANCEL
                       : set.testFlag(QMessageBox::No) ? IDNO : buttons[0].id;
    const int rc = box.exec();
    for (const B& b : buttons)
        if (rc == b.b)
            return b.id;
    return escape;
}

int Show(QWidget* owner, MessageBoxRecord r)
{
    if (r.caption.isEmpty())
        r.caption = Title();
    const CModalCursor arrow;
    if (ScriptedMessageBoxes* s = ActiveScript())
        return s->Respond(r);
    return ShowReal(owner, r);
}

} // namespace

void SetApplicationTitle(const QString& title) { Title() = title; }
QString ApplicationTitle() { return Title(); }

int AfxMessageBox(UINT nIDPrompt, UINT nType)
{
    MessageBoxRecord r;
    r.id = static_cast<int>(nIDPrompt);
    r.text = LoadStringId(nIDPrompt);
    r.type = nType;
    return Show(nullptr, r);
}

int AfxMessageBox(const QString& text, UINT nType)
{
    MessageBoxRecord r;
    r.text = text;
    r.type = nType;
    return Show(nullptr, r);
}

int RvMessageBox(QWidget* owner, const QString& text, const QString& caption, UINT nType)
{
    return RvMessageBoxId(owner, 0, text, caption, nType);
}

int RvMessageBoxId(QWidget* owner, UINT id, const QString& text, const QString& caption, UINT nType)
{
    MessageBoxRecord r;
    r.id = static_cast<int>(id);
    r.text = text;
    r.caption = caption;
    r.type = nType;
    return Show(owner, r);
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(ActiveScript()) { ActiveScript() = this; }
ScriptedMessageBoxes::~ScriptedMessageBoxes() { ActiveScript() = m_previous; }

std::vector<int> ScriptedMessageBoxes::Ids() const
{
    std::vector<int> ids;
    for (const auto& r : m_records)
        ids.push_back(r.id);
    return ids;
}

int ScriptedMessageBoxes::Respond(const MessageBoxRecord& record)
{
    m_records.push_back(record);
    if (m_observer)
        m_observer(record);
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.erase(m_answers.begin());
        return a;
    }
    if (m_default)
        return m_default;
    const UINT b = record.Buttons();
    return (b == MB_YESNO || b == MB_YESNOCANCEL) ? IDYES : IDOK;
}
