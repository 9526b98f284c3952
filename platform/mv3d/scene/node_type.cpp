/*
 * Finds the fields of a node type by name, going through them in order. Events may be spelled in
 * two ways, so their look-ups try the exact name first and then the name with its prefix or suffix
 * removed or added.
 */
#include "platform/mv3d/scene/node_type.h"

namespace korvo::mv3d {
namespace {

constexpr std::string_view kSetPrefix = "set_";
constexpr std::string_view kChangedSuffix = "_changed";

// A field that exists but does not pass `qualifies` counts as not found, which lets the caller try
// the other spelling.
int FindWhere(const NodeType& type, std::string_view name, bool (FieldDecl::*qualifies)() const) {
  const int field = type.Find(name);
  return field != kNoField && (type.fields[field].*qualifies)() ? field : kNoField;
}

}  // namespace

int NodeType::Find(std::string_view field) const {
  const FieldDecl* const first = fields.data();
  for (const FieldDecl *each = first, *end = first + fields.size(); each != end; ++each) {
    if (each->name.size() == field.size() && each->name == field) return static_cast<int>(each - first);
  }
  return kNoField;
}

int NodeType::FindEventIn(std::string_view event) const {
  if (const int exact = FindWhere(*this, event, &FieldDecl::receives); exact != kNoField) return exact;
  // `set_fraction` is tried as `fraction`, and `fraction` as `set_fraction`.
  const std::string other = event.starts_with(kSetPrefix) ? std::string(event.substr(kSetPrefix.size()))
                                                          : std::string(kSetPrefix).append(event);
  return FindWhere(*this, other, &FieldDecl::receives);
}

int NodeType::FindEventOut(std::string_view event) const {
  if (const int exact = FindWhere(*this, event, &FieldDecl::sends); exact != kNoField) return exact;
  // `value_changed` is tried as `value`, and `value` as `value_changed`.
  const std::string other = event.ends_with(kChangedSuffix)
                                ? std::string(event.substr(0, event.size() - kChangedSuffix.size()))
                                : std::string(event).append(kChangedSuffix);
  return FindWhere(*this, other, &FieldDecl::sends);
}

}  // namespace korvo::mv3d
