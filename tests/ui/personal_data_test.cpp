/*
 * Runs the personal data dialog as a user would and then checks where its values ended up. A test
 * plants settings, brings up the client, and opens the dialog from the settings list, from a
 * member's menu or directly, with a callback that fills in fields and closes it. The outcome is
 * read from several sides: what the other member sees through the server, the live settings, and a
 * second settings object that shows what reached the profile.
 */
#include "tests/ui/settings_fixture.h"
#include "ui/lists/popup_menus.h"
#include "ui/settings/personal_data_dialog.h"

namespace korvo::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Dialog = CKorvoPersonalDataDlg;

constexpr char kWorld[] = "http://worlds.invalid/plaza.wrl";
constexpr std::string_view kWorn = "[MultiUser]avatarVrmlDefinition";
constexpr std::string_view kRecent = "[MultiUser]avatarVrmlList";

class PersonalData : public SettingsTest {
 protected:
  PersonalData() {
    Settings().SetString("[Server]scene", kWorld);
    Settings().SetString(kWorn, "mine.wrl");
  }

  // The answer is registered before the menu choice, because the dialog opens during that choice
  // and would otherwise find no callback waiting.
  void OpenMember(const std::string& name, std::function<void(CDialog&)> answer) {
    CKorvoUIList& members = ShowList(kTabAvatars);
    OnNextDialog(std::move(answer));
    ChooseForRow(members, name, kCmdMemberProperties);
  }

  static void Reveal(CDialog& dialog) { Click(dialog, {2, 2}, MK_CONTROL | MK_SHIFT); }
  std::size_t ScenesEntered() const { return shell.modes.size(); }
};

TEST_F(PersonalData, ChangesReachTheOtherMemberAndTheProfile) {
  // Written to the profile beforehand, so that emptying the field later has a stored value to
  // replace.
  Settings().Store("[Public Info]lastName", "Lovelace", /*write=*/true);
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada", {}, kWorld);
  Open("Personal Data", [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kNickname), "Me");
    // The first twenty bytes are "A name of more than " with the blank as the twentieth, so the
    // name the server keeps has nineteen.
    TypeInto(dialog.Item(Dialog::kNickname), "A name of more than twenty bytes");
    EXPECT_EQ(ShownToolTip(), "That was too long for this field: its end was left out.");
    TypeInto(dialog.Item(Dialog::kInterests), "sailing");
    TypeInto(dialog.Item(Dialog::kLastName), "");
    dialog.SetDlgItemText(Dialog::kAvatarChoice, "http://avatars.invalid/sailor.wrl");
    PressKey(VK_RETURN);
  });
  ASSERT_TRUE(AwaitPublicChat());

  // Cut at twenty bytes; the server keeps no blank at its end.
  ASSERT_THAT(ada->Others(), ElementsAre("A name of more than"));
  const CSHandle me = ada->Avatar("A name of more than");
  // These two calls send requests. Settle lets the answers arrive before the getters below read
  // them.
  csAvatarReqDefinition(me, 1);
  csAvatarReqPublicInfo(me, 1);
  Settle();
  EXPECT_STREQ(csAvatarGetDefinition(me), "http://avatars.invalid/sailor.wrl");
  std::uint32_t length = 0;
  std::uint32_t header = 0;
  const auto* published =
      static_cast<const char*>(csTagObjGetBuffer(csAvatarGetPublicInfo(me), &length, &header));
  // The buffer holds zero bytes, so the string is built from its length and not up to the first
  // zero. The next check needs the same care: its eight bytes are three of tag, one zero and four
  // of length, all zero for an empty last name.
  EXPECT_THAT(std::string(published, length), HasSubstr("sailing"));
  // Each text attribute is its tag, a zero byte and the text's length in four bytes, high byte first.
  EXPECT_THAT(std::string(published, length), HasSubstr(std::string("lnm\0\0\0\0\0", 8)));

  // The emptied field keeps its key, so that no default comes back, and reads as empty.
  EXPECT_TRUE(Restarted().IsInIni("[Public Info]lastName"));
  EXPECT_EQ(Settings().GetString("[Public Info]lastName"), "");
  EXPECT_EQ(Restarted().GetString("[Public Info]lastName"), "");
  Open("Personal Data", [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kLastName), "");
    Click(dialog.Item(IDCANCEL));
  });
  EXPECT_EQ(Restarted().GetString("[Public Info]interests"), "sailing");
  EXPECT_THAT(Restarted().GetList(kRecent), ElementsAre("http://avatars.invalid/sailor.wrl", "mine.wrl"));
}

TEST_F(PersonalData, BeforeTheLoginShowsTheAvatarOfThePlaceToCome) {
  Settings().SetString("[Server]3dscene", kWorld);
  // The layout is created without Start, so nobody has logged in when the dialog opens.
  CreateLayout();
  OnNextDialog([](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kAvatarChoice), "mine.wrl");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kClientType), "");
    Click(dialog.Item(Dialog::kOk));
  });
  Dialog dialog(model.GetOwnAvatarKey());
  shell.RunModal(dialog);
  EXPECT_EQ(Restarted().GetString(kWorn), "mine.wrl");
  // The place to come is a .wrl world, so OK must not write the entry for Viscape avatars.
  EXPECT_FALSE(Restarted().IsInIni("[MultiUser]avatarViscapeDefinition"));
}

TEST_F(PersonalData, TheTenLatestAvatarsAreKeptWithTheChosenOneFirst) {
  for (int n = 1; n <= 10; ++n)
    Settings().Store(CKorvoSettings::ListKey(kRecent, n), std::to_string(n), true);
  ASSERT_TRUE(Start());
  Open("Personal Data", [](CDialog& dialog) {
    dialog.Item<CComboBox>(Dialog::kAvatarChoice).SelectString("5");
    Click(dialog.Item(Dialog::kOk));
  });
  // Eleven avatars compete for ten places: the ten stored ones and the worn mine.wrl. The chosen 5
  // goes first, mine.wrl second, the others keep their order, and 10 drops off the end.
  EXPECT_THAT(Restarted().GetList(kRecent),
              ElementsAre("5", "mine.wrl", "1", "2", "3", "4", "6", "7", "8", "9"));
}

TEST_F(PersonalData, WhatTheWorldFixesIsNotStoredAndCancelStoresNothing) {
  Settings().SetInt("[World Params]protectname", 1);
  Settings().SetString("[Public Info]urlTitleExt", "Profile");
  ASSERT_TRUE(Start());
  // Cancel has to come before OK. The check at the top of the second round then shows that Cancel
  // stored nothing, which could no longer be seen once OK had written the last name.
  for (const UINT button : {UINT{IDCANCEL}, UINT{Dialog::kOk}}) {
    EXPECT_FALSE(Settings().IsInIni("[Public Info]lastName"));
    Open("Personal Data", [button](CDialog& dialog) {
      EXPECT_EQ(dialog.GetDlgItemText(Dialog::kUrlLabel), "Profile");
      TypeInto(dialog.Item(Dialog::kNickname), "Other");
      EXPECT_EQ(dialog.GetDlgItemText(Dialog::kNickname), "Me");
      TypeInto(dialog.Item(Dialog::kLastName), "Lovelace");
      Click(dialog.Item(button));
    });
  }
  EXPECT_TRUE(Settings().IsInIni("[Public Info]lastName"));
  EXPECT_FALSE(Settings().IsInIni("[Public Info]userName"));
  EXPECT_FALSE(Settings().IsInIni("[Public Info]url"));
}

TEST_F(PersonalData, LockedDataStayAsTheyAre) {
  // The second digit belongs to Personal Data, as "0x000000" shows in the settings list tests, so
  // that entry is off here while the first stays on.
  Settings().SetString("[World Params]settingslistflag", "10");
  ASSERT_TRUE(Start());
  OpenMember("Me", [](CDialog& dialog) {
    EXPECT_FALSE(dialog.Item(Dialog::kAvatarChoice).IsWindowVisible());
    Reveal(dialog);
    // The trace switch is clicked after the unlocking click, and OK must store it although the
    // personal fields stay locked.
    Click(dialog.Item(Dialog::kTrace));
    Click(dialog.Item(Dialog::kOk));
  });
  EXPECT_FALSE(Settings().IsInIni("[Public Info]userName"));
  EXPECT_EQ(Restarted().GetInt("[Trace]enable"), 1);
}

TEST_F(PersonalData, OnlyTakingAnotherMembersAvatarReloadsThePlace) {
  ASSERT_TRUE(Start());
  const auto ada =
      AddMember("Ada", {.definition = "veltrexMV3da.wrl", .publicInfo = {{"fnm", "Augusta"}}}, kWorld);
  model.RequestAvatarDefinition(Avatar("Ada"));  // as the 3D view would
  Settle();
  // Counted after the start, so that the entry made by logging in is not mistaken for a reload.
  const std::size_t entered = ScenesEntered();
  OpenMember("Ada", [](CDialog& dialog) {
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kFirstName), "Augusta");
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kAvatarUrl), "<protected>");
    EXPECT_FALSE(dialog.Item(Dialog::kOpenUrl).IsWindowEnabled());
    Click(dialog.Item(Dialog::kOk));
  });
  EXPECT_EQ(ScenesEntered(), entered);

  OpenMember("Ada", [](CDialog& dialog) {
    Reveal(dialog);
    EXPECT_EQ(dialog.GetDlgItemText(Dialog::kAvatarUrl),
              Settings().GetString("[CommonString]localDefaultAvatar"));
    Click(dialog.Item(Dialog::kTakeAvatar));
    Click(dialog.Item(Dialog::kOk));
  });
  EXPECT_EQ(ScenesEntered(), entered + 1);
  EXPECT_EQ(Restarted().GetString(kWorn), "veltrexMV3da.wrl");
  // Ada's first name was on show in the dialog, but it must not be stored as the user's own.
  EXPECT_FALSE(Settings().IsInIni("[Public Info]firstName"));
}

TEST_F(PersonalData, AMembersUrlOpensOnlyOnTheWeb) {
  ASSERT_TRUE(Start());
  const auto ada = AddMember("Ada", {.publicInfo = {{"url", "https://ada.invalid/"}}}, kWorld);
  const auto eve = AddMember("Eve", {.publicInfo = {{"url", "file:///etc/passwd"}}}, kWorld);
  // Eve comes first, while the list of opened documents can still be checked for being empty. The
  // refusal box lies over the dialog, which stays open and needs its own Cancel.
  OpenMember("Eve", [](CDialog& dialog) {
    EXPECT_THAT(Refusal([&] { Click(dialog.Item(Dialog::kOpenUrl)); }), HasSubstr("Invalid link"));
    Click(dialog.Item(IDCANCEL));
  });
  EXPECT_THAT(shell.documents, IsEmpty());
  OpenMember("Ada", [](CDialog& dialog) { Click(dialog.Item(Dialog::kOpenUrl)); });
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"https://ada.invalid/", "_blank"}));
}

}  // namespace
}  // namespace korvo::test
