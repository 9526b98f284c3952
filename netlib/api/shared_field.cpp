// The fields of shared objects.
#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

// A field whose request cannot be sent is deleted.
bool SendInit(CSShField& field) {
  const int32_t result = chnSharedFieldSndInit(field.Scope(), field.handle, field.object->id, field.name);
  if (chiReportNetError(field, "csShFieldReqInit", result) == kFailed) {
    chiShFieldDelete(field, chiDeleter::kUser);
    return false;
  }
  const auto timedOut = [&field] {
    if (field.resendCount < chiShared::kMaxResends) {
      ++field.resendCount;
      SendInit(field);
    } else {
      chiRaiseEvent(field, CSEvtShFieldInit, CSErrTimedOut);
    }
  };
  field.initRequest.Await(
      field, {.cancelOnWire = [&field] { chnSharedFieldCancelInit(field.Scope(), field.handle); },
              .timedOut = timedOut});
  return true;
}

}  // namespace

CSShField* chiShFieldCreate(CSShObject& object, const char* name) {
  CSShField* field = object.session->sharedFields.Create(object.session);
  if (field != nullptr) {
    field->object = &object;
    field->name = name;
  }
  return field;
}

void chiShFieldDelete(CSShField& field, chiDeleter deleter) {
  field.initRequest.Cancel();
  if (std::exchange(field.initialised, false)) --field.object->fieldCount;
  chiAnnounceDelete(field, deleter, CSEvtShFieldPreDelete);
  field.session->sharedFields.Destroy(field);
}

}  // namespace korvo

using namespace korvo;

CSHandle csShFieldReqInit(CSHandle handle, const char* name) {
  const chiCall<CSShObject> object(handle);
  if (!object) return CSNoHandle;
  if (!object->initialised) return object.Fail(CSErrWrongState);
  if (chiIsEmpty(name)) return object.Fail(CSErrBadArgument);
  CSShField* field = chiShFieldCreate(*object, name);
  if (field == nullptr) return object.Fail(CSErrNoMemory);
  return SendInit(*field) ? field->handle : CSNoHandle;
}

void csShFieldDelete(CSHandle handle) {
  if (const chiCall<CSShField> field{handle}) chiShFieldDelete(*field, chiDeleter::kUser);
}

CSHandle csShFieldLookup(CSHandle handle, const char* name) {
  const chiCall<CSShObject> object(handle);
  if (!object) return CSNoHandle;
  const chString wanted = csosStrdup(name);
  const auto matches = [&](const CSShField& field) {
    return field.object == &*object && field.name == wanted;
  };
  return chiHandleOf(object->session->sharedFields.Find(matches), 0);
}

const char* csShFieldGetName(CSHandle handle) {
  const chiCall<CSShField> field(handle);
  return field ? field->name.c_str() : nullptr;
}

CSHandle csShFieldGetObject(CSHandle handle) {
  const chiCall<CSShField> field(handle);
  return field ? field->object->handle : CSNoHandle;
}

CSHandle csShFieldGetValue(CSHandle handle) {
  const chiCall<CSShField> field(handle);
  if (!field) return CSNoHandle;
  return field->value.empty() ? 0 : chiTagObjCreateLoaded(*field, field->value);
}

int32_t csShFieldSndSet(CSHandle handle, CSHandle tagObj) {
  const chiCall<CSShField> field(handle);
  if (!field) return kFailed;
  if (!field->initialised) return field.Fail(CSErrWrongState);
  chString value;
  if (!chiTagObjCopyBuffer(tagObj, *field, value)) return kFailed;
  return field.Sent(chnSharedFieldSndSet(field->Scope(), field->object->id, field->id, value));
}

CSHandle csShFieldWhoChanged(CSHandle handle) {
  const chiCall<CSShField> field(handle);
  return field ? field->object->eventAvatar : CSNoHandle;
}

CSHandle csShFieldWhoCreated(CSHandle handle) {
  const chiCall<CSShField> field(handle);
  return field ? field->Creator() : CSNoHandle;
}
