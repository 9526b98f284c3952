#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

/** What the object service has told of one shared object. */
struct CKorvoObjectRecord {
  struct Attribute {
    std::string name;  ///< empty in a free slot
    std::string value;
  };

  /** Slots are never freed: an object that has seen this many further names takes no more. */
  static constexpr std::size_t kAttributeSlots = 9;

  struct Action {
    std::string code;  ///< begins with "a"
    std::string label;
  };

  std::string name;
  std::string worldUrl;  ///< its 3D model
  std::string action3d;  ///< a local action, "a3D...", on its way from a list to the 3D bridge
  std::array<Attribute, kAttributeSlots>
      attributes;        ///< the further ones, in the order in which they first arrived
  std::string position;  ///< see `CKorvoObjectMessage::ParsePosition`
  std::vector<Action> actions;
  std::string ownerId;  ///< the member's avatar id in hexadecimal; empty for public and own objects

  /** Files one received attribute where its name says. False when it needs a slot and none is left. */
  bool Store(std::string_view attribute, std::string_view value);

  /** The value of "NAM", "WRL", "POS" or a further attribute; empty when there is none. */
  std::string_view GetAttribute(std::string_view attribute) const;
};

}  // namespace korvo
