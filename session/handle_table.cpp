/*
 * Gives each model object a numeric key and finds it again by key, by object pointer or by shared
 * id. The records are the main store, and two reverse maps lead from object or id back to the key,
 * so adding, replacing and removing must update both sides. Key 0 is never given out and stands
 * for "none".
 */
#include "session/handle_table.h"

#include <algorithm>
#include <limits>

namespace korvo {

ModelKey HandleTable::NewRecord(CKorvoHandleType type) {
  // With every non-zero key taken, the loop below would never end.
  if (records_.size() == std::numeric_limits<ModelKey>::max()) return 0;
  do {
    ++lastKey_;
  } while (lastKey_ == 0 || records_.contains(lastKey_));
  records_[lastKey_].type = type;
  return lastKey_;
}

ModelKey HandleTable::Add(CKorvoHandleType type, CcsObject& object) {
  const ModelKey key = NewRecord(type);
  // If the table is full, key is 0, SetObject finds no record and 0 is returned.
  SetObject(key, object);
  return key;
}

ModelKey HandleTable::Add(SharedObjectId id) {
  const ModelKey key = NewRecord(kHandleTagObject);
  // Needed here, as records_[0] would create a record under the reserved key.
  if (key == 0) return 0;
  records_[key].objectId = id;
  keysById_[id] = key;
  return key;
}

bool HandleTable::SetObject(ModelKey key, CcsObject& object) {
  CKorvoHandleRecord* record = Find(key);
  if (!record) return false;
  // Erasing comes before inserting, so that setting the same object again does not lose its key.
  keysByObject_.erase(record->object.get());
  record->object = object.shared_from_this();
  keysByObject_[&object] = key;
  return true;
}

bool HandleTable::Remove(ModelKey key) {
  const CKorvoHandleRecord* record = Find(key);
  if (!record) return false;
  // The reverse entry goes first, while the record still tells which one it is.
  if (record->object) {
    keysByObject_.erase(record->object.get());
  } else {
    keysById_.erase(record->objectId);
  }
  records_.erase(key);
  return true;
}

CKorvoHandleRecord* HandleTable::Find(ModelKey key) {
  const auto found = records_.find(key);
  return found == records_.end() ? nullptr : &found->second;
}

const CKorvoHandleRecord* HandleTable::Find(ModelKey key) const {
  const auto found = records_.find(key);
  return found == records_.end() ? nullptr : &found->second;
}

ModelKey HandleTable::KeyOf(const CcsObject* object) const {
  const auto found = keysByObject_.find(object);
  return found == keysByObject_.end() ? 0 : found->second;
}

ModelKey HandleTable::KeyOf(SharedObjectId id) const {
  const auto found = keysById_.find(id);
  return found == keysById_.end() ? 0 : found->second;
}

std::vector<ModelKey> HandleTable::KeysOf(CKorvoHandleType type) const {
  std::vector<ModelKey> keys;
  for (const auto& [key, record] : records_) {
    if (record.type == type) keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

}  // namespace korvo
