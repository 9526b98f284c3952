#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/wire/protocol.h"

namespace korvo::server {

/** The file in the served directory that holds the catalog. It is never served. */
inline constexpr char kCatalogFile[] = "server.ini";

/** A scene that is listed even while nobody is in it. */
struct PlaceEntry {
  /** What follows the first blank of the scene's name, or the whole of a name without one. */
  std::string title;
  /** Its world file; a relative URL names one of the served files. */
  std::string url = {};
  /** If not empty, only a login with this password may enter. */
  std::string password = {};
  /** The most members that may enter; 0 for no limit. */
  std::size_t capacity = 0;
};

/** A chat group that is there before anybody starts it. */
struct GroupEntry {
  std::string topic;
  /** The title of its place; empty for every place. */
  std::string place = {};
  /** Clients read it as the number of the group's voice language. */
  std::string description = {};
  std::uint32_t access = kWorldGroupAccess;
  /** The group is moderated while the member of this name, logged in with `password`, is in it. */
  std::string moderator = {};
  std::string password = {};
  std::vector<std::string> stars = {};
};

/** A member that the server plays. */
struct BotEntry {
  std::string nickname;
  /** The title of its place; empty for every place. */
  std::string place = {};
  /** Said to each member who joins the public chat; "%1" is that member's name. */
  std::string greeting = {};
  /** Its avatar's model; a relative URL names one of the served files. */
  std::string avatarUrl = {};
  /** "x,y,z,axis x,y,z,angle"; without it the bot is listed but stands nowhere. */
  std::string position = {};
  std::string publicInfo = {};
  std::uint8_t clientType = kBotClientType;
};

struct NamedValue {
  std::string name;
  std::string value;
};

/** A shared object, and where it lies until somebody takes it. */
struct ObjectEntry {
  std::string name;
  std::string place;
  /** Its model; a relative URL names one of the served files. */
  std::string url = {};
  /** "x,y,z,axis x,y,z,angle". */
  std::string position = {};
  /** Further attributes, such as TPR (price) and CNT (count); a name that begins with 'a' is an action. */
  std::vector<NamedValue> attributes = {};
};

/** What the server offers. The empty catalog opens any scene that is asked for, with nothing in it. */
struct Catalog {
  std::vector<PlaceEntry> places;
  std::vector<GroupEntry> groups;
  std::vector<BotEntry> bots;
  /** With any object, every place has the object service's bot. Objects are numbered from 1 in this order. */
  std::vector<ObjectEntry> objects;

  bool opensUnlistedPlaces = true;
  /** How many lines of a group are replayed to a member who joins it. */
  std::size_t historyLines = 10;
  /** Where to register for a protected place. */
  std::string registrationUrl;
  /** The answer to a client's version query; none if empty. */
  std::string versionNotice;
  HubKind versionNoticeKind = HubKind::kInformation;
};

/** Reads a catalog's text (docs/server.md). On a mistake, returns nothing and says what is wrong. */
std::optional<Catalog> ParseCatalog(std::string_view text, std::string& error);

}  // namespace korvo::server
