#pragma once

#include <deque>
#include <functional>
#include <limits>

#include "platform/mv3d/scene/scene_node.h"

namespace korvo::mv3d {

class Loader;

inline constexpr double kNever = std::numeric_limits<double>::infinity();

/** What nodes ask of the browser that they live in. */
class SceneHost {
 public:
  virtual Loader& loader() = 0;
  /** There is work for the next frame. */
  virtual void Wake() = 0;
  virtual void Bind(SceneNode& node, bool bound) = 0;
  /** A file of the world has a node named SharedZone. */
  virtual void OfferZone(const NodePtr& zone) = 0;
  virtual void FollowLink(const Origin& writtenIn, const std::string& description, MFString urls,
                          const MFString& parameters) = 0;
  /** A script's Browser.loadURL. */
  virtual void OpenUrl(const Origin& writtenIn, MFString urls, const MFString& parameters) = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  virtual void ReplaceWorld(MFNode nodes) = 0;
  virtual std::string GetWorldUrl() const = 0;
  virtual float speed() const = 0;
  virtual float frameRate() const = 0;

 protected:
  ~SceneHost() = default;
};

/** Carries events along routes, and time to the nodes that depend on it.
 *
 *  One initial event and all that follows from it is a cascade. An eventOut sends at most once in a cascade,
 * which ends loops, and a cascade that costs too much is cut off. The client's observers are never called
 * from inside one: their calls wait for CallObservers(), so that they find the scene at rest. */
class Runtime {
 public:
  /** Null once the browser has gone; nodes that outlive it still carry events. */
  SceneHost* host() const { return host_; }
  void setHost(SceneHost* host);

  /** The time stamp of the running cascade, or else the present. */
  double now() const;

  /** Sends an event to an eventIn. False for a value that the field cannot take. */
  bool Post(SceneNode& target, int field, Value value);
  /** Sends an event from an eventOut. */
  void Send(SceneNode& source, int field, Value value);
  /** Runs `work` as one cascade, or as part of the running one. */
  void Cascade(const std::function<void()>& work);
  void CallWhenProcessed(SceneNode& node);

  void TickFromNowOn(SceneNode& node);
  /** Gives the time to every node that asked for it. Returns when the first of them next has work. */
  double Tick();

  void Notify(std::function<void()> call);
  void CallObservers();

  std::uint64_t NextStamp() { return ++lastStamp_; }
  /** Rises whenever a field that holds nodes changes, or the world's top nodes do: groups may then hold other
   * nodes. */
  std::uint64_t regroupings() const { return regroupings_; }
  void Regroup() { ++regroupings_; }
  void Wake() const;
  void Invalidate();
  /** Whether anything that is seen or sensed has changed since the last call. */
  bool TakeChanged();

 private:
  struct Delivery {
    NodePtr target;
    int field;
    std::shared_ptr<const Value> value;
    const Node* linkSource;
    int linkField;
  };

  void Begin();
  void Finish();
  bool Afford(const Value& value);
  void Deliver(const Delivery& delivery);
  void Spread(SceneNode& source, int field, const Delivery* cause);
  void NotifyAdvisers(SceneNode& source, int field, const std::shared_ptr<const Value>& value);

  SceneHost* host_ = nullptr;
  std::deque<Delivery> deliveries_;
  MFNode awaitingEnd_;
  std::vector<std::weak_ptr<Node>> ticking_;
  std::deque<std::function<void()>> observerCalls_;
  std::uint64_t cascade_ = 0;
  std::uint64_t lastStamp_ = 0;
  std::uint64_t regroupings_ = 0;
  std::size_t cost_ = 0;
  int depth_ = 0;
  double time_ = 0;
  bool timeFrozen_ = false;
  bool callingObservers_ = false;
  bool changed_ = false;
};

}  // namespace korvo::mv3d
