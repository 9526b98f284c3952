/*
 * Drives the controls of a real chat window with keys, clicks and menu choices: the input, the
 * send, font and options buttons, and the pane of past lines. What was sent is read from what Ada
 * heard, and the rest from the windows, the clipboard, the tool tip or the saved settings. The
 * reaction to a menu or dialog is set up before the click that opens it, and tests call Start
 * themselves, after the settings that the windows read.
 */
#include "chat/chat_settings_dialogs.h"
#include "platform/win/font_dialog.h"
#include "platform/win/text.h"
#include "tests/chat/chat_fixture.h"
#include "tests/support/recording_browser.h"

namespace korvo::test {
namespace {

constexpr char kPrompt[] = "<enter your chat text here>";

class ChatControls : public ChatTest {
 protected:
  ChatControls() { Settings().SetInt("[World Params]nochatdetails", 0); }

  void Choose(UINT button, UINT command) {
    // The choice has to be waiting before the click opens the menu; Settle then lets whatever was
    // sent reach Ada.
    ChooseInNextMenu(command);
    ClickButton(Public(), button);
    Settle();
  }

  void ChooseForSelection(const std::string& text, UINT command) {
    // Replaces all the lines, so that the selection is exactly the given text when the menu opens.
    CKorvoUIChatHistory& history = History(Public());
    history.SetWindowText(text);
    history.SelectAll();
    ChooseInNextMenu(command);
    RightClick(history, {5, 5});
  }
};

TEST_F(ChatControls, ThePromptIsNeverSent) {
  Start();
  CKorvoUIChatInput& input = Public().GetInput();
  // Only the prompt is in the input here, so this send gives Ada nothing. Composing removes the
  // prompt, and it returns when the empty input loses the focus.
  Choose(CKorvoUIChat::kSendButton, kCmdSend);
  Click(input);
  Compose("你");
  EXPECT_EQ(input.GetWindowText(), "你");
  Choose(CKorvoUIChat::kSendButton, kCmdSend);

  Focus(History(Public()));
  EXPECT_EQ(input.GetWindowText(), kPrompt);
  Choose(CKorvoUIChat::kSendButton, kCmdSend);
  Say(input, "again");
  EXPECT_THAT(ada->Heard(), ElementsAre("你", "again"));
}

TEST_F(ChatControls, TypingLastsASecondBeyondTheLastKey) {
  Start();
  const auto typing = [&] { return model.TestHandleFlag(model.GetCurrentSceneKey(), kHandleTyping); };
  Focus(Public().GetInput());
  for (const char* key : {"a", "b"}) {
    Type(key);
    // The second key comes 900 ms after the first and starts the second anew: the flag is still up
    // 1800 ms after "a", which is 900 ms after "b". With the 200 ms that follow it is 1100 ms, and
    // the flag is down.
    RunFor(900ms);
    EXPECT_TRUE(typing());
  }
  RunFor(200ms);
  EXPECT_FALSE(typing());
}

TEST_F(ChatControls, TheFirstEnterOnlyEndsAComposition) {
  Start();
  SetCodePage(936);
  Focus(Public().GetInput());
  Compose("你好");
  // Enter also confirms a composition in an input method, so neither Shift+Enter nor the first
  // plain Enter may send the text or change it. Only the next Enter sends.
  PressKey(VK_RETURN, MK_SHIFT);
  PressKey(VK_RETURN);
  EXPECT_EQ(Public().GetInput().GetWindowText(), "你好");
  PressKey(VK_RETURN);
  Settle();
  EXPECT_THAT(ada->Heard(), ElementsAre("你好"));
}

TEST_F(ChatControls, WithoutEnterTheSendMenuStillSendsTextsAndExpandedMacros) {
  Settings().SetInt("[User]disableEnterKey", 1);
  Start();
  // Say ends with Enter, which sends nothing under this setting. The text stays in the input while
  // the macro goes out from the menu, so "later" is heard last.
  Say(Public(), "later");
  EXPECT_THAT(ada->Heard(), ElementsAre());
  OnNextMenu([](CMenu& menu) {
    EXPECT_EQ(MenuTexts(menu).at(3), "Me likes everyone");
    SaveMenuScreenshot("chat_send_menu");
    ChooseMenuItem(kChatMacroCommandBase + 2);
  });
  ClickButton(Public(), CKorvoUIChat::kSendButton);
  Choose(CKorvoUIChat::kSendButton, kCmdSend);
  EXPECT_THAT(ada->Heard(),
              ElementsAre(ChatCommand("Me likes everyone", CHATCMD_TEXTGESTURE, ""), Gesture("1"), "later"));
}

TEST_F(ChatControls, MutingDisablesTheInputAndUnmutingRespectsProtection) {
  Start();
  model.SetMutePublic(true);
  EXPECT_FALSE(Public().GetInput().IsWindowEnabled());
  model.SetMutePublic(false);
  EXPECT_TRUE(Public().GetInput().IsWindowEnabled());

  // With 1 only the public input is protected and Chess stays open; with 2 the input of a new
  // group is closed too. Lifting the mute must not lift the protection.
  Settings().SetInt("[World Params]protectpublicinput", 1);
  tabs->AddChatWindow(kChatPublic, model.GetPublicGroupKey(), "Public", true);
  model.SetMutePublic(true);
  model.SetMutePublic(false);
  EXPECT_FALSE(Public().GetInput().IsWindowEnabled());
  EXPECT_EQ(Public().GetInput().GetWindowText(), "<protected>");
  EXPECT_TRUE(JoinGroup("Chess").GetInput().IsWindowEnabled());
  Settings().SetInt("[World Params]protectpublicinput", 2);
  EXPECT_FALSE(JoinGroup("Go").GetInput().IsWindowEnabled());
}

TEST_F(ChatControls, TheInputsMenuPastesOverThePromptAndCuts) {
  Start();
  CKorvoUIChatInput& input = Public().GetInput();
  SetClipboardText("pasted");
  OnNextMenu([](CMenu&) {
    SaveMenuScreenshot("chat_input_menu");
    ChooseMenuItem(kCmdPaste);
  });
  // The input has no focus yet and still shows the prompt, so the paste must replace it rather
  // than add to it.
  RightClick(input, {5, 5});
  Focus(input);
  Type("!");
  input.SelectAll();
  ChooseInNextMenu(kCmdCut);
  RightClick(input, {5, 5});
  EXPECT_EQ(ClipboardText(), "pasted!");
  // The cut has emptied the input, and the first item of its menu is grayed for that reason.
  OnNextMenu([](CMenu& menu) { EXPECT_NE(menu.GetMenuItem(0).flags & MF_GRAYED, 0U); });
  RightClick(input, {5, 5});
}

TEST_F(ChatControls, APasteLongerThanTheInputTakesSaysThatItWasCut) {
  Start();
  CKorvoUIChatInput& input = Public().GetInput();
  TypeInto(input, "a line that fits says nothing");
  EXPECT_EQ(ShownToolTip(), "");

  SetClipboardText(std::string(2000, 'x'));
  // Selects the line that fits, so that the paste replaces it and all 255 characters left are from
  // the clipboard.
  PressKey('A', MK_CONTROL);
  PressKey('V', MK_CONTROL);
  EXPECT_EQ(input.GetWindowText(), std::string(255, 'x'));
  EXPECT_EQ(ShownToolTip(), "That was too long for this field: its end was left out.");
}

TEST_F(ChatControls, TheHistorysMenuFollowsTheSelection) {
  Start();
  const RecordingBrowser browser;
  // The word after the address names the target of the document, however many spaces lie between;
  // without one the target is empty.
  ChooseForSelection("http://a.invalid/x  main", kCmdShowUrl);
  ChooseForSelection("http://a.invalid/y", kCmdShowUrl);
  EXPECT_THAT(shell.documents, ElementsAre(ShownDocument{"http://a.invalid/x", "main"},
                                           ShownDocument{"http://a.invalid/y", ""}));
  ChooseForSelection("mailto:ada@a.invalid", kCmdMailTo);
  EXPECT_THAT(browser.Opened(1), ElementsAre("mailto:ada@a.invalid"));
  ChooseForSelection("see http:", kCmdCopyHistory);
  EXPECT_EQ(ClipboardText(), "see http:");
  ChooseForSelection("one", kCmdCopyToInput);
  // A second copy is added to what the input holds, while the first took the place of the prompt.
  ChooseForSelection(" two", kCmdCopyToInput);
  EXPECT_EQ(Public().GetInput().GetWindowText(), "one two");

  History(Public()).SelectEnd();
  OnNextMenu([](CMenu&) {
    SaveMenuScreenshot("chat_history_menu");
    ChooseMenuItem(kCmdClear);
  });
  RightClick(History(Public()), {5, 5});
  EXPECT_EQ(Shown(Public()), "");
}

TEST_F(ChatControls, TheViewFollowsNewLinesAlsoBehindAnotherTabUnlessLocked) {
  Start();
  CKorvoUIChatHistory& history = History(Public());
  const auto addLines = [&] {
    for (int line = 0; line < 40; ++line) Public().AddSystemLine("line");
    Pump();
  };
  // New lines must scroll the view without touching a selection that the user has made.
  history.SelectAll();
  const std::string selected = history.GetSelText();
  addLines();
  EXPECT_GT(history.GetScrollPos(), 0);
  EXPECT_EQ(history.GetScrollPos(), history.GetScrollLimit());
  EXPECT_EQ(history.GetSelText(), selected);

  JoinGroup("Chess");
  addLines();
  // The public chat is behind the Chess tab when its lines arrive and the size changes, so its
  // view has to be at the end again when its tab comes back.
  tabs->MoveWindow(0, 0, 300, 200);
  ClickTab(0);
  EXPECT_EQ(history.GetScrollPos(), history.GetScrollLimit());

  Choose(CKorvoUIChat::kOptionsButton, kCmdScrollLock);
  const int lockedAt = history.GetScrollPos();
  addLines();
  EXPECT_EQ(history.GetScrollPos(), lockedAt);
}

TEST_F(ChatControls, TheFontStaysWithinItsLimitsAndIsRemembered) {
  Start();
  for (const auto& [button, limit] :
       {std::pair{CKorvoUIChat::kFontLargerButton, 22}, {CKorvoUIChat::kFontSmallerButton, 6}}) {
    // The larger button goes first, so the smaller one starts at 22 and has to reach 6 within ten
    // clicks. That is 16 points, so a step of one point would not get there.
    for (int click = 0; click < 10; ++click) ClickButton(Public(), button);
    EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr("chatFontSize=" + std::to_string(limit)));
  }
  OnNextDialog([](CDialog& dialog) {
    dialog.Item<CComboBox>(CFontDialog::kSizeId).SelectString("18");
    Click(dialog.Item(CFontDialog::kBoldId));
    Click(dialog.Item(IDOK));
  });
  Choose(CKorvoUIChat::kOptionsButton, kCmdSelectFont);
  ada->Say("large");
  Settle();
  // Character heights are in twips, twenty to a point, so 18 points are 360.
  EXPECT_EQ(RunOf(Public(), "large").format.yHeight, 18 * kTwipsPerPoint);
  EXPECT_THAT(home.Read("mvpro.ini"), HasSubstr("inTextStyle=1"));
}

TEST_F(ChatControls, TheOptionsMenuOpensTheSettingsDialogs) {
  struct Dialogs final : ChatSettingsDialogs {
    void RunBodyLanguageDialog() override { opened += "gestures "; }
    void RunChatMacroDialog() override { opened += "macros"; }
    std::string opened;
    // Declared last, so that the text the overrides write to already exists when the object is
    // registered.
    Registration registration{*this};
  } dialogs;
  Start();
  OnNextMenu([](CMenu&) {
    SaveMenuScreenshot("chat_options_menu");
    ChooseMenuItem(kCmdGestures);
  });
  ClickButton(Public(), CKorvoUIChat::kOptionsButton);
  Choose(CKorvoUIChat::kOptionsButton, kCmdMacros);
  EXPECT_EQ(dialogs.opened, "gestures macros");
}

}  // namespace
}  // namespace korvo::test
