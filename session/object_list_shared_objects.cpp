// The shared objects, which the object service announces through the public chat.

#include <cmath>

#include "control/app/trace.h"
#include "session/object_list.h"

namespace korvo {
namespace {

// Keeps records of the shared objects and tells the lists and 3D views when one appears, changes
// or goes. ParseObjectMessage takes an announcement apart and treats its objects one by one as
// listed, moved or deleted. kHandleObjectNotListed links these cases: a first listing and a
// deletion set it, and a complete listing reads it to choose between new and changed. Requests
// travel the other way, as commands through the public chat.
constexpr float kDropDistance = 3.0F;
constexpr float kHalfTurn = 3.14F;

}  // namespace

void CKorvoObjectList::ParseObjectMessage(std::string_view text) {
  const std::optional<CKorvoObjectMessage> message = CKorvoObjectMessage::Parse(text);
  // Text that is no object message is dropped without a trace.
  if (!message) return;
  for (const CKorvoObjectMessage::Object& object : message->objects) {
    switch (message->operation) {
      case CKorvoObjectMessage::Operation::kList: ApplyListedObject(*message, object); break;
      // A move leaves the record as it is and reaches only the 3D views.
      case CKorvoObjectMessage::Operation::kMove:
        NotifyWithFlag(kHandleObjectMoving, kListenObjects3d, WM_KORVO_OBJ_CHANGED, FindHandle(object.id),
                       kSent);
        break;
      case CKorvoObjectMessage::Operation::kDelete:
        ApplyDeletedObject(ListenerKindOf(*message), FindHandle(object.id));
        break;
    }
  }
}

// Public scope wins over any owner. Otherwise an empty owner, or the id of the user's own avatar,
// means an own object; another id means a member's.
CKorvoListenerKind CKorvoObjectList::ListenerKindOf(const CKorvoObjectMessage& message) const {
  if (message.scope == CKorvoObjectMessage::Scope::kPublic) return kListenPublicObjects;
  const bool own =
      message.ownerId.empty() || message.ownerId == CKorvoObjectMessage::FormatId(GetAvatarId(ownAvatar_));
  return own ? kListenOwnObjects : kListenMemberObjects;
}

/** Only public objects stand in the world. */
void CKorvoObjectList::NotifyObjectViews(CKorvoListenerKind kind, UINT message, ModelKey key) {
  NotifyListeners(kind, message, key, kSent);
  if (kind == kListenPublicObjects) NotifyListeners(kListenObjects3d, message, key, kSent);
}

// An object may arrive in parts. A first part that is not complete creates the handle and stores
// its attributes in silence; a second one that is complete adds the rest and sends a single
// WM_KORVO_OBJ_NEW.
void CKorvoObjectList::ApplyListedObject(const CKorvoObjectMessage& message,
                                         const CKorvoObjectMessage::Object& object) {
  ModelKey key = FindHandle(object.id);
  if (key == 0) {
    key = AddHandle(object.id);
    SetAvatarInfo(key);
    SetHandleFlag(key, kHandleObjectNotListed, true);
  }
  CKorvoObjectRecord* record = GetHandleInfo(key);
  if (!record) return;
  record->ownerId = message.ownerId;
  for (const auto& [name, value] : object.attributes) {
    // An attribute that finds no room is traced and lost; the others are still stored.
    if (record->Store(name, value)) continue;
    TraceMessage("CKorvoObjectList::Error: too many attributes for %s, <%s,%s>\n", record->name.c_str(),
                 name.c_str(), value.c_str());
  }
  if (!object.complete) return;
  const bool isNew = TestHandleFlag(key, kHandleObjectNotListed);
  NotifyObjectViews(ListenerKindOf(message), isNew ? WM_KORVO_OBJ_NEW : WM_KORVO_OBJ_CHANGED, key);
}

/** The record stays, since the object has usually just changed hands and is listed again at once. */
void CKorvoObjectList::ApplyDeletedObject(CKorvoListenerKind kind, ModelKey key) {
  NotifyObjectViews(kind, WM_KORVO_OBJ_PREDELETE, key);
  // Makes the next complete listing count as new, since the views have just been told that the
  // object is gone.
  SetHandleFlag(key, kHandleObjectNotListed, true);
  // The actions of the old listing must not mix with those of the next.
  if (CKorvoObjectRecord* record = GetHandleInfo(key)) record->actions.clear();
}

void CKorvoObjectList::RequestSceneObjectList() {
  TraceMessage("CKorvoObjectList::RequestSceneObjectList() called\n");
  SendPublicCommand(CHATCMD_OBJREQUEST,
                    *CKorvoObjectMessage::ListRequest(CKorvoObjectMessage::Scope::kPublic, "", {}));
}

void CKorvoObjectList::SendObjectRequest(const std::string& request) {
  // Without a public chat window there is no way to the service, and the request is dropped.
  if (GetPublicChatWindow()) SendPublicCommand(CHATCMD_OBJREQUEST, request);
}

// Only asks the service for the change. The record keeps its old position until a listing brings
// the new one.
void CKorvoObjectList::OnObjectMoved(ModelKey key, const WorldPose& pose) {
  TraceMessage("CKorvoObjectList::OnObjectMoved( %f, %f, %f, %f, %f, %f, %f ) called\n", pose.x, pose.y,
               pose.z, pose.axisX, pose.axisY, pose.axisZ, pose.angle);
  if (GetHandleType(key) != kHandleTagObject) return;
  const std::string position = CKorvoObjectMessage::FormatPosition(pose);
  if (const auto request = CKorvoObjectMessage::SetAttributeRequest(GetObjectId(key), "POS", position)) {
    SendObjectRequest(*request);
  }
}

int CKorvoObjectList::GetObjectPosition(ModelKey key, WorldPose& pose) const {
  const CKorvoObjectRecord* record = GetHandleInfo(key);
  // A shared object must have a record, but any other known handle without one yields a default
  // pose and 0. On -1 the pose is left untouched.
  if (!HasHandle(key) || (GetHandleType(key) == kHandleTagObject && !record)) return -1;
  pose = record ? CKorvoObjectMessage::ParsePosition(record->position) : WorldPose();
  return 0;
}

int CKorvoObjectList::GetMyPosition(WorldPose& pose) const {
  if (!HasHandle(ownAvatar_)) return -1;
  // Cleared first, so that without a known position the result is still defined: x 0, z 3 and
  // angle 3.14.
  pose = {};
  GetAvatarPosition(ownAvatar_, pose);
  // Places a point 3 units from the avatar and turns it by half a turn. With axisY 1 and angle
  // 1.57, x grows by about 3, z hardly changes and the angle becomes 4.71. The offsets use the old
  // angle, so it is turned last.
  pose.x += (pose.axisY > 0 ? kDropDistance : -kDropDistance) * std::sin(pose.angle);
  pose.z += kDropDistance * std::cos(pose.angle);
  // Adds or subtracts, so that the angle stays within one turn: 4 becomes 0.86, not 7.14.
  pose.angle += pose.angle < kHalfTurn ? kHalfTurn : -kHalfTurn;
  return 0;
}

std::string CKorvoObjectList::GetObjectWorldUrl(ModelKey key) const {
  const CKorvoObjectRecord* record = GetHandleInfo(key);
  return record ? record->worldUrl : "";
}

void CKorvoObjectList::DropSharedObject(ModelKey key) {
  // The kind follows from a message, which is not at hand here, so all three lists are told.
  for (const CKorvoListenerKind kind : {kListenPublicObjects, kListenOwnObjects, kListenMemberObjects}) {
    NotifyListeners(kind, WM_KORVO_OBJ_PREDELETE, key, kSent);
  }
  // Reads the world address from the record, so it has to come before RemoveHandle.
  if (!GetObjectWorldUrl(key).empty()) NotifyListeners(kListenObjects3d, WM_KORVO_OBJ_PREDELETE, key, kSent);
  RemoveHandle(key);
}

// With false only the shared objects go, as when a place is left; with true, after the loss of the
// server, avatars, groups and scenes go too.
void CKorvoObjectList::OnObjectPreDelete(bool all) {
  TraceMessage("CKorvoObjectList::OnObjectPreDelete() called\n");
  if (ListTabs* lists = GetListManager()) {
    lists->ResetObjectRequest(kTabPublicObjects);
    lists->ResetObjectRequest(kTabOwnObjects);
  }
  // Each pass removes a handle, so KeysOf has to deliver keys that do not depend on the records
  // staying in place.
  for (const ModelKey key : records_.KeysOf(kHandleTagObject)) DropSharedObject(key);
  if (!all) return;

  for (const ModelKey key : records_.KeysOf(kHandleAvatar)) {
    // The own avatar keeps its key, and FileOwnAvatar tries to give it the new object after the
    // next entry.
    if (key != ownAvatar_) DropAvatar(key);
  }
  for (const ModelKey key : records_.KeysOf(kHandleGroup)) {
    if (key != publicGroup_) DropGroup(key);
  }
  for (const ModelKey key : records_.KeysOf(kHandleScene)) DropScene(key);
  // Its handle is gone, and 0 makes GetBrowserType fall back on the stored 3D scene.
  currentScene_ = 0;
}

}  // namespace korvo
