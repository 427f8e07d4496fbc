/*
 * Checks the point table row's three constructors and its copying. A default row, a row built with
 * -1 and a row built with any other table number each get their own field defaults. Copies and
 * assignments must carry every field and stay independent of their source afterwards.
 */
#include "generators/codec/PointTableRow.h"

#include <gtest/gtest.h>

TEST(PointTableRow, ConstructorsGiveTheEditDataAndEditorDefaults)
{
    const _STPOINTTBL empty;
    EXPECT_EQ(empty.tableNo, 0);
    EXPECT_EQ(empty.order, 0);
    EXPECT_EQ(empty.unit1, -1);
    EXPECT_EQ(empty.unit2, -1);
    EXPECT_TRUE(empty.value1.isEmpty());
    EXPECT_TRUE(empty.value2.isEmpty());
    EXPECT_EQ(empty.setFlag, 0);

    const _STPOINTTBL common(-1);
    EXPECT_EQ(common.tableNo, -1);
    EXPECT_EQ(common.order, 1);
    EXPECT_EQ(common.unit1, 1);
    EXPECT_EQ(common.unit2, 1);
    EXPECT_TRUE(common.value1.isEmpty());
    EXPECT_TRUE(common.value2.isEmpty());
    EXPECT_EQ(common.setFlag, 0);

    const _STPOINTTBL row(5);
    EXPECT_EQ(row.tableNo, 5);
    EXPECT_EQ(row.order, 0);
    EXPECT_EQ(row.unit1, 0);
    EXPECT_EQ(row.unit2, 0);
    EXPECT_EQ(row.value1, QStringLiteral("0"));
    EXPECT_EQ(row.value2, QStringLiteral("2"));
    EXPECT_EQ(row.setFlag, 0);
}

TEST(PointTableRow, CopiesCarryAllSevenFields)
{
    _STPOINTTBL source(12);
    source.order = 8;
    source.unit1 = 3;
    source.unit2 = 2;
    source.value1 = QStringLiteral("7");
    source.value2 = QStringLiteral("1.5");
    source.setFlag = 1;

    const _STPOINTTBL copy(source);
    EXPECT_EQ(copy, source);
    _STPOINTTBL assigned(-1);
    // The assignment's result must be a reference to the target itself, which the address
    // comparison below proves.
    _STPOINTTBL& result = (assigned = source);
    EXPECT_EQ(&result, &assigned);
    EXPECT_EQ(assigned, source);
    // Changing the source afterwards must leave the assigned row's value1 at "7", so the two rows
    // share no string.
    source.value1 = QStringLiteral("9");
    EXPECT_EQ(assigned.value1, QStringLiteral("7"));
}
