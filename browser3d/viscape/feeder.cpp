/*
 * Works through the entity list on a worker thread and turns the flags noted there into messages
 * for the Viscape browser. A pass handles the entities one by one, drops those that are gone and
 * hold no model, and then sends the queued triggers. What needs the user-interface thread goes
 * through Call, which frees the list's lock while it waits. An entity's flags and fields may have
 * changed after such a call, but the entity is still there, because only the feeder takes entries
 * out while it runs.
 */
#include "browser3d/viscape/feeder.h"

#include <utility>

#include "browser3d/viscape/conversions.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"

namespace korvo {

using viscape::EntityId;
using viscape::Message;

// The worker is declared last, so its thread starts once the other two members exist and is gone
// before they are destroyed. The lock starts out free; a pass takes it.
Feeder::Feeder(Surroundings surroundings)
    : around_(std::move(surroundings)),
      lock_(around_.list.mutex, std::defer_lock),
      worker_([this] { ProcessEntities(); }) {}

void Feeder::ProcessEntities() {
  const std::lock_guard pass(lock_);
  VisEntityList& list = around_.list;
  for (CKorvoVisEntity& entity : list.entities) {
    // Asked before each entity, because the feeder may have been told to end while the last one
    // was waiting for the user-interface thread.
    if (!worker_.IsRunning()) return;
    Process(entity);
  }
  // A gone entity that still holds a model stays as stock for TakeOverModels, which zeroes the ids
  // it takes.
  list.entities.remove_if([](const CKorvoVisEntity& entity) {
    return entity.flags.Has(kEntityGone) && entity.avatarId == 0 && entity.defaultId == 0;
  });
  // The queue is emptied before the first send, since new triggers may join it whenever
  // SendTrigger frees the lock.
  for (const std::string& entry : std::exchange(list.outgoingTriggers, {})) SendTrigger(entry);
}

void Feeder::Process(CKorvoVisEntity& entity) {
  if (entity.flags.Has(kEntityGone)) return;
  if (entity.flags.Has(kEntityToRemove)) return Remove(entity);
  if (entity.flags.Has(kEntityCreated)) return Update(entity);
  if (entity.flags.Has(kEntityToCreate)) CreateAvatarEntity(entity);
}

void Feeder::Remove(CKorvoVisEntity& entity) {
  // Asked first, because the next assignment wipes the flags that say which model has loaded. The
  // ids stay, so that the models can be taken over.
  const EntityId shown = entity.ShownId();
  entity.flags = kEntityGone;
  if (shown != 0) Send(Message().SetEntityShowState, false, shown);
}

// Each flag is taken before its message goes, because it may be set again while the lock is free.
void Feeder::Update(CKorvoVisEntity& entity) {
  if (entity.flags.Take(kEntityDownloaded)) CreateModel(entity, entity.avatarId, entity.url);

  const bool showStateChanged = entity.flags.Take(kEntitySendShowState);
  // Taken even when nothing is shown: a gesture made before a model has loaded is dropped, not
  // played late.
  const std::optional<int> gesture = std::exchange(entity.gesture, std::nullopt);
  if (entity.ShownId() == 0) return;
  if (showStateChanged) SendShowState(entity);
  if (gesture) Send(Message().DoEntityGesture, entity.ShownId(), *gesture);
  if (entity.flags.Has(kEntityMoving)) SendEntityPosition(entity);
}

// The model is chosen at the last moment: once the member's own has loaded, the default one must stay hidden.
void Feeder::SendShowState(const CKorvoVisEntity& entity) {
  Call([&entity, &list = around_.list, to = around_.viscape] {
    std::unique_lock lock(list.mutex);
    const EntityId id = entity.ShownId();
    const bool visible = entity.flags.Has(kEntityVisible);
    lock.unlock();
    return SendMessage(to, Message().SetEntityShowState, visible, id);
  });
}

void Feeder::SendEntityPosition(CKorvoVisEntity& entity) {
  Call([to = around_.viscape, from = around_.bridge, record = entity.Advance(/*jump=*/false)] {
    viscape::SendRecord(to, from, viscape::kPlaceEntity, record);
    return 0;
  });
}

void Feeder::CreateAvatarEntity(CKorvoVisEntity& entity) {
  if (entity.url.empty()) return RequestDefinition(entity);
  if (TakeOverModels(entity)) return;

  // A hit needs only the member's own model. With kNotCached the default one is created as well;
  // with kDownloading only the default one, and Update creates the other once kEntityDownloaded is
  // set.
  const AvatarCache::Lookup lookup = AskCache(entity);
  const std::optional<std::string> defaultUrl = GlobalGetAtomName(around_.defaultAvatar);
  if (lookup != AvatarCache::Lookup::kHit && defaultUrl && entity.defaultId == 0) {
    if (!CreateModel(entity, entity.defaultId, *defaultUrl)) return GiveUp("def. avatar");
  }
  if (lookup != AvatarCache::Lookup::kDownloading) {
    if (!CreateModel(entity, entity.avatarId, entity.url)) return GiveUp("avatar");
  }
  entity.flags.Set(kEntityCreated);
}

void Feeder::RequestDefinition(CKorvoVisEntity& entity) {
  if (std::exchange(entity.definitionRequested, true)) return;
  Call([&model = around_.model, key = entity.key] { return model.RequestAvatarDefinition(key); });
}

/** The browser never deletes a model, so those that nobody shows any more are used again. True when that gave
 *  the entity its own model. */
bool Feeder::TakeOverModels(CKorvoVisEntity& entity) {
  for (CKorvoVisEntity& other : around_.list.entities) {
    if (other.flags.Has(kEntityGone) && other.url == entity.url && other.avatarId != 0) {
      TraceMessage("CKorvoVisCtrl::copy node for avatar <%s>\n", entity.name.c_str());
      entity.avatarId = std::exchange(other.avatarId, 0);
      // The model was last hidden and placed for somebody else, so its show state and position
      // must both be sent again.
      entity.flags.Set(kEntityCreated | kEntityAvatarLoaded | kEntitySendShowState | kEntityMoving);
      return true;
    }
    if (other.flags.Has(kEntityGone | kEntityAvatarLoaded) && other.defaultId != 0 && entity.defaultId == 0) {
      TraceMessage("CKorvoVisCtrl::copy defaultnode for avatar <%s>\n", entity.name.c_str());
      entity.defaultId = std::exchange(other.defaultId, 0);
      entity.flags.Set(kEntityDefaultLoaded | kEntitySendShowState | kEntityMoving);
    }
  }
  return false;
}

AvatarCache::Lookup Feeder::AskCache(CKorvoVisEntity& entity) {
  const std::optional<LRESULT> lookup = Call([this, &entity] {
    const std::lock_guard lock(around_.list.mutex);
    return static_cast<LRESULT>(around_.cache.Adopt(entity, around_.bridge));
  });
  return lookup ? static_cast<AvatarCache::Lookup>(*lookup) : AvatarCache::Lookup::kNotCached;
}

/** `id` is the entity's field for the new model. */
bool Feeder::CreateModel(CKorvoVisEntity& entity, EntityId& id, const std::string& url) {
  // The task copies `url`, which may refer to entity.url: that can be rewritten while the lock is
  // free.
  const std::optional<LRESULT> created = Call(
      [to = around_.viscape, url] { return SendMessage(to, Message().CreateEntity, GlobalAtom(url).get()); });
  id = static_cast<EntityId>(created.value_or(0));
  if (id == 0) return false;

  // The browser may report before CreateEntity returns. If it reports on model 7, no entity holds
  // 7 yet, so OnCreateEntityComplete notes it in earlyCompletions; only here, with 7 stored in
  // `id`, can OnLoaded be told.
  const auto completions = std::exchange(around_.list.earlyCompletions, {});
  if (const auto early = completions.find(id); early != completions.end()) {
    if (const EntityId replaced = entity.OnLoaded(id, early->second))
      Send(Message().SetEntityShowState, false, replaced);
  }
  return true;
}

void Feeder::GiveUp(const char* what) {
  // Creation also fails when the feeder is being ended, which says nothing about the browser.
  if (!worker_.IsRunning()) return;
  TraceMessage("CKorvoVisCtrl::ERROR: can't create %s, Viscape died probably!!!\n", what);
  // The callback destroys the feeder, so the task carries its own copy of it.
  Call([report = around_.onBrowserDied] {
    report();
    return 0;
  });
}

void Feeder::SendTrigger(const std::string& entry) {
  enum Field : std::size_t { kName, kType, kValue };
  const std::vector<std::string_view> fields = Split(entry, kTriggerSeparator);
  // On its way, each separator gains a line feed.
  if (fields.size() <= kValue || Trim(fields[kValue]).empty()) return;
  const std::string name(fields[kName]);
  const int type = LeadingInt(fields[kType]);
  const int value = LeadingInt(fields[kValue]);
  if (type != kIntegerTrigger)
    return TraceMessage("CKorvoVisCtrl::viscape doesn't handle events of type <%d>\n", type);
  TraceMessage("CKorvoVisCtrl::trigger event <%s><%d>\n", name.c_str(), value);
  Call([to = around_.viscape, name, value] {
    return SendMessage(to, Message().SetTrigger, value, GlobalAtom(name).get());
  });
}

void Feeder::Send(UINT message, const MessageParam& wParam, const MessageParam& lParam) {
  Call([to = around_.viscape, message, wParam, lParam] { return SendMessage(to, message, wParam, lParam); });
}

// Handlers on the user-interface thread lock the same mutex, so waiting for that thread with the
// lock held could block both for good.
std::optional<LRESULT> Feeder::Call(std::function<LRESULT()> task) {
  lock_.unlock();
  const std::optional<LRESULT> result = worker_.Call(std::move(task));
  lock_.lock();
  return result;
}

}  // namespace korvo
