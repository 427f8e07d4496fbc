/*
 * Runs the driver's auto tuning from the PC side. Run first makes sure the port is open, then
 * alternates between Step, which runs with the link held by a CDriverWait, and the modal dialog;
 * the button that ended the dialog is passed to the next Step. Step hands off to Prepare, Start,
 * Write, AlarmReset or Store, then rereads the parameters into m_pTexts (and m_localMTexts on the
 * listing), and FillDialog copies them into the dialog's fields. m_pWait points at the current
 * wait only while a Step runs, which is what lets Ending and the status text see it. The entry
 * point decides where the readings are kept and in which order the type test and the NV gain
 * switch run.
 */
#include "waveform/AutoTuningSequence.h"

#include "driver/DriverWait.h"
#include "driver/MSCommDlg.h"
#include "driver/RvTypeCodes.h"
#include "driver/RvTypeMng.h"
#include "driver/WaitCursor.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/SBookLinkPrep.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/Utilities.h"
#include "waveform/AutoThurnNVTypeDlg.h"
#include "waveform/AutoThurnRPTypeDlg.h"
#include "waveform/RvSpeedDoc.h"

#include <QScopeGuard>
#include <cmath>

namespace {

// Parameter n is kept at index n - 80, so 87 goes to index 7 and the array of 10 covers 80 to 89.
constexpr int kFirstPrm = 80;
// Parameters 84 to 86 are not used by the tuning.
constexpr int kReadOrder[] = {80, 81, 82, 83, 87, 88, 89};

QString LinkExchange(CMSCommDlg& link, const QString& command)
{
    // Each command ends in CR LF, and the reply is whatever RecvData returns next.
    link.SendData(command + QStringLiteral("\r\n"));
    return link.RecvData();
}

} // namespace

int WaitMotionEnd(CMSCommDlg& link)
{
    // Each call takes at least two seconds, because of the two 1000 ms pauses.
    CDriverWait::Pause(1000, &link);
    const QString first = LinkExchange(link, QStringLiteral("L6"));
    CDriverWait::Pause(1000, &link);
    const QString second = LinkExchange(link, QStringLiteral("L6"));
    // Motion either way counts; a change within 0.01 is standing still.
    return std::fabs(LeadingDouble(first) - LeadingDouble(second)) > 0.01 ? 1 : 0;
}

CAutoTuningSequence::CAutoTuningSequence(Entry entry, CMSCommDlg& link, CRvTypeMng& mng, Hooks hooks,
                                         std::array<QString, 10>* speedTexts)
    : m_entry(entry), m_link(link), m_mng(mng), m_hooks(std::move(hooks)),
      m_pTexts(entry == Entry::SpeedPage && speedTexts ? speedTexts : &m_localTexts)
{
}

CAutoTuningSequence::~CAutoTuningSequence() = default;

std::unique_ptr<CAutoThurnDlg> CAutoTuningSequence::MakeDialog(int typeCode, QWidget* parent)
{
    switch (typeCode) {
    case RvType::RP:
    case RvType::YP:
        return std::make_unique<CAutoThurnRPTypeDlg>(parent);
    case RvType::NV:
        return std::make_unique<CAutoThurnNVTypeDlg>(parent);
    default:
        // P, QP and any other type get the base dialog.
        return std::make_unique<CAutoThurnDlg>(parent);
    }
}

bool CAutoTuningSequence::IsNVDialog() const { return dynamic_cast<CAutoThurnNVTypeDlg*>(m_pDlg.get()) != nullptr; }

QString CAutoTuningSequence::Exchange(const QString& command) { return LinkExchange(m_link, command); }

// This is false outside a step, because m_pWait is null then.
bool CAutoTuningSequence::Ending() const { return m_pWait && m_pWait->Ending(); }

void CAutoTuningSequence::SetStatus(const QString& text)
{
    if (m_hooks.setStatus)
        m_hooks.setStatus(text);
}

int CAutoTuningSequence::Box(UINT id, const QString& text, const QString& caption, UINT type)
{
    return RvMessageBoxId(m_hooks.owner, id, text, caption, type);
}

bool CAutoTuningSequence::Confirm(UINT id)
{
    // The driver taken while the box waited is not the tuning's any more.
    return AfxMessageBox(id, MB_OKCANCEL) == IDOK && !Ending();
}

void CAutoTuningSequence::RunOnSpeedPage(CRvSpeedDoc& doc, CMSCommDlg& link, QWidget* owner,
                                         std::function<void()> reconnect, std::function<void()> identify,
                                         std::function<void(const QString&)> setStatus)
{
    doc.m_nTuneResultView = 0;
    Hooks hooks;
    hooks.owner = owner;
    hooks.reopen = std::move(reconnect);
    hooks.identify = std::move(identify);
    hooks.setStatus = std::move(setStatus);
    CAutoTuningSequence(Entry::SpeedPage, link, doc.GetTypeMng(), std::move(hooks), &doc.m_autoTunePrm).Run();
}

void CAutoTuningSequence::RunOnListing(CMSCommDlg& link, CSBookWinDoc& doc, CSBookViewServices& view)
{
    Hooks hooks;
    hooks.owner = view.MessageOwner();
    // The lambdas capture link, doc and view by reference; the sequence is a temporary that
    // finishes inside this call, so the references outlive it.
    hooks.reopen = [&] { CSBookLinkPrep(link, doc, view).OpenPortAndIdentify(); };
    hooks.identify = [&] { CSBookLinkPrep(link, doc, view).PrepareDriverTransfer(0, 0, 0); };
    hooks.dialogMade = [&] { view.BuildListing(); };
    CAutoTuningSequence(Entry::Listing, link, doc.m_typeMng, std::move(hooks)).Run();
}

bool CAutoTuningSequence::PrepareNVGainSwitch()
{
    // A non-NV dialog or a non-NV type has no switch to read, which counts as success.
    if (!IsNVDialog() || !m_mng.IsTypeNV())
        return true;
    int g1 = 0;
    int g2 = 0;
    // The reader shows its own message for a switch it cannot read.
    if (!m_mng.ReadGainSwitchPrm(&m_link, 1, g1) || !m_mng.ReadGainSwitchPrm(&m_link, 2, g2))
        return false;
    // Example: a switch that reads 0-0 gives the Auto method, a before pair of 0-0 and an after
    // pair of 8-0.
    m_pDlg->SetGainSelection(g1, g2);
    m_pDlg->SetAfterValues(g1, g2);
    return true;
}

void CAutoTuningSequence::Run()
{
    // Each OK calls reopen and tests the port again; any other answer ends the tuning before a
    // dialog is made.
    while (!m_link.IsPortOpen()) {
        if (m_link.AskToOpen() != IDOK)
            return;
        if (m_hooks.reopen)
            m_hooks.reopen();
    }
    // The dialog waits for the user with the link free; each button's work
    // holds it (Step).
    int last = 0;
    for (;;) {
        // The first pass, with last 0, runs Prepare.
        if (!Step(last))
            return;
        last = m_pDlg->DoModal();
        // -1: the dialog could not run; showing it again would loop for ever.
        if (last == CAutoThurnDlg::kClose || last == -1)
            return;
    }
}

bool CAutoTuningSequence::Step(int last)
{
    // From the step's first exchange to its last the link is the tuning's,
    // and its waits keep the window painted.
    CDriverWait wait(&m_link, m_hooks.owner, CLinkOperation::IDS_AUTO_TUNING);
    m_pWait = &wait;
    // The guard is declared after the wait, so it is destroyed first and m_pWait is cleared before
    // the object it points to goes away.
    const auto forget = qScopeGuard([this] { m_pWait = nullptr; });
    switch (last) {
    case 0:
        if (!Prepare())
            return false;
        break;
    case CAutoThurnDlg::kStart: Start(); break;
    case CAutoThurnDlg::kWrite: Write(); break;
    case CAutoThurnDlg::kAlarmReset: AlarmReset(); break;
    case CAutoThurnDlg::kStore: Store(); break;
    default: break;
    }
    // The program is closing: it closes once the tuning has returned.
    if (wait.Ending())
        return false;
    // After an alarm reset the parameters are not read again, so the fields keep their previous
    // values; the alarm text is still refreshed.
    if (last != CAutoThurnDlg::kAlarmReset) {
        ReadParameters();
        FillDialog();
    }
    m_pDlg->m_strAlarm = Exchange(QStringLiteral("L1"));
    return true;
}

bool CAutoTuningSequence::Prepare()
{
    if (m_hooks.identify)
        m_hooks.identify();

    // The dialog class is chosen from the type the manager holds after the identify hook has run.
    m_pDlg = MakeDialog(m_mng.GetType(), m_hooks.owner);
    if (m_hooks.dialogMade)
        m_hooks.dialogMade();

    const auto typeTest = [this] {
        if (m_mng.IsAutoTunableType())
            return true;
        Box(4792, LoadStringId(4792), QString(), MB_ICONWARNING);
        return false;
    };
    // && stops at the first failure, so on the speed page a failed switch read skips the type
    // test, and on the listing a failed type test skips the switch read.
    if (IsSpeedPage())
        return PrepareNVGainSwitch() && typeTest();
    return typeTest() && PrepareNVGainSwitch();
}

void CAutoTuningSequence::ReadParameters()
{
    const bool nv = IsNVDialog();
    for (int n : kReadOrder) {
        const bool gain = n <= 82;
        // Parameter 87 always uses "L9M". Example: on the speed page with the NV dialog, n = 81
        // sends "L9M 81"; on the listing it sends "L9 81" and then "L9M 81".
        const bool mForm = n == 87 || (IsSpeedPage() && nv && gain);
        const QString reply = Exchange(Format(mForm ? "L9M %d" : "L9 %d", n));
        // A reply that is not a success leaves the earlier text in place.
        if (CMSCommDlg::IsSuccessReply(reply))
            (*m_pTexts)[n - kFirstPrm] = reply;
        if (!IsSpeedPage() && gain) {
            const QString mReply = Exchange(Format("L9M %d", n));
            if (CMSCommDlg::IsSuccessReply(mReply))
                m_localMTexts[n - kFirstPrm] = mReply;
        }
    }
}

void CAutoTuningSequence::FillDialog()
{
    const std::array<QString, 10>& texts = *m_pTexts;
    double stored[3];
    for (int i = 0; i < 3; ++i)
        stored[i] = LeadingDouble(texts[i]);
    if (IsSpeedPage()) {
        m_pDlg->m_dPrm80 = stored[0];
        m_pDlg->m_dPrm81 = stored[1];
        m_pDlg->m_dPrm82 = stored[2];
    } else {
        double working[3];
        for (int i = 0; i < 3; ++i)
            working[i] = LeadingDouble(m_localMTexts[i]);
        // Manual shows the "L9M" gains and keeps the "L9" gains as alternates, which matches the
        // trade OnMethod makes.
        const bool manual = m_pDlg->IsManualMethod() != 0;
        const double* shown = manual ? working : stored;
        const double* other = manual ? stored : working;
        m_pDlg->m_dPrm80 = shown[0];
        m_pDlg->m_dPrm81 = shown[1];
        m_pDlg->m_dPrm82 = shown[2];
        m_pDlg->m_dPrm80Alt = other[0];
        m_pDlg->m_dPrm81Alt = other[1];
        m_pDlg->m_dPrm82Alt = other[2];
    }
    // Only the friction level is refilled from a reading; the response level and the angle keep
    // the dialog's values.
    m_pDlg->m_nFriction = m_mng.Prm87ToLevel(static_cast<int>(LeadingLong(texts[87 - kFirstPrm])));
}

void CAutoTuningSequence::Start()
{
    const QString caption = IsSpeedPage() ? LoadStringId(3072) : QStringLiteral("Message");
    if (m_mng.IsTypeNV()) {
        // On the NV type the switch parameters are cleared; if that fails, message 3081 appears
        // and nothing more is sent.
        if (!m_mng.ClearGainSwitchPrms(&m_link)) {
            Box(3081, LoadStringId(3081), QString(), MB_ICONWARNING);
            return;
        }
        if (!IsSpeedPage()) {
            m_pDlg->SetGainPair(0, 0);
            // Only the listing resets the dialog's pairs; SetAfterValues turns the after pair 0-0
            // into 8-0.
            m_pDlg->SetAfterValues(0, 0);
        }
    } else if (!m_mng.IsGainSwitchZero(&m_link)) {
        // Also a switch that could not be read: the actuator must not oscillate
        // with gains nobody knows.
        Box(3008, LoadStringId(3008), caption, MB_ICONWARNING);
        return;
    }

    if (!Confirm(3009))
        return;
    Exchange(QStringLiteral("M5"));
    // A false from Pause means the program is closing, and the sequence stops without sending
    // more.
    if (!CDriverWait::Pause(500) || !Confirm(3010))
        return;

    CWaitCursor wait;
    const auto status = qScopeGuard([this] { SetStatus(QString()); });
    if (m_pWait)
        SetStatus(m_pWait->StatusText());
    const std::array<QString, 10>& texts = *m_pTexts;
    const int friction = m_mng.LevelToPrm87(m_pDlg->m_nFriction);
    // A parameter is written only when its converted value differs from the leading number of the
    // last reading.
    if (friction != LeadingLong(texts[87 - kFirstPrm]))
        Exchange(Format("L7 87 %d", friction));
    const int angle = m_mng.LevelToPrm89(m_pDlg->m_nOscAngle);
    if (angle != LeadingLong(texts[89 - kFirstPrm]))
        Exchange(Format("L7 89 %d", angle));
    if (!CDriverWait::Pause(1500))
        return;
    // The response level is written after the 1.5 s wait, and the 6 s wait that follows happens
    // before any motion polling.
    Exchange(Format("L7 83 %d", m_pDlg->m_nResponse));
    if (!CDriverWait::Pause(6000))
        return;

    int further = 0;
    int moving = WaitMotionEnd(m_link);
    // Besides the first poll, up to 100 more run, each taking at least two seconds.
    while (moving == 1 && further < 100 && !Ending()) {
        moving = WaitMotionEnd(m_link);
        ++further;
    }
    if (Ending())
        return;

    const QString alarm = Exchange(QStringLiteral("L1"));
    const QString resultCaption = LoadStringId(IsSpeedPage() ? 3072 : 3053);
    // The cursor and the status text are restored before the result box appears.
    wait.Restore();
    SetStatus(QString());
    if (IsNoAlarm(alarm)) {
        Box(3011, LoadStringId(3011), resultCaption, MB_ICONINFORMATION);
        if (!Ending())
            Exchange(QStringLiteral("M1"));
    } else {
        // The listing puts the alarm reply above message 3012; the speed page shows the message
        // alone.
        const QString text = IsSpeedPage() ? LoadStringId(3012) : Format("%s\n%s", alarm, LoadStringId(3012));
        Box(3012, text, resultCaption, MB_ICONWARNING);
    }
}

void CAutoTuningSequence::Write()
{
    CWaitCursor wait;
    // The three gains are sent as %f text, taken from whatever the dialog's fields hold now.
    Exchange(Format("L7 80 %f", m_pDlg->m_dPrm80));
    Exchange(Format("L7 81 %f", m_pDlg->m_dPrm81));
    Exchange(Format("L7 82 %f", m_pDlg->m_dPrm82));
    CDriverWait::Pause(1000);
}

void CAutoTuningSequence::AlarmReset()
{
    CWaitCursor wait;
    Exchange(QStringLiteral("S7"));
    CDriverWait::Pause(4000);
}

void CAutoTuningSequence::Store()
{
    CWaitCursor wait;
    if (!Confirm(3077))
        return;
    // A reply of exactly "M6" brings up warning 3076, and neither gain is written.
    if (Exchange(QStringLiteral("L21")) == u"M6") {
        Box(3076, LoadStringId(3076), QStringLiteral("Message"), MB_ICONWARNING);
        return;
    }
    const bool g1 = CMSCommDlg::IsSuccessReply(Exchange(Format("L7 101 %d", m_pDlg->m_nG1)));
    // Both writes are sent even when the first one fails.
    const bool g2 = CMSCommDlg::IsSuccessReply(Exchange(Format("L7 102 %d", m_pDlg->m_nG2)));
    const bool closing = !CDriverWait::Pause(1000);
    wait.Restore();
    // When the program is closing, no result box is shown.
    if (closing)
        return;
    if (g1 && g2) {
        Box(3030, LoadStringId(3030), QString(), MB_OK);
        // On success the after pair becomes the before pair, so the scales show the stored gains
        // as what the driver holds.
        m_pDlg->CommitGainPair();
    } else {
        Box(3031, LoadStringId(3031), QString(), MB_OK);
    }
}
