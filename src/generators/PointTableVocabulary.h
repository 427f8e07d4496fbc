#pragma once
// What the point-table editor knows about rows: the drop-down lists by key
// (order lists, unit lists per order for the common row and the numbered
// rows), and per order and unit of a setting value its default text, its
// check and its range text. Built once when the editor opens.
//
// Keys: "ORDERCOMM", "ORDERTBL", "UNIT1COMM_%04d", "UNIT1TBL_%04d",
// "UNIT2COMM_%04d", "UNIT2TBL_%04d" (order), "VAL1_%04d%04d" and
// "VAL2_%04d%04d" (order, unit; unit 9999 stands for any unit).
#include "generators/EditorHelpers.h"
#include "generators/codec/PointTableRow.h"

#include <QMap>
#include <QString>
#include <QStringList>

class CRvTypeMng;
class QWidget;

class CPointTableVocabulary {
public:
    // The check and the range text of one setting value.
    enum class ValueKind { Angle, Pulses, Count, GainMultiplier, Speed, Time };

    struct CValueInfo {
        QString defaultText;
        ValueKind kind = ValueKind::Angle;
    };

    CPointTableVocabulary();

    // The driver-type manager of the edit data, which sets the pulse and
    // speed limits (null: those values are normalised only).
    void SetTypeMng(CRvTypeMng* typeMng) { m_typeMng = typeMng; }

    void BuildComboMaps();
    void BuildValueMaps();

    // The list under the key formatted with the number.
    bool FindComboList(const char* keyFormat, int number, CMBDATA_ARRAY& list) const;
    bool FindComboListByKey(const QString& key, CMBDATA_ARRAY& list) const;
    // The order list and the unit lists of a row (common row: table number -1).
    bool OrderList(int tableNo, CMBDATA_ARRAY& list) const;
    bool Unit1List(int tableNo, int order, CMBDATA_ARRAY& list) const;
    bool Unit2List(int tableNo, int order, CMBDATA_ARRAY& list) const;
    // The list texts of a row's codes; empty where no list or item exists.
    QString GetOrderText(const _STPOINTTBL& row) const;
    QString GetUnit1Text(const _STPOINTTBL& row) const;
    QString GetUnit2Text(const _STPOINTTBL& row) const;

    // Every text a grid column (0 to 5) can show below its header, in its
    // widest forms, so that the column can be made wide enough for all of
    // them. Needs the lists.
    QStringList ColumnTexts(int column) const;

    // The record under (order, unit), else (order, 9999).
    bool FindValueInfo(const char* keyFormat, int order, int unit, CValueInfo& info) const;
    QString DefaultValue1(int order, int unit) const;
    QString DefaultValue2(int order, int unit) const;

    // The range text of a kind (already put into string 4776).
    QString RangeText(ValueKind kind) const;
    // Checks the field id of dlg for the kind; 0 and the normal form in
    // normal when valid, else nonzero after the message.
    int Check(ValueKind kind, QWidget* dlg, int id, QString& normal) const;

    // Whether the RK or RP limits apply (edit type 8 or 9).
    bool IsRkRp() const;

    const QMap<QString, CMBDATA_ARRAY>& ComboLists() const { return m_comboLists; }
    const QMap<QString, CValueInfo>& ValueInfos() const { return m_valueInfos; }

private:
    void BuildOrderTables();
    void BuildUnit1Tables();
    void BuildUnit2Tables();
    void BuildValue1Info();
    void BuildValue2Info();

    CRvTypeMng* m_typeMng = nullptr;
    QMap<QString, CMBDATA_ARRAY> m_comboLists;
    QMap<QString, CValueInfo> m_valueInfos;
};

// Which fields an order uses: setting value 1 for orders 0 to 6, 8 and 9;
// setting value 2 and both units for orders 0 to 6.
bool OrderUsesValue1(int order);
bool OrderUsesValue2(int order);
