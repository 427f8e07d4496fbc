#pragma once
// The speed page's two tuning commands: the driver's auto tuning (32816) and
// the semi-automatic gain test (32796), run on the page's capture and its
// driver identity step.
#include "waveform/SpeedCapture.h"

class CMSCommDlg;

class CSpeedPageTuning {
public:
    static void OnAutoTuning(CSpeedCapture::Page& page, CSpeedCapture& capture, CMSCommDlg* link);
    static void OnSemiAutoTuning(CSpeedCapture::Page& page, CSpeedCapture& capture, CMSCommDlg* link);

    // Closes the semi-automatic test's "Receiving..." box when it is the
    // window in front; any other box or dialog stays.
    static void CloseReceivingBox();
};
