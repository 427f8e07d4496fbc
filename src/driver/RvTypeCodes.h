#pragma once
// Driver type codes (signed 16-bit on the wire and in files).
#include <cstdint>

namespace RvType {
constexpr std::int16_t Undefined = 0;
constexpr std::int16_t Old = 1;
constexpr std::int16_t D = 2;
constexpr std::int16_t K = 3;
constexpr std::int16_t QK = 4;
constexpr std::int16_t P = 5;
constexpr std::int16_t QP = 6;
constexpr std::int16_t QP2 = 7;
constexpr std::int16_t RK = 8;
constexpr std::int16_t RP = 9;
constexpr std::int16_t FY1st = 10;
constexpr std::int16_t NV = 11;
constexpr std::int16_t YP = 12;
} // namespace RvType
