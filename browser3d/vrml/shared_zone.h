#pragma once

#include <vector>

#include "browser3d/vrml/fields.h"

namespace korvo {

/** How a world wants avatars, or objects, to be treated. Each field may be empty. */
struct ZoneResidents {
  mv3d::EventIn add, remove;      ///< told of each node that enters or leaves the scene
  mv3d::EventOut levels, ranges;  ///< stand-ins for distant ones, and the distances
};

/** The fields of the node through which a world takes part in the community. A world declares only those that
 *  it needs, and without a zone all are empty. */
struct SharedZone {
  SharedZone() = default;
  /** Binds the fields, and advises the zone's signals. */
  SharedZone(mv3d::NodePtr zone, mv3d::EventOutObserver& observer);

  mv3d::NodePtr node;
  ZoneResidents avatars, objects;
  mv3d::EventIn myAvatarGestureFromServer, set_groupChatName, set_groupChat, set_groupChatAvatar;
  std::vector<Subscription> signals;
};

}  // namespace korvo
