#pragma once

#include <span>
#include <string_view>

#include "platform/mv3d/value.h"

namespace korvo::mv3d {

template <class T>
inline constexpr bool kIsList = false;
template <class T>
inline constexpr bool kIsList<std::vector<T>> = true;

/** kNone for a name that is no field type. */
FieldType FieldTypeNamed(std::string_view name);
std::string_view NameOf(FieldType type);
Value DefaultValue(FieldType type);

inline bool HoldsNodes(FieldType type) { return type == FieldType::kSFNode || type == FieldType::kMFNode; }

/** The nodes of an SFNode or MFNode value, none of them null. */
std::span<const NodePtr> NodesIn(const Value& value);

std::size_t ListLength(const Value& value);
/** The memory that a value holds outside itself. */
std::size_t HeapBytes(const Value& value);

/** Drops the null nodes of a list. False for what no field may hold: a number that is not finite, a list that
 * is too long, or an image whose pixels do not fill it. */
bool MakeValid(Value& value);

/** False unless `list` is a list of what `element` is. */
bool SetElement(Value& list, std::size_t index, Value element);

}  // namespace korvo::mv3d
