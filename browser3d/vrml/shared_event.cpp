/*
 * Turns shared events into text and back, and ties them to the fields of a node in the world. One
 * table, kSharedTypes, serves both sides: it gives the number of components that Parse requires
 * and the prefix from which the field names are built. A type that is missing from it cannot be
 * read, advised or delivered. To share another type, the table, ComponentWriter and ReadValue have
 * to be extended together.
 */
#include "browser3d/vrml/shared_event.h"

#include <array>
#include <span>

#include "platform/os/strings.h"

namespace korvo {
namespace {

using mv3d::FieldType;
using Components = std::span<const std::string_view>;

constexpr char kSeparator = '\r';

struct SharedType {
  FieldType type;
  std::string_view prefix;  ///< of the names of its two fields
  // The least number of components a text must have for this type; ReadValue indexes up to it
  // without a further test.
  std::size_t components;
};

constexpr SharedType kSharedTypes[] = {
    {FieldType::kSFBool, "bool", 1},         {FieldType::kSFColor, "color", 3},
    {FieldType::kSFFloat, "float", 1},       {FieldType::kSFInt32, "int32", 1},
    {FieldType::kSFRotation, "rotation", 4}, {FieldType::kSFString, "string", 1},
    {FieldType::kSFTime, "time", 1},         {FieldType::kSFVec2f, "vec2f", 2},
    {FieldType::kSFVec3f, "vec3f", 3},
};

// Takes a plain number because it may come from a received text; one that matches no row gives
// null.
const SharedType* FindSharedType(int number) {
  for (const SharedType& shared : kSharedTypes) {
    if (static_cast<int>(shared.type) == number) return &shared;
  }
  return nullptr;
}

struct ComponentWriter {
  using Text = std::optional<std::string>;

  Text operator()(bool value) const { return value ? "TRUE" : "FALSE"; }
  // A time since 1970 needs all of its digits.
  Text operator()(double value) const { return Format("%.17g", value); }
  Text operator()(float value) const { return Format("%e", value); }
  Text operator()(std::int32_t value) const { return std::to_string(value); }
  Text operator()(const std::string& value) const { return value; }
  Text operator()(const mv3d::Color& c) const { return Format("%g\r%g\r%g", c.r, c.g, c.b); }
  Text operator()(const mv3d::Rotation& r) const { return Format("%g\r%g\r%g\r%g", r.x, r.y, r.z, r.angle); }
  Text operator()(const mv3d::Vec2& v) const { return Format("%g\r%g", v.x, v.y); }
  Text operator()(const mv3d::Vec3& v) const { return Format("%g\r%g\r%g", v.x, v.y, v.z); }
  // Takes the types that have no overload of their own. For the others the overloads above win,
  // since a plain function is preferred to a template that fits equally well.
  Text operator()(const auto&) const { return std::nullopt; }
};

/** A text of several lines arrives in pieces, of which the later ones begin with their line feed. */
std::string Joined(std::string_view first, Components rest) {
  std::string text(first);
  for (const std::string_view piece : rest) text += piece;
  return text;
}

// There must be at least as many components as the table asks for, which Parse checks before it
// calls.
mv3d::Value ReadValue(FieldType type, Components components) {
  const auto number = [components](std::size_t i) {
    return static_cast<float>(LeadingDouble(components[i]));
  };
  // On its way a carriage return may have become a line break.
  const std::string_view text = components[0].substr(components[0].starts_with('\n') ? 1 : 0);
  switch (type) {
    // Any text other than exactly "TRUE" reads as false.
    case FieldType::kSFBool: return text == "TRUE";
    case FieldType::kSFTime: return LeadingDouble(text);
    case FieldType::kSFColor: return mv3d::Color{number(0), number(1), number(2)};
    case FieldType::kSFFloat: return number(0);
    case FieldType::kSFInt32: return LeadingInt(text);
    case FieldType::kSFRotation: return mv3d::Rotation{number(0), number(1), number(2), number(3)};
    // A string may itself contain separators, so all remaining pieces belong to it: "ab" and
    // "\ncd" become "ab\ncd".
    case FieldType::kSFString: return Joined(text, components.subspan(1));
    case FieldType::kSFVec2f: return mv3d::Vec2{number(0), number(1)};
    case FieldType::kSFVec3f: return mv3d::Vec3{number(0), number(1), number(2)};
    default: return {};
  }
}

}  // namespace

SharedEventRecord SharedEventRecord::Parse(std::string_view text) {
  std::vector<std::string_view> pieces = Split(text, kSeparator);
  // Empty pieces go before anything is counted, so two separators in a row act as one.
  std::erase(pieces, std::string_view());
  SharedEventRecord record;
  if (!pieces.empty()) record.name = pieces[0];
  constexpr std::size_t kNameAndType = 2;
  if (pieces.size() < kNameAndType) return record;

  const SharedType* shared = FindSharedType(LeadingInt(pieces[1]));
  const Components components = Components(pieces).subspan(kNameAndType);
  // A Vec3f sent as the pieces "door", its type number, "0", "1", "0" has three components after
  // the first two pieces and becomes {0, 1, 0}. With two components the record would keep its name
  // and have no value. Surplus components are ignored, except for strings.
  if (shared && components.size() >= shared->components) record.value = ReadValue(shared->type, components);
  return record;
}

std::optional<std::string> SharedEventRecord::ToText() const {
  const std::optional<std::string> components = std::visit(ComponentWriter(), value);
  // Testing here keeps a record that cannot be shared from going out as a name without a value.
  if (!components) return std::nullopt;
  return name + kSeparator + std::to_string(static_cast<int>(mv3d::TypeOf(value))) + kSeparator + *components;
}

// The name is read through the member node, because eventNode has been moved from by then. This
// relies on node being declared before name, since members are initialised in the order of their
// declaration.
SharedEventEntry::SharedEventEntry(mv3d::NodePtr eventNode, mv3d::EventOutObserver& observer)
    : node(std::move(eventNode)), name(node->getEventOut("name_changed").getValue<std::string>()) {
  for (const SharedType& shared : kSharedTypes) {
    // Looks for names such as "vec3fToServer" and subscribes to those the node has. The node's
    // address goes along with the subscription, to tell which node an event came from.
    if (const mv3d::EventOut source = node->getEventOut(std::string(shared.prefix) + "ToServer"))
      toServer.emplace_back().Advise(source, observer, {EVC_SHARED_EVENT, 0, node.get()});
  }
}

mv3d::EventIn SharedEventEntry::FromServer(FieldType type) const {
  const SharedType* shared = FindSharedType(static_cast<int>(type));
  // For a Vec3f this asks for "vec3fFromServer".
  return shared ? node->getEventIn(std::string(shared->prefix) + "FromServer") : mv3d::EventIn();
}

}  // namespace korvo
