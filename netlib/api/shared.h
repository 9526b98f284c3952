// Shared objects: a tree of named nodes with fields. Their back-end sends nothing (chnshare.h), so today no
// object gets further than being named. This is how the API behaves once a back-end does answer.
#pragma once

#include <vector>

#include "netlib/api/request.h"
#include "netlib/transport/chnshare.h"
#include "netlib/transport/chstring.h"

namespace korvo {

/** What objects and fields have in common. */
struct chiShared : CSObjectHeader {
  static constexpr int32_t kMaxResends = 3;

  chnShareScope Scope() const;
  /** The creator's avatar, or 0. */
  CSHandle Creator() const;

  uint32_t id = 0;
  uint32_t creatorId = 0;
  bool initialised = false;  // the server has confirmed it
  chString name;
  chiRequest initRequest;
  int32_t resendCount = 0;
};

struct CSShObject : chiShared {
  static constexpr CSHandleType kType = CSHandleType::kShObject;
  static constexpr uint32_t kUnsetLifetime = 1;

  /** Makes this the first child of `newParent`. */
  void LinkUnder(CSShObject& newParent);
  /** Adds `change` to the child count of every ancestor. */
  void CountInAncestors(int32_t change);

  CSShObject* parent = nullptr;
  std::vector<CSShObject*> children;
  uint32_t lifetime = kUnsetLifetime;
  bool subscribed = false;
  bool bound = true;  // a bound object stays when the server removes the tree around it
  int32_t fieldCount = 0;
  int32_t childCount = 0;    // at any depth
  CSHandle eventAvatar = 0;  // who holds the lock or changed a field, while that event is raised
  chiRequest lockRequest;
  chiRequest deleteRequest;
};

struct CSShField : chiShared {
  static constexpr CSHandleType kType = CSHandleType::kShField;

  CSShObject* object = nullptr;
  uint32_t sequence = 0;  // of the newest value seen
  chString value;         // a tag buffer, kept only while its event is raised
};

struct chiShDeletion {
  chiDeleter deleter = chiDeleter::kLibrary;
  int32_t eventValue = 0;
  bool unsubscribe = true;
  bool includeBound = true;
};

/** The object and everything below it, children before their parents. */
std::vector<CSShObject*> chiShObjectSubtree(CSShObject& top);

void chiShObjectDeleteTree(CSShObject& top, const chiShDeletion& how);
void chiShObjectDeleteAll(CSSession& session);

/** Null when there is no room. */
CSShField* chiShFieldCreate(CSShObject& object, const char* name);
void chiShFieldDelete(CSShField& field, chiDeleter deleter);

}  // namespace korvo
