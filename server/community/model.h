#pragma once

// The community's records. Ids of every kind come from one counter, so no two are alike.

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/os/strings.h"
#include "server/catalog.h"
#include "server/community/courier.h"
#include "server/community/recent_requests.h"

namespace korvo::server {

using Id = std::uint32_t;

struct Scene;

/** A nickname without the titles that may follow it. */
inline std::string_view NameIn(std::string_view nickname) {
  return nickname.substr(0, nickname.find('\x01'));
}

/** Blanks around a nickname, or around the name before its titles, are no part of it. */
inline std::string TidyNickname(std::string_view nickname) {
  const std::string_view name = NameIn(nickname);
  return std::string(Trim(name)).append(nickname.substr(name.size()));
}

struct Session {
  Id id;
  Path path;
  Courier courier;
  Bytes login;
  std::string password;
  Ticks lastHeard;
  /** The installation's id that the login carried; empty when it carried none, or only zeros. */
  Bytes clientId = {};
  /** When the client showed that it had the login's answer. */
  std::optional<Ticks> confirmed = {};
  RecentRequests recent = {};
  std::set<Id> avatars = {};
};

/** What a member can see: everything within `horizon` hundredths of `pose`. */
struct View {
  static constexpr std::int32_t kDefaultHorizon = 32'000;

  Pose pose;
  std::int32_t horizon = kDefaultHorizon;

  bool operator==(const View&) const = default;
};

struct Avatar {
  static constexpr std::size_t kDefaultUpdatesPerPacket = 6;

  Id id = 0;
  Scene* scene = nullptr;
  /** Null for a bot. */
  Session* session = nullptr;
  /** Where the scene was opened, and where its groups have been redirected to since. */
  Path path;
  Path groupPath;

  std::uint32_t attributeWord = 0;
  std::uint32_t clientVersion = 0;
  std::string nickname;
  Bytes definition;
  Bytes publicInfo;
  Bytes motion;
  std::string greeting;

  View view;
  bool placed = false;
  std::size_t updatesPerPacket = kDefaultUpdatesPerPacket;
  /** The view at the last round of neighbour updates; none if everything in sight is to be sent. */
  std::optional<View> toldView;
  /** Where the others were last told that it stands. */
  std::optional<Pose> toldPose;

  /** The nickname without the titles that may follow it. */
  std::string_view Name() const { return NameIn(nickname); }
  bool IsVisible() const { return placed && !(attributeWord & kAttributeInvisible); }
};

/** Who came and went since the last notices: a crowd's arrivals go out together. */
struct Turnover {
  std::vector<Id> came;
  std::vector<Id> went;

  void Came(Id id) {
    std::erase(went, id);
    came.push_back(id);
  }
  void Went(Id id) {
    std::erase(came, id);
    went.push_back(id);
  }
  bool empty() const { return came.empty() && went.empty(); }
};

struct HistoryLine {
  Id sender;
  Bytes data;
};

struct Group {
  Id id = 0;
  GroupEntry entry;
  bool started = false;
  std::map<Id, Avatar*> members;
  Turnover turnover;
  std::deque<HistoryLine> history;
  /** 0 while the group is not moderated. */
  Id moderator = 0;
  std::set<Id> stars;
};

struct Scene {
  Id id = 0;
  PlaceEntry place;
  /** Kept while it is empty. */
  bool permanent = false;
  std::map<Id, Avatar*> avatars;
  /** Those of `avatars` that have a session, the others being bots. */
  std::map<Id, Avatar*> members;
  Turnover turnover;
  std::map<Id, Group> groups;
  Id publicGroup = 0;
  /** The bot under whose name the object service speaks; 0 without one. */
  Id objectBot = 0;
  bool viewsChanged = false;
  Ticks nextNeighbourRound = 0;

  Group& Public() { return groups.at(publicGroup); }
  std::size_t MemberCount() const { return members.size(); }
  std::size_t BotCount() const { return avatars.size() - members.size(); }
};

/** The value under a key, or null. */
template <typename Map>
auto* FindIn(Map& map, const typename Map::key_type& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace korvo::server
