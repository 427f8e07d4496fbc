#pragma once
// What the tuning status page shows, without the page: identifying the
// driver, reading the gain switch, the gains, the auto tuning parameters and
// the anti-vibration filter parameters, and the two status words derived from
// them. The page view only puts the result into its controls.
#include "platform/Types.h"

#include <QString>
#include <array>
#include <map>

class CMSCommDlg;
class CRvSuiteDoc;
class CRvThuningDoc;

class CTuningStatusReader {
public:
    // Value fields of the page, in the order of the form.
    static constexpr std::array<int, 21> kValueIds = {1579, 1581, 1583, 1585, 1587, 1588, 1591,
                                                      1593, 1596, 1599, 1604, 1606, 1608, 1610,
                                                      1612, 1614, 1617, 1620, 1623, 1626, 1628};
    // The fields that show "-" when the driver has no such filters.
    static constexpr std::array<int, 11> kFilterIds = {1604, 1606, 1608, 1610, 1612, 1614,
                                                       1617, 1620, 1623, 1626, 1628};

    struct Result {
        std::map<int, QString> values;   // value field id -> text; missing: empty
        bool gainStatusShown = false;    // label 1584 with value 1585
        bool filterStatusShown = false;  // label 1611 with value 1612
        QString Value(int id) const;
    };

    // String id of the gain adjustment status (4846 not adjusted, 4847 auto,
    // 4848 manual), or 0 for none. Texts are compared as the driver sent them
    // ("0.0" is a set gain); an empty text is a reading that failed.
    static UINT GainStatusId(const QString& g1, const QString& g2, const QString& prm80, const QString& prm81,
                             const QString& prm82);
    // "ON" when bit (0 to 3) of the filter switch value is set, else "OFF".
    static QString SwitchText(long value, int bit);

    // Identifies the connected driver and hands its type to the window's
    // documents and the status bar; FALSE (after message 4000 when the port
    // is closed) when it could not.
    static BOOL IdentifyDriver(CMSCommDlg* link, CRvThuningDoc& doc, CRvSuiteDoc* settings);

    // The Update button: the port loop (message 3000), identification and
    // every reading. result starts empty; it holds what the page shows.
    static void Update(CMSCommDlg* link, CRvThuningDoc& doc, CRvSuiteDoc* settings, Result& result);

private:
    static void ReadGainParameters(CMSCommDlg* link, CRvThuningDoc& doc, Result& result);
    static void ReadFilterParameters(CMSCommDlg* link, CRvThuningDoc& doc, Result& result);
};
