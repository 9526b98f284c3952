/*
 * Runs the client's model against a scripted network and checks what it passes on about avatars to
 * listeners, lists, status bar and settings. Members come through AddMember and leave when the
 * returned object goes, and Settle lets the messages in between be worked off before results are
 * compared. Window messages such as WM_KORVO_UI_LOCATE act as the user's commands, and flags on an
 * avatar's handle show the outcome. The last test exercises the handle table by itself.
 */
#include "tests/session/model_test.h"

namespace korvo::test {
namespace {

class Avatars : public ModelTest {
 protected:
  void SetUp() override { ASSERT_TRUE(LogIn()); }
};

TEST_F(Avatars, OnlyThoseWithABodyReachThe3dViews) {
  RecordingListener world(kListenAvatars3d), list(kListenAvatars);
  // Disguises are kept by nickname, so this one has to be in place before Ghost joins.
  network.script().disguises["Ghost"] = {.clientType = 0x21};
  const auto ghost = AddMember("Ghost");
  auto ada = AddMember("Ada");
  EXPECT_THAT(world.Take(), ElementsAre("new Ada"));
  EXPECT_THAT(list.Take(), ElementsAre("new Ghost", "new Ada"));
  EXPECT_EQ(model.GetPublicInfo(Avatar("Ada"))->GetColorId(), 2);

  ada.reset();
  Settle();
  EXPECT_THAT(world.Take(), ElementsAre("gone Ada"));
  EXPECT_THAT(list.Take(), ElementsAre("gone Ada"));
  EXPECT_THAT(tabs.TakeLines(), ElementsAre("+ Ghost", "+ Ada", "- Ada"));
}

TEST_F(Avatars, TheirDefinitionsGiveTheModelsToLoad) {
  // What follows the first blank is a title and not part of the address. The base drops the digits
  // in front of the extension, av2 to av, unless nothing would be left, as with 2.wrl. Without a
  // dot there is no model at all.
  const struct {
    std::string definition, full, base;
  } cases[] = {
      {"av2.wrl.gz with a title", "av2.wrl.gz", "av.wrl.gz"},
      {"http://host.invalid/av.wrl", "http://host.invalid/av.wrl", "http://host.invalid/av.wrl"},
      {"2.wrl", "2.wrl", "2.wrl"},
      {"nodot", "", ""},
  };
  for (const auto& avatar : cases) {
    const auto member = AddMember("Of " + avatar.definition, {.definition = avatar.definition});
    const ModelKey key = Avatar("Of " + avatar.definition);
    RecordingListener world(kListenAvatars3d);
    model.RequestAvatarDefinition(key);
    Settle();

    std::string full, base, fallback;
    model.GetAvatarUrls(key, full, base, fallback);
    EXPECT_EQ(full, avatar.full);
    EXPECT_EQ(base, avatar.base);
    EXPECT_EQ(fallback, Text("[User]localDirectory") + Text("[MultiUser]avatarVrmlSceneDefault"));
    // The definition itself keeps the title that the addresses lose.
    EXPECT_EQ(model.GetAvatarDefinition(key), avatar.definition);
    ASSERT_FALSE(world.notices.empty());
    EXPECT_TRUE(world.notices.back().flags & kHandleDefinitionChanged);
  }
}

TEST_F(Avatars, MovesAndTheHorizonShowInTheFlagsAndDecideHowOneIsLocated) {
  const auto ada = AddMember("Ada");
  const ModelKey key = Avatar("Ada");
  model.SetMyPosition({.x = 2});
  ada->MoveTo(1, 0, 1);
  Settle();
  EXPECT_THAT(ada->PositionOf("Me"), testing::Optional(ElementsAre(2, 0, 0)));
  EXPECT_TRUE(model.TestHandleFlag(key, kHandleInsideHorizon));

  // Cleared so that the flag tested below can only come from the second move.
  model.ClearHandleFlag(key, kHandleMoved);
  ada->MoveTo(3, 0, 4);
  Settle();
  WorldPose pose;
  EXPECT_TRUE(model.TestHandleFlag(key, kHandleMoved));
  EXPECT_TRUE(model.GetAvatarPosition(key, pose));
  EXPECT_FLOAT_EQ(pose.z, 4);
  model.SendMessage(WM_KORVO_UI_LOCATE, key);
  EXPECT_FALSE(model.SetHandleFlag(key, kHandleLocate, false)) << "it was set at once, and is toggled off";

  // With room for one avatar within the horizon, Bo at my own position displaces Ada, who moves 88
  // away.
  uiCtrl.GetSession()->SetHorizonCount(1);
  const auto nearer = AddMember("Bo");
  nearer->MoveTo(2, 0, 0);
  ada->MoveTo(90, 0, 0);
  ASSERT_TRUE(RunUntil([&] { return model.TestHandleFlag(key, kHandleOutsideHorizon); }));
  EXPECT_FALSE(model.TestHandleFlag(key, kHandleInsideHorizon));
  model.SendMessage(WM_KORVO_UI_LOCATE, key);
  EXPECT_FALSE(model.TestHandleFlag(key, kHandleLocate)) << "the server has to be asked first";
  Settle();
  EXPECT_TRUE(model.TestHandleFlag(key, kHandleLocate));
  // Locating oneself makes no sound: the two recorded belong to the two requests for Ada.
  Ask(WM_KORVO_UI_LOCATE, model.GetOwnAvatarKey());
  EXPECT_THAT(sounds.files, ElementsAre("beam1.wav", "beam1.wav"));
}

TEST_F(Avatars, AnIgnoredOneIsAnnouncedOnlyWhenThatChangesAndWhenItLeaves) {
  auto ada = AddMember("Ada");
  const ModelKey key = Avatar("Ada");
  RecordingListener world(kListenAvatars3d);
  // Each request toggles, so three of them leave Ada ignored.
  for (int round = 0; round < 3; ++round) Ask(WM_KORVO_UI_IGNORE, key);
  Ask(WM_KORVO_UI_IGNORE, model.GetOwnAvatarKey());
  // While Ada is ignored her definition brings no notice, so the fourth entry below belongs to her
  // departure.
  model.RequestAvatarDefinition(key);
  Settle();
  ada.reset();
  Settle();

  std::vector<std::uint32_t> flags;
  for (const auto& notice : world.notices)
    flags.push_back(notice.flags & (kHandleIgnored | kHandleIgnoreEnded));
  EXPECT_THAT(flags, ElementsAre(kHandleIgnored, kHandleIgnoreEnded, kHandleIgnored, kHandleIgnored));
  EXPECT_EQ(world.Take().back(), "gone Ada");
}

TEST_F(Avatars, ThePointerInThe3dViewReachesStatusBarAndLists) {
  const auto ada = AddMember("Ada");
  const ModelKey key = Avatar("Ada");
  RecordingListTabs lists;
  // The view sets a flag and then reports it. Picking and the menu are requests, whose flags are
  // cleared once handled, while hovering is a state and stays set.
  for (const CKorvoHandleFlag flag : {kHandlePicked, kHandleMenuWanted, kHandleHovered}) {
    model.SetHandleFlag(key, flag, true);
    Ask(WM_KORVO_UI_VIEWEVENT, key, kViewEventKey);
    EXPECT_EQ(model.TestHandleFlag(key, flag), flag == kHandleHovered);
  }
  Ask(WM_KORVO_UI_VIEWEVENT, std::string("Loading the world"), kViewEventStatusText);
  Ask(WM_KORVO_UI_VIEWEVENT, std::string("new.wrl"), kViewEventNewAvatar);

  // Hovering adds no call here; it shows only as the third "Ada" in the status bar.
  EXPECT_THAT(lists.calls,
              ElementsAre("SelectHandle 0 Ada", "ShowTab 0", "SelectHandle 0 Ada", "ShowItemMenu 0"));
  EXPECT_THAT(shell.statusTexts, ElementsAre("Ada", "Ada", "Ada", "Loading the world"));
  EXPECT_THAT(shell.pickedAvatars, ElementsAre("new.wrl"));
  // The avatar chosen in the view is also written to the settings file.
  EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr("avatarVrmlDefinition=new.wrl"));
}

using Crowd = ModelTest;

TEST_F(Crowd, TwoThousandMembersAreAllLearnt) {
  constexpr int kMembers = 2000;
  const auto first = AddMember("First");
  // First and the bots 1 to 1999 make 2000 members. The one added in the counts below is the
  // user's own avatar.
  for (int number = 1; number < kMembers; ++number) {
    network.community().AddBot({.nickname = "Bot " + std::to_string(number), .place = "Plaza"});
  }
  // Registered before the login, so that it hears of those who are already there.
  RecordingListener list(kListenAvatars);
  ASSERT_TRUE(LogIn());
  const auto isNew = [](const RecordingListener::Notice& notice) { return notice.what.starts_with("new"); };
  EXPECT_EQ(std::count_if(list.notices.begin(), list.notices.end(), isNew), kMembers + 1);
  EXPECT_EQ(model.GetUserCount(model.GetPublicGroupKey()), kMembers + 1);
}

TEST(HandleTable, KeysWrapAroundPastZeroAndThoseInUse) {
  HandleTable table;
  // Fills every key from 1 to ffff. Zero is left out because it means no key: Add returns it when
  // the table is full, and KeyOf for an object that is not in it.
  for (SharedObjectId id = 1; id <= 0xffff; ++id) ASSERT_EQ(table.Add(id), id);
  EXPECT_EQ(table.Add(SharedObjectId{70000}), 0);
  table.Remove(7);
  EXPECT_EQ(table.KeyOf(SharedObjectId{7}), 0);
  // Only key 7 is free, so the search has to get past zero and the six keys in use before it. The
  // id 70000 does not fit in 16 bits, which shows that key and id are separate numbers.
  EXPECT_EQ(table.Add(SharedObjectId{70000}), 7);
  EXPECT_EQ(table.KeyOf(SharedObjectId{70000}), 7);
}

}  // namespace
}  // namespace korvo::test
