/*
 * Sorts received attributes into fixed fields, a list of actions or a table of slots, and finds
 * them again by name. Slots fill from the front and are never emptied, so the first free one marks
 * the end of those in use.
 */
#include "session/object_record.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace korvo {
namespace {

/** The service sends numbers as eight hexadecimal digits; people read them in decimal. */
std::string ReadableValue(std::string_view value) {
  constexpr std::size_t kDigits = 8;
  constexpr int kHexadecimal = 16;
  // "0000002a" becomes "42"; a value of another length or without the leading 0 stays as it is.
  if (value.size() != kDigits || value.front() != '0') return std::string(value);
  std::uint32_t number = 0;
  std::from_chars(value.data(), value.data() + value.size(), number, kHexadecimal);
  return std::to_string(number);
}

void AddAction(std::vector<CKorvoObjectRecord::Action>& actions, std::string_view code,
               std::string_view label) {
  // A code that comes again keeps its first label.
  const bool listed =
      std::any_of(actions.begin(), actions.end(), [&](const auto& action) { return action.code == code; });
  if (!listed) actions.push_back({std::string(code), std::string(label)});
}

}  // namespace

bool CKorvoObjectRecord::Store(std::string_view attribute, std::string_view value) {
  if (attribute == "NAM") {
    name = value;
  } else if (attribute == "WRL") {
    worldUrl = value;
  } else if (attribute == "POS") {
    position = value;
  } else if (attribute.starts_with('a')) {
    AddAction(actions, attribute, value);
  } else {
    const auto slot = std::find_if(attributes.begin(), attributes.end(), [&](const Attribute& entry) {
      // Finds the name's own slot, to overwrite, or else the first free one.
      return entry.name.empty() || entry.name == attribute;
    });
    if (slot == attributes.end()) return false;
    *slot = {std::string(attribute), ReadableValue(value)};
  }
  return true;
}

// The view points into the record, so a later Store can invalidate it. Action codes are not looked
// up.
std::string_view CKorvoObjectRecord::GetAttribute(std::string_view attribute) const {
  if (attribute == "NAM") return name;
  if (attribute == "WRL") return worldUrl;
  if (attribute == "POS") return position;
  for (const Attribute& entry : attributes) {
    if (entry.name == attribute) return entry.value;
  }
  return {};
}

}  // namespace korvo
