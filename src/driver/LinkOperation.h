#pragma once
// One window's operation that keeps the link between its exchanges: an I/O
// check recording, a resolver check sweep, a speed capture, an FFT test mode.
// Each runs on a timer with the program free between its ticks, so anything
// could start an exchange in between and share the link with it. While one
// runs, every exchange started outside its document window is refused
// (CDriverHold), naming that window; what must have the link all the same
// (a give-back, a port opened again) ends it first as its Stop does.
//
// The operation's page owns the object: it begins with the operation's first
// exchange and ends with its last; going away ends it too.
#include <QPointer>
#include <QString>
#include <functional>

class CMSCommDlg;
class QWidget;

class CLinkOperation {
public:
    CLinkOperation() = default;
    ~CLinkOperation();
    CLinkOperation(const CLinkOperation&) = delete;
    CLinkOperation& operator=(const CLinkOperation&) = delete;

    // Begins on link for page. windowName gives the title of page's window
    // for the refusals; stop ends the operation as the page's Stop does. Begun
    // again, it keeps its place on the link with the new details.
    void Begin(CMSCommDlg* link, QWidget* page, std::function<QString()> windowName, std::function<void()> stop);
    // Lets the link go; nothing is sent.
    void End();
    // Begun, and its link still has it.
    bool IsRunning() const;
    // Whether window lies in the document window of the operation's page
    // (DocumentWindowOf).
    bool IsWithin(const QWidget* window) const;
    QString WindowName() const;
    // Ends the operation by its Stop.
    void Stop() const;

private:
    QPointer<CMSCommDlg> m_link;
    QPointer<QWidget> m_page;
    std::function<QString()> m_windowName;
    std::function<void()> m_stop;
};
