/*
 * Creates and closes scenes, lets avatars and bots in and out, and answers which scenes there are.
 * A member enters through OnOpenScene, which reads the request, clears away an earlier visit,
 * claims the name, asks Admit and only then creates the scene if need be. The maps avatars_ and
 * scenes_ own everything, while scenes and groups hold pointers into avatars_, so Enter and Leave
 * must keep them in step. A scene without members closes unless it is permanent.
 */
#include <algorithm>

#include "server/community/community.h"
#include "server/community/neighbours.h"
#include "server/wire/served_url.h"

namespace korvo::server {
namespace {

constexpr char kObjectBotName[] = "Objects";
// The oldest client that speaks the current forms; assumed of one that names no version.
constexpr std::uint32_t kPlainClientVersion = 103;
constexpr std::size_t kMaxScenesPerSession = 16;

// A scene's name is "URL title". The title alone tells the place, for clients spell its URL in many ways.
PlaceEntry PlaceNamed(std::string_view name) {
  // "url Lobby Two" gives the title "Lobby Two" with the URL "url", for only the first blank
  // divides. Without a blank, or with nothing after it, what stands before becomes the title and
  // the URL stays empty.
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos || blank + 1 == name.size())
    return {std::string(name.substr(0, blank))};
  return {std::string(name.substr(blank + 1)), std::string(name.substr(0, blank))};
}

std::string UrlOf(const Scene& scene, const Path& asked) {
  // Only the URL of a permanent scene is adapted to the address the asker used; any other is given
  // as it was stored.
  return scene.permanent ? ServedUrl(scene.place.url, asked.server) : scene.place.url;
}

std::string FullName(const Scene& scene, const Path& asked) {
  return scene.place.url.empty() ? scene.place.title : UrlOf(scene, asked) + ' ' + scene.place.title;
}

bool BelongsTo(const std::string& place, const Scene& scene) {
  // A catalog entry that names no place applies to every scene.
  return place.empty() || place == scene.place.title;
}

}  // namespace

Scene& Community::CreateScene(const PlaceEntry& place) {
  const Id id = NewId();
  Scene& scene = scenes_[id];
  scene.id = id;
  scene.place = place;
  totalsChanged_ = true;

  // The public group comes first, because the catalog may fill in its entry below and each bot
  // joins it on entering.
  scene.publicGroup = CreateGroup(scene, {.topic = kPublicTopic, .access = kPublicAccess}).id;
  for (const GroupEntry& group : catalog_.groups) {
    if (!BelongsTo(group.place, scene)) continue;
    if (group.topic == kPublicTopic) {
      scene.Public().entry = group;
      // The catalog may describe the public group but not change its access.
      scene.Public().entry.access = kPublicAccess;
    } else {
      CreateGroup(scene, group).started = true;
    }
  }
  for (const BotEntry& bot : catalog_.bots) {
    if (BelongsTo(bot.place, scene)) EnterBot(scene, bot);
  }
  if (!catalog_.objects.empty()) scene.objectBot = EnterBot(scene, {kObjectBotName}).id;
  return scene;
}

Scene* Community::FindScene(std::string_view title) {
  for (auto& [id, scene] : scenes_) {
    if (scene.place.title == title) return &scene;
  }
  return nullptr;
}

void Community::OnOpenScene(Request& request) {
  Reader& in = request.in;
  Avatar avatar;
  // The word comes wrapped in a text field of its own, hence the second Reader. The ignored flag
  // is cleared, so a client cannot enter with it set.
  avatar.attributeWord = Reader(in.text()).u32() & ~kAttributeIgnored;
  const PlaceEntry place = PlaceNamed(UpToNul(in.text()));
  const BytesView nickname = UpToNul(in.text());
  avatar.nickname = TidyNickname(nickname);
  avatar.publicInfo = in.text();
  avatar.definition = in.text();
  avatar.clientVersion = in.left() >= sizeof(std::uint32_t) ? in.u32() : kPlainClientVersion;
  if (!in.ok() || place.title.empty()) return request.Refuse(Refusal::kFailed);

  // The close of an earlier visit may have been lost. With two avatars the member would hear everything
  // twice.
  if (const Scene* known = FindScene(place.title)) {
    // Leave may close the scene and so leave known dangling; it must not be used after this.
    if (Avatar* earlier = Visitor(request.session, known->id)) Leave(*earlier);
  }

  // Only a nickname that did not fit comes empty; it follows in its own packet.
  if (avatar.Name().empty() && !nickname.empty()) return request.Refuse(Refusal::kBadNickname);
  // Before the place is looked up, for a session that this ends may take the place with it.
  if (!ClaimName(request.session, avatar.Name())) return request.Refuse(Refusal::kBadNickname);
  Scene* scene = FindScene(place.title);
  if (const auto refusal = Admit(request.session, scene, avatar)) return request.Refuse(*refusal);
  // Looked up after the checks, so the name claimed and admitted is the real one. A disguise
  // replaces only the parts it sets.
  if (const Disguise* disguise = FindIn(script_.disguises, std::string(avatar.Name()))) {
    if (disguise->clientType) avatar.attributeWord = std::uint32_t{disguise->clientType} << kClientTypeShift;
    if (disguise->clientVersion) avatar.clientVersion = disguise->clientVersion;
    if (disguise->nickname) avatar.nickname = *disguise->nickname;
  }
  avatar.session = &request.session;
  avatar.path = avatar.groupPath = request.path;
  // The scene is created last, after every refusal, so a refused request leaves no empty scene
  // behind.
  const Avatar& entered = Enter(scene ? *scene : CreateScene(place), std::move(avatar));
  request.answer = request.Head(kOpenSceneReply).u32(entered.id).u32(entered.scene->id).data();
}

std::optional<Refusal> Community::Admit(const Session& session, const Scene* scene,
                                        const Avatar& avatar) const {
  // An earlier visit to the same place has been ended by now and does not count towards the limit.
  if (session.avatars.size() >= kMaxScenesPerSession) return Refusal::kOutOfResources;
  // Nobody may pass for the object service.
  if (!catalog_.objects.empty() && avatar.Name() == kObjectBotName) return Refusal::kBadNickname;
  // Null means that the place is not open yet. The caller creates it if unlisted places are
  // allowed, and there is no password or capacity to check.
  if (!scene) return catalog_.opensUnlistedPlaces ? std::nullopt : std::optional(Refusal::kNoScene);
  const PlaceEntry& place = scene->place;
  if (!place.password.empty() && place.password != session.password) return Refusal::kPasswordNeeded;
  // A capacity of 0 sets no limit. With 20, the visitor who finds 20 members inside is refused.
  if (place.capacity != 0 && scene->MemberCount() >= place.capacity) return Refusal::kFull;
  return std::nullopt;
}

/** The avatar of another session, or the bot, that goes by this name in any place; null while it is free.
 *  Names are compared as people read them, whatever their case. */
const Avatar* Community::NameHolder(const Session& session, std::string_view name) const {
  // Any number of avatars may be without a name at the same time.
  if (name.empty()) return nullptr;
  for (const auto& [id, other] : avatars_) {
    // A bot's session is null and so differs from the caller's, which makes the names of bots
    // count as taken.
    if (other.session != &session && EqualsNoCase(other.Name(), name)) return &other;
  }
  return nullptr;
}

Avatar& Community::Enter(Scene& scene, Avatar avatar) {
  avatar.id = NewId();
  avatar.scene = &scene;
  // The avatar is moved into its place in avatars_ before anyone points to it, since the parameter
  // itself is gone on return.
  Avatar& entered = avatars_[avatar.id];
  entered = std::move(avatar);
  // Only avatars with a session become members; TellScene relies on this when it follows the
  // session pointer.
  if (entered.session) {
    entered.session->avatars.insert(entered.id);
    scene.members[entered.id] = &entered;
  }
  scene.avatars[entered.id] = &entered;
  scene.turnover.Came(entered.id);
  scene.viewsChanged = totalsChanged_ = true;
  return entered;
}

Avatar& Community::EnterBot(Scene& scene, const BotEntry& bot) {
  Avatar avatar;
  avatar.attributeWord = std::uint32_t{bot.clientType} << kClientTypeShift;
  avatar.clientVersion = kProtocolVersion;
  avatar.nickname = bot.nickname;
  avatar.definition = bot.avatarUrl;
  avatar.publicInfo = bot.publicInfo;
  avatar.greeting = bot.greeting;
  // Without a position in its entry a bot stays unplaced until MoveBot gives it one.
  avatar.placed = !bot.position.empty();
  avatar.view.pose = ParsePose(bot.position);
  Avatar& entered = Enter(scene, std::move(avatar));
  JoinGroup(scene.Public(), entered);
  return entered;
}

// Destroys the avatar and perhaps its scene, so neither may be used after the call.
void Community::Leave(Avatar& avatar) {
  Scene& scene = *avatar.scene;
  const Id id = avatar.id;
  // The iterator moves on before LeaveGroup runs, because that may erase the very group it stood
  // on.
  for (auto next = scene.groups.begin(); next != scene.groups.end();) LeaveGroup((next++)->second, avatar);
  if (avatar.session) avatar.session->avatars.erase(id);
  scene.members.erase(id);
  scene.avatars.erase(id);
  scene.turnover.Went(id);
  avatars_.erase(id);
  totalsChanged_ = true;

  if (scene.permanent || scene.MemberCount() > 0) return;
  // The scene holds only pointers to its bots, so they have to be erased from avatars_ before it
  // goes. Nobody is left to be told of it.
  for (const auto& [botId, bot] : scene.avatars) avatars_.erase(botId);
  scenes_.erase(Id{scene.id});
}

Id Community::AddBot(const BotEntry& bot) {
  const PlaceEntry place = PlaceNamed(bot.place);
  // The whole text is tried as a title first, so a bot for an existing "Lobby Two" finds it before
  // the text is split into the URL "Lobby" and the title "Two".
  Scene* scene = FindScene(bot.place);
  if (!scene) scene = FindScene(place.title);
  if (!scene) scene = &CreateScene(place);
  scene->permanent = true;  // or the place would close over the bot when its last member leaves
  return EnterBot(*scene, bot).id;
}

void Community::MoveBot(Id bot, const Pose& pose) {
  Avatar* avatar = FindIn(avatars_, bot);
  if (!avatar) return;
  avatar->view.pose = pose;
  // Moving also places a bot that entered without a position.
  avatar->placed = avatar->scene->viewsChanged = true;
}

void Community::OnRequest(Request& request) {
  switch (const auto subject = static_cast<Subject>(request.in.u8())) {
    case kSceneList:
    case kShortSceneList: return AnswerSceneList(request, subject);
    case kSceneUrl: return AnswerSceneUrl(request);
    case kAvatarList: return AnswerAvatarList(request);
    case kOneAvatar: return AnswerAttributes(request);
    default: return request.Refuse(Refusal::kFailed);
  }
}

void Community::AnswerSceneList(Request& request, Subject subject) {
  std::vector<Bytes> entries;
  for (const auto& [id, scene] : scenes_) {
    // The short list gives titles alone; the other puts the URL in front where there is one.
    const std::string name = subject == kShortSceneList ? scene.place.title : FullName(scene, request.path);
    entries.push_back(Writer().u32(id).u32(scene.avatars.size()).text(name).data());
  }
  PostList(request, request.Head(kAttributes).u8(subject), entries);
}

void Community::AnswerSceneUrl(Request& request) {
  const Scene* scene = FindIn(scenes_, request.in.u32());
  if (!scene) return request.Refuse(Refusal::kNoScene);
  // A scene without a URL answers with its title. The asker need not be in the scene.
  const std::string url = scene->place.url.empty() ? scene->place.title : UrlOf(*scene, request.path);
  request.answer = request.Head(kAttributes).u8(kSceneUrl).u32(scene->id).u8(kTagSceneUrl).text(url).data();
}

}  // namespace korvo::server
