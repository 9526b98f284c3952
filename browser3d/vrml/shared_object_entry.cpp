/*
 * Keeps what is known of one shared object and passes it between the model and the browser. Update
 * compares a new record with the stored values and raises flags; nothing is sent until a pass
 * calls SendPose or SendAttributes. Fields are bound in two steps, first those of the SharedObject
 * node and then, once the model has loaded, those of the model. Events in the other direction
 * carry the handle, by which the controller finds the entry again.
 */
#include "browser3d/vrml/shared_object_entry.h"

#include "control/app/trace.h"
#include "platform/os/strings.h"

namespace korvo {
namespace {

/** The list ends at the first empty text, so an empty value survives only as a `standIn`. */
mv3d::MFString AttributeList(const CKorvoObjectRecord& record, const std::string& standIn) {
  mv3d::MFString list;
  for (const auto& [name, value] : record.attributes) {
    if (name.empty()) break;
    list.push_back(name);
    // With color = "red", size = "" and mass = "1", an empty standIn gives color, red, size and
    // stops there. A standIn of " " gives all six texts.
    if (value.empty() && standIn.empty()) break;
    list.push_back(value.empty() ? standIn : value);
  }
  return list;
}

void Rebind(mv3d::EventIn& field, const mv3d::NodePtr& node, std::string_view name) {
  // A field that the node lacks leaves the earlier binding in place, which is what lets a second
  // node override just some of them.
  if (mv3d::EventIn found = node->getEventIn(name)) field = std::move(found);
}

}  // namespace

// The id is padded to eight digits, so 42 becomes "o00000042". Unlike Update, the first attribute
// list replaces empty values with a blank and so runs on past them.
SharedObjectEntry::SharedObjectEntry(ModelKey key, SharedObjectId serviceId, const CKorvoObjectRecord& record,
                                     const ScenePose& at)
    : handle(key),
      objectId(serviceId),
      id(Format("o%08d", static_cast<std::int32_t>(serviceId))),
      url(record.worldUrl),
      name(record.name),
      attributes(AttributeList(record, " ")),
      pose(at) {}

void SharedObjectEntry::Update(const CKorvoObjectRecord& record, const ScenePose& at) {
  // A move of the user's that is yet to be reported is newer than anything that the model knows.
  if (at != pose && !flags.Has(SOF_SEND_POSITION)) {
    pose = at;
    flags.Set(SOF_SET_POSITION);
    TraceMessage("CKorvo3dCtrl: update object position for %s with handle %d \n", id.c_str(), handle);
  }
  // An empty action means no news, and the same action twice in a row is flagged once.
  if (!record.action3d.empty() && record.action3d != action) {
    action = record.action3d;
    flags.Set(SOF_SET_ACTION);
  }
  attributes = AttributeList(record, "");
  // The names have to be compared before the assignment below. A list that is not empty is flagged
  // at each update, even if nothing in it has changed.
  if (record.name != name || !attributes.empty()) flags.Set(SOF_SET_ATTRIBUTES);
  name = record.name;
}

void SharedObjectEntry::BindMovingFields(const mv3d::NodePtr& node, mv3d::EventOutObserver& observer) {
  Rebind(nodes.set_translation, node, "set_translation");
  Rebind(nodes.set_rotation, node, "set_rotation");
  Rebind(nodes.startMove, node, "startMove");
  // Position and rotation arrive under the same event code; OnObjectField tells them apart by the
  // type of the value.
  nodes.newPosition.Advise(node->getEventOut("newPosition"), observer, {EVC_OBJECT_FIELD, handle});
  nodes.newRotation.Advise(node->getEventOut("newRotation"), observer, {EVC_OBJECT_FIELD, handle});
  nodes.touchTime.Advise(node->getEventOut("touchTime"), observer, {EVC_TOUCH, handle});
  nodes.isOver.Advise(node->getEventOut("isOver"), observer, {EVC_TOUCH, handle});
}

// nodes.node must be set before this is called. Missing fields are traced and nothing more, so the
// object still goes into the scene.
void SharedObjectEntry::BindNode(mv3d::EventOutObserver& observer) {
  TraceMessage("Node is %s\n", nodes.node->getType().c_str());
  BindMovingFields(nodes.node, observer);

  const std::pair<const char*, bool> missingFields[] = {
      {"set_translation", !nodes.set_translation},
      {"set_rotation", !nodes.set_rotation},
      {"startMove", !nodes.startMove},
      {"translation_changed", !nodes.newPosition.source()},
      {"rotation_changed", !nodes.newRotation.source()},
      {"touchTime", !nodes.touchTime.source()},
  };
  for (const auto& [field, missing] : missingFields) {
    if (!missing) continue;
    TraceMessage(
        "VRML: could not access %s,\n object %s with handle %d will possibly not move, error code %d \n",
        field, id.c_str(), handle, 1);
  }
  if (!nodes.isOver.source())
    TraceMessage("VRML: could not access isOver for object %s with handle %d\n", id.c_str(), handle);
}

void SharedObjectEntry::BindModel(const mv3d::NodePtr& model, mv3d::EventOutObserver& observer) {
  // Kept ahead of the early return, since ReleaseObject needs the model to remove its shared
  // event, whatever type of node it is.
  nodes.model = model;
  const std::string& type = model->getType();
  TraceMessage("Node is %s\n", type.c_str());
  // These have a translation and a rotation of their own, which belong to the model's shape.
  if (type == "Transform" || type == "TextureTransform") return;

  BindMovingFields(model, observer);
  // These are looked up on the model alone, so they stay empty for one that returned above.
  Rebind(nodes.set_action, model, "set_action");
  Rebind(nodes.set_name, model, "set_name");
  Rebind(nodes.attributesFromServer, model, "attributesFromServer");
  nodes.attributesToServer.Advise(model->getEventOut("attributesToServer"), observer,
                                  {EVC_OBJECT_FIELD, handle});
}

void SharedObjectEntry::SendPose() const {
  TraceMessage("Node is %s\n", nodes.node->getType().c_str());
  // The first event may come back as a move, which would change the rest of the pose.
  const ScenePose at = pose;
  nodes.set_translation.setValue(at.position);
  nodes.set_rotation.setValue(at.rotation);
}

void SharedObjectEntry::SendAttributes() const {
  nodes.set_name.setValue(name);
  // An empty list is not sent, so the model keeps the attributes it was last given.
  if (!attributes.empty()) nodes.attributesFromServer.setValue(attributes);
}

}  // namespace korvo
