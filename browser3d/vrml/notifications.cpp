// What the model tells about avatars and shared objects.

#include "browser3d/bounded_queue.h"
#include "browser3d/vrml/korvo_3d_ctrl.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"

namespace korvo {

// The handlers called from here use m_objectList without testing it again, so they depend on the
// test made first. A scene key other than the current one is passed over without a trace.
void CKorvo3dCtrl::OnObjectNew(ModelKey key) {
  if (!m_objectList) return;
  switch (m_objectList->GetHandleType(key)) {
    case kHandleAvatar: return OnAvatarNew(key);
    case kHandleTagObject: return OnSharedObjectNew(key);
    case kHandleScene:
      if (key == m_objectList->GetCurrentSceneKey()) ShowScene(key);
      return;
    default: TraceMessage("CKorvo3dCtrl: received AvatarNew with invalid handle %d \n", key);
  }
}

void CKorvo3dCtrl::OnAvatarNew(ModelKey key) {
  const std::string name = m_objectList->GetHandleName(key);
  // The user's own avatar gets no entry in m_avatars. Its definition and name are just remembered:
  // OnWorldLoaded sends the definition once the eventIn is found, and DefineOwnAvatar compares
  // both with newer values.
  if (key == m_objectList->GetOwnAvatarKey()) {
    m_myAvatarUrl = m_objectList->GetAvatarDefinition(key);
    m_myName = name;
    return;
  }
  TraceMessage("CKorvo3dCtrl: received AvatarNew for %s with handle %d \n", name.c_str(), key);
  // Where no pass runs, an avatar that has left can linger until its key comes round again.
  if (const auto stale = m_avatars.find(key); stale != m_avatars.end()) {
    // The entry has to be freed while it still exists, so this comes before the erase. Without the
    // erase, try_emplace would find the key taken and hand back the old entry with its old name.
    FreeAvatar(stale->second);
    m_avatars.erase(stale);
  }
  AvatarEntry& entry = m_avatars.try_emplace(key, key, name).first->second;
  // A member who is already being ignored starts out hidden; OnAvatarUpdate decides when to show
  // the avatar again.
  if (m_objectList->TestHandleFlag(key, kHandleIgnored)) entry.SetVisible(false);
  TraceMessage("CKorvo3dCtrl: added Avatar entry for %s with handle %d \n", name.c_str(), key);
}

void CKorvo3dCtrl::OnSharedObjectNew(ModelKey key) {
  const CKorvoObjectRecord* record = m_objectList->GetHandleInfo(key);
  if (!record) return TraceMessage("CKorvo3dCtrl: received ObjectNew with invalid handle %d \n", key);
  // FindObject passes over entries marked for deletion. An object that returns before its old
  // entry is released therefore gets a second entry with the same handle, and the old one is left
  // to finish its removal.
  if (SharedObjectEntry* known = FindObject(key)) {
    // While no list shows an object, each of its changes is announced as new.
    TraceMessage("CKorvo3dCtrl: object already added with handle %d \n", key);
    return known->Update(*record, ObjectPose(key));
  }
  m_objects.emplace_back(key, m_objectList->GetObjectId(key), *record, ObjectPose(key));
}

// A single avatar or object is just marked here, and the passes do the work in the browser later;
// for an object that is ProcessObject. FindObject asks the model for the type of the handle, so
// the model must still know the key while this runs.
void CKorvo3dCtrl::OnObjectDelete(ModelKey key) {
  if (!m_objectList) return;
  if (AvatarEntry* avatar = FindAvatar(key)) {
    avatar->flags.Set(AVF_PREDELETE);
  } else if (SharedObjectEntry* object = FindObject(key)) {
    object->flags.Set(SOF_DELETE);
  } else if (key == m_objectList->GetCurrentSceneKey() && m_browser) {
    RemoveAllAvatars();
    ClearQueues();
  }
}

// The order of the tests matters: the user's own avatar is caught before the general avatar case,
// so it never reaches OnAvatarUpdate. Keys that the model does not have end at the trace.
void CKorvo3dCtrl::OnObjectUpdate(ModelKey key, std::uint32_t flags) {
  if (!m_objectList) return;
  if (!m_objectList->HasHandle(key)) {
    TraceMessage("CKorvo3dCtrl: received object update with invalid handle %d \n", key);
  } else if (key == m_objectList->GetOwnAvatarKey()) {
    if (flags & kHandleGesture) OnOwnGesture();
  } else if (key == m_objectList->GetCurrentSceneKey()) {
    // An update without kHandleTyping counts as the end of typing, since the flag is passed on as
    // a plain yes or no.
    OnSceneUpdate(key, (flags & kHandleTyping) != 0);
  } else if (m_objectList->GetHandleType(key) == kHandleAvatar) {
    if (flags & kHandleGesture) OnMemberGesture(FindAvatar(key));
    OnAvatarUpdate(key);
  } else if (SharedObjectEntry* object = FindObject(key)) {
    OnSharedObjectUpdate(*object);
  }
}

// One gesture message carries either a shared event or the number of a text gesture, and its type
// decides which. The number goes to the browser's eventIn and also to the zone's, where the zone
// has one.
void CKorvo3dCtrl::OnOwnGesture() {
  char type = 0;
  std::string payload;
  m_objectList->GetGesture(type, payload);
  if (type == CHATCMD_GESTURE) OnOwnSharedEvent(payload);
  if (type != CHATCMD_TEXTGESTURE) return;

  const std::int32_t number = LeadingInt(payload);
  if (m_browserEvents.set_myAvatarGesture.setValue(number)) TraceMessage("set my gesture %d \n", number);
  if (const mv3d::EventIn toZone = m_sharedZone.myAvatarGestureFromServer) {
    TraceMessage("set my gesture from server %d \n", number);
    toZone.setValue(number);
  }
}

/** `entry` is null for a member without a body, who can still send shared events. */
void CKorvo3dCtrl::OnMemberGesture(AvatarEntry* entry) {
  char type = 0;
  std::string payload;
  m_objectList->GetGesture(type, payload);
  // The event is queued, not delivered, and this happens before the test for a body, because a
  // member without an entry can send one too.
  if (type == CHATCMD_GESTURE) Enqueue(m_serverSharedEvents, payload);
  if (type != CHATCMD_TEXTGESTURE || !entry) return;

  const int number = LeadingInt(payload);
  TraceMessage("VRML: received avatargesture for %s with handle %d, gesture =%d \n", entry->name.c_str(),
               entry->handle, number);
  // A number that this avatar has no gesture for leaves the earlier value of gesture as it was.
  if (entry->HasGesture(number)) entry->gesture = number;
}

void CKorvo3dCtrl::OnAvatarUpdate(ModelKey key) {
  AvatarEntry* entry = FindAvatar(key);
  if (!entry) return;
  const auto is = [this, key](CKorvoHandleFlag flag) { return m_objectList->TestHandleFlag(key, flag); };
  if (is(kHandleDefinitionChanged)) {
    ReadAvatarUrls(*entry);
    // Clearing the flag once the URLs are read keeps later updates from reading them again until
    // the definition changes anew.
    m_objectList->ClearHandleFlag(key, kHandleDefinitionChanged);
  }
  // Hiding takes one flag, but showing takes two: the ignoring must have ended and the avatar must
  // be inside the horizon. An avatar whose ignoring ends outside the horizon stays hidden until an
  // update finds both flags set.
  if (entry->flags.Has(AVF_VISIBLE)) {
    if (is(kHandleIgnored)) entry->SetVisible(false);
  } else if (is(kHandleIgnoreEnded) && is(kHandleInsideHorizon)) {
    entry->SetVisible(true);
  }
}

void CKorvo3dCtrl::ReadAvatarUrls(AvatarEntry& entry) const {
  std::string defaultWorld;
  // The call fills three URLs, but an avatar has use for two, so the third goes into a local that
  // is dropped.
  m_objectList->GetAvatarUrls(entry.handle, entry.urls[0], entry.urls[1], defaultWorld);
}

// One branch runs for each update. While kHandleObjectMoving is set, a request to locate the
// object is not looked at, and the record is read just when neither flag is set.
void CKorvo3dCtrl::OnSharedObjectUpdate(SharedObjectEntry& entry) {
  if (m_objectList->TestHandleFlag(entry.handle, kHandleObjectMoving)) {
    entry.flags.Set(SOF_START_MOVE);
  } else if (m_objectList->TestHandleFlag(entry.handle, kHandleLocate)) {
    entry.flags.Set(SOF_BEAM);
  } else if (const CKorvoObjectRecord* record = m_objectList->GetHandleInfo(entry.handle)) {
    entry.Update(*record, ObjectPose(entry.handle));
  }
}

ScenePose CKorvo3dCtrl::ObjectPose(ModelKey key) const {
  WorldPose pose;
  m_objectList->GetObjectPosition(key, pose);
  return ScenePose::From(pose);
}

}  // namespace korvo
