#pragma once
// Parameter information of one driver series: for parameter numbers 0 to 120,
// whether the series has the parameter, its value type, limits and default,
// the read/store/list flags, the wizard group, and how its value text is shown.
// The series classes (CPrmInfoKQK, CPrmInfoPQP, CPrmInfoRPRK, CPrmInfoNV,
// CPrmInfoYP) answer from a constant table each; this class holds the rules
// that are the same for every series.
#include <QString>
#include <cstdint>
#include <initializer_list>

// One row of a series table, indexed by the parameter number. The fields of
// the other value kind are 0 (a real parameter has int limits 0, and the
// reverse).
struct ParamInfoRow {
    int present;        // exists; its value may be carried over to another series
    int intMin;         // limits and default of integer and long parameters
    int intMax;
    double realMin;     // limits and default of real parameters
    double realMax;
    int intDefault;
    double realDefault;
    short valueType;    // 0 integer, 1 long, 2 real
    int flagA;          // read from the driver
    int flagB;          // stored to the driver, compared
    int flagC;          // listed, compared
    short displayKind;  // parameter-wizard group 0..6
    int flagD;          // store flag of a new or cleared edit data
};

// A real value as text with `decimals` decimals: rounded half up, at most four
// significant digits, no trailing zeros and no trailing point ("1.5", "100",
// "1.235e+004").
QString FormatParamNumber(double value, int decimals);

class CPrmInfo {
public:
    static constexpr int ParamCount = 121; // parameter numbers 0..120
    static constexpr int ChoiceCount = 8;  // choice texts of the values 0..7

    // Value types answered by GetValueType.
    static constexpr short TypeInt = 0;
    static constexpr short TypeLong = 1;
    static constexpr short TypeReal = 2;

    // Text kinds answered by GetTextKind.
    static constexpr short TextPlain = 0;
    static constexpr short TextUnit = 1;
    static constexpr short TextChoice = 2;

    virtual ~CPrmInfo();

    // Per-series answers. An invalid number (outside 0..120) gives 0, 0.0,
    // -1 for the value type, an empty text, or "valid" for the checks.
    virtual void SetFirmwareVersion(double version);
    virtual int IsPresent(int n) const;
    virtual short GetValueType(int n) const;
    virtual int GetIntMin(int n) const;
    virtual double GetRealMin(int n) const;
    virtual int GetIntMax(int n) const;
    virtual double GetRealMax(int n) const;
    virtual int GetIntDefault(int n) const;
    virtual int GetLongDefault(int n) const;
    virtual double GetRealDefault(int n) const;
    virtual int HasSpecialCheck(int n) const;
    virtual int CheckSpecialValue(int n, const QString& valueText) const;
    virtual int GetFlagA(int n) const;
    virtual int GetFlagB(int n) const;
    virtual int GetFlagC(int n) const;
    virtual short GetDisplayKind(int n) const;
    virtual int GetFlagD(int n) const;
    virtual QString GetChoiceText(int n, int index) const;

    // Rules shared by every series.
    static int IsValidNo(int n);
    static int IsIoParamNo(int n);
    static short GetTextKind(int n);
    static QString GetUnitText(int n);
    QString LookUpChoiceText(int n, int index) const;

    static int ParseInt(const QString& valueText);
    static int ParseLong(const QString& valueText);
    static double ParseReal(const QString& valueText);

    int IsInIntRange(int n, int value) const;
    int IsInRealRange(int n, double value) const;
    int IsValidValue(const QString& valueText, int n) const;
    int IsValidValueAt(int n) const;
    int IsValidValueOr999(int n, const QString& valueText) const;
    static int IsValidModeValue(int n, const QString& valueText);
    int IsDefaultValue(const QString& valueText, int n) const;

    void MakeDefaultText(QString& text, int n) const;
    void FillDefaultIfEmpty(QString& text, int n) const;
    void FormatParamText(QString& text, int n) const;

    int IsPulseUnitWithYP(int n) const;
    void ClearIfAbsent(int n, const CPrmInfo& other);

    // Points at the edit data's arrays (121 entries each, not owned) for one
    // conversion; sourceType is the series the values were made for.
    void Bind(QString* valueTexts, int* storeFlags, short sourceType, short* results);
    // Converts the bound set from the series m_nSourceType to this series.
    void ConvertToType();

    // The bound arrays; not owned.
    QString* m_pValueTexts = nullptr;
    int* m_pStoreFlags = nullptr;
    // Driver type code of the series this object describes; the creator sets it.
    short m_nOwnType = 0;
    // Driver type code of the series the bound values were made for.
    short m_nSourceType = 0;
    short* m_pResults = nullptr;

protected:
    CPrmInfo();
    CPrmInfo(const CPrmInfo&) = default;
    CPrmInfo& operator=(const CPrmInfo&) = default;

    // Row n of a series table, or null for an invalid number.
    static const ParamInfoRow* RowOf(const ParamInfoRow* table, int n);
    // Is the value text's integer inside row n's int range, or one of the
    // extra values? Used by the special checks of the series.
    static int InRowRangeOr(const ParamInfoRow* table, int n, int value,
                            std::initializer_list<int> extraValues);
    // The choice texts of the K/QK and P/QP series: value 0 of parameter 58
    // is "0:" and the timing text; nothing else has a text.
    static QString TimingChoiceText(int n, int index);
};
