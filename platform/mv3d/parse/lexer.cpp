/*
 * Reads names, numbers, strings and whole field values from the front of rest_, the part of the
 * text not yet consumed. Peek first drops blanks and comments, and the other readers build on it.
 * The first failure is recorded and empties rest_, so later reads find nothing more and a caller
 * can check for failure once, after several reads.
 */
#include "platform/mv3d/parse/lexer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/mv3d/scene/limits.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {
namespace {

// The cast matters where char is signed: the bytes of a UTF-8 letter would be negative there and
// pass for blanks.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' ' || c == ','; }
bool EndsWord(char c) {
  return IsBlank(c) || c == '#' || c == '"' || c == '[' || c == ']' || c == '{' || c == '}';
}
bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

}  // namespace

void Lexer::Fail(Problem problem, const char* at) {
  // Later failures are mostly consequences of the first, so only that one is kept.
  if (!ok_) return;
  ok_ = false;
  if (at == nullptr) {
    // AtEnd also moves rest_ past blanks, so the position taken next is that of the offending
    // word.
    if (problem == Problem::kOutOfPlace && AtEnd()) problem = Problem::kEnded;
    at = rest_.data();
  }
  problem_ = problem;
  failedAt_ = std::clamp<std::ptrdiff_t>(at - text_.data(), 0, static_cast<std::ptrdiff_t>(text_.size()));
  rest_ = {};
}

const char* Lexer::Here() {
  Peek();
  return rest_.data();
}

bool Lexer::AtEnd() { return Peek() == 0; }

char Lexer::Peek() {
  const char* at = rest_.data();
  const char* const end = at + rest_.size();
  while (at != end && (IsBlank(*at) || *at == '#')) {
    if (*at++ != '#') continue;
    while (at != end && *at != '\n' && *at != '\r') ++at;
  }
  rest_ = {at, static_cast<std::size_t>(end - at)};
  return at == end ? '\0' : *at;
}

bool Lexer::Accept(char symbol) {
  if (Peek() != symbol) return false;
  rest_.remove_prefix(1);
  return true;
}

void Lexer::Expect(char symbol) {
  if (!Accept(symbol)) Fail();
}

// Condition for loops up to a closing symbol, which it consumes. It also ends the loop after a
// failure, and text that stops before the symbol is a failure itself.
bool Lexer::Before(char symbol) {
  if (AtEnd()) Fail();
  return ok_ && !Accept(symbol);
}

// Exporters write names that begin with a digit, so only the caller knows a name from a number.
std::string_view Lexer::PeekName() {
  Peek();
  // A dot ends a name, so that "A.b" reads as two names, whereas Word keeps "1.5" whole.
  std::size_t length = 0;
  while (length < rest_.size() && !EndsWord(rest_[length]) && rest_[length] != '.') ++length;
  return rest_.substr(0, length);
}

bool Lexer::Accept(std::string_view keyword) {
  if (PeekName() != keyword) return false;
  rest_.remove_prefix(keyword.size());
  return true;
}

std::string_view Lexer::Name() {
  const std::string_view name = PeekName();
  rest_.remove_prefix(name.size());
  if (name.empty()) Fail();
  return name;
}

std::string_view Lexer::Word() {
  Peek();
  const char* const first = rest_.data();
  std::size_t length = 0;
  for (const std::size_t size = rest_.size(); length < size && !EndsWord(first[length]);) ++length;
  rest_.remove_prefix(length);
  if (length == 0) Fail();
  return {first, length};
}

// Passes over one word, one string or one bracketed group with all that is nested in it: "[ 1 { a
// } ]" goes in a single call, but "0 0 0" takes three. Strings are read as such, so brackets
// inside them do not count.
void Lexer::Skip() {
  std::size_t depth = 0;
  do {
    if (Accept('[') || Accept('{')) {
      ++depth;
    } else if (depth > 0 && (Accept(']') || Accept('}'))) {
      --depth;
    } else if (Peek() == '"') {
      Read(FieldType::kSFString);
    } else {
      Word();
    }
  } while (depth > 0 && ok_);
}

void Lexer::Read(bool& value) {
  value = Accept("TRUE") || Accept("true");
  if (!value && !Accept("FALSE") && !Accept("false")) Fail();
}

void Lexer::Read(std::int32_t& value) {
  std::string_view word = Word();
  const char* const at = word.data();
  const bool negative = word.starts_with('-');
  if (negative || word.starts_with('+')) word.remove_prefix(1);
  const bool hexadecimal = word.starts_with("0x") || word.starts_with("0X");
  if (hexadecimal) word.remove_prefix(2);
  std::uint32_t bits = 0;
  const auto [end, error] =
      std::from_chars(word.data(), word.data() + word.size(), bits, hexadecimal ? 16 : 10);
  if (error != std::errc() || end != word.data() + word.size()) Fail(Problem::kOutOfPlace, at);
  // Going through unsigned bits lets 0xFFFFFFFF become -1, and makes negation wrap instead of
  // overflow.
  value = static_cast<std::int32_t>(negative ? 0 - bits : bits);
}

void Lexer::Read(double& value) {
  const char* const at = Here();
  std::string_view word = StartsNumber(Peek()) ? Word() : std::string_view();
  // std::from_chars does not accept a leading plus.
  if (word.starts_with('+')) word.remove_prefix(1);
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error == std::errc::invalid_argument || end != word.data() + word.size() || !std::isfinite(value))
    Fail(Problem::kOutOfPlace, at);
}

void Lexer::Read(float& value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  double number = 0;
  Read(number);
  // Numbers beyond the range of a float, such as 1e300, become the largest float instead of
  // failing.
  value = static_cast<float>(std::clamp(number, -kLargest, kLargest));
}

void Lexer::Read(std::string& value) {
  Expect('"');
  for (std::size_t i = 0; i < rest_.size(); ++i) {
    if (rest_[i] == '"') return rest_.remove_prefix(i + 1);
    // Any other backslash stays, for the scripts that are written inside strings.
    if (rest_[i] == '\\' && i + 1 < rest_.size() && (rest_[i + 1] == '"' || rest_[i + 1] == '\\')) ++i;
    value += rest_[i];
  }
  Fail(Problem::kEnded);
}

void Lexer::Read(Vec2& value) {
  for (float* part : {&value.x, &value.y}) Read(*part);
}

void Lexer::Read(Vec3& value) {
  for (float* part : {&value.x, &value.y, &value.z}) Read(*part);
}

void Lexer::Read(Color& value) {
  for (float* part : {&value.r, &value.g, &value.b}) Read(*part);
}

void Lexer::Read(Rotation& value) {
  for (float* part : {&value.x, &value.y, &value.z, &value.angle}) Read(*part);
}

void Lexer::Read(Image& value) {
  for (std::int32_t* part : {&value.width, &value.height, &value.components}) Read(*part);
  // The product is taken in 64 bits, as 65536 by 65536 would overflow 32. Checking ok_ stops a
  // huge declared size as soon as the text runs out.
  for (std::int64_t left = std::int64_t{value.width} * value.height; left > 0 && ok_; --left) {
    Read(value.pixels.emplace_back());
  }
}

template <class T>
void Lexer::Read(std::vector<T>& list) {
  // Without a bracket the list is a single element.
  if (!Accept('[')) return Read(list.emplace_back());
  while (Before(']')) {
    Read(list.emplace_back());
    // Failing also ends the loop, through Before.
    if (list.size() > kMaxListLength) Fail(Problem::kTooLarge);
  }
}

Value Lexer::Read(FieldType type) {
  // Taken before reading, so that a value that is well written but not valid is reported where it
  // begins.
  const char* const at = Here();
  Value value = DefaultValue(type);
  std::visit([this](auto& typed) { Read(typed); }, value);
  if (!MakeValid(value)) Fail(Problem::kOutOfPlace, at);
  return value;
}

}  // namespace korvo::mv3d
