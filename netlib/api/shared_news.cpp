// What a back-end would tell of shared objects.
#include "netlib/api/errors.h"
#include "netlib/api/routes.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

constexpr int32_t kLockHeldByOther = 2;
constexpr int32_t kFieldExisted = 3;

// 0 is the plain success; 1 means that the thing existed, or that the lock is another's.
bool Succeeded(int32_t result) { return result == 0 || result == 1; }

CSShObject* FindObject(const CSSession& session, uint32_t id) {
  return session.sharedObjects.Find(
      [id](const CSShObject& object) { return object.initialised && object.id == id; });
}

CSShField* FindField(const CSSession& session, const chnShFieldValue& news) {
  return session.sharedFields.Find([&](const CSShField& field) {
    return field.initialised && field.id == news.fieldId && field.object->id == news.objectId;
  });
}

CSHandle AvatarHandle(const CSSession& session, uint32_t id) {
  return chiHandleOf(chiAvatarFind(session, id), 0);
}

void Initialise(chiShared& shared, uint32_t id, uint32_t creatorId) {
  shared.initialised = true;
  shared.id = id;
  shared.creatorId = creatorId;
}

void RaiseWithValue(CSShField& field, const chnShFieldValue& news, CSEvtCode code) {
  field.sequence = news.sequence;
  field.value = news.value;
  field.object->eventAvatar = AvatarHandle(*field.session, news.avatarId);
  chiRaiseEvent(field, code);
  field.value.clear();
  field.object->eventAvatar = 0;
}

void chiShObjectRcvInit(const chnShObjectInit& answer) {
  CSShObject* object = chiLookup<CSShObject>(answer.context);
  if (object == nullptr || object->initialised) return;
  object->initRequest.Finish();
  if (!Succeeded(answer.result)) {
    chiRaiseEvent(*object, CSEvtShObjectInit,
                  chiAnswerValue(answer.result, {{kChnRefusal20, CSErrShObjectRefused707},
                                                 {kChnRefusal19, CSErrShObjectRefused704},
                                                 {kChnRefusal18, CSErrShRefused705},
                                                 {kChnRefusal12, CSErrShObjectLimit},
                                                 {kChnRefusal6, CSErrShObjectNoPermission},
                                                 kRefusedResources}));
    return;
  }
  Initialise(*object, answer.objectId, object->session->myAvatar->id);
  object->lifetime = answer.lifetime;
  object->bound = answer.bound;
  if (!object->bound) object->CountInAncestors(+1);
  chiRaiseEvent(*object, CSEvtShObjectInit, answer.result);
}

void chiShObjectRcvLock(const chnShObjectLock& answer) {
  CSShObject* object = chiLookup<CSShObject>(answer.context);
  if (object == nullptr || !object->initialised) return;
  object->lockRequest.Finish();
  int32_t value = CSErrRefused;
  if (Succeeded(answer.result)) {
    const bool ours = answer.result == 0;
    object->eventAvatar =
        ours ? object->session->myAvatar->handle : AvatarHandle(*object->session, answer.ownerId);
    value = ours ? 0 : kLockHeldByOther;
  }
  chiRaiseEvent(*object, CSEvtShObjectLock, value);
  object->eventAvatar = 0;
}

void chiShFieldRcvInit(const chnShFieldInit& answer) {
  CSShField* field = chiLookup<CSShField>(answer.context);
  if (field == nullptr || field->initialised || field->object->id != answer.objectId) return;
  field->initRequest.Finish();
  if (!Succeeded(answer.result)) {
    chiRaiseEvent(*field, CSEvtShFieldInit,
                  chiAnswerValue(answer.result, {{kChnRefusal18, CSErrShRefused705},
                                                 {kChnRefusal13, CSErrShFieldRefused},
                                                 {kChnRefusal12, CSErrShFieldLimit},
                                                 {kChnRefusal6, CSErrShFieldNoPermission},
                                                 kRefusedResources}));
    return;
  }
  Initialise(*field, answer.fieldId, field->session->myAvatar->id);
  field->sequence = answer.sequence;
  ++field->object->fieldCount;
  const bool existed = answer.result == 1;
  if (existed) field->value = answer.value;
  chiRaiseEvent(*field, CSEvtShFieldInit, existed ? kFieldExisted : 0);
  field->value.clear();
}

void chiShFieldRcvChanged(chnEvtId, chnEvent& event) {
  const chnShFieldValue& news = event.as<chnShFieldValue>();
  CSSession* session = chiSessionOfNet(news.session);
  if (session == nullptr) return;
  if (CSShField* field = FindField(*session, news)) {
    if (field->sequence <= news.sequence) RaiseWithValue(*field, news, CSEvtShFieldChanged);
    return;
  }
  session->deferred.HoldAbout({news.objectId, news.fieldId, news.sequence}, event, chiShFieldRcvChanged, [&] {
    const chnShareScope scope{session->net, session->SceneId()};
    chnSharedObjSndQuery(scope, news.objectId);
    chnSharedObjSndListFields(scope, news.objectId, {});
  });
}

void chiShFieldRcvNew(chnEvtId, chnEvent& event) {
  const chnShFieldValue& news = event.as<chnShFieldValue>();
  CSSession* session = chiSessionOfNet(news.session);
  if (session == nullptr) return;
  CSShObject* object = FindObject(*session, news.objectId);
  if (object == nullptr) {
    session->deferred.HoldAbout({news.objectId, news.fieldId, news.sequence}, event, chiShFieldRcvNew, [&] {
      chnSharedObjSndQuery({session->net, session->SceneId()}, news.objectId);
    });
  } else if (CSShField* known = FindField(*session, news)) {
    if (known->sequence <= news.sequence) RaiseWithValue(*known, news, CSEvtShFieldChanged);
  } else if (CSShField* field = chiShFieldCreate(*object, news.name.c_str())) {
    Initialise(*field, news.fieldId, news.avatarId);
    ++object->fieldCount;
    RaiseWithValue(*field, news, CSEvtShFieldNew);
  }
}

void AddAnnouncedObject(CSShObject& parent, const chnShObjectNew& news) {
  CSShObject* object = parent.session->sharedObjects.Create(parent.session);
  if (object == nullptr) return;
  Initialise(*object, news.objectId, news.creatorId);
  object->name = csosStrdup(news.name.c_str());
  object->lifetime = news.lifetime;
  object->bound = news.bound;
  object->subscribed = true;
  object->LinkUnder(parent);
  object->CountInAncestors(+1);
  chiRaiseEvent(*object, CSEvtShObjectNew);
}

void chiShObjectRcvNew(chnEvtId, chnEvent& event) {
  const chnShObjectNew& news = event.as<chnShObjectNew>();
  CSSession* session = chiSessionOfNet(news.session);
  if (session == nullptr || news.parentId == 0) return;
  CSShObject* parent = FindObject(*session, news.parentId);
  if (parent == nullptr) {
    session->deferred.HoldAbout({.objectId = news.objectId}, event, chiShObjectRcvNew, [&] {
      chnSharedObjSndQuery({session->net, session->SceneId()}, news.parentId);
    });
  } else if (CSShObject* known = FindObject(*session, news.objectId)) {
    if (known->parent == parent) known->subscribed = true;
  } else {
    AddAnnouncedObject(*parent, news);
  }
}

void chiShObjectRcvGone(const chnShObjectGone& news) {
  const CSSession* session = chiSessionOfNet(news.session);
  CSShObject* object = session != nullptr ? FindObject(*session, news.objectId) : nullptr;
  if (object == nullptr) return;
  object->deleteRequest.Finish();
  chiShObjectDeleteTree(*object, {.unsubscribe = false, .includeBound = false});
}

constexpr chiRoute kRoutes[] = {
    {CHNEVT_SHOBJECT_INIT, chiPayloadTo<chiShObjectRcvInit>},
    {CHNEVT_SHOBJECT_LOCK, chiPayloadTo<chiShObjectRcvLock>},
    {CHNEVT_SHFIELD_INIT, chiPayloadTo<chiShFieldRcvInit>},
    {CHNEVT_SHFIELD_CHANGED, chiShFieldRcvChanged},
    {CHNEVT_SHOBJECT_NEW, chiShObjectRcvNew},
    {CHNEVT_SHOBJECT_GONE, chiPayloadTo<chiShObjectRcvGone>},
    {CHNEVT_SHFIELD_NEW, chiShFieldRcvNew},
};

}  // namespace

std::span<const chiRoute> chiShObjectRoutes() { return kRoutes; }

}  // namespace korvo
