// The tree of shared objects, and what the host reads of it.
#include <algorithm>

#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

// The children move up to the object's place.
void Unlink(CSShObject& object) {
  // At the top level the parent is null, which turns the children into roots of their own.
  for (CSShObject* child : object.children) child->parent = object.parent;
  if (object.parent != nullptr) {
    std::vector<CSShObject*>& siblings = object.parent->children;
    // With siblings A, X, B and children C, D of X, erasing X yields the position of B, and
    // inserting there gives A, C, D, B. The object must be in its parent's list, since erasing at
    // end() is undefined.
    const auto place = siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    siblings.insert(place, object.children.begin(), object.children.end());
  }
  object.parent = nullptr;
  object.children.clear();
}

// The order matters. Requests go first, because their callbacks refer to the object; the ancestors
// are counted down while the parent link still exists; only then is the object unlinked and
// destroyed.
void chiShObjectDelete(CSShObject& object, const chiShDeletion& how) {
  for (chiRequest* request : {&object.initRequest, &object.lockRequest, &object.deleteRequest})
    request->Cancel();
  if (object.initialised) {
    if (how.unsubscribe) chnSharedObjSndUnsubscribe(object.Scope(), object.id, false);
    object.subscribed = false;
    // Fields sit in one list for the whole session, so the object's own are picked out by their
    // back pointer.
    for (CSShField& field : object.session->sharedFields) {
      if (field.object == &object) chiShFieldDelete(field, how.deleter);
    }
    // Only once, should a handler start this deletion again.
    if (std::exchange(object.initialised, false) && !object.bound) object.CountInAncestors(-1);
  }
  // A handler may run here, so the object is still linked into the tree and can be queried. It
  // must not move below Unlink or Destroy.
  chiAnnounceDelete(object, how.deleter, CSEvtShObjectPreDelete, how.eventValue);
  Unlink(object);
  object.session->sharedObjects.Destroy(object);
}

// The position belongs to the session's object list, so csShObjectLookup and csShObjectLookupChild
// share it. With restart 0, either goes on from where the last lookup of either kind stopped.
template <class Predicate>
CSHandle LookUp(CSSession& session, const char* name, int32_t restart, Predicate matches) {
  const chString wanted = csosStrdup(name);
  if (restart != 0) session.sharedObjects.ResetIter();
  return session.sharedObjects.GetNext(
      [&](const CSShObject& object) { return object.name == wanted && matches(object); });
}

}  // namespace

chnShareScope chiShared::Scope() const { return {session->net, session->SceneId()}; }

CSHandle chiShared::Creator() const {
  // An avatar that can no longer be found gives 0 as well, just like an unknown creator.
  return creatorId != 0 ? chiHandleOf(chiAvatarFind(*session, creatorId), 0) : 0;
}

// Inserts at the front: after linking A and then B, the first child is B. It neither detaches the
// object from an earlier parent nor changes any childCount.
void CSShObject::LinkUnder(CSShObject& newParent) {
  parent = &newParent;
  newParent.children.insert(newParent.children.begin(), this);
}

// Changes the whole chain above the object but not the object itself. If B lies below A and A
// below R, deleting B takes one off both A and R. A count never drops below 0.
void CSShObject::CountInAncestors(int32_t change) {
  for (CSShObject* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
    ancestor->childCount = std::max(ancestor->childCount + change, 0);
  }
}

std::vector<CSShObject*> chiShObjectSubtree(CSShObject& top) {
  // Parents first and last children first, then reversed.
  std::vector<CSShObject*> order;
  // For a top T with children A and B, where A has a child C, the visits run T, B, A, C. Reversed,
  // that is C, A, B, T: everything below an object comes before it, and siblings keep their order.
  std::vector<CSShObject*> toVisit{&top};
  while (!toVisit.empty()) {
    CSShObject* object = order.emplace_back(toVisit.back());
    toVisit.pop_back();
    toVisit.insert(toVisit.end(), object->children.begin(), object->children.end());
  }
  std::reverse(order.begin(), order.end());
  return order;
}

void chiShObjectDeleteTree(CSShObject& top, const chiShDeletion& how) {
  if (top.initialised && how.unsubscribe) chnSharedObjSndUnsubscribe(top.Scope(), top.id, true);
  // The list is complete before the first deletion, because Unlink rewrites the child lists during
  // the loop. A pre-delete handler may delete further objects of the list, which the alive test
  // then skips.
  for (CSShObject* object : chiShObjectSubtree(top)) {
    if (object->alive && (how.includeBound || !object->bound)) chiShObjectDelete(*object, how);
  }
}

void chiShObjectDeleteAll(CSSession& session) {
  for (CSShObject& object : session.sharedObjects) {
    // The loop may meet a child before its parent. Climbing to the root first lets the whole tree
    // go from the bottom up.
    CSShObject* root = &object;
    while (root->parent != nullptr) root = root->parent;
    chiShObjectDeleteTree(*root, {});
  }
}

}  // namespace korvo

using namespace korvo;

CSHandle csShObjectCreate(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  if (!session) return CSNoHandle;
  // The new object has no parent yet; csShObjectReqInit links it.
  const CSShObject* object = session->sharedObjects.Create(&*session);
  return object != nullptr ? object->handle : session.Fail(CSErrNoMemory);
}

void csShObjectDelete(CSHandle handle) {
  if (const chiCall<CSShObject> object{handle})
    chiShObjectDeleteTree(*object, {.deleter = chiDeleter::kUser});
}

CSHandle csShObjectGetParent(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? chiHandleOf(object->parent) : CSNoHandle;
}

CSHandle csShObjectGetFirstChild(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object && !object->children.empty() ? object->children.front()->handle : CSNoHandle;
}

CSHandle csShObjectGetNextObject(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  if (!object || object->parent == nullptr) return CSNoHandle;
  const std::vector<CSShObject*>& siblings = object->parent->children;
  // The step past the found place is valid because LinkUnder and Unlink keep each linked object in
  // its parent's list. Roots have no such list and were turned away above.
  const auto next = std::find(siblings.begin(), siblings.end(), &*object) + 1;
  return next != siblings.end() ? (*next)->handle : CSNoHandle;
}

CSHandle csShObjectLookup(CSHandle handle, const char* name, int32_t restart) {
  const chiCall<CSSession> session(handle);
  return session ? LookUp(*session, name, restart, [](const CSShObject&) { return true; }) : CSNoHandle;
}

CSHandle csShObjectLookupChild(CSHandle handle, CSHandle parent, const char* name, int32_t restart) {
  const chiCall<CSSession> session(handle);
  if (!session || (parent != 0 && !chiCall<CSShObject>(parent))) return CSNoHandle;
  // A null parent is mapped to 0 here, so passing 0 selects the objects at the top level.
  return LookUp(*session, name, restart,
                [parent](const CSShObject& object) { return chiHandleOf(object.parent, 0) == parent; });
}

const char* csShObjectGetName(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? object->name.c_str() : nullptr;
}

int32_t csShObjectGetLifetime(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return static_cast<int32_t>(object ? object->lifetime : CSShObject::kUnsetLifetime);
}

int32_t csShObjectIsBound(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? int32_t{object->bound} : kFailed;
}

int32_t csShObjectIsSubscribed(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? int32_t{object->subscribed} : kFailed;
}

int32_t csShObjectGetNofFields(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? object->fieldCount : kFailed;
}

// This is not the size of the child list. Initialised, unbound descendants at any depth count,
// while a child that is linked but not yet initialised does not.
int32_t csShObjectGetNofChildren(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? object->childCount : kFailed;
}

CSHandle csShObjectGetLockOwner(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? object->eventAvatar : CSNoHandle;
}

CSHandle csShObjectWhoCreated(CSHandle handle) {
  const chiCall<CSShObject> object(handle);
  return object ? object->Creator() : CSNoHandle;
}
