#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "session/model_keys.h"
#include "session/net/ccs_object.h"
#include "session/object_message.h"
#include "session/object_record.h"
#include "session/public_info.h"

namespace korvo {

/** One entry of the model. */
struct CKorvoHandleRecord {
  CKorvoHandleType type = kHandleNone;
  std::uint32_t flags = 0;

  std::shared_ptr<CcsObject> object;  ///< for every type but shared objects
  SharedObjectId objectId = 0;        ///< for shared objects

  std::unique_ptr<CKorvoPublicInfo> publicInfo;      ///< for avatars
  std::unique_ptr<CKorvoObjectRecord> objectRecord;  ///< for shared objects
};

/** The model's records, found in constant time by key, by network object and by object id. */
class HandleTable {
 public:
  // Each files a record under a new key. The counter wraps around, passing over 0 and the keys in use;
  // the result is 0 only when all are.
  ModelKey Add(CKorvoHandleType type, CcsObject& object);
  ModelKey Add(SharedObjectId id);

  /** False for an absent key, as below. */
  bool SetObject(ModelKey key, CcsObject& object);
  bool Remove(ModelKey key);

  CKorvoHandleRecord* Find(ModelKey key);
  const CKorvoHandleRecord* Find(ModelKey key) const;
  ModelKey KeyOf(const CcsObject* object) const;
  ModelKey KeyOf(SharedObjectId id) const;
  /** In ascending order. */
  std::vector<ModelKey> KeysOf(CKorvoHandleType type) const;

  ModelKey lastKey() const { return lastKey_; }

 private:
  ModelKey NewRecord(CKorvoHandleType type);

  ModelKey lastKey_ = 0;
  std::unordered_map<ModelKey, CKorvoHandleRecord> records_;
  std::unordered_map<const CcsObject*, ModelKey> keysByObject_;
  std::unordered_map<SharedObjectId, ModelKey> keysById_;
};

}  // namespace korvo
