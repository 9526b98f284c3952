#pragma once

// The texts of the object service. Lengths are two hexadecimal digits, counts two decimal ones.

#include <string>
#include <vector>

#include "server/catalog.h"

namespace korvo::server {

/** The letter that begins a text. Members send the capitals. */
enum ObjectOperation : char {
  kListObjects = 'L',
  kReadObject = 'R',
  kSetObject = 'S',
  kActOnObject = 'A',
  kObjectList = 'l',
  kObjectRemoved = 'd',
  kObjectMayMove = 'm',
};

/** An operation letter and the counted fields after it, as far as they are whole. */
struct ObjectRequest {
  char operation = 0;
  std::vector<std::string> fields;

  static ObjectRequest Parse(std::string_view text);
};

/** The number in a field such as "o0000002a" or "m00000007"; 0 if there is none. */
std::uint32_t NumberAfterLetter(std::string_view field);

struct ListedObject {
  std::uint32_t id;
  std::vector<NamedValue> attributes;
};

/** List messages, each of which fits one group text. There is one even without objects. */
std::vector<std::string> ListMessages(std::string_view scope, const std::vector<ListedObject>& objects);

/** A message that only names one object in a scope. */
std::string ObjectNotice(ObjectOperation operation, std::string_view scope, std::uint32_t id);

/** The longest name of an attribute; with the longest value it still fits a message. */
inline constexpr std::size_t kMaxAttributeName = 64;
inline constexpr std::size_t kMaxAttributeValue = 255;

}  // namespace korvo::server
