/*
 * Turns the driver's replies into texts and states of the live I/O display's controls.
 * PrepareDriver comes first: it fills the type name and the interface kind that EnableTypeControls
 * and the fieldbus button rely on. BuildIoLabels fills m_strSignalName for the labels. PollIo
 * reads three I/O words and, on new-generation types, the second input, and lights lamps drawn as
 * ON/OFF control pairs with neighbouring ids. The static readers turn single fieldbus replies into
 * text, with "ERR" for a failed reply or an unknown code.
 */
#include "driver/IoDisplayRules.h"

#include "driver/ControlView.h"
#include "driver/MSCommDlg.h"
#include "driver/PanelExchange.h"
#include "platform/Format.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

namespace {

const QString kFailedReading = QStringLiteral("ERR");

// The last two characters of a reply, where the driver puts the value.
QString LastTwo(const QString& reply) { return reply.right(2); }

} // namespace

CIoDisplayRules::CIoDisplayRules(CMSCommDlg* link, IControlView& view, QWidget* owner)
    : m_strLampOn(LoadStringId(4083)),
      m_strLampOff(LoadStringId(4084)),
      m_pLink(link),
      m_view(view),
      m_pOwner(owner)
{
}

bool CIoDisplayRules::IsNewGenType() { return m_typeMng.CheckNewGenType(0) == TRUE; }

void CIoDisplayRules::PrepareDriver()
{
    // With the link closed only the state text changes; the type name, the interface kind and the
    // controls keep their previous values.
    if (!IsLinkOpen(m_pLink)) {
        m_view.SetText(IDC_LINK_STATE, LoadStringId(4000));
        return;
    }
    // A failed detection returns without touching any control or m_strIfKind.
    if (!m_typeMng.DetectTypeOnly(m_pLink, m_strTypeName, m_strVersion))
        return;
    ResetNcProgramOutput(m_pLink, m_strTypeName, m_pOwner, 3072);
    // Cleared before the query, so an old-generation type or a failed query leaves the kind empty
    // and the fieldbus button disabled.
    m_strIfKind.clear();
    if (IsNewGenType()) {
        const QString kind = SendAndReceive(m_pLink, QStringLiteral("L9M 1020\r\n"));
        if (kind != u"Com Err")
            m_strIfKind = kind;
    }
    m_view.Enable(IDC_FIELDBUS, m_strIfKind == u"2");
    m_view.SetText(IDC_TYPE_NAME, m_strTypeName);
    m_view.SetText(IDC_LINK_STATE, QString());
}

void CIoDisplayRules::BuildIoLabels()
{
    m_typeMng.ReadIoAssignment(m_pLink, m_strSignalName, 2, nullptr);
    // Entries 4 and 5 of the assignment label their controls as they are; the table below wraps
    // the other entries in a format string each.
    m_view.SetText(1321, m_strSignalName[4]);
    m_view.SetText(1215, m_strSignalName[5]);
    static const struct {
        int control;
        UINT format;
        int entry;
    } kLabels[] = {{1220, 4441, 9},  {1217, 4442, 10}, {1218, 4443, 11}, {1219, 4444, 13}, {1221, 4445, 27},
                   {1222, 4446, 28}, {1223, 4447, 29}, {1224, 4448, 30}, {1225, 4449, 31}};
    for (const auto& l : kLabels)
        m_view.SetText(l.control, Format(LoadStringId(l.format), m_strSignalName[l.entry]));
}

void CIoDisplayRules::EnableTypeControls()
{
    // IDC_INPUT2_LAMP + 1 is the OFF control of the lamp pair, so the whole pair is switched along
    // with the group and label.
    const int input2[] = {IDC_INPUT2_GROUP, IDC_INPUT2_LABEL, IDC_INPUT2_LAMP, IDC_INPUT2_LAMP + 1};
    if (IsNewGenType()) {
        static const QString kInput2Kinds[] = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                               QStringLiteral("5"), QStringLiteral("6")};
        bool input2Used = false;
        // Input 2 applies to interface kinds 2 to 6; any other kind, the empty one included,
        // disables its controls.
        for (const QString& k : kInput2Kinds)
            input2Used = input2Used || m_strIfKind == k;
        for (int id : input2)
            m_view.Enable(id, input2Used);
        m_view.Enable(IDC_FIELDBUS, m_strIfKind == u"2");
    } else {
        // Old-generation types hide the Input 2 controls rather than disabling them.
        for (int id : input2)
            m_view.Show(id, false);
        m_view.Enable(IDC_FIELDBUS, false);
    }
}

int CIoDisplayRules::WordBit(const QString& word, int bit)
{
    // A word reply holds hex digits with the most significant first. Bits 0..3 are in character 3
    // and bits 12..15 in character 0. For example, bit 13 gives index 3 - 3 = 0 and bit 1 of that
    // digit. Bit 16 and above give a negative index and so -1.
    const int index = 3 - bit / 4;
    if (index < 0 || index >= word.size())
        return -1;
    return TestHexDigitBit(word[index], bit % 4);
}

void CIoDisplayRules::ShowLamp(int onId, int state)
{
    // A reply too short to hold the bit leaves the lamp as it was.
    if (state < 0)
        return;
    const bool on = state == 1;
    // The pair is rewritten only when the ON control's text differs, so an unchanged lamp is not
    // written on every poll.
    if (m_view.GetText(onId) != (on ? m_strLampOn : m_strLampOff))
        WriteLamp(onId, on);
}

void CIoDisplayRules::WriteLamp(int onId, bool on)
{
    m_view.SetText(onId, on ? m_strLampOn : m_strLampOff);
    // The OFF control at onId + 1 always shows the opposite text of the ON control.
    m_view.SetText(onId + 1, on ? m_strLampOff : m_strLampOn);
}

void CIoDisplayRules::ShowIoWords(const QString& word1, const QString& word2, const QString& word3)
{
    // Negative logic: the lamp is on while the bit is 0.
    auto inverted = [](int bit) { return bit < 0 ? bit : 1 - bit; };
    // Bit a of word 1 drives the pair at 200 + 2a; bit 12 is the only one inverted.
    for (int a = 0; a < 14; ++a) {
        const int bit = WordBit(word1, a);
        ShowLamp(FIRST_INPUT_LAMP + 2 * a, a == 12 ? inverted(bit) : bit);
    }
    for (int a = 0; a < 16; ++a) {
        const int bit = WordBit(word2, a);
        // In word 2, bits 11 and 12 are inverted.
        ShowLamp(FIRST_OUTPUT_LAMP + 2 * a, a == 11 || a == 12 ? inverted(bit) : bit);
    }
    // Only bits 13 and 14 of the third word are shown.
    ShowLamp(OUTPUT49_LAMP, WordBit(word3, 13));
    ShowLamp(OUTPUT50_LAMP, WordBit(word3, 14));
}

bool CIoDisplayRules::PollIo()
{
    if (!IsLinkOpen(m_pLink))
        return false;
    // The words are read in this order; the first failed reply ends the poll before any lamp
    // changes.
    static const char* const kWords[] = {"L2 E080008\r\n", "L2 E080004\r\n", "L2 5FFFFC0\r\n"};
    QString words[3];
    for (int i = 0; i < 3; ++i) {
        words[i] = SendAndReceive(m_pLink, QLatin1String(kWords[i]));
        if (IsFailedReply(words[i]))
            return false;
    }
    ShowIoWords(words[0], words[1], words[2]);
    if (IsNewGenType()) {
        const QString input2 = SendAndReceive(m_pLink, QStringLiteral("L9M 1022\r\n"));
        // A reply without a value says nothing about the input: the lamp stays.
        if (!IsFailedReply(input2))
            WriteLamp(IDC_INPUT2_LAMP, TestHexDigitBit(input2[0], 1) == 0);
    } else {
        // Old types blank both controls of the Input 2 pair.
        m_view.SetText(IDC_INPUT2_LAMP, QString());
        m_view.SetText(IDC_INPUT2_LAMP + 1, QString());
    }
    return true;
}

QString CIoDisplayRules::BaudRateText(const QString& reply)
{
    if (IsFailedReply(reply))
        return kFailedReading;
    // The code comes from the reply's last two characters: 00 gives 156kbps and 04 gives 10Mbps,
    // while a code above 4 gives ERR.
    switch (LeadingInt(LastTwo(reply))) {
    case 0: return QStringLiteral("156kbps");
    case 1: return QStringLiteral("625kbps");
    case 2: return QStringLiteral("2.5Mbps");
    case 3: return QStringLiteral("5Mbps");
    case 4: return QStringLiteral("10Mbps");
    default: return kFailedReading;
    }
}

QString CIoDisplayRules::OccupiedText(const QString& reply)
{
    return IsFailedReply(reply) ? kFailedReading : Format("%d", LeadingInt(LastTwo(reply)));
}

QString CIoDisplayRules::StationText(const QString& reply)
{
    // The station is passed on as its two characters, not converted to a number.
    return IsFailedReply(reply) ? kFailedReading : LastTwo(reply);
}

QString CIoDisplayRules::ErrorText(const QString& reply)
{
    if (IsFailedReply(reply))
        return kFailedReading;
    // The last two characters are read as hex; 0 means no error and has a text of its own.
    const int code = LeadingHex(LastTwo(reply));
    if (code == 0)
        return LoadStringId(4107);
    QString text;
    static const struct {
        int bit;
        UINT id;
    } kErrors[] = {{0, 4103}, {1, 4104}, {4, 4105}, {5, 4106}};
    // Each set bit among 0, 1, 4 and 5 appends its text in that order: code 0x13 sets bits 0, 1
    // and 4 and gives three texts. A code with only other bits set gives an empty text.
    for (const auto& e : kErrors)
        if (code & (1 << e.bit))
            text += LoadStringId(e.id);
    return text;
}

CIoDisplayRules::FieldbusStatus CIoDisplayRules::ReadFieldbusStatus()
{
    FieldbusStatus s;
    // The four readings are asked one after another with no check of the link; a failure shows as
    // ERR in its own field only.
    s.baud = BaudRateText(SendAndReceive(m_pLink, QStringLiteral("L9M 1101\r\n")));
    s.occupied = OccupiedText(SendAndReceive(m_pLink, QStringLiteral("L9M 1110\r\n")));
    s.station = StationText(SendAndReceive(m_pLink, QStringLiteral("L9M 1102\r\n")));
    s.errors = ErrorText(SendAndReceive(m_pLink, QStringLiteral("L9M 1103\r\n")));
    return s;
}
