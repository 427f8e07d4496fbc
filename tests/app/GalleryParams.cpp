// The parameter wizard, each of its four steps as the user meets them.
#include "app/Gallery.h"

#include "driver/RvTypeCodes.h"
#include "driver/RvTypeSBookMng.h"
#include "params/ParaSheet1.h"

#include <QComboBox>

namespace {

// Each list shows its widest item, so the check measures every list at its worst.
void ShowWidestChoices(QWidget* page)
{
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        const QFontMetrics fm(combo->font());
        int widest = -1;
        for (int i = 0, width = -1; i < combo->count(); ++i)
            if (fm.horizontalAdvance(combo->itemText(i)) > width) {
                width = fm.horizontalAdvance(combo->itemText(i));
                widest = i;
            }
        combo->setCurrentIndex(widest);
    }
}

// The series whose steps show the most rows: the gain group and every
// parameter but 26.
CRvTypeSBookMng& NvType()
{
    static CRvTypeSBookMng type;
    static const bool made = [] {
        type.SetEditType(RvType::NV);
        return type.CreatePrmInfo() != FALSE;
    }();
    (void)made;
    return type;
}

// The wizard on parameters as after reading a driver, with the filter, tuning
// and gain values, at step page; the focus in the control whose explanation
// is the longest of the step.
QWidget* Wizard(GalleryScene& s, int page, int focus = 0)
{
    CRvTypeSBookMng& type = NvType();
    auto* sheet = new CParaSheet1(CParaSheet1::Title(), &type);
    CParaWizardModel& model = sheet->Model();
    QString texts[CParaWizardModel::kParams];
    int flags[CParaWizardModel::kParams] = {};
    for (int n = 1; n < CParaWizardModel::kParams; ++n) {
        type.FillDefaultIfEmpty(texts[n], n);
        flags[n] = 1;
    }
    for (int n : {62, 63, 64, 65, 66, 80, 81, 82, 83, 87, 88, 89, 101, 102})
        texts[n] = QStringLiteral("1000");
    for (int n : {70, 71, 79})
        texts[n] = QStringLiteral("0.7");
    model.Load(texts, flags, CParaWizardModel::kParams - 1);
    s.Dialog(sheet);
    sheet->SetActivePage(page);
    ShowWidestChoices(sheet->GetActivePage());
    if (focus)
        sheet->GetActivePage()->GetDlgItem(focus)->setFocus();
    return sheet;
}

} // namespace

RV_GALLERY("CParaSheet1-Page1", [](GalleryScene& s) { return Wizard(s, 0, 1206); });
RV_GALLERY("CParaSheet1-Page2", [](GalleryScene& s) { return Wizard(s, 1, 1351); });
RV_GALLERY("CParaSheet1-PageIO", [](GalleryScene& s) { return Wizard(s, 2); });
RV_GALLERY("CParaSheet1-Page4", [](GalleryScene& s) { return Wizard(s, 3, 1361); });
