// The speed page's side of AI gain tuning: the capture step of one cell, the
// page's scales for a measured record, the tuning condition's reset, the drive
// preparation, and the progress box with its abort flag.
#include "driver/CommDlgAccess.h"
#include "waveform/AIGainTuner.h"
#include "waveform/RvSpeedDoc.h"
#include "waveform/RvSpeedView.h"

int CRvSpeedView::CaptureSpeedRecord(CRvSpeedDoc* doc)
{
    CMSCommDlg* link = GetCommDlg();
    if (!doc || !link || !doc->GetTuner().CaptureCellRecord(link, doc))
        return 0;
    SetScalesForRecord(doc);
    doc->GetTuner().ResetCurrentRecord();
    return 1;
}

void CRvSpeedView::SetScalesForRecord(CRvSpeedDoc* doc)
{
    if (!doc)
        return;
    SetScaleText(IDC_TIME_EDIT, QStringLiteral("1"));
    SetScaleText(IDC_PULSE_EDIT, QStringLiteral("-1"));
    SetScaleText(IDC_RPM_EDIT, doc->GetTuner().GetRpmScaleText(doc));
}

int CRvSpeedView::ResetTuneCondition()
{
    if (CRvSpeedDoc* doc = GetSpeedDoc())
        doc->GetTuner().Condition().SetDefaults(doc->GetTypeMng().GetType());
    return 1;
}

int CRvSpeedView::PrepareTuningDrive()
{
    CRvSpeedDoc* doc = GetSpeedDoc();
    return doc ? doc->GetTuner().PrepareTuningDrive(GetCommDlg(), doc) : 0;
}

void CRvSpeedView::ShowCellCaption(const QString& caption) { SetItemText(IDC_CAPTION, caption); }

CAIGainProgressDlg& CRvSpeedView::ProgressDlg()
{
    if (!m_pProgressDlg)
        m_pProgressDlg = std::make_unique<CAIGainProgressDlg>(this, m_nAbort);
    return *m_pProgressDlg;
}

void CRvSpeedView::ShowProgress(CRvSpeedDoc* doc) { ProgressDlg().ShowProgress(doc); }

void CRvSpeedView::UpdateProgress(CRvSpeedDoc* doc) { ProgressDlg().UpdateProgress(doc); }

int CRvSpeedView::PumpMessages() { return ProgressDlg().PumpMessages(); }

void CRvSpeedView::HideProgress() { ProgressDlg().HideProgress(); }
