#pragma once

#include <string_view>

#include "browser3d/vrml/user_data.h"

// Reaching into a scene that somebody else wrote, where any node and any field may be missing.

namespace korvo {

/** Empty for a null node too. */
mv3d::EventIn EventInOf(const mv3d::NodePtr& node, std::string_view name);
mv3d::EventOut EventOutOf(const mv3d::NodePtr& node, std::string_view name);

/** One of the nodes in an MFNode field, or null. */
mv3d::NodePtr ChildOf(const mv3d::NodePtr& node, std::size_t index = 0,
                      std::string_view field = "children_changed");

/** An eventOut that stays advised for as long as this lives. */
class Subscription {
 public:
  Subscription() = default;
  Subscription(Subscription&& other) noexcept { *this = std::move(other); }
  Subscription& operator=(Subscription&& other) noexcept;
  ~Subscription() { Unadvise(); }

  /** Takes the place of the one before. For an empty `source` nothing changes, and the result is false. */
  bool Advise(const mv3d::EventOut& source, mv3d::EventOutObserver& observer, const CKorvoUserData& tag);
  void Unadvise();

  /** Empty while nothing is advised. */
  const mv3d::EventOut& source() const { return source_; }

 private:
  mv3d::EventOut source_;
  mv3d::EventOutObserver* observer_ = nullptr;
};

}  // namespace korvo
