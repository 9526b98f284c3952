#pragma once

#include <string>

#include "browser3d/flag_set.h"
#include "browser3d/vrml/fields.h"
#include "browser3d/vrml/pose.h"
#include "session/object_message.h"
#include "session/object_record.h"

namespace korvo {

enum SharedObjectFlag : std::uint32_t {
  SOF_MAKE = 0x0001,
  SOF_MADE = 0x0002,  ///< its model is loading
  SOF_LIVE = 0x0004,
  SOF_DELETE = 0x0008,
  SOF_GONE = 0x0010,
  SOF_SEND_POSITION = 0x0020,  ///< the user has moved it
  SOF_START_MOVE = 0x0040,
  SOF_BEAM = 0x0080,
  SOF_SET_POSITION = 0x0100,  ///< somebody else has
  SOF_HOVER_ON = 0x0200,
  SOF_HOVER_OFF = 0x0400,
  SOF_SET_ACTION = 0x1000,
  SOF_SET_ATTRIBUTES = 0x2000,
};

/** All that a shared object holds of the browser's. Any of it may be empty. */
struct SharedObjectNodes {
  mv3d::NodePtr node;   ///< the SharedObject
  mv3d::NodePtr model;  ///< the first node of its model, which is a shared event too
  mv3d::EventIn set_translation, set_rotation, startMove, set_action, set_name, attributesFromServer;
  Subscription newPosition, newRotation, touchTime, isOver, attributesToServer, children_changed;
};

/** A public object in the scene. */
struct SharedObjectEntry {
  SharedObjectEntry(ModelKey key, SharedObjectId id, const CKorvoObjectRecord& record, const ScenePose& at);

  /** Takes over what has changed, and flags it for the next passes. */
  void Update(const CKorvoObjectRecord& record, const ScenePose& at);

  /** Binds the fields of the SharedObject, and traces those that it lacks. */
  void BindNode(mv3d::EventOutObserver& observer);
  /** Each field that the loaded model has itself takes the place of the SharedObject's. */
  void BindModel(const mv3d::NodePtr& model, mv3d::EventOutObserver& observer);
  /** Lets go of everything in the browser. */
  void Clear() { nodes = {}; }

  void SendPose() const;
  void SendAttributes() const;

  const ModelKey handle;
  const SharedObjectId objectId;
  const std::string id;  ///< its name in the world, and that of its shared event
  const std::string url;
  std::string name;
  std::string action;
  mv3d::MFString attributes;  ///< names and values in turn
  ScenePose pose;
  FlagSet flags = SOF_MAKE | SOF_SET_ATTRIBUTES;
  SharedObjectNodes nodes;

 private:
  void BindMovingFields(const mv3d::NodePtr& node, mv3d::EventOutObserver& observer);
};

}  // namespace korvo
