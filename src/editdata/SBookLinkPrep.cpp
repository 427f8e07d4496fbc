/*
 * Gets the driver link ready before any transfer. A loop keeps asking to open the port, and the
 * open resets the link and identifies the driver. The preparation then reads type, firmware,
 * model, speed, serial and interface kind into the edit data, treating every failed reply as
 * empty. The speed command depends on firmware generation and version, and SpeedFromPrm40Reply
 * decodes the older reply form.
 */
#include "editdata/SBookLinkPrep.h"

#include "driver/DriverHold.h"
#include "driver/MSCommDlg.h"
#include "editdata/EditDataNumbers.h"
#include "editdata/SBookViewServices.h"
#include "editdata/SBookWinDoc.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/RvDocManager.h"

#include <algorithm>
#include <climits>

BOOL CSBookLinkPrep::RunPortOpenLoop()
{
    // Each pass asks again; only an open port or a cancel ends the loop.
    while (!m_link.IsPortOpen()) {
        if (AfxMessageBox(3000, MB_OKCANCEL) != IDOK)
            return FALSE;
        OpenPortAndIdentify();
    }
    return TRUE;
}

void CSBookLinkPrep::OpenPortAndIdentify()
{
    WaitCursor wait(m_view);
    // Reset reopens the link, and whether the port is open afterwards decides which message shows.
    // On success the driver facts are refreshed without syncing the edit type or reading the
    // serial, and the listing is rebuilt to show them.
    m_link.Reset();
    if (m_link.IsPortOpen()) {
        PrepareDriverTransfer(0, 0, 0);
        m_view.BuildListing();
        ViewBox(3037, MB_OK, MessageCaption());
    } else {
        ViewBoxText(3038, m_link.OpenFailureMessage(3038), MB_ICONWARNING, MessageCaption());
    }
}

int CSBookLinkPrep::SpeedFromPrm40Reply(const QString& reply, const QString& typeName, const QString& model,
                                        double version)
{
    const bool qp = typeName == u"QP type";
    if (reply == u"2") {
        // Not QP: a reply of "2" means 150 from version 3.5 on and 180 below it.
        if (!qp)
            return version >= 3.5 ? 150 : 180;
        // This model reports "2" but runs at 140 rpm.
        if (model == u"RV7124Q")
            return 140;
        // Otherwise the third model character picks the speed: '4' gives 240, and any other
        // character, or a model shorter than three characters, gives 300.
        const QChar third = model.size() >= 3 ? model[2] : QChar();
        if (third == u'4')
            return 240;
        return 300;
    }
    // Any other reply gives 100, plus the reply's leading number for a QP reply other than "0" and
    // "1". For example QP "25" gives 125, and any non-QP reply gives 100.
    long long speed = 100;
    if (qp && reply != u"0" && reply != u"1")
        speed += LeadingLong(reply);
    // A reply at the limit of the number range must not wrap around.
    return static_cast<int>(std::clamp<long long>(speed, INT_MIN, INT_MAX));
}

int CSBookLinkPrep::PrepareDriverTransfer(int apply, int readSerial, int compare)
{
    CRvTypeSBookMng& mng = m_doc.m_typeMng;
    QString model;
    double version = 0.0;
    // A driver that does not identify leaves everything as it was and still returns 1, so a 0 from
    // here only means the type mismatch below.
    if (!mng.IdentifyDriver(&m_link, m_doc.m_strDriverType, model, m_doc.m_strFirmware, version))
        return 1;

    // A driver answered: the work is online.
    if (CRvDocManager* manager = GetRvDocManager())
        manager->SetOfflineFlag(0);
    m_view.SetDriverTypeAll(QString(m_doc.m_strDriverType));

    // A reply that failed reads as no answer: "*" may be the link's refusal
    // as well as the driver's, and is never taken as a value.
    const auto read = [this](const QString& command) {
        const QString reply = Exchange(command);
        return CMSCommDlg::IsSuccessReply(reply) ? reply : QString();
    };

    const QString type = m_doc.m_strDriverType;
    const QString& firmware = m_doc.m_strFirmware;
    // Firmware below 3.1 outside the newer branch keeps 100, which the listing header treats as
    // nothing to show.
    int speed = 100;
    if (mng.CheckNewGenType(0)
        || (version >= 3.66 && type == u"QP type") || firmware.contains(QStringLiteral("Ver3.65QP.A"))
        || (version >= 3.23 && type == u"QK type")) {
        speed = static_cast<int>(LeadingLong(read(QStringLiteral("L9M 40\r\n"))));
    } else if (version >= 3.1) {
        speed = SpeedFromPrm40Reply(read(QStringLiteral("L9 40\r\n")), type, model, version);
    }

    // Parameter 26, or 32 for D type, is checked on every type without "FY". A reply of "2" is set
    // to 1 after the warning.
    if (!type.contains(QStringLiteral("FY"))) {
        const int param = type == u"D type" ? 32 : 26;
        const QString message = Format(LoadStringId(3001), param);
        // The correction is a write: it waits until whoever holds the driver
        // has let it go.
        if (read(Format(QStringLiteral("L9 %d\r\n"), param)) == u"2"
            && CDriverHold::CheckWrite(m_view.MessageOwner())) {
            ViewBoxText(3001, message, MB_ICONWARNING, MessageCaption());
            Exchange(Format(QStringLiteral("L7 %d 1\r\n"), param));
        }
    }

    if (mng.CheckNewGenType(0)) {
        // Only new-generation drivers refresh the interface kind; other drivers keep the old text,
        // which the parameter read consults for parameter 61.
        m_doc.m_strIfSpec = read(QStringLiteral("L9M 1020\r\n"));
    }

    m_view.SetDriverTypePane(m_doc.m_strDriverType);

    // Without compare, the edit type follows the connected driver. With compare, a mismatch
    // returns 0 before serial, model and speed are stored.
    if (apply == 1) {
        if (compare != 1) {
            mng.SyncEditType();
            m_view.SyncPageTypeManagers();
        } else if (!mng.IsEditTypeConnected()) {
            return 0;
        }
    }

    // Model and speed are kept only here, so a call with readSerial 0 drops what the
    // identification found.
    if (readSerial == 1) {
        m_doc.m_strSerial = read(QStringLiteral("L89\r\n"));
        m_doc.m_strModel = model;
        m_doc.m_nMaxSpeed = speed;
    }
    return 1;
}
