/*
 * Ties field types to their names and defaults, and checks, measures and edits the values of
 * fields. A FieldType is also the index of its name and of its alternative in Value, so all three
 * must keep the same order. Checking and measuring visit the variant, and overloads for the held
 * type do the work.
 */
#include "platform/mv3d/scene/values.h"

#include <utility>

#include "platform/mv3d/scene/limits.h"
#include "platform/mv3d/scene/math.h"

namespace korvo::mv3d {
namespace {

constexpr std::string_view kTypeNames[] = {
    "",         "SFBool",   "SFImage", "SFTime",  "SFColor", "MFColor",    "SFFloat",
    "MFFloat",  "SFInt32",  "MFInt32", "SFNode",  "MFNode",  "SFRotation", "MFRotation",
    "SFString", "MFString", "SFVec2f", "MFVec2f", "SFVec3f", "MFVec3f",    "MFTime"};
// This compares lengths alone: two names in the wrong order would still compile and give fields
// each other's types.
static_assert(std::size(kTypeNames) == std::variant_size_v<Value>);

template <std::size_t... kIndex>
Value DefaultAt(std::size_t index, std::index_sequence<kIndex...>) {
  static const Value kDefaults[] = {Value(std::in_place_index<kIndex>)...};
  return kDefaults[index];
}

template <class T>
bool IsValid(const T&) {
  return true;
}
bool IsValid(float number) { return std::isfinite(number); }
bool IsValid(double number) { return std::isfinite(number); }
bool IsValid(Vec2 v) { return IsFinite({v.x, v.y, 0}); }
bool IsValid(Vec3 v) { return IsFinite(v); }
bool IsValid(Color c) { return IsFinite({c.r, c.g, c.b}); }
bool IsValid(Rotation r) { return IsFinite({r.x, r.y, r.z}) && std::isfinite(r.angle); }
bool IsValid(const Image& image) {
  // The product is taken in 64 bits, since large sides would overflow 32. A 2 by 3 image needs 6
  // pixels, whatever its components.
  return image.width >= 0 && image.height >= 0 && image.components >= 0 &&
         image.components <= Image::kMostComponents &&
         std::int64_t{image.width} * image.height == std::ssize(image.pixels);
}
// The overloads for elements must stand above this. Argument-dependent lookup finds nothing for
// float or double, so a later overload would be missed and the template that accepts everything
// used.
template <class T>
bool IsValid(const std::vector<T>& list) {
  return list.size() <= kMaxListLength &&
         std::all_of(list.begin(), list.end(), [](const T& e) { return IsValid(e); });
}

template <class T>
std::size_t BytesOf(const T&) {
  return 0;
}
std::size_t BytesOf(const std::string& text) { return text.size(); }
template <class T>
std::size_t BytesOf(const std::vector<T>& list) {
  return list.size() * sizeof(T);
}
std::size_t BytesOf(const Image& image) { return BytesOf(image.pixels); }
std::size_t BytesOf(const MFString& list) {
  std::size_t bytes = list.size() * sizeof(std::string);
  for (const std::string& text : list) bytes += text.size();
  return bytes;
}

}  // namespace

FieldType FieldTypeNamed(std::string_view name) {
  const auto* found = std::find(std::begin(kTypeNames), std::end(kTypeNames), name);
  return found == std::end(kTypeNames) ? FieldType::kNone : static_cast<FieldType>(found - kTypeNames);
}

std::string_view NameOf(FieldType type) { return kTypeNames[static_cast<int>(type)]; }

Value DefaultValue(FieldType type) {
  return DefaultAt(static_cast<std::size_t>(type), std::make_index_sequence<std::variant_size_v<Value>>());
}

// The span points into the value, so it must not outlive it. A list is passed on unfiltered: its
// nulls have to be gone already.
std::span<const NodePtr> NodesIn(const Value& value) {
  if (const auto* list = std::get_if<MFNode>(&value)) return *list;
  if (const auto* node = std::get_if<NodePtr>(&value); node && *node) return {node, 1};
  return {};
}

std::size_t ListLength(const Value& value) {
  return std::visit(
      []<class T>(const T& list) -> std::size_t {
        if constexpr (kIsList<T>) return list.size();
        return 0;
      },
      value);
}

// Sizes are counted and not capacities, so a copy costs the same as its original and
// SceneNode::Store() takes off just what was added.
std::size_t HeapBytes(const Value& value) {
  return std::visit([](const auto& typed) { return BytesOf(typed); }, value);
}

bool MakeValid(Value& value) {
  // Nulls go first, so the length limit counts what is left.
  if (auto* nodes = std::get_if<MFNode>(&value)) std::erase(*nodes, nullptr);
  return std::visit([](const auto& typed) { return IsValid(typed); }, value);
}

bool SetElement(Value& list, std::size_t index, Value element) {
  return std::visit(
      [&]<class T>(T& elements) {
        if constexpr (kIsList<T>) {
          auto* typed = std::get_if<typename T::value_type>(&element);
          if (!typed || index >= kMaxListLength) return false;
          // Setting index 4 in a list of 2 numbers makes it 5 long, with zeros at 2 and 3.
          if (index >= elements.size()) elements.resize(index + 1);
          elements[index] = std::move(*typed);
          return true;
        }
        return false;
      },
      list);
}

}  // namespace korvo::mv3d
