#include "chat/char_format.h"

#include <algorithm>

#include "platform/win/text.h"

namespace korvo {
namespace {

constexpr std::size_t kLongestFaceName = 31;
// A world file may set the size, and must not be able to ask for letters larger than any screen.
constexpr int kLargestPoints = 1000;

}  // namespace

void CKorvoCharFormat::Set(std::string_view face, int points, COLORREF colour, int style, int charSet) {
  SetFaceName(face);
  SetSize(points);
  SetColor(colour);
  SetEffects(style);
  yOffset = 0;
  bCharSet = static_cast<std::uint8_t>(charSet);
}

void CKorvoCharFormat::SetSize(int points) {
  points_ = std::clamp(points, 0, kLargestPoints);
  yHeight = points_ * kTwipsPerPoint;
}

void CKorvoCharFormat::SetOffsetAndSize(int offset, bool small) {
  yOffset = offset;
  yHeight = points_ * kTwipsPerPoint;
  // A small piece has two thirds of the height, with the third rounded down.
  constexpr int kThirds = 3;
  constexpr int kSmallThirds = 2;
  if (small) yHeight = yHeight / kThirds * kSmallThirds;
}

void CKorvoCharFormat::SetFaceName(std::string_view face) { szFaceName = CutToBytes(face, kLongestFaceName); }

}  // namespace korvo
