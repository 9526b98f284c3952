/*
 * Keeps the state of the world's objects and turns members' requests into messages for the caller
 * to deliver. Serve parses a request, checks that the object is within the asker's reach and hands
 * over to List, Read, Set or Act; Release undoes what a session did once it ends. A message
 * carries a function that makes its texts for one recipient, since the actions on offer and the
 * served addresses differ between them. Many of these functions refer to the stored objects, so
 * they have to run before those objects are erased.
 */
#include "server/community/object_service.h"

#include <algorithm>

#include "server/wire/served_url.h"

namespace korvo::server {
namespace {

constexpr char kPublicScope[] = "p";
constexpr char kOwnScope[] = "m";
// Another member's scope is that letter and the eight digits of an avatar. Every list message repeats it.
constexpr std::size_t kMaxScopeSize = 9;

constexpr char kName[] = "NAM";
constexpr char kModel[] = "WRL";
constexpr char kPlacement[] = "POS";
// Both a name to ask for, which stands for all the actions, and the prefix by which IsAction knows
// a single one.
constexpr char kAllActions[] = "a";

constexpr char kTake[] = "aTAK";
constexpr char kDrop[] = "aDRO";
constexpr char kDelete[] = "aDEL";
constexpr char kMove[] = "aMOV";

// Limits the attributes stored with an object as well as the names taken from one request.
constexpr std::size_t kMaxAttributes = 32;

bool IsAction(std::string_view name) { return name.starts_with(kAllActions); }

// Who may do these depends on the owner, whatever the catalog offers under the same name.
bool IsServicesOwn(std::string_view action) {
  return action == kTake || action == kDrop || action == kDelete || action == kMove;
}

auto FindNamed(auto& attributes, std::string_view name) {
  return std::find_if(attributes.begin(), attributes.end(),
                      [&](const NamedValue& a) { return a.name == name; });
}

// An empty result means that there is no such value, and Describe then leaves the name out.
std::string ValueOf(const ObjectEntry& object, std::string_view name, Address server) {
  if (name == kName) return object.name;
  if (name == kModel) return ServedUrl(object.url, server);
  if (name == kPlacement) return object.position;
  const auto found = FindNamed(object.attributes, name);
  return found == object.attributes.end() ? std::string() : found->value;
}

// What an object is, and what it can do, is not for members to change.
void Store(ObjectEntry& object, const std::string& name, const std::string& value) {
  // Refused names are passed over without an answer. An object that already has 32 attributes
  // takes no new ones, but those it has can still change.
  if (name.empty() || name.size() > kMaxAttributeName || name == kName || name == kModel || IsAction(name))
    return;
  if (name == kPlacement) {
    object.position = value;
  } else if (const auto found = FindNamed(object.attributes, name); found != object.attributes.end()) {
    found->value = value;
  } else if (object.attributes.size() < kMaxAttributes) {
    object.attributes.push_back({name, value});
  }
}

std::vector<std::string> NamesIn(const ObjectRequest& request) {
  // Skips the scope or the object's token in front. There must be at least one field, which Serve
  // has checked.
  std::vector<std::string> names(request.fields.begin() + 1, request.fields.end());
  names.resize(std::min(names.size(), kMaxAttributes));
  return names;
}

// Owns its text, so the message remains usable after the object is gone.
auto Saying(std::string text) {
  return [text = std::move(text)](Id, Address) { return std::vector{text}; };
}

}  // namespace

ObjectService::ObjectService(const std::vector<ObjectEntry>& entries) {
  for (const ObjectEntry& entry : entries) {
    // Numbered from 1 in the catalog's order, which leaves 0 for no object. Each object also keeps
    // a pointer to its entry, from which Release restores it, so the entries must outlive the
    // service and stay where they are.
    const auto id = static_cast<Id>(objects_.size() + 1);
    objects_.emplace(id, Object{id, &entry, entry});
  }
}

std::vector<ObjectService::Message> ObjectService::Serve(const Asker& asker, std::string_view text) {
  const ObjectRequest request = ObjectRequest::Parse(text);
  if (request.fields.empty()) return {};
  if (request.operation == kListObjects) return List(asker, request);

  Object* object = FindIn(objects_, NumberAfterLetter(request.fields.front()));
  // A carried object answers its carrier alone, and one that lies in a place answers those in that
  // place. Other requests get no reply.
  if (!object || (object->IsCarried() ? object->owner != asker.session : object->now.place != asker.place))
    return {};
  if (request.operation == kReadObject) return {Read(asker, *object, request)};
  if (request.operation == kSetObject) return Set(asker, *object, request);
  if (request.operation == kActOnObject && request.fields.size() > 1)
    return Act(asker, *object, request.fields[1]);
  return {};
}

std::vector<ObjectService::Message> ObjectService::List(const Asker& asker, const ObjectRequest& request) {
  const std::string& scope = request.fields.front();
  const bool isPublic = scope == kPublicScope;
  if (!isPublic && (!scope.starts_with(kOwnScope) || scope.size() > kMaxScopeSize)) return {};
  const Names names = NamesIn(request);
  // Remembered for Showing, which describes later changes with the names this member last asked
  // for. Showing uses just these two scopes, so a list of another member's objects is not
  // recorded.
  if (isPublic || scope == kOwnScope) asked_[{asker.session, scope}] = names;
  const Id owner = scope == kOwnScope ? asker.session : asker.sessionOf(NumberAfterLetter(scope));

  std::vector<const Object*> found;
  for (const auto& [id, object] : objects_) {
    // The owner alone is not enough here: a dropped object keeps its owner but is no longer among
    // the carried ones.
    if (isPublic ? object.now.place == asker.place : object.IsCarried() && object.owner == owner) {
      found.push_back(&object);
    }
  }
  return {{asker.place, asker.session, [scope, names, found](Id session, Address server) {
             std::vector<ListedObject> listed;
             listed.reserve(found.size());
             for (const Object* object : found) listed.push_back(Describe(*object, names, session, server));
             return ListMessages(scope, listed);
           }}};
}

ObjectService::Message ObjectService::Read(const Asker& asker, const Object& object,
                                           const ObjectRequest& request) const {
  return {asker.place, asker.session, [&object, names = NamesIn(request)](Id session, Address server) {
            return ListMessages(object.IsCarried() ? kOwnScope : kPublicScope,
                                {Describe(object, names, session, server)});
          }};
}

std::vector<ObjectService::Message> ObjectService::Set(const Asker& asker, Object& object,
                                                       const ObjectRequest& request) {
  // Although built before the change, this shows the new values, because its texts are made from
  // the object when they are asked for.
  Message showing = Showing(object, asker.place);
  if (!object.Obeys(asker.session)) {
    showing.only = asker.session;  // puts the object back in the view of the one who dragged it
    return {showing};
  }
  // Fields after the token come in pairs of name and value; a last name without a value is
  // ignored.
  for (std::size_t i = 1; i + 1 < request.fields.size(); i += 2) {
    Store(object.now, request.fields[i], request.fields[i + 1]);
  }
  return {showing};
}

std::vector<ObjectService::Message> ObjectService::Act(const Asker& asker, Object& object,
                                                       std::string_view action) {
  // The list that a member would be shown also decides what she may do, so an action that is not
  // on it is refused here.
  const std::vector<NamedValue> offered = ActionsOf(object, asker.session);
  if (FindNamed(offered, action) == offered.end()) return {};
  // Changes nothing yet: the asker is merely told that she may move the object, and the new
  // position is stored through Set.
  if (action == kMove)
    return {{asker.place, asker.session, Saying(ObjectNotice(kObjectMayMove, kPublicScope, object.id))}};

  // Has to come before any change, since it takes the scope and the place from the object as it
  // still is.
  const Message removal = Removal(object, asker.place);
  if (action == kDelete) {
    // The id is copied because erase takes its key by reference, and object.id lies within the
    // element that is destroyed.
    objects_.erase(Id{object.id});
    return {removal};
  }
  // Actions from the catalog pass the check above but alter nothing here.
  if (action != kTake && action != kDrop) return {};
  // Dropping also makes the asker the owner, which is why she can delete the object afterwards and
  // why Release sends it home when her session ends.
  object.owner = asker.session;
  object.now.place = action == kDrop ? asker.place : std::string();
  // In this order the object leaves its old scope before it appears in the new one. When it is
  // taken, the place hears of a removal from "p", and then the owner gets it listed in "m".
  return {removal, Showing(object, asker.place)};
}

std::vector<ObjectService::Message> ObjectService::Release(Id session) {
  // Without this the names asked for would pile up with every session that ends.
  asked_.erase({session, kPublicScope});
  asked_.erase({session, kOwnScope});
  std::vector<Message> messages;
  for (auto& [id, object] : objects_) {
    if (object.owner != session) continue;
    // A carried object was shown in the owner's scope to the owner alone, who has left, so no one
    // needs a removal. For one that was dropped, this must precede the reset, which replaces the
    // place it is removed from.
    if (!object.IsCarried()) messages.push_back(Removal(object, {}));
    object.owner = 0;
    // Takes back the place, the position and the attributes together. Objects that were deleted
    // are no longer in the map and do not return.
    object.now = *object.home;
    messages.push_back(Showing(object, {}));
  }
  return messages;
}

// The owner's place has to be handed in because taking an object clears its own. For an object
// that lies in a place the argument is not used.
ObjectService::Message ObjectService::Showing(const Object& object, const std::string& ownersPlace) const {
  const std::string scope = object.IsCarried() ? kOwnScope : kPublicScope;
  const auto texts = [this, &object, scope](Id session, Address server) {
    // Looked up for each recipient when the texts are made, so two members in one place can
    // receive different attributes of the same object. One who has not listed this scope gets the
    // four default names.
    const Names* asked = FindIn(asked_, {session, scope});
    Names names = asked ? *asked : Names{kName, kModel, kPlacement, kAllActions};
    // The rest follow those that were asked for, so that what a world has set reaches the object's model.
    for (const NamedValue& attribute : object.now.attributes) {
      if (!IsAction(attribute.name) && std::find(names.begin(), names.end(), attribute.name) == names.end()) {
        names.push_back(attribute.name);
      }
    }
    return ListMessages(scope, {Describe(object, names, session, server)});
  };
  // A carried object goes to its owner; otherwise the message is bound to no single session.
  if (object.IsCarried()) return {ownersPlace, object.owner, texts, true};
  return {object.now.place, 0, texts, true};
}

// Picks recipients as Showing does, so call it while the object is still where those recipients
// know it to be.
ObjectService::Message ObjectService::Removal(const Object& object, const std::string& ownersPlace) {
  if (object.IsCarried())
    return {ownersPlace, object.owner, Saying(ObjectNotice(kObjectRemoved, kOwnScope, object.id)), true};
  return {object.now.place, 0, Saying(ObjectNotice(kObjectRemoved, kPublicScope, object.id)), true};
}

std::vector<NamedValue> ObjectService::ActionsOf(const Object& object, Id session) {
  std::vector<NamedValue> actions;
  // Someone the object obeys is offered Move and Take while it lies in a place, and Drop while it
  // is carried. After she has dropped it she is its owner, and the list is Move, Take and Delete.
  if (object.Obeys(session)) {
    if (object.IsCarried()) {
      actions = {{kDrop, "Drop"}};
    } else {
      actions = {{kMove, "Move"}, {kTake, "Take"}};
    }
  }
  if (object.owner == session) actions.push_back({kDelete, "Delete"});
  for (const NamedValue& attribute : object.now.attributes) {
    // A catalog action under one of the service's own names is left out. Otherwise it would offer
    // Take, for instance, to someone the object does not obey, and Act would carry it out.
    if (IsAction(attribute.name) && !IsServicesOwn(attribute.name) && !object.IsCarried()) {
      actions.push_back(attribute);
    }
  }
  return actions;
}

ListedObject ObjectService::Describe(const Object& object, const Names& names, Id session, Address server) {
  ListedObject listed{object.id, {}};
  for (const std::string& name : names) {
    // One name can thus yield several attributes, or none if nothing is on offer to this session.
    if (name == kAllActions) {
      for (NamedValue& action : ActionsOf(object, session)) listed.attributes.push_back(std::move(action));
    } else if (std::string value = ValueOf(object.now, name, server); !value.empty()) {
      listed.attributes.push_back({name, std::move(value)});
    }
  }
  return listed;
}

}  // namespace korvo::server
