#include "platform/text/unicode_classes.h"

#include <algorithm>
#include <iterator>

namespace kobalnch {

namespace {

struct Range {
  char32_t first, last;
};

// Unicode 15.0's categories Cf, Zs (without U+0020), Zl and Zp, in order.
constexpr Range kInvisibleOrSpaceLike[] = {
    {0x00A0, 0x00A0},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
    {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},
    {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},   {0x2028, 0x202F},
    {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},   {0xFEFF, 0xFEFF},
    {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

}  // namespace

bool BreaksTheCommandBox(char32_t point) {
  return (point >= 0x80 && point <= 0x9F) || point == 0x2028 || point == 0x2029 ||
         point == 0xFDD0 || point == 0xFDD1;
}

bool IsNoncharacter(char32_t point) {
  return (point >= 0xFDD0 && point <= 0xFDEF) || (point & 0xFFFEu) == 0xFFFEu;
}

bool IsInvisibleOrSpaceLike(char32_t point) {
  const auto after =
      std::upper_bound(std::begin(kInvisibleOrSpaceLike), std::end(kInvisibleOrSpaceLike), point,
                       [](char32_t value, const Range& range) { return value < range.first; });
  return after != std::begin(kInvisibleOrSpaceLike) && point <= std::prev(after)->last;
}

}  // namespace kobalnch
