/*
 * Carries events through the scene in cascades. Post, Send and Cascade open one with Begin and
 * close it with Finish, and the outermost Finish works through the queue: a delivery is stored in
 * its target and spread along the routes from there, which queues more. A cascade has one time and
 * one budget of cost. Calls to observers are merely queued on the way and run later, from
 * CallObservers, when no cascade is open.
 */
#include "platform/mv3d/scene/runtime.h"

#include <algorithm>
#include <utility>

#include "platform/mv3d/browser.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {
namespace {

// A value of 10,000 bytes costs 1 + 2 = 3, one below 4096 bytes costs 1.
constexpr std::size_t kBytesPerCost = 4096;
constexpr std::size_t kMaxWaitingCalls = 100'000;
// An observer that answers an event with another can close a loop that no single cascade sees.
constexpr std::size_t kMaxAnsweringCalls = 1000;

bool WouldContainItself(const SceneNode& node, const Value& value) {
  return node.kind() != Kind::kScript && !NodesIn(value).empty() && node.IsWithin(NodesIn(value));
}

}  // namespace

void Runtime::setHost(SceneHost* host) {
  host_ = host;
  observerCalls_.clear();
}

// Time stands still during a cascade or a tick, so that events which belong together carry the
// same time.
double Runtime::now() const { return depth_ > 0 || timeFrozen_ ? time_ : Now(); }

// False when the value has the wrong type, is invalid or would put the node inside itself. True
// does not promise delivery: an event beyond the budget is dropped.
bool Runtime::Post(SceneNode& target, int field, Value value) {
  if (value.index() != target.value(field).index() || !MakeValid(value) ||
      WouldContainItself(target, value)) {
    return false;
  }
  Begin();
  if (Afford(value)) {
    deliveries_.push_back(
        {target.shared_from_this(), field, std::make_shared<const Value>(std::move(value)), nullptr, 0});
  }
  Finish();
  return true;
}

void Runtime::Send(SceneNode& source, int field, Value value) {
  if (!MakeValid(value)) return;
  Begin();
  if (source.Store(field, std::move(value))) Spread(source, field, nullptr);
  Finish();
}

void Runtime::Cascade(const std::function<void()>& work) {
  Begin();
  work();
  Finish();
}

void Runtime::CallWhenProcessed(SceneNode& node) {
  NodePtr shared = node.shared_from_this();
  if (std::find(awaitingEnd_.begin(), awaitingEnd_.end(), shared) == awaitingEnd_.end()) {
    awaitingEnd_.push_back(std::move(shared));
  }
}

void Runtime::Begin() {
  if (depth_ == 0) {
    // Must come before the depth is raised, while now() still reads the clock.
    time_ = now();
    ++cascade_;
    cost_ = 0;
  }
  ++depth_;
}

void Runtime::Finish() {
  // The depth stays at 1 while the queue is worked through, so a Post from a behaviour runs at 2
  // and just adds to it.
  while (depth_ == 1 && (!deliveries_.empty() || !awaitingEnd_.empty())) {
    if (deliveries_.empty()) {
      // Runs once the deliveries have run out. The list is emptied beforehand, so nodes can sign
      // up again, and events sent here are delivered in the same cascade.
      for (const NodePtr& node : std::exchange(awaitingEnd_, {})) Inside(node).behaviour->EventsProcessed();
      continue;
    }
    const Delivery delivery = std::move(deliveries_.front());
    deliveries_.pop_front();
    Deliver(delivery);
  }
  --depth_;
}

// A refused value still adds to the cost, so after the first refusal the rest of the cascade is
// refused too.
bool Runtime::Afford(const Value& value) {
  cost_ += 1 + HeapBytes(value) / kBytesPerCost;
  return cost_ <= kMaxCascadeCost;
}

void Runtime::Deliver(const Delivery& delivery) {
  SceneNode& node = Inside(delivery.target);
  const int field = delivery.field;
  const Value& value = *delivery.value;
  // Checked again because the scene may have changed since Post, and events that came along a
  // route have not been checked yet.
  if (WouldContainItself(node, value)) return;
  if (node.behaviour && node.behaviour->Intercept(field, value)) return;

  const std::uint64_t stamp = node.stamp();
  if (!node.Store(field, value)) return;
  Spread(node, field, &delivery);
  if (node.behaviour && node.stamp() != stamp) node.behaviour->Changed(field);
}

// A field that sends does so once per cascade, which ends loops of routes: from A to B and back, A
// stores the value but does not pass it on again.
void Runtime::Spread(SceneNode& source, int field, const Delivery* cause) {
  SceneNode::Slot& slot = source.slot(field);
  if (slot.routes.empty() && slot.advisers.empty()) return;
  // A PROTO's eventIn hands every event to its body, however many arrive.
  if (source.type().fields[field].sends() && std::exchange(slot.sentIn, cascade_) == cascade_) return;

  // All targets share one value; a delivered event hands on its own without a copy.
  const auto value = cause ? cause->value : std::make_shared<const Value>(slot.value);
  bool someAreGone = false;
  for (const SceneNode::Route& route : slot.routes) {
    NodePtr target = route.target.lock();
    someAreGone |= !target;
    // A link must not return an event to the field it has just come from.
    const bool echo =
        cause && route.isLink && target.get() == cause->linkSource && route.field == cause->linkField;
    if (!target || echo) continue;
    if (!Afford(*value)) break;
    deliveries_.push_back({std::move(target), route.field, value, route.isLink ? &source : nullptr, field});
  }
  // Left until after the loop, which walks the same list.
  if (someAreGone) source.DropRoutesToTheGone(field);
  NotifyAdvisers(source, field, value);
}

void Runtime::NotifyAdvisers(SceneNode& source, int field, const std::shared_ptr<const Value>& value) {
  for (const SceneNode::Adviser& adviser : source.slot(field).advisers) {
    Notify([event = EventOut(source.shared_from_this(), field, value), observer = adviser.observer,
            time = time_] {
      // Looked up again when the call runs, since the observer may have been removed or given
      // other data by then.
      for (const SceneNode::Adviser& current : Inside(event.node_).slot(event.field_).advisers) {
        if (current.observer != observer) continue;
        // Holds on to the data even if the observer removes itself during the call.
        const std::shared_ptr<UserData> userData = current.userData;
        return observer->OnEventOut(event, time, userData.get());
      }
    });
  }
}

void Runtime::TickFromNowOn(SceneNode& node) {
  ticking_.push_back(node.weak_from_this());
  Wake();
}

// Returns the earliest time that a node asks for, or kNever. Nodes that start during the tick have
// their first turn in the next one.
double Runtime::Tick() {
  std::erase_if(ticking_, [](const std::weak_ptr<Node>& node) { return node.expired(); });
  time_ = Now();
  timeFrozen_ = true;
  double next = kNever;
  // NOLINTNEXTLINE(modernize-loop-convert): a tick can start further nodes, which lengthens the list.
  for (std::size_t i = 0, count = ticking_.size(); i < count; ++i) {
    if (const NodePtr node = ticking_[i].lock()) next = std::min(next, Inside(node).behaviour->Tick(time_));
  }
  timeFrozen_ = false;
  return next;
}

void Runtime::Notify(std::function<void()> call) {
  if (host_ && observerCalls_.size() < kMaxWaitingCalls) observerCalls_.push_back(std::move(call));
}

void Runtime::CallObservers() {
  if (callingObservers_ || depth_ > 0) return;
  callingObservers_ = true;
  // Takes the calls already waiting plus a fixed number of answers; what is left waits for the
  // host to wake.
  for (std::size_t left = observerCalls_.size() + kMaxAnsweringCalls; left > 0 && !observerCalls_.empty();
       --left) {
    // Taken off the queue first, because the call may add to the queue or clear it through
    // setHost.
    const std::function<void()> call = std::move(observerCalls_.front());
    observerCalls_.pop_front();
    call();
  }
  callingObservers_ = false;
  if (!observerCalls_.empty()) Wake();
}

void Runtime::Wake() const {
  if (host_) host_->Wake();
}

// Wakes the host at the first change only, until TakeChanged resets the flag.
void Runtime::Invalidate() {
  if (!std::exchange(changed_, true)) Wake();
}

bool Runtime::TakeChanged() { return std::exchange(changed_, false); }

}  // namespace korvo::mv3d
