/*
 * Translates between the object service's texts and structures. Parse takes the operation from the
 * first letter, then moves one FieldReader through the scope and the body; its failure is
 * permanent, which ends the loops and leaves what was read before. The request writers go the
 * other way: they gather fields, and Request puts each behind its length. Incoming operations are
 * lower-case letters, outgoing ones capitals. Positions are a separate comma-separated format that
 * travels as an attribute's value.
 */
#include "session/object_message.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/os/strings.h"

namespace korvo {
namespace {

using Message = CKorvoObjectMessage;

// The largest length that two hexadecimal digits can state.
constexpr std::size_t kMaxFieldLength = 0xff;
constexpr std::size_t kNumberDigits = 2;  // of every count and length
constexpr int kCountBase = 10;
constexpr int kLengthBase = 16;
constexpr int kIdBase = 16;

constexpr int kPositionDecimals = 3;
// A sign, 39 digits, the point and 3 decimals make 44 characters, so the buffer suffices.
constexpr std::size_t kMaxPositionDigits = 48;  // the largest float has 39 before the point

// This is the order of the numbers in the text. Writer and parser share it, so a change here
// alters both.
constexpr float WorldPose::*kPositionFields[] = {&WorldPose::x,     &WorldPose::y,     &WorldPose::z,
                                                 &WorldPose::axisX, &WorldPose::axisY, &WorldPose::axisZ,
                                                 &WorldPose::angle};

/** Reads up to the first character that is no digit; 0 when there is none. */
std::uint32_t LeadingNumber(std::string_view digits, int base) {
  // from_chars leaves this 0 when no digit leads or the number overflows. In base 10, "1x" gives
  // 1.
  std::uint32_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
  return number;
}

/** A bounded cursor. Once a read has run past the end, it stays failed. */
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : rest_(text) {}

  bool ok() const { return ok_; }
  bool atEnd() const { return rest_.empty(); }

  std::uint32_t Count() { return LeadingNumber(Take(kNumberDigits), kCountBase); }
  // "03NAM" yields "NAM" and moves the cursor past all five characters.
  std::string_view Field() { return Take(Length()); }

  std::string_view FieldAsFarAsItGoes() {
    const std::size_t length = Length();
    // "05ab" yields "ab" and leaves the reader ok; a missing length still fails it.
    return Take(std::min(length, rest_.size()));
  }

  /** A token is one letter and the id. */
  SharedObjectId Token() {
    const std::string_view token = Field();
    // The letter is skipped unchecked: "o0000002a" gives 42.
    return token.empty() ? 0 : LeadingNumber(token.substr(1), kIdBase);
  }

 private:
  std::size_t Length() { return LeadingNumber(Take(kNumberDigits), kLengthBase); }

  std::string_view Take(std::size_t count) {
    // A failed read consumes nothing, so atEnd() can stay false afterwards; loops must also watch
    // ok().
    if (count > rest_.size()) ok_ = false;
    if (!ok_) return {};
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
  }

  std::string_view rest_;
  bool ok_ = true;
};

void ReadAttributes(FieldReader& in, Message::Object& object) {
  for (std::uint32_t left = in.Count(); left > 0 && in.ok(); --left) {
    const std::string_view name = in.Field();
    const std::string_view value = in.FieldAsFarAsItGoes();
    // A name whose value has no length left is dropped rather than stored half read.
    if (in.ok()) object.attributes.emplace_back(name, value);
  }
  object.complete = in.ok();
}

/** False when there was no whole token. */
bool ReadToken(FieldReader& in, Message& message) {
  const SharedObjectId id = in.Token();
  if (in.ok()) message.objects.push_back({id, {}, true});
  return in.ok();
}

void ReadBody(FieldReader& in, Message& message) {
  switch (message.operation) {
    case Message::Operation::kList:
      // ReadToken has to succeed before the body runs, which guarantees that back() is the object
      // just added.
      for (std::uint32_t left = in.Count(); left > 0 && ReadToken(in, message); --left) {
        ReadAttributes(in, message.objects.back());
      }
      break;
    case Message::Operation::kMove: ReadToken(in, message); break;
    case Message::Operation::kDelete:
      // Deletions carry no count; tokens follow one another until the text ends or one is cut.
      while (!in.atEnd() && ReadToken(in, message)) {
      }
      break;
  }
}

std::optional<Message::Operation> OperationOf(std::string_view text) {
  if (text.starts_with('l')) return Message::Operation::kList;
  if (text.starts_with('m')) return Message::Operation::kMove;
  if (text.starts_with('d')) return Message::Operation::kDelete;
  return std::nullopt;
}

std::optional<std::string> Request(char operation, const std::vector<std::string>& fields) {
  std::string request(1, operation);
  for (const std::string& text : fields) {
    const std::optional<std::string> field = Message::Field(text);
    // One overlong text cancels the whole request, so no partial one goes out.
    if (!field) return std::nullopt;
    request += *field;
  }
  return request;
}

std::string TokenOf(SharedObjectId id) { return 'o' + Message::FormatId(id); }

std::optional<float> FiniteNumber(std::string_view text) {
  text = Trim(text);
  // from_chars accepts neither leading blanks nor a plus sign, but does read "inf" and "nan",
  // hence the finiteness test below. Anything after the number is ignored.
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const bool read = std::from_chars(text.data(), text.data() + text.size(), number).ec == std::errc();
  return read && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

}  // namespace

std::optional<Message> CKorvoObjectMessage::Parse(std::string_view text) {
  const std::optional<Operation> operation = OperationOf(text);
  if (!operation) return std::nullopt;
  FieldReader in(text.substr(1));
  const std::string_view scope = in.Field();
  // Also turns away an empty or cut-off scope, so front() and substr(1) below have a character to
  // work on.
  if (!scope.starts_with('p') && !scope.starts_with('m')) return std::nullopt;

  Message message;
  message.operation = *operation;
  message.scope = static_cast<Scope>(scope.front());
  message.ownerId = scope.substr(1);
  ReadBody(in, message);
  return message;
}

std::optional<std::string> CKorvoObjectMessage::ListRequest(Scope scope, std::string_view ownerId,
                                                            const std::vector<std::string>& tags) {
  // For public objects without an owner or further tags the result is "L01p03NAM03WRL03POS01a".
  std::vector<std::string> fields = {static_cast<char>(scope) + std::string(ownerId), "NAM"};
  if (scope == Scope::kPublic) fields.insert(fields.end(), {"WRL", "POS"});
  fields.insert(fields.end(), tags.begin(), tags.end());
  fields.emplace_back("a");
  return Request('L', fields);
}

std::optional<std::string> CKorvoObjectMessage::SetAttributeRequest(SharedObjectId id, std::string_view name,
                                                                    std::string_view value) {
  return Request('S', {TokenOf(id), std::string(name), std::string(value)});
}

std::optional<std::string> CKorvoObjectMessage::ActionRequest(SharedObjectId id, std::string_view code,
                                                              std::string_view label) {
  return Request('A', {TokenOf(id), std::string(code), std::string(label)});
}

std::optional<std::string> CKorvoObjectMessage::Field(std::string_view text) {
  if (text.size() > kMaxFieldLength) return std::nullopt;
  // The length counts bytes, so 26 of them are announced as "1a".
  return Format("%02zx", text.size()).append(text);
}

std::string CKorvoObjectMessage::FormatId(std::uint32_t id) { return Format("%08x", id); }

std::string CKorvoObjectMessage::FormatPosition(const WorldPose& pose) {
  std::string text;
  for (const auto field : kPositionFields) {
    char digits[kMaxPositionDigits];
    // A pose with x at 1.5 and the rest zero becomes "1.500,,,,,,": the commas stay, to keep every
    // number in its place.
    if (pose.*field != 0) {
      text.append(digits, std::to_chars(digits, std::end(digits), pose.*field, std::chars_format::fixed,
                                        kPositionDecimals)
                              .ptr);
    }
    text += ',';
  }
  text.pop_back();
  return text;
}

WorldPose CKorvoObjectMessage::ParsePosition(std::string_view text) {
  WorldPose pose;
  // Tells an empty y from one that was sent. In "0,0,0,1,,,1.57" the x axis is 1 and y is empty,
  // so y ends as 0 and not as its default.
  bool hasAxisY = false;
  for (const auto field : kPositionFields) {
    const std::size_t comma = text.find(',');
    if (const std::optional<float> number = FiniteNumber(text.substr(0, comma))) {
      pose.*field = *number;
      hasAxisY |= field == &WorldPose::axisY;
    }
    // A short text leaves the remaining fields at their defaults; numbers after the seventh are
    // not read.
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  // Otherwise a turn about the x or the z axis would come back tilted.
  if (!hasAxisY && (pose.axisX != 0 || pose.axisZ != 0)) pose.axisY = 0;
  return pose;
}

}  // namespace korvo
