#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "browser3d/vrml/fields.h"

namespace korvo {

/** A shared event as it travels: its name, the number of its field type and the components of its value, with
 * a carriage return between each two. */
struct SharedEventRecord {
  std::string name;
  mv3d::Value value;  ///< holds nothing for an unknown type, or when components are missing

  static SharedEventRecord Parse(std::string_view text);
  /** Nothing for a type that cannot be shared. */
  std::optional<std::string> ToText() const;
};

/** A node whose ToServer events arrive at the FromServer eventIns of its like in every member's world. */
struct SharedEventEntry {
  /** Advises the node's eventOuts, and takes its name. */
  SharedEventEntry(mv3d::NodePtr eventNode, mv3d::EventOutObserver& observer);

  /** The eventIn that takes values of this type; empty when the node has none. */
  mv3d::EventIn FromServer(mv3d::FieldType type) const;

  mv3d::NodePtr node;
  std::string name;
  std::vector<Subscription> toServer;
};

}  // namespace korvo
