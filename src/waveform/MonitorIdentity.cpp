/*
 * Runs the identification step. Read checks that the link is open and that the driver hold allows
 * an exchange, then identifies the driver through the type manager. Only after a successful
 * identification does it write anything: the caller's texts and version, the offline flag, the
 * settings document's type, the NC-output correction, and finally the labels and the status-bar
 * pane. Every failing check returns FALSE before any of these is written; of them only the
 * closed-link case also writes the status label.
 */
#include "waveform/MonitorIdentity.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeMng.h"
#include "driver/WaitCursor.h"
#include "platform/StringTable.h"
#include "shell/MainFrame.h"
#include "shell/RvDocManager.h"
#include "shell/RvSuiteDoc.h"

namespace {

// An empty callback is skipped, so a page may leave either label unset.
void Show(const std::function<void(const QString&)>& label, const QString& text)
{
    if (label)
        label(text);
}

} // namespace

int CMonitorIdentity::NcOutputParam(int typeCode, NcOutputRule rule)
{
    // D gives 32 under either rule; Old gives 32 only with DAndOldType and 26 with DType; every
    // other code gives 26.
    if (typeCode == RvType::D || (rule == NcOutputRule::DAndOldType && typeCode == RvType::Old))
        return 32;
    return 26;
}

QString CMonitorIdentity::LinkStatusText(CMSCommDlg* link, const QString& shown)
{
    const QString unusable = LoadStringId(4000);
    if (!IsLinkOpen(link))
        return unusable;
    // Only the closed-link message itself is cleared, found by comparing against the same string
    // 4000.
    return shown == unusable ? QString() : shown;
}

BOOL CMonitorIdentity::Read(CMSCommDlg* link, CRvTypeMng& mng, CRvSuiteDoc* settings, QWidget* owner,
                            const Labels& labels, const Texts& texts, NcOutputRule rule, double* version,
                            const CDriverHold* writer)
{
    // The wait cursor covers the whole step and is put back before the NC-output reset, which may
    // show message 3001.
    CWaitCursor wait;
    if (!IsLinkOpen(link)) {
        Show(labels.status, LoadStringId(4000));
        return FALSE;
    }
    // A run or another window's operation has the driver: a page opening
    // meanwhile keeps the identity it shows. Starts are refused in words
    // before they get here.
    if (!CDriverHold::MayExchange(owner, writer))
        return FALSE;
    QString type, model, rom;
    double number = 0.0;
    if (!mng.IdentifyDriver(link, type, model, rom, number))
        return FALSE;
    if (texts.type)
        *texts.type = type;
    if (texts.model)
        *texts.model = model;
    if (texts.rom)
        *texts.rom = rom;
    if (version)
        *version = number;

    if (CRvDocManager* manager = GetRvDocManager())
        manager->SetOfflineFlag(0);
    if (settings)
        settings->SetDriverTypeAll(type);

    const int code = CRvTypeMng::TypeCodeFromName(type);
    if (code != RvType::FY1st) {
        wait.Restore();
        ResetNcProgramOutputParam(link, NcOutputParam(code, rule), owner, 3072, writer);
    }

    // A model "M" of type "T" shows as "M[T]".
    Show(labels.identity, model + u'[' + type + u']');
    Show(labels.status, QString());
    if (CMainFrame* main = GetMainFrame())
        main->SetPaneText(1, type);
    return TRUE;
}
