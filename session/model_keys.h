#pragma once

#include <cstdint>

// How the views name and classify what is in the model.

namespace korvo {

/** Names a scene, avatar, group, peer or shared object for as long as the model holds it. 0 is none. */
using ModelKey = std::uint16_t;

enum CKorvoHandleType {
  kHandleNone = -1,  ///< the key is not in the model
  kHandleAvatar = 0,
  kHandleScene = 2,
  kHandleGroup = 3,
  kHandlePeer = 5,       ///< a private chat
  kHandleTagObject = 6,  ///< a shared object of the object service
};

/** What a window may listen to. */
enum CKorvoListenerKind {
  kListenAvatars3d = 0,
  kListenAvatars = 1,
  kListenScenes = 2,
  kListenGroups = 3,
  kListenCards = 4,  ///< never notified
  kListenPeers = 5,
  kListenObjects3d = 6,
  kListenPublicObjects = 7,
  kListenOwnObjects = 8,
  kListenMemberObjects = 9,
};

inline constexpr int kListenerKindCount = 10;

/** The bits of a record's flag word. "Around" marks those that are set only for one notification. */
enum CKorvoHandleFlag : std::uint32_t {
  kHandleMenuWanted = 0x2,  ///< set by a 3D view before WM_KORVO_UI_VIEWEVENT; the model clears it
  kHandleHovered = 0x4,     ///< set and cleared by a 3D view
  kHandlePicked = 0x8,      ///< set by a 3D view before WM_KORVO_UI_VIEWEVENT; the model clears it
  kHandleUrlAsked = 0x40,   ///< on a place: the model asked for its address of its own accord
  kHandleTyping = 0x80,     ///< on the current scene: the user is typing
  kHandleIgnored = 0x100,
  kHandleIgnoreEnded = 0x200,         ///< around the change that ends an ignore
  kHandleLocate = 0x400,              ///< beam there; a 3D view clears it on an avatar, around on an object
  kHandleCalling = 0x800,             ///< a private call to this avatar is pending
  kHandleMoved = 0x1000,              ///< a 3D view clears it
  kHandleDefinitionChanged = 0x2000,  ///< a 3D view clears it
  kHandleOutsideHorizon = 0x4000,
  kHandleInsideHorizon = 0x8000,
  kHandleObjectMoving = 0x10000,     ///< around
  kHandleObjectNotListed = 0x20000,  ///< no list shows the object, so it is announced as new
  kHandleGroupText = 0x100000,       ///< around
  kHandleMemberJoined = 0x200000,    ///< around
  kHandleMemberLeft = 0x400000,      ///< around; also when the user left
  kHandleMemberListKnown = 0x800000,
  kHandleModerated = 0x1000000,
  kHandleGesture = 0x2000000,      ///< around; `GetGesture` has it
  kHandlePrivateText = 0x4000000,  ///< around
  kHandleWhisperWindow = 0x80000000,
};

}  // namespace korvo
