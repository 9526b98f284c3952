// What the views ask about a key.

#include <algorithm>

#include "control/app/settings.h"
#include "platform/os/strings.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/world_view.h"

namespace korvo {
namespace {

constexpr int kBotClientType = 0x31;
constexpr char kFallbackSuffix = '2';
constexpr int kBodilessClientTypes[] = {0x21, 0x22, 0x23, 0x41};

/** Where ".wrl" or ".wrl.gz" begins; npos without a dot. */
std::size_t ExtensionStart(std::string_view url) {
  const std::size_t last = url.rfind('.');
  if (last == std::string_view::npos || !Contains(url.substr(last), ".gz")) return last;
  const std::size_t before = url.substr(0, last).rfind('.');
  return before == std::string_view::npos ? last : before;
}

std::string SceneName(const CcsScene& scene) {
  std::string name = scene.GetName();
  if (!IsSceneAlias(name)) return name;
  std::string url = scene.GetUrl();
  return url.empty() ? name : url;
}

std::string AvatarName(const CcsAvatar* avatar, bool full) {
  if (!avatar) return "";
  return full ? avatar->GetNickname() : Nickname::Parse(avatar->GetNickname()).name;
}

}  // namespace

std::string DefaultWorldUrl() {
  const std::string world = Settings().GetString("[MultiUser]avatarVrmlSceneDefault");
  return world.starts_with("http") ? world : Settings().GetString("[User]localDirectory") + world;
}

CKorvoHandleType CKorvoObjectList::GetHandleType(ModelKey key) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record ? record->type : kHandleNone;
}

ModelKey CKorvoObjectList::FindHandleByName(std::string_view name, CKorvoHandleType type) const {
  for (const ModelKey key : records_.KeysOf(type)) {
    if (GetHandleName(key) == name) return key;
  }
  return 0;
}

std::string CKorvoObjectList::GetHandleName(ModelKey key, bool full) const {
  switch (GetHandleType(key)) {
    case kHandleAvatar: return AvatarName(WrapperOf<CcsAvatar>(key), full);
    case kHandlePeer: return AvatarName(WrapperOf<CcsPeer>(key)->GetPartner(), full);
    case kHandleScene: return SceneName(*WrapperOf<CcsScene>(key));
    case kHandleGroup:
      if (key == publicGroup_) return Settings().GetString("[CommonString]publicChatTitle");
      return WrapperOf<CcsGroup>(key)->GetTopic();
    case kHandleTagObject: return GetHandleInfo(key) ? GetHandleInfo(key)->name : "";
    case kHandleNone: break;
  }
  return "";
}

/** The name that a line is shown under. One that shows nothing, or breaks the line, would make the line read
 *  as the previous speaker's. */
std::string CKorvoObjectList::GetMemberName(ModelKey key) const {
  std::string name = key != 0 ? GetHandleName(key) : "";
  std::replace_if(
      name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < ' '; }, ' ');
  name = Trim(name);
  return name.empty() ? Settings().GetString("[CommonString]memberUnknown") : name;
}

std::string CKorvoObjectList::GetNicknamePart(ModelKey key, bool post) const {
  const Nickname parts = Nickname::Parse(AvatarName(WrapperOf<CcsAvatar>(key), true));
  return post ? parts.postName : parts.preName;
}

CKorvoPublicInfo* CKorvoObjectList::GetPublicInfo(ModelKey key) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record ? record->publicInfo.get() : nullptr;
}

CKorvoObjectRecord* CKorvoObjectList::GetHandleInfo(ModelKey key) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record ? record->objectRecord.get() : nullptr;
}

CcsObject* CKorvoObjectList::GetHandleObject(ModelKey key) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record && record->type != kHandlePeer ? record->object.get() : nullptr;
}

SharedObjectId CKorvoObjectList::GetObjectId(ModelKey key) const {
  const CKorvoHandleRecord* record = records_.Find(key);
  return record ? record->objectId : 0;
}

std::uint32_t CKorvoObjectList::GetAvatarId(ModelKey key) const {
  const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  return avatar ? avatar->GetId() : 0;
}

bool CKorvoObjectList::GetAvatarPosition(ModelKey key, WorldPose& pose) const {
  const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  return avatar && avatar->GetPosition(pose) == 0;
}

ModelKey CKorvoObjectList::GetPeerPartner(ModelKey key) const {
  const CcsPeer* peer = WrapperOf<CcsPeer>(key);
  return peer ? FindHandle(peer->GetPartner()) : 0;
}

int CKorvoObjectList::GetUserCount(ModelKey key) const {
  if (const CcsScene* scene = WrapperOf<CcsScene>(key)) return scene->GetAvatarCount();
  if (const CcsGroup* group = WrapperOf<CcsGroup>(key)) return group->GetMemberCount();
  return 0;
}

bool CKorvoObjectList::IsShownIn3D(ModelKey key) const {
  const CKorvoPublicInfo* info = GetPublicInfo(key);
  return !info || std::count(std::begin(kBodilessClientTypes), std::end(kBodilessClientTypes),
                             info->GetClientType()) == 0;
}

bool CKorvoObjectList::IsBot(ModelKey key) const {
  const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key);
  return avatar && avatar->GetAttr() == kBotClientType;
}

std::string CKorvoObjectList::GetAvatarDefinition(ModelKey key) const {
  const CKorvoPublicInfo* info = GetPublicInfo(key);
  return info ? info->GetAvatarDefinition() : "";
}

std::string CKorvoObjectList::GetSceneUrlOrName(ModelKey key) const {
  std::string url = Settings().GetString("[Server]3dscene");
  return url.empty() ? GetHandleName(key) : url;
}

void CKorvoObjectList::GetAvatarUrls(ModelKey key, std::string& full, std::string& base,
                                     std::string& fallback) const {
  std::string source;
  if (const CcsAvatar* avatar = WrapperOf<CcsAvatar>(key)) source = avatar->GetDefinition();
  if (GetHandleType(key) == kHandleScene) source = GetSceneUrlOrName(key);
  if (source.empty()) return;
  if (Contains(source, " ")) source = std::string(Trim(BeforeFirstBlank(source)));

  const std::size_t extension = ExtensionStart(source);
  if (extension != std::string::npos) {
    full = base = source;
    // A model whose name ends in 2 falls back on the same name without it.
    if (extension > 1 && source[extension - 1] == kFallbackSuffix) base.erase(extension - 1, 1);
  }
  if (fallback.empty()) fallback = DefaultWorldUrl();
}

}  // namespace korvo
