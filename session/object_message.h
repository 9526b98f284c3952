#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "session/world_pose.h"

namespace korvo {

/** The object service's name for a shared object. */
using SharedObjectId = std::uint32_t;

/** The texts exchanged with the object service: one that came in CHATCMD_OBJMESSAGE, parsed, and the
 *  writers of those that go out in CHATCMD_OBJREQUEST. Lengths are two hexadecimal digits, counts two
 *  decimal ones. */
struct CKorvoObjectMessage {
  enum class Operation { kList, kMove, kDelete };
  enum class Scope : char { kPublic = 'p', kMember = 'm' };

  struct Object {
    SharedObjectId id = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  ///< names and values; lists only
    bool complete = true;  ///< false when the text ended among its attributes
  };

  Operation operation = Operation::kList;
  Scope scope = Scope::kPublic;
  std::string ownerId;  ///< empty for the public and the own objects
  std::vector<Object> objects;

  /** Nothing for an unknown operation or scope. A text that is cut short gives what stood before the cut,
   *  and a cut-off value as far as it goes. */
  static std::optional<CKorvoObjectMessage> Parse(std::string_view text);

  // Each writer gives nothing when one of its texts is too long for a two-digit length.

  /** Asks for the names and actions of the objects in a scope, for public ones also model and position,
   *  and for the attributes in `tags`. */
  static std::optional<std::string> ListRequest(Scope scope, std::string_view ownerId,
                                                const std::vector<std::string>& tags);
  static std::optional<std::string> SetAttributeRequest(SharedObjectId id, std::string_view name,
                                                        std::string_view value);
  static std::optional<std::string> ActionRequest(SharedObjectId id, std::string_view code,
                                                  std::string_view label);
  /** The text after its length. */
  static std::optional<std::string> Field(std::string_view text);

  /** Eight lower-case hexadecimal digits, as owners and objects are named. */
  static std::string FormatId(std::uint32_t id);
  /** The "POS" attribute: seven numbers between commas, a zero written as nothing. */
  static std::string FormatPosition(const WorldPose& pose);
  /** A field that holds no finite number keeps the default of `WorldPose`. The exception is an empty axis y
   *  beside another axis component: that is a zero. */
  static WorldPose ParsePosition(std::string_view text);
};

}  // namespace korvo
