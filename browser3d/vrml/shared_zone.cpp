/*
 * Looks up the fields of a zone node by name once, so that the bridge can send and listen through
 * members, and advises the signals in the table, each with the code that tells the observer which
 * one fired.
 */
#include "browser3d/vrml/shared_zone.h"

namespace korvo {
namespace {

constexpr std::pair<std::string_view, EventCode> kSignals[] = {
    {"myAvatarURL_changed", EVC_MY_AVATAR_URL}, {"sendToMyChat", EVC_SEND_TO_MY_CHAT},
    {"sendToChat", EVC_SEND_TO_CHAT},           {"myAvatarGestureToServer", EVC_MY_GESTURE},
    {"events_added", EVC_EVENTS_ADDED},         {"events_removed", EVC_EVENTS_REMOVED},
};

}  // namespace

// The zone must not be null. It is moved into `node`, which is declared first, so the other
// initialisers have to read `node` and no longer `zone`.
SharedZone::SharedZone(mv3d::NodePtr zone, mv3d::EventOutObserver& observer)
    : node(std::move(zone)),
      avatars{node->getEventIn("addAvatars"), node->getEventIn("removeAvatars"),
              node->getEventOut("avatarLOD_changed"), node->getEventOut("avatarRange_changed")},
      objects{node->getEventIn("addObjects"), node->getEventIn("removeObjects"),
              node->getEventOut("objectLOD_changed"), node->getEventOut("objectRange_changed")},
      myAvatarGestureFromServer(node->getEventIn("myAvatarGestureFromServer")),
      set_groupChatName(node->getEventIn("set_groupChatName")),
      set_groupChat(node->getEventIn("set_groupChat")),
      set_groupChatAvatar(node->getEventIn("set_groupChatAvatar")) {
  for (const auto& [name, code] : kSignals)
    signals.emplace_back().Advise(node->getEventOut(name), observer, code);
}

}  // namespace korvo
