#pragma once
// What the parameter wizard works on, without any window: a copy of the edit
// data's parameter texts and store flags, the typed values the four pages
// show and edit, and the rules between them.
//
// Opening reads the texts into the values (after filling empty texts with
// their defaults and emptying value groups that are incomplete); closing
// writes the values back as texts in their display form with units and maps
// the pages' store boxes back to the store flags. The rules the pages apply
// when they come to the front (deceleration with maximum torque, the I/O
// functions a series fixes, the filter page's groups) live here too, so the
// pages only show what these say.
#include <QString>

class CRvTypeSBookMng;

class CParaWizardModel {
public:
    static constexpr int kParams = 121; // parameter numbers 0..120

    // Visibility and state of the filter page's rows and boxes.
    struct FilterPageLook {
        bool show72 = true;            // integral gain magnification row
        bool filterBoxEnabled = true;  // box 1361
        bool tuningShown = true;       // tuning rows, box 1148 and their group
        bool tuningBoxEnabled = true;
        bool gainShown = true;         // gain rows, box 1389 and their group
        bool gainBoxEnabled = true;
        bool headingsShown = true;     // the right column's headings
    };

    explicit CParaWizardModel(CRvTypeSBookMng* typeMng = nullptr);

    // Copies texts and store flags 1..count of the edit data in.
    void Load(const QString* texts, const int* storeFlags, int count);

    // The sheet's opening: ClearIncompleteGroups, ReadTexts (when parameter 1
    // has a text), the infinite answer time, DistributeToPages.
    void Open();
    // The sheet's closing: RebuildTexts, then CollectFromPages.
    void Close();

    // Fills empty texts of the general parameters with their defaults and
    // empties every value group that lacks a value the series carries.
    void ClearIncompleteGroups();
    // Texts -> page values.
    void ReadTexts();
    // Page values -> texts, with units.
    void RebuildTexts();
    // Store flags -> the pages' store boxes, and back.
    void DistributeToPages();
    void CollectFromPages();

    // Page 2 coming to the front: the special rate of parameter 21. Answers
    // whether the series offers the deceleration with maximum torque; when the
    // value was the special rate (special), m_bMaxTorqueDecel is set and the
    // value becomes 2.
    bool ApplyMaxTorqueDecel(bool& special);
    // The I/O page coming to the front: the functions the series fixes.
    // Answers whether the series fixes 52 to 57 (older series) or only 53 (NV).
    void ApplyIoTypeRules(bool& olderSeries, bool& fixed53);
    // The filter page coming to the front.
    FilterPageLook ApplyFilterPageRules();

    // Whether the series offers the parameter in the wizard.
    bool IsOffered(int n) const;

    // The working copy.
    QString m_strParam[kParams];
    int m_nStoreFlag[kParams] = {};
    CRvTypeSBookMng* m_pTypeMng;
    int m_bFilterCleared = 0;
    int m_bTuningCleared = 0;
    int m_bGainCleared = 0;

    // The pages' values by parameter number: integer and long rows, real
    // rows, and choice texts (also the first words of 18, 24 and 25).
    int m_nValue[kParams] = {};
    double m_dValue[kParams] = {};
    QString m_strValue[kParams];
    // The rows' store boxes by the parameter they belong to, and the filter
    // page's three group boxes.
    int m_nStoreBox[kParams] = {};
    int m_bStoreFilter = 0;
    int m_bStoreTuning = 0;
    int m_bStoreGain = 0;
    // Page 1: infinite answer time (parameter 11 at 999).
    int m_bInfinity = 0;
    int m_nInfinityValue = 999;
    // Page 2: deceleration with maximum torque (parameter 21 at 999, 9999 for YP).
    int m_bMaxTorqueDecel = 0;
    int m_nMaxTorqueDecelValue = 999;
};
