#include "driver/IoSignalNames.h"

#include "platform/StringTable.h"

namespace IoSignalNames {
namespace {

struct Row {
    UINT t0Default, t0Alternate;
    UINT t1Default, t1Alternate;
    UINT t2Default, t2Alternate, t2Third;
};

// clang-format off
constexpr Row kRows[kSignalCount] = {
    {4047, 0,    4108, 0,    0,    0,    0},     //  0 program number bit 0
    {4048, 0,    4109, 0,    0,    0,    0},     //  1 program number bit 1
    {4049, 0,    4110, 0,    0,    0,    0},     //  2 program number bit 2
    {4050, 0,    4111, 0,    0,    0,    0},     //  3 program number bit 3
    {4502, 4051, 4619, 4112, 4440, 4439, 0},     //  4 second digit / bit 4
    {4052, 4823, 4113, 4620, 4086, 4085, 0},     //  5 first digit / bit 5
    {4053, 0,    4114, 0,    0,    0,    0},     //  6 reset
    {4054, 0,    4115, 0,    0,    0,    0},     //  7 home positioning
    {4055, 0,    4116, 0,    0,    0,    0},     //  8 start
    {4827, 4056, 4621, 4117, 4087, 4088, 4089},  //  9 servo on / program stop
    {4825, 4057, 4622, 4118, 4090, 4091, 0},     // 10 ready return / continuous rotation stop
    {4058, 4503, 4119, 4623, 4092, 4093, 0},     // 11 answer / deviation counter reset
    {4059, 0,    4120, 0,    0,    0,    0},     // 12 emergency stop
    {4060, 0,    4121, 0,    4094, 0,    0},     // 13 brake release
    {4061, 0,    4122, 0,    0,    0,    0},     // 14 M code bit 0
    {4062, 0,    4123, 0,    0,    0,    0},     // 15 M code bit 1
    {4063, 0,    4124, 0,    0,    0,    0},     // 16 M code bit 2
    {4064, 0,    4125, 0,    0,    0,    0},     // 17 M code bit 3
    {4065, 0,    4126, 0,    0,    0,    0},     // 18 M code bit 4
    {4066, 0,    4127, 0,    0,    0,    0},     // 19 M code bit 5
    {4067, 0,    4128, 0,    0,    0,    0},     // 20 M code bit 6
    {4068, 0,    4129, 0,    0,    0,    0},     // 21 M code bit 7
    {4069, 0,    4130, 0,    0,    0,    0},     // 22 in position
    {4070, 0,    4131, 0,    0,    0,    0},     // 23 positioning complete
    {4071, 0,    4132, 0,    0,    0,    0},     // 24 start input wait
    {4072, 0,    4133, 0,    0,    0,    0},     // 25 alarm 1
    {4073, 0,    4134, 0,    0,    0,    0},     // 26 alarm 2
    {4074, 4624, 4135, 4505, 4095, 4096, 0},     // 27 output 1 during indexing / home position
    {4075, 4826, 4136, 4822, 4097, 4098, 0},     // 28 output 2 during indexing / servo state
    {4506, 4076, 4625, 4137, 4099, 4100, 0},     // 29 ready / timing
    {4077, 0,    4138, 0,    4101, 0,    0},     // 30 segment position strobe
    {4078, 0,    4139, 0,    4102, 0,    0},     // 31 M code strobe
};
// clang-format on

} // namespace

UINT StringId(int signal, int table, Column column)
{
    if (signal < 0 || signal >= kSignalCount)
        return 0;
    const Row& r = kRows[signal];
    switch (table) {
    case 0:
        return column == Column::Default ? r.t0Default : column == Column::Alternate ? r.t0Alternate : 0;
    case 1:
        return column == Column::Default ? r.t1Default : column == Column::Alternate ? r.t1Alternate : 0;
    case 2:
        return column == Column::Default ? r.t2Default : column == Column::Alternate ? r.t2Alternate : r.t2Third;
    default:
        return 0;
    }
}

QString Name(int signal, int table, Column column)
{
    const UINT id = StringId(signal, table, column);
    return id == 0 ? QString() : LoadStringId(id);
}

} // namespace IoSignalNames
