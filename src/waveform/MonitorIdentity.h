#pragma once
// The driver-identity step that the monitor pages (speed, FFT, I/O check and
// resolver check) run before they talk to the driver, and again after the
// link was reopened:
//   - a closed link puts string 4000 into the page's status label;
//   - the driver is identified; only then are the page's type, model and ROM
//     texts replaced, the program goes online and every sub-document takes
//     the type;
//   - unless the driver is an FY type, its NC-program-output parameter (32 on
//     the D type, and on the Old type where the page asks for it; 26 on every
//     other type) is set to 1 when it reads 2, after message 3001;
//   - the identity label shows model[type], the status label is emptied and
//     the status bar's type pane shows the type.
#include "platform/Types.h"

#include <QString>
#include <functional>

class CDriverHold;
class CMSCommDlg;
class CRvSuiteDoc;
class CRvTypeMng;
class QWidget;

class CMonitorIdentity {
public:
    // Where the step writes what it shows on the page.
    struct Labels {
        std::function<void(const QString&)> status;    // control 1001
        std::function<void(const QString&)> identity;  // control 1002
    };
    // The page's identity texts; replaced only when identification succeeds.
    struct Texts {
        QString* type = nullptr;
        QString* model = nullptr;
        QString* rom = nullptr;
    };
    // Which types read their NC-program-output parameter from 32 (the others 26).
    enum class NcOutputRule { DType, DAndOldType };

    // Runs the step; TRUE when the driver was identified. version receives
    // the firmware version number on success (left alone otherwise). writer:
    // the hold on the driver of the command that reads (CDriverHold), whose
    // own correction of the NC-program output is never refused.
    static BOOL Read(CMSCommDlg* link, CRvTypeMng& mng, CRvSuiteDoc* settings, QWidget* owner, const Labels& labels,
                     const Texts& texts, NcOutputRule rule = NcOutputRule::DType, double* version = nullptr,
                     const CDriverHold* writer = nullptr);

    // The NC-program-output parameter of a type code.
    static int NcOutputParam(int typeCode, NcOutputRule rule);

    // The status label's text once the link's port has opened or closed:
    // string 4000 while it is closed; open again, a 4000 still shown goes
    // and any other text (a running capture's) stays.
    static QString LinkStatusText(CMSCommDlg* link, const QString& shown);
};
