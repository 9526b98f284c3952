#pragma once

#include <functional>
#include <map>

#include "server/community/model.h"
#include "server/community/object_messages.h"

namespace korvo::server {

/** Keeps the shared objects and answers what members ask of them in the public chat.
 *
 *  An object that nobody owns can be moved and taken by anyone. Taking it makes it the taker's, who alone may
 *  then drop, move, take, change or delete it. Owners are sessions: when one ends, its objects go home. */
class ObjectService {
 public:
  struct Asker {
    Id session;
    std::string place;
    /** The session of an avatar in the asker's place, or 0. */
    std::function<Id(Id avatar)> sessionOf;
  };

  /** Something to tell the members in a place. It must be delivered before the service is used again. */
  struct Message {
    std::string place;
    /** The one session that it is for, or 0 for all. */
    Id only;
    /** The texts differ by what each member asked for, may do, and calls the server. */
    std::function<std::vector<std::string>(Id session, Address server)> textsFor;
    /** It changes an object's scope, so it must not overtake the last message that did. */
    bool inTurn = false;
  };

  explicit ObjectService(const std::vector<ObjectEntry>& entries);

  std::vector<Message> Serve(const Asker& asker, std::string_view text);
  /** Sends home whatever an ended session owned. */
  std::vector<Message> Release(Id session);

 private:
  using Names = std::vector<std::string>;

  struct Object {
    Id id;
    const ObjectEntry* home;
    /** Its place is empty while its owner carries it. */
    ObjectEntry now;
    Id owner = 0;

    bool IsCarried() const { return now.place.empty(); }
    bool Obeys(Id session) const { return owner == 0 || owner == session; }
  };

  std::vector<Message> List(const Asker& asker, const ObjectRequest& request);
  std::vector<Message> Set(const Asker& asker, Object& object, const ObjectRequest& request);
  std::vector<Message> Act(const Asker& asker, Object& object, std::string_view action);
  Message Read(const Asker& asker, const Object& object, const ObjectRequest& request) const;
  Message Showing(const Object& object, const std::string& ownersPlace) const;
  static Message Removal(const Object& object, const std::string& ownersPlace);
  static std::vector<NamedValue> ActionsOf(const Object& object, Id session);
  static ListedObject Describe(const Object& object, const Names& names, Id session, Address server);

  std::map<Id, Object> objects_;
  /** The attributes that each session last asked for, by scope: its columns expect them in that order. */
  std::map<std::pair<Id, std::string>, Names> asked_;
};

}  // namespace korvo::server
