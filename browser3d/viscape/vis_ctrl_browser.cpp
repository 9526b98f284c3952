// What the browser reports.

#include <cmath>

#include "browser3d/viscape/conversions.h"
#include "browser3d/viscape/vis_ctrl.h"
#include "control/app/trace.h"
#include "platform/os/strings.h"
#include "session/object_list.h"
#include "session/ui_ctrl.h"

namespace korvo {
namespace {

std::string TriggerEntryOf(const COPYDATASTRUCT& data) {
  const std::string defaultName = "0";
  // A record that cannot be read still fires, as name "0" with value 0. If only the name is
  // missing, the value is kept: a value of 3 gives "0" with 3.
  const auto trigger = viscape::ReadRecord<viscape::Trigger, viscape::kShortestTrigger>(data);
  if (!trigger) {
    TraceMessage("CKorvoVisCtrl::wrong structure, sending default event\n");
    return MakeTriggerEntry(defaultName, 0);
  }
  const std::optional<std::string> name = GlobalGetAtomName(trigger->name);
  if (name) {
    TraceMessage("CKorvoVisCtrl::sending event <%s><%d>\n", name->c_str(), trigger->value);
  } else {
    TraceMessage("CKorvoVisCtrl::name is no atom, sending default event with type <%d>\n", trigger->value);
  }
  return MakeTriggerEntry(name.value_or(defaultName), trigger->value);
}

}  // namespace

std::string CKorvoVisCtrl::GetMemberName(viscape::EntityId id) {
  const std::lock_guard lock(list_.mutex);
  const CKorvoVisEntity* entity = list_.FindById(id);
  return entity != nullptr ? entity->name : "";
}

bool CKorvoVisCtrl::OnCreateEntityComplete(bool failed, viscape::EntityId id) {
  std::unique_lock lock(list_.mutex);
  CKorvoVisEntity* entity = list_.FindById(id);
  if (entity == nullptr) {
    // Feeder::CreateModel has yet to store this id; it looks here once it has.
    list_.earlyCompletions[id] = failed;
  } else if (const viscape::EntityId replaced = entity->OnLoaded(id, failed)) {
    // The lock goes before the message, as the browser's answer may lead to handlers that take it.
    lock.unlock();
    korvo::SendMessage(viscape_, viscape::Message().SetEntityShowState, false, replaced);
  }
  return true;
}

bool CKorvoVisCtrl::OnActivateEntity(int, viscape::EntityId id) {
  const std::lock_guard lock(list_.mutex);
  const CKorvoVisEntity* entity = list_.FindById(id);
  // A removed member stays in the list while their models wait for reuse, so a match alone does
  // not prove that they are still here.
  if (entity == nullptr || !entity->IsLive()) return true;
  model_->SetHandleFlag(entity->key, kHandlePicked, true);
  // Posted, not sent, because the lock is held and a post does not wait for the receiver.
  model_->PostMessage(WM_KORVO_UI_VIEWEVENT, entity->key, kViewEventKey);
  TraceMessage("CKorvoVisCtrl::Clicked on avatar <%s> \n", entity->name.c_str());
  return true;
}

/** False for a record that is refused. */
bool CKorvoVisCtrl::OnCopyData(HWND, const COPYDATASTRUCT& data) {
  // After ShutDown, records are accepted but ignored.
  if (model_ == nullptr) return true;
  if (data.dwData == viscape::kViewpointMoved) return OnViewpointMoved(data);
  if (data.dwData == viscape::kWorldName) return OnWorldName(data);
  if (data.dwData == viscape::kTriggerFired) OnTriggerFired(data);
  return true;
}

bool CKorvoVisCtrl::OnViewpointMoved(const COPYDATASTRUCT& data) {
  const auto placement = viscape::ReadRecord<viscape::Placement, viscape::kShortestViewpoint>(data);
  // A heading that is NaN or infinite is refused before it can reach ownPose_.
  if (!placement || !std::isfinite(placement->heading)) return false;
  ownPose_ = ToWorldPose(*placement);
  viewpointMoved_ = ownPoseKnown_ = true;
  RunCycle();
  return true;
}

bool CKorvoVisCtrl::OnWorldName(const COPYDATASTRUCT& data) {
  const std::optional<std::string_view> text = viscape::ReadText(data);
  if (!text || text->empty()) {
    TraceMessage("CKorvoVisCtrl::getWorld failed\n");
    // An empty name is a valid answer and is accepted; only a text that cannot be read is refused.
    return text.has_value();
  }
  constexpr std::string_view kHere = "./";
  const std::string name(text->substr(text->starts_with(kHere) ? kHere.size() : 0));
  TraceMessage("CKorvoVisCtrl::getWorld returned <%s>, current scene =<%s>\n", name.c_str(),
               worldUrl_.c_str());
  // Compared before worldUrl_ is updated, since a full URL would otherwise match itself. With a
  // worldUrl_ that ends in "rooms/hall.svr", the name "./hall.svr" is the same world, while
  // "./garden.svr" means that the user followed a link.
  const bool followedLink = !worldUrl_.empty() && !Contains(worldUrl_, name);
  // Only a name with a colon replaces the URL; a relative one would lose the path to the world.
  if (Contains(name, ":")) worldUrl_ = name;
  if (followedLink) model_->AddAnchorCheck(name, "", "", "");
  return true;
}

void CKorvoVisCtrl::OnTriggerFired(const COPYDATASTRUCT& data) {
  // This needs no lock, as the queue is not part of what the feeder shares.
  receivedTriggers_.push_back(TriggerEntryOf(data));
  RunCycle();
}

// Sent, so the timer message is handled before this returns, and news from the browser need not
// wait for the next timer.
void CKorvoVisCtrl::RunCycle() const { model_->GetUICtrl()->SendMessage(WM_TIMER); }

}  // namespace korvo
