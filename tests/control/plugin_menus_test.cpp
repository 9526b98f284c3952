/*
 * Right-clicks list rows in plug-in mode and checks what the chosen commands do to the page, the
 * model and another member on a test network. A choice is queued first, then the click opens the
 * menu and the loop runs for two seconds so that the command is carried out. Member and group keys
 * are looked up by name at each use.
 */
#include "session/object_list.h"
#include "tests/control/control_fixture.h"
#include "tests/support/session/client_fixture.h"
#include "ui/layout/layout_wnd.h"
#include "ui/lists/popup_menus.h"

// In plug-in mode a list's menu is copied, and shown by a dialog that has a time-out.

namespace korvo::test {
namespace {

using namespace std::chrono_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class PlugInMenus : public ControlTest {
 protected:
  // The fatal ASSERT macros need a function that returns void, which a constructor isn't. The
  // layout must have finished loading before a test clicks in its lists.
  void SetUp() override {
    LoadWorld("listtabflag 101\n");
    ConfigureClient(network, "Me");
    Settings().SetInt("[MultiUser]use3D", 0);
    Activate();
    EnterPlugInMode();
    ASSERT_TRUE(ada.Enter());
    ASSERT_EQ(ada.Join("Chess"), 0);
    ASSERT_TRUE(RunUntil([] { return !FindWindow<CKorvoLayoutWnd>()->IsLoading(); }));
  }

  // The network and Ada are members of this class and are gone before the base destructor runs, so
  // the control is released here, while they still exist.
  void TearDown() override { control = nullptr; }

  static CKorvoObjectList& Model() { return *CKorvoObjectList::GetObjectList(); }
  static ModelKey Ada() { return Model().FindHandleByName("Ada", kHandleAvatar); }
  static ModelKey Chess() { return Model().FindHandleByName("Chess", kHandleGroup); }

  static void OpenMenu(ListTabKind tab, ModelKey key) {
    CKorvoListTabCtrl& tabs = *CKorvoListTabCtrl::GetInstance();
    tabs.ShowTab(tab);
    CKorvoUIList& list = *tabs.GetList(tab);
    RightClick(list, list.GetSubItemRect(list.FindItem(key), 0).CenterPoint());
    RunFor(2s);
  }

  static void Choose(ListTabKind tab, ModelKey key, UINT command) {
    ChooseInNextMenu(command);
    OpenMenu(tab, key);
  }

  TestNetwork network;
  NetworkInLoop networkInLoop{network};
  TestMember ada{network, "Ada", {.publicInfo = {{"url", "http://ada.invalid/ side"}}}};
};

TEST_F(PlugInMenus, TheMembersItemsDoTheirJobs) {
  Settings().SetString("[Public Info]urlTitleExt", "Home Page");
  Choose(kTabAvatars, Ada(), kCmdHomePage);
  EXPECT_THAT(page.documents, ElementsAre(ShownDocument{"http://ada.invalid/", "side"}));

  Choose(kTabAvatars, Ada(), kChatMacroCommandBase + 1);
  EXPECT_THAT(ada.Heard(), Contains(HasSubstr("Me waves hello to Ada")));

  Choose(kTabAvatars, Ada(), kCmdInvite);
  ASSERT_TRUE(ada.Answer(CSPeerAccept));
  ASSERT_TRUE(RunUntil([] { return Model().HasChatWindow(Ada()); }));
  Choose(kTabAvatars, Ada(), kCmdQuitChat);
  EXPECT_FALSE(Model().HasChatWindow(Ada()));

  Choose(kTabAvatars, Ada(), kCmdWhisper);
  EXPECT_TRUE(CKorvoChatTabCtrl::GetChatTabCtrl()->ShowWhisperWindow(Ada()));
  Choose(kTabAvatars, Ada(), kCmdMute);
  EXPECT_TRUE(Model().TestHandleFlag(Ada(), kHandleIgnored));
}

TEST_F(PlugInMenus, TheGroupsItemsDoTheirJobs) {
  CKorvoListTabCtrl::GetInstance()->ShowTab(kTabGroups);
  RunFor(2s);
  Choose(kTabGroups, Chess(), kCmdJoinGroup);
  EXPECT_TRUE(Model().HasChatWindow(Chess()));

  // %group% is replaced by the group's name, and the word after the space becomes the target.
  Settings().SetString("[World Params]moderation", "http://mod.invalid/%group% desk");
  Choose(kTabGroups, Chess(), kCmdModerateGroup);
  EXPECT_THAT(page.documents, ElementsAre(ShownDocument{"http://mod.invalid/Chess", "desk"}));

  Choose(kTabGroups, Chess(), kCmdLeaveGroup);
  EXPECT_FALSE(Model().HasChatWindow(Chess()));
  // The public group has a mute state of its own, apart from the handle flag that muting a member
  // sets.
  Choose(kTabGroups, Model().GetPublicGroupKey(), kCmdMute);
  EXPECT_TRUE(Model().IsPublicMuted());
}

TEST_F(PlugInMenus, AMenuClosesWhenItsMemberLeaves) {
  OnNextMenu([this](CMenu&) {
    ada.LogOut();
    RunFor(2s);
    EXPECT_EQ(GetTrackedMenu(), nullptr);
  });
  OpenMenu(kTabAvatars, Ada());
  // The name no longer resolves once the member has left, and the key is 0.
  EXPECT_EQ(Ada(), 0);
}

}  // namespace
}  // namespace korvo::test
