#pragma once
// One window's operation that keeps the link between its exchanges: an I/O
// check recording, a resolver check sweep, a speed capture, an FFT test mode,
// a command's wait on the driver (CDriverWait). Each runs with the program
// free between its exchanges, so anything could start an exchange in between
// and share the link with it. While one runs, every exchange started outside
// its document window is refused (CDriverHold), naming that window and the
// operation; what must have the link all the same (a give-back, a port opened
// again) ends it first as its Stop does.
//
// The operation's page owns the object: it begins with the operation's first
// exchange and ends with its last; going away ends it too. What it sends and
// takes is marked as its own where it runs (CLinkMark): the link refuses
// everything else meanwhile.
#include "platform/Types.h"

#include <QPointer>
#include <QString>
#include <functional>

class CMSCommDlg;
class QWidget;

class CLinkOperation {
public:
    // What an operation is, for the refusals that name it (string ids).
    static constexpr UINT IDS_SPEED_CAPTURE = 62437;
    static constexpr UINT IDS_TEST_MODE = 62438;
    static constexpr UINT IDS_RECORDING = 62439;
    static constexpr UINT IDS_SWEEP = 62450;
    static constexpr UINT IDS_ACQUIRING = 62451;
    static constexpr UINT IDS_AUTO_TUNING = 62452;
    static constexpr UINT IDS_SEMI_AUTO = 62453;

    CLinkOperation() = default;
    ~CLinkOperation();
    CLinkOperation(const CLinkOperation&) = delete;
    CLinkOperation& operator=(const CLinkOperation&) = delete;

    // Begins on link for page. windowName gives the title of page's window
    // for the refusals (none: the title its document window shows); stop
    // ends the operation at once, as the program ends it for what must have
    // the link (a ribbon command of its window, a close, a port opened
    // again, a give-back): no question, no judgement; what names the operation
    // (one of the ids above; 0: a driver operation). Begun again, it keeps
    // its place on the link with the new details.
    void Begin(CMSCommDlg* link, QWidget* page, std::function<QString()> windowName, std::function<void()> stop,
               UINT what = 0);
    // Lets the link go; nothing is sent.
    void End();
    // Begun, and its link still has it.
    bool IsRunning() const;
    // Whether window lies in the document window of the operation's page
    // (DocumentWindowOf).
    bool IsWithin(const QWidget* window) const;
    QString WindowName() const;
    // What the operation is, in the interface's language, and its string id.
    QString What() const;
    UINT WhatId() const;
    // How the user ends it, in the interface's language (its Stop where it
    // has one, leaving its page, or waiting), and the string id of that for
    // an operation of what.
    QString HowToEnd() const;
    static UINT HowToEndId(UINT what);
    // The page the operation runs on.
    const QWidget* Page() const;
    // Ends the operation at once (see Begin); its exchanges meanwhile are
    // its own.
    void Stop() const;

private:
    QPointer<CMSCommDlg> m_link;
    QPointer<QWidget> m_page;
    std::function<QString()> m_windowName;
    std::function<void()> m_stop;
    UINT m_what = 0;
};
