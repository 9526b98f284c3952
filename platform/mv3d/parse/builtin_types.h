#pragma once

#include <optional>

#include "platform/mv3d/scene/node_type.h"

namespace korvo::mv3d {

/** The standard node type of that name, or null. */
NodeTypePtr BuiltinType(std::string_view name);

/** A type from its fields, written as in a PROTO's interface but without initial values for nodes. */
NodeTypePtr DeclareType(std::string_view name, Kind kind, std::string_view fields);

std::optional<Access> AccessNamed(std::string_view keyword);

}  // namespace korvo::mv3d
