// What the model tells about the place and its members.

#include "browser3d/bounded_queue.h"
#include "browser3d/viscape/vis_ctrl.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"

namespace korvo {
namespace {

/** The page's frame that holds the browser. */
constexpr const char* kWorldFrame = "World";
/** How long the page gets to take the old world away, before the browser is looked for again. */
constexpr int kWorldChangeTicks = 20;

}  // namespace

void CKorvoVisCtrl::OnObjectNew(ModelKey key) {
  if (model_ == nullptr) return;
  if (model_->GetHandleType(key) == kHandleAvatar) {
    const std::string name = model_->GetHandleName(key);
    const std::lock_guard lock(list_.mutex);
    // Appending to a std::list leaves the feeder's place in it valid, even in mid-pass. Without
    // any flags, the feeder passes the new entity over.
    list_.entities.push_back({.key = key, .name = name});
  } else if (key == model_->GetCurrentSceneKey()) {
    OnSceneNew(key);
  }
}

void CKorvoVisCtrl::OnObjectDelete(ModelKey key) {
  const std::lock_guard lock(list_.mutex);
  // Only marked here. The feeder hides the model and keeps it for reuse; erasing the entity could
  // pull it from under a pass that has freed the lock.
  if (CKorvoVisEntity* entity = list_.FindLive(key)) entity->flags.Set(kEntityToRemove);
}

void CKorvoVisCtrl::OnObjectUpdate(ModelKey key) {
  if (model_ == nullptr || key == model_->GetOwnAvatarKey()) return;
  if (key == model_->GetCurrentSceneKey()) return OnSceneUpdate(key);
  const std::string url = UrlOf(key);
  const std::lock_guard lock(list_.mutex);
  if (CKorvoVisEntity* entity = list_.FindLive(key)) OnAvatarUpdate(*entity, url);
}

void CKorvoVisCtrl::OnSceneNew(ModelKey key) {
  worldReady_ = !model_->IsAvatarChanged();
  // Zero also ends a given-up state, so the search starts again. It must precede OpenWorld, which
  // sets its own negative count.
  attempts_ = firstPositionsSent_ = 0;
  const std::string url = UrlOf(key);
  if (url != worldUrl_ && IsConnected() && !url.empty()) {
    TraceMessage("CKorvoVisCtrl::load new scene <%s>\n", url.c_str());
    OpenWorld(url);
  }
  worldUrl_ = url;
}

void CKorvoVisCtrl::OnSceneUpdate(ModelKey key) {
  firstPositionsSent_ = 0;
  if (model_->GetHandleName(key) == worldUrl_) return;
  worldReady_ = !model_->IsAvatarChanged();
  const std::string url = UrlOf(key);
  // The handle's name differs but the world is the same, so the connection stays and only the
  // count starts anew.
  if (url == worldUrl_) {
    attempts_ = 0;
    return;
  }
  TraceMessage("CKorvoVisCtrl::viscape scene <%s> differs \n\tfrom mvpro scene<%s>\n", worldUrl_.c_str(),
               url.c_str());
  ownPose_ = {};
  OpenWorld(url);
  worldUrl_ = url;
}

void CKorvoVisCtrl::OpenWorld(const std::string& url) {
  // Ended before the page changes, while the browser's window can still be told to hide the
  // models.
  EndConnection();
  attempts_ = -kWorldChangeTicks;
  model_->GetControl().ShowDocument(url, kWorldFrame);
}

/** Of a scene's world or an avatar's model; empty while it is not known. */
std::string CKorvoVisCtrl::UrlOf(ModelKey key) const {
  std::string url, base, fallback;
  model_->GetAvatarUrls(key, url, base, fallback);
  return url;
}

void CKorvoVisCtrl::OnAvatarUpdate(CKorvoVisEntity& entity, const std::string& url) {
  const auto is = [&](CKorvoHandleFlag flag) { return model_->TestHandleFlag(entity.key, flag); };
  // The URL is taken only when the definition has changed, because entity.url may already name the
  // cached copy, which any other update would overwrite. The caller holds the list's lock.
  if (is(kHandleDefinitionChanged)) {
    entity.url = url;
    model_->ClearHandleFlag(entity.key, kHandleDefinitionChanged);
  }
  if (entity.flags.Has(kEntityVisible)) {
    // Hiding needs only the ignored flag, but showing again needs both the end of ignoring and a
    // place inside the horizon.
    if (is(kHandleIgnored)) entity.SetVisible(false);
  } else if (is(kHandleIgnoreEnded) && is(kHandleInsideHorizon)) {
    entity.SetVisible(true);
    // One who was ignored all along has no model yet, and the next tick must fetch their position.
    model_->SetHandleFlag(entity.key, kHandleMoved, true);
  }
  if (is(kHandleGesture)) OnGesture(entity);
}

void CKorvoVisCtrl::OnGesture(CKorvoVisEntity& entity) {
  char type = 0;
  std::string payload;
  model_->GetGesture(type, payload);
  // This payload is a whole trigger entry for the world, which Feeder::SendTrigger takes apart. A
  // text gesture belongs to the member: "12" sets gesture 12, a negative number is dropped, and a
  // newer one replaces one not yet sent.
  if (type == CHATCMD_GESTURE) Enqueue(list_.outgoingTriggers, payload);
  if (type == CHATCMD_TEXTGESTURE && LeadingInt(payload) >= 0) entity.gesture = LeadingInt(payload);
}

void CKorvoVisCtrl::OnUrlLoaded(int status, const CKorvoUrlLoader& loader) {
  const bool stored = cache_.Store(loader, status);
  const std::lock_guard lock(list_.mutex);
  for (CKorvoVisEntity& entity : list_.entities) {
    // Several members may wait for the same URL, so the loop goes on after a match. Take comes
    // before the test of `stored`, so a failed download also clears kEntityDownloading, and such a
    // member keeps the default model.
    if (entity.download != loader.GetUrl() || !entity.flags.Take(kEntityDownloading) || !stored) continue;
    entity.flags.Set(kEntityDownloaded);
    TraceMessage("CKorvoVisCtrl::avatar downloaded <%s>\n", entity.name.c_str());
  }
}

}  // namespace korvo
