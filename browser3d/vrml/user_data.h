#pragma once

#include <cstdint>

#include "platform/mv3d/node.h"
#include "session/model_keys.h"

namespace korvo {

/** What an eventOut of the browser means to the bridge. */
enum EventCode : std::uint8_t {
  EVC_WORLD_URL = 1,
  EVC_TOUCH = 4,
  EVC_AVATAR_CHILDREN = 14,
  EVC_MY_AVATAR_URL = 16,
  EVC_SHARED_EVENT = 17,
  EVC_SEND_TO_CHAT = 18,
  EVC_SEND_TO_MY_CHAT = 19,
  EVC_MY_GESTURE = 20,
  EVC_OBJECT_CHILDREN = 23,
  EVC_OBJECT_FIELD = 24,
  EVC_EVENTS_ADDED = 25,
  EVC_EVENTS_REMOVED = 26,
  EVC_BROWSER_EVENT = 27,
  EVC_SHARED_ZONE = 28,
};

/** The tag that comes back with each event of an advised eventOut. */
class CKorvoUserData : public mv3d::UserData {
 public:
  CKorvoUserData(EventCode code, ModelKey handle = 0, const mv3d::Node* extra = nullptr)
      : code_(code), handle_(handle), extra_(extra) {}

  EventCode GetEventCode() const { return code_; }
  /** The avatar or object concerned; 0 for the bridge's own events. */
  ModelKey GetHandle() const { return handle_; }
  /** The node of a shared event. It only serves as a key. */
  const mv3d::Node* GetExtra() const { return extra_; }

 private:
  EventCode code_;
  ModelKey handle_;
  const mv3d::Node* extra_;
};

}  // namespace korvo
