#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "browser3d/flag_set.h"
#include "browser3d/vrml/fields.h"
#include "browser3d/vrml/pose.h"

namespace korvo {

enum AvatarFlag : std::uint32_t {
  AVF_IN_SCENE = 0x0001,
  AVF_REPLACE = 0x0004,  ///< its twin has loaded
  AVF_VISIBLE = 0x0008,
  AVF_SHOW_CHANGED = 0x0010,
  AVF_PLACED = 0x0020,  ///< its position has been read
  AVF_FREE = 0x0040,
  AVF_PREDELETE = 0x0080,
  AVF_MOVE = 0x0100,
  AVF_HOVER_ON = 0x0200,
  AVF_HOVER_OFF = 0x0400,
  AVF_BEAM = 0x1000,
  AVF_WRAP = 0x2000,  ///< the twin's model cannot move and hide itself
  AVF_INLINE_MADE = 0x4000,
  AVF_RESET = 0x8000,
};

/** All that an avatar holds of the browser's. Any of it may be empty. */
struct AvatarNodes {
  mv3d::NodePtr node;  ///< a wrapper, or the root of the model's Inline

  // Of the wrapper, or of a model that has the avatar interface.
  mv3d::EventIn translation, rotation, set_whichChoice;
  Subscription touchTime, isOver;

  // Of the wrapper's TimeSensor and PositionInterpolator.
  mv3d::EventIn set_enabled, set_startTime, set_stopTime, set_key, set_keyValue;
  mv3d::EventOut fraction_changed, value_changed;

  // Of the model and its Inline.
  std::vector<mv3d::EventIn> gestures;
  mv3d::EventIn set_gesture, set_chatGesture;
  Subscription children_changed;
};

/** Another member in the scene. While their own model loads there is a second entry for it, the twin. */
struct AvatarEntry {
  static constexpr int kGestureCount = 64;
  static constexpr float kEyeHeight = 1.75F;
  /** As the current angle: the avatar has never been placed, so there is nowhere to glide from. */
  static constexpr float kUnknownAngle = 12.566F;

  AvatarEntry(ModelKey key, std::string nickname) : handle(key), name(std::move(nickname)) {}

  /** Binds the fields of a node made from `AvatarWrapperTemplate`, and returns its LOD. */
  mv3d::NodePtr BindWrapper(const mv3d::NodePtr& wrapper, mv3d::EventOutObserver& observer);
  /** Binds what the loaded model offers. False when it needs a wrapper. */
  bool BindModel(const mv3d::NodePtr& model, mv3d::EventOutObserver& observer);
  /** Stops the events of its sensor and its Inline. */
  void Unadvise();
  /** Lets go of everything in the browser. */
  void Clear();
  void TakeNodes(AvatarEntry& other);
  /** Forgets where and how it was shown, but not who it is or where it should be. */
  void Reset();

  /** Notes that it is to appear or vanish. */
  void SetVisible(bool visible);
  /** Tells the node whether it is visible. */
  void ShowOrHide() const;
  /** Puts it at its target at once. */
  void Place();
  /** Lays the way to its target, which `StartClock` then sends it along. */
  void PlanGlide();
  void StartClock(double time);
  bool CanGlide() const { return nodes.set_keyValue && current.rotation.angle != kUnknownAngle; }

  bool HasGesture(int number) const;
  void PlayGesture(int number, double time) const;
  /** What does not fit into one pass is dropped. */
  void QueueChatLine(const std::string& text);
  void SendChatLines();

  const ModelKey handle;
  const std::string name;
  std::array<std::string, 2> urls;  ///< of its model, in the order to try
  FlagSet flags = AVF_VISIBLE;
  ScenePose current = {{0, kEyeHeight, 0}, {0, 1, 0, kUnknownAngle}};
  ScenePose target = {{0, kEyeHeight, 0}};
  double lastMoveTime = 0;
  std::optional<int> gesture;  ///< to play at the next pass
  mv3d::MFString chatLines;
  AvatarNodes nodes;

 private:
  void BindGestures(const mv3d::NodePtr& model);
  void WatchPointer(const mv3d::NodePtr& sensor, mv3d::EventOutObserver& observer);
  mv3d::EventIn GestureSlot(int number) const;
  void TakeTargetPose();
};

}  // namespace korvo
