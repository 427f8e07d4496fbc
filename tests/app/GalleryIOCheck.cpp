// The I/O check page and its dialogs.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "iocheck/IOCheckRegistration.h"
#include "iocheck/IONameSelDlg.h"
#include "iocheck/RvIOChkView.h"
#include "iocheck/SetIORepeatDlg.h"
#include "shell/ChildFrame.h"
#include "support/SimLink.h"

#include <QLabel>

namespace {

// The document windows the gallery opens have the I/O check page.
const int kRegistered = (RegisterIOCheck(), 0);

// The Monitor tab with the I/O check page as a recording leaves its form: the
// serial number and the start and stop times filled in.
QWidget* RecordedPage(GalleryScene& s)
{
    QWidget* main = s.Tab(5);
    s.Document().SwitchPage(kPageIOCheck);
    const std::pair<const char*, const char*> shown[] = {
        {"ctl1021", "SNRP-0001"}, {"ctl1043", "2026/12/14 16:14:55"}, {"ctl1044", "2026/12/14 16:15:02"}};
    if (auto* form = s.Document().findChild<CRvIOChkView*>())
        for (const auto& [name, text] : shown)
            if (auto* label = form->findChild<QLabel*>(QString::fromLatin1(name)))
                label->setText(QString::fromLatin1(text));
    return main;
}

} // namespace

RV_GALLERY("CIONameSelDlg", [](GalleryScene& s) {
    auto* dlg = new CIONameSelDlg(&s.Link().dlg(), RvType::RP);
    dlg->m_dwMask = 0x1C3FBEF;
    return s.Dialog(dlg);
});
RV_GALLERY("CSetIORepeatDlg", [](GalleryScene& s) { return s.Dialog(new CSetIORepeatDlg); });
RV_GALLERY("MainWindow-5-Monitor-IOCheck-recorded", RecordedPage);
