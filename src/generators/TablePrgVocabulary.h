#pragma once
// What the table-program editor knows about rows: the drop-down lists by key,
// and per order, motion and unit of a setting value its default text, its
// check and its range text; the limits that depend on the edit data's driver
// type; the texts a row shows in the grid. Built once when the editor opens.
//
// List keys: "ORDER", "WAIT", "NEXT", "MOVE_%04d" (order), and
// "UNIT1_%04d%04d", "UNIT2_%04d%04d", "BRAKE_%04d%04d", "MCODE_%04d%04d"
// (order, motion). Value keys: "VAL1_%04d%04d%04d" and "VAL2_%04d%04d%04d"
// (order, motion, unit). The number 9999 stands for any motion or any unit.
#include "generators/EditorHelpers.h"
#include "generators/codec/TableProgram.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QWidget;

class CTablePrgVocabulary {
public:
    static constexpr int kAny = 9999;
    static constexpr int kColumns = 11;
    // The highest table row No. and the largest division count.
    static constexpr int kLastRowNo = 90;
    static constexpr int kMaxDivisions = 255;

    // The check and the range text of one setting value.
    enum class ValueKind {
        Degrees,         // absolute or incremental move, degrees
        DegreesInTurn,   // target within one turn or coordinate, degrees
        Pulses,          // absolute or incremental move, pulses
        PulsesInTurn,    // target within one turn or coordinate, pulses
        ContinuousSpeed, // continuous rotation, rpm, either sign
        Divisions,       // division position, whole turns
        DivisionsInTurn, // division position within one turn
        HomeSpeed,       // home return speed, rpm
        GainMultiplier,  // %, 0 or 50 to 200
        ParamNumber,     // digits only
        Dwell,           // seconds
        MoveTime,        // movement time, seconds
        MoveSpeed,       // movement speed, rpm
        ContinuousTime,  // acceleration and deceleration of a continuous rotation
        HomeTime,        // acceleration and deceleration of a home return
        ParamValue,      // any decimal number
    };

    struct CValueInfo {
        QString defaultText;
        ValueKind kind = ValueKind::ParamValue;
    };

    // The limits of the edit data's driver type (the YP type, or any other).
    void SetLimits(bool yp);
    // Whole turns of the largest move: 23 for the YP type, 18 for the others.
    int WholeTurns() const { return static_cast<int>(maxPulse / pulsesPerTurn); }

    void BuildComboMaps();
    void BuildValueMaps();

    // The list under (order, motion), else under (order, any motion).
    bool FindComboList(const char* keyFormat, int order, int motion, CMBDATA_ARRAY& list) const;
    // The list under an exact key ("ORDER", "WAIT", "NEXT").
    bool FindComboList(const QString& key, CMBDATA_ARRAY& list) const;
    // The motion list of an order ("MOVE_%04d").
    bool MotionList(int order, CMBDATA_ARRAY& list) const;

    // The record under (order, motion, unit), else (order, motion, any unit),
    // else (order, any motion, any unit).
    bool FindValueInfo(const char* keyFormat, int order, int motion, int unit, CValueInfo& info) const;
    QString DefaultValue1(int order, int motion, int unit) const;
    QString DefaultValue2(int order, int motion, int unit) const;

    // The accepted range as the explanation line shows it (string 4776);
    // empty for a value without one. divisions is the division count.
    QString RangeText(ValueKind kind, int divisions) const;
    // Checks the edit id of host: 0 and its normal form in normal, or
    // nonzero after the message (normal unchanged).
    int Check(ValueKind kind, QWidget* host, int id, int divisions, QString& normal) const;

    // The eleven texts of a row in the grid, column 0 its number.
    QStringList CellTexts(const _STTABLEPARAM& row) const;
    // Every text a grid column can show below its header, in its widest
    // forms (the longest suffixes, the longest setting values), so that the
    // column can be made wide enough for all of them. Needs the lists.
    QStringList ColumnTexts(int column) const;

    long maxPulse = 9999999;
    long pulsesPerTurn = 540672;
    double maxDegree = 6658.38;
    double maxRpm = 300;

private:
    void LoadOrderCombo();
    void LoadMoveCombos();
    void LoadUnit1Combos();
    void LoadUnit2Combos();
    void LoadBrakeCombos();
    void LoadMCodeCombos();
    void LoadWaitCombo();
    void LoadNextCombo();
    void LoadValue1Info();
    void LoadValue2Info();
    // The text of a code in the list under (order, motion); "-" when there
    // is no such list or entry.
    QString ListText(const char* keyFormat, int order, int motion, int code) const;

    QHash<QString, CMBDATA_ARRAY> m_comboLists;
    QHash<QString, CValueInfo> m_valueInfos;
};
