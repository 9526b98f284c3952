/*
 * Reads and writes the object service's texts, which are a letter followed by fields with their
 * lengths in front. Parse takes a request apart. ListMessages runs Pack twice, first to join
 * attributes into entries and then entries into messages, so that both levels respect the room of
 * one message.
 */
#include "server/community/object_messages.h"

#include "platform/os/strings.h"
#include "server/wire/numbers.h"

namespace korvo::server {
namespace {

constexpr std::size_t kGroupDataHeadSize = 9;
// The command's two marks, its code and the NUL.
constexpr std::size_t kCommandOverhead = 4;
constexpr std::size_t kMaxMessage = kMaxEnveloped - kGroupDataHeadSize - kCommandOverhead;
constexpr std::size_t kDigits = 2;
constexpr std::size_t kMaxCount = 99;

// "Drop" becomes "04Drop". A longer value is cut at 255 bytes, the most that two hexadecimal
// digits can tell.
std::string Field(std::string_view value) {
  value = value.substr(0, kMaxAttributeValue);
  return Format("%02zx", value.size()).append(value);
}

std::string Count(std::size_t count) { return Format("%02zu", count); }
std::string Token(std::uint32_t id) { return Field(Format("o%08x", id)); }

// Joins items into as few "head, count, items" texts as their room allows.
std::vector<std::string> Pack(const std::string& head, const std::vector<std::string>& items,
                              std::size_t room) {
  std::vector<std::string> packs;
  std::string body;
  std::size_t count = 0;
  for (const std::string& item : items) {
    // An item is never split: one that exceeds the room by itself still goes out alone. The count
    // limit keeps the number at two digits.
    if (count > 0 && (count == kMaxCount || head.size() + kDigits + body.size() + item.size() > room)) {
      packs.push_back(head + Count(count) + body);
      body.clear();
      count = 0;
    }
    body += item;
    ++count;
  }
  // Runs without items too, and then yields the head with a count of 00.
  packs.push_back(head + Count(count) + body);
  return packs;
}

}  // namespace

ObjectRequest ObjectRequest::Parse(std::string_view text) {
  ObjectRequest request;
  if (text.empty()) return request;
  request.operation = text.front();
  text.remove_prefix(1);
  while (text.size() >= kDigits) {
    const auto length = ParseNumber(text.substr(0, kDigits), kHexadecimal);
    // "L01p05ab" yields the field "p" and stops, because only two of the five bytes are there.
    // What was read before stays.
    if (!length || *length > text.size() - kDigits) break;
    request.fields.emplace_back(text.substr(kDigits, *length));
    text.remove_prefix(kDigits + *length);
  }
  return request;
}

// The letter itself is not checked. Object ids start at 1, so the 0 for an unreadable number finds
// no object.
std::uint32_t NumberAfterLetter(std::string_view field) {
  return field.empty() ? 0 : ParseNumber(field.substr(1), kHexadecimal).value_or(0);
}

std::vector<std::string> ListMessages(std::string_view scope, const std::vector<ListedObject>& objects) {
  // Every entry leaves room for this head and a count, so that even a full one fits a message.
  const std::string head = char{kObjectList} + Field(scope);
  std::vector<std::string> entries;
  for (const ListedObject& object : objects) {
    std::vector<std::string> pairs;
    for (const NamedValue& attribute : object.attributes) {
      pairs.push_back(Field(attribute.name.substr(0, kMaxAttributeName)) + Field(attribute.value));
    }
    // An object too large for one message is named again with the rest of its attributes.
    for (std::string& entry : Pack(Token(object.id), pairs, kMaxMessage - head.size() - kDigits)) {
      entries.push_back(std::move(entry));
    }
  }
  return Pack(head, entries, kMaxMessage);
}

// The removal of object 42 from scope "p" reads "d01p09o0000002a".
std::string ObjectNotice(ObjectOperation operation, std::string_view scope, std::uint32_t id) {
  return char{operation} + Field(scope) + Token(id);
}

}  // namespace korvo::server
