/*
 * Checks the numeric text exchanges and range checks of NumericInput through a CDataExchange on a
 * bare widget with one QLineEdit. Message boxes are recorded instead of shown. In the saving
 * direction a rejected value raises one box and throws CUserException. In the filling direction
 * nothing is checked. The first test runs under Japanese strings and the last under the built-in
 * English ones.
 */
#include "platform/DataExchange.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "shell/common/NumericInput.h"
#include "support/ScopedLanguage.h"

#include <QLineEdit>
#include <QWidget>
#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int kEdit = 1001;

struct JapaneseStrings : ScopedLanguage {
    JapaneseStrings() : ScopedLanguage(StringLanguage::Japanese) {}
};

struct Case {
    const char* text;  // the edit's text
    std::function<void(CDataExchange*)> check;
    int messageId;       // 0: accepted
    const char* message; // nullptr: not compared
};

void Int(CDataExchange* dx) { DDX_IntText(dx, kEdit, 0); }
void Dec(CDataExchange* dx) { DDX_DecimalText(dx, kEdit, 0.0); }
void Digits(CDataExchange* dx) { DDX_DigitsText(dx, kEdit, 0); }
// The range checks test the captured value, not the edit's text, so their cases leave the field
// empty.
auto Special(int v) { return [v](CDataExchange* dx) { DDV_IntRangeCheck(dx, v, 0, 10, 20); }; }
// Accepts 1 to 100 or one of the listed values. 1048576 passes, while 1048476, 100 below it, is
// refused with 3093.
auto Five(int v) { return [v](CDataExchange* dx) { DDV_RangeWithSpecial5(dx, v, 1, 100); }; }
// A different list from Five: 33792 passes, but 65536, which Five accepts, is refused here.
auto Three(int v) { return [v](CDataExchange* dx) { DDV_RangeWithSpecial3(dx, v, 1, 100); }; }
auto Ranges(double v)
{
    // Both ranges include their ends, as 10.0 passing shows. A value between them, such as 5.0, is
    // refused with 3095.
    return [v](CDataExchange* dx) { DDV_FloatRanges(dx, &v, 0.5, 1.0, 10.0, 20.0); };
}

const char* const kNumber = "有効な数字を入力してください。";

} // namespace

TEST(NumericInput, ChecksAndTheirMessages)
{
    JapaneseStrings japanese;
    // Int accepts a leading plus and leading zeros, but rejects a minus zero, a second sign, a
    // point, a leading space or an empty field. Dec accepts a lone point, a missing integer or
    // fraction part and negative values.
    const Case cases[] = {
        {"12", Int, 0, nullptr},
        {"+12", Int, 0, nullptr},
        {"0", Int, 0, nullptr},
        {"007", Int, 0, nullptr},
        {"-0", Int, 3092, kNumber},
        {"-", Int, 3092, kNumber},
        {"1-2", Int, 3092, kNumber},
        {"+-1", Int, 3092, kNumber},
        {"1.5", Int, 3092, kNumber},
        {"", Int, 3092, kNumber},
        {" 1", Int, 3092, kNumber},
        {"-0.5", Dec, 0, nullptr},
        {".", Dec, 0, nullptr},
        {".5", Dec, 0, nullptr},
        {"5.", Dec, 0, nullptr},
        {"-0.01", Dec, 0, nullptr},
        {"1.2.3", Dec, 3092, kNumber},
        {"+.", Dec, 3092, kNumber},
        {"+0.0", Dec, 3092, kNumber},
        {"1e5", Dec, 3092, kNumber},
        {"007", Digits, 0, nullptr},
        {"-7", Digits, 3092, kNumber},
        {"", Digits, 3092, kNumber},
        {"", Special(0), 0, nullptr},
        {"", Special(15), 0, nullptr},
        {"", Special(20), 0, nullptr},
        {"", Special(5), 3096, "0、または、10 から 20 までの整数を入力してください。"},
        {"", Five(1048576), 0, nullptr},
        {"", Five(100), 0, nullptr},
        {"", Five(1048476),
         3093, "1 ～ 100, 65536, 131072, 262144, 524288, 1048576 の整数を入力してください。"},
        {"", Three(33792), 0, nullptr},
        {"", Three(65536), 3093, "1 ～ 100, 16896, 33792, 67584 の整数を入力してください。"},
        {"", Ranges(0.75), 0, nullptr},
        {"", Ranges(10.0), 0, nullptr},
        {"", Ranges(5.0),
         3095, "0.50 から 1.00 まで、または、10.00 から 20.00 までの数字を入力してください。"},
    };

    QWidget dlg;
    auto* edit = new QLineEdit(&dlg);
    edit->setObjectName(DlgItemObjectName(kEdit));
    // A new recorder per case, so each case sees only its own boxes.
    for (const Case& c : cases) {
        ScriptedMessageBoxes boxes;
        edit->setText(QString::fromUtf8(c.text));
        CDataExchange dx(&dlg, TRUE);
        dx.PrepareEditCtrl(kEdit);  // the range checks follow the field's exchange
        bool failed = false;
        try {
            c.check(&dx);
        } catch (const CUserException&) {
            failed = true;
        }
        SCOPED_TRACE(c.text);
        EXPECT_EQ(failed, c.messageId != 0);
        if (!c.messageId) {
            EXPECT_TRUE(boxes.Records().empty());
            continue;
        }
        ASSERT_EQ(boxes.Records().size(), 1u);
        const MessageBoxRecord& box = boxes.Records()[0];
        EXPECT_EQ(box.id, c.messageId);
        EXPECT_EQ(box.text, QString::fromUtf8(c.message));
        EXPECT_EQ(box.Buttons(), MB_OK);
        // Only 3092 has no icon. The range messages carry a warning icon.
        EXPECT_EQ(box.Icon(), c.messageId == 3092 ? 0u : MB_ICONWARNING);
        // A failure leaves focus on the edit that PrepareEditCtrl named.
        EXPECT_EQ(dlg.focusWidget(), edit);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.text));  // the field is left as typed
    }
}

TEST(NumericInput, NothingIsCheckedWhileTheDialogIsFilled)
{
    ScriptedMessageBoxes boxes;
    QWidget dlg;
    auto* edit = new QLineEdit("not a number", &dlg);
    edit->setObjectName(DlgItemObjectName(kEdit));
    // FALSE is the filling direction, so even "not a number" passes through every exchange and
    // check.
    CDataExchange dx(&dlg, FALSE);
    const double v = 3.0;
    EXPECT_NO_THROW(Int(&dx));
    EXPECT_NO_THROW(Dec(&dx));
    EXPECT_NO_THROW(Digits(&dx));
    EXPECT_NO_THROW(Special(5)(&dx));
    EXPECT_NO_THROW(DDV_FloatRanges(&dx, &v, 0.5, 1.0, 10.0, 20.0));
    EXPECT_TRUE(boxes.Records().empty());
    // The decimal charset adds the point to the integer one.
    EXPECT_EQ(GetNumberCharset(TRUE), "0123456789+-.");
    EXPECT_EQ(GetNumberCharset(FALSE), "0123456789+-");
}

TEST(NumericInput, EnglishTextsKeepThePlaceholders)
{
    // The English texts are only reached when the built-in language is English.
    ASSERT_EQ(BuiltinStringLanguage(), StringLanguage::English);
    ScriptedMessageBoxes boxes;
    QWidget dlg;
    // Without PrepareEditCtrl the checks still throw. The records appear in the order of the
    // calls.
    CDataExchange dx(&dlg, TRUE);
    EXPECT_THROW(Five(0)(&dx), CUserException);
    EXPECT_THROW(Ranges(2.0)(&dx), CUserException);
    EXPECT_THROW(Special(1)(&dx), CUserException);
    EXPECT_EQ(boxes.Records()[0].text,
              "Please enter an integer from 1 to 100, 65536, 131072, 262144, 524288, 1048576.");
    EXPECT_EQ(boxes.Records()[1].text, "Please enter a number from 0.50 to 1.00, or from 10.00 to 20.00.");
    EXPECT_EQ(boxes.Records()[2].text, "Please enter 0, or an integer from 10 to 20.");
}
