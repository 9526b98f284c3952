#include "session/chat_data_wnd.h"

#include "control/app/settings.h"
#include "control/app/text.h"
#include "session/names.h"
#include "session/object_list.h"
#include "session/require_model.h"
#include "session/voice_output.h"
#include "session/world_view.h"

namespace korvo {
namespace {

// Speech is queued, so the pause goes into it; waiting here would only stall the window.
constexpr char kPauseAfterAnnouncement[] = "[:pause 100]";

// A link to open is "0", a separator and the URL.
constexpr char kOpenLink = '0';
constexpr std::size_t kLinkStart = 2;
// Pages that the server asks for this soon after the last one belong to one burst, which opens one page.
constexpr os::Ticks kPageBurst = 1'000;

void AnnounceSpeaker(VoiceOutput& voice, const std::string& name) {
  const CKorvoSettings& settings = Settings();
  voice.SpeakText(FormatSetting("[Voice]timbreText", name) + kPauseAfterAnnouncement,
                  settings.GetInt("[Voice]defTimbreType"), settings.GetInt("[Voice]defTimbreRate"),
                  settings.GetString("[Voice]defTimbreDesign"), 0);
}

}  // namespace

/** One received line on its way to the window, the voice and the world. */
class CKorvoChatDataWnd::Line {
 public:
  Line(CKorvoChatDataWnd& owner, ModelKey chat, ChatWindow& window, const ReceivedLine& line,
       CKorvoPublicInfo& sender)
      : owner_(owner),
        control_(owner.control_),
        model_(owner.model_),
        chat_(chat),
        window_(window),
        line_(line),
        sender_(sender),
        bot_(model_.IsBot(line.sender)) {}

  void Deliver() {
    if (IsMuted()) return KeepWorldInStep();
    if (IsUnderOwnId()) return CarryOutServersOwn();
    window_.SetUserColour(sender_.GetColorId());
    if (!bot_) sender_.SetVoiceLanguage(window_.GetVoiceLanguage());
    if (!HasChatCommand(line_.text)) return ShowAndPassToWorld(line_.text);
    if (const std::optional<CKorvoChatCommand> command = SplitChatCommand(line_.text)) CarryOut(*command);
  }

 private:
  void CarryOut(const CKorvoChatCommand& command) {
    switch (command.code) {
      case CHATCMD_TEXTGESTURE: return ShowGesture(command);
      case CHATCMD_GESTURE: return model_.PlayGesture(line_.sender, command.code, command.payload);
      case CHATCMD_URL:
        if (IsHistory()) return;
        if (MayBeTheServers()) OpenUrl(command.payload);
        Show(command.text);
        return;
      case CHATCMD_STATUS: return window_.AddSystemLine(command.text);
      case CHATCMD_OBJMESSAGE:
        if (!IsHistory() && MayBeTheServers()) model_.ParseObjectMessage(command.payload);
        return;
      case CHATCMD_VOICESETTINGS:
        if (line_.sender != model_.GetOwnAvatarKey())
          VoiceOutput::SetCommands(command.payload, &sender_, false);
        Show(command.text);
        return;
      case CHATCMD_MODERATED:
        if (command.payload == "0") window_.OnModeratedText(command.text, line_.senderName);
        return;
      case CHATCMD_MODERATION:
        if (MayBeTheServers()) model_.OnModeration(chat_, command.payload, line_.senderName);
        return;
      default: return ShowAndPassToWorld(command.text);
    }
  }

  /** A muted public chat shows and speaks nothing, but the world's shared events and objects are not chat:
   *  dropping them would leave this member's world out of step with everyone else's for good. */
  void KeepWorldInStep() {
    const std::optional<CKorvoChatCommand> command = SplitChatCommand(line_.text);
    if (command && (command->code == CHATCMD_GESTURE || command->code == CHATCMD_OBJMESSAGE))
      CarryOut(*command);
  }

  /** No other member may use the user's avatar id, and her own lines come back only as her messages are
   *  acknowledged; but the server tells a moderator of her moderation under her own avatar. */
  void CarryOutServersOwn() {
    const std::optional<CKorvoChatCommand> command = SplitChatCommand(line_.text);
    if (command && (command->code == CHATCMD_MODERATION || command->code == CHATCMD_OBJMESSAGE))
      CarryOut(*command);
  }

  bool IsUnderOwnId() const {
    return line_.sender == model_.GetOwnAvatarKey() && (line_.flags & kChatFromOther) != 0;
  }

  bool IsMuted() const { return chat_ == model_.GetPublicGroupKey() && model_.IsPublicMuted(); }
  bool IsHistory() const { return (line_.flags & kChatHistory) != 0; }
  bool IsInGroup() const { return model_.GetHandleType(chat_) == kHandleGroup; }

  /** The server filters what members say to a group, but whispers and private chats pass it by, and any
   *  member's program may call itself a bot. */
  bool MayBeTheServers() const { return IsInGroup() && !line_.whisper; }

  bool ShouldSpeak() const {
    return !IsHistory() && Settings().GetBool("[Voice]enabled") && sender_.GetVoiceEnabled() &&
           !sender_.GetVoiceMuted() && model_.GetChatManager()->GetCurrentChatWindow() == &window_;
  }

  /** Returns the text without its speech commands. */
  std::string Speak(const std::string& text) {
    VoiceOutput* voice = VoiceOutput::Get();
    if (!voice) return text;
    std::string display;
    std::string speech;
    voice->SplitChatText(text, display, speech, true);
    if (!speech.empty() && ShouldSpeak()) {
      if (Settings().GetBool("[Voice]useTimbre")) AnnounceSpeaker(*voice, line_.senderName);
      voice->Speak(speech, &sender_);
    }
    return display;
  }

  /** Speaks and shows the text, and returns what was shown. */
  std::string Show(const std::string& text) {
    std::string display = Speak(text);
    if (!display.empty())
      window_.OnChatText(display, line_.senderName, line_.flags, bot_, line_.sender, line_.whisper);
    return display;
  }

  void ShowAndPassToWorld(const std::string& text) {
    const std::string shown = Show(text);
    WorldView* world = WorldView::Get();
    if (world && !shown.empty())
      world->PassChatText(line_.sender, IsInGroup() ? model_.GetHandleName(chat_) : "", shown);
  }

  void ShowGesture(const CKorvoChatCommand& command) {
    const std::string display = Speak(command.text);
    if (!display.empty()) window_.OnGestureText(display, line_.flags, bot_);
    if (!command.payload.empty()) model_.PlayGesture(line_.sender, command.code, command.payload);
  }

  /** Opens nothing but web pages, and one of a burst. */
  void OpenUrl(std::string_view payload) {
    if (!payload.starts_with(kOpenLink) || payload.size() < kLinkStart) return;
    const std::string_view link = payload.substr(kLinkStart);
    const std::string url(Trim(BeforeFirstBlank(link)));
    if (!IsWebUrl(url)) return;
    const os::Ticks now = os::NowTicks();
    if (owner_.pageOpened_ && now - *owner_.pageOpened_ < kPageBurst) return;
    owner_.pageOpened_ = now;
    control_.ShowDocument(url, std::string(Trim(AfterFirstBlank(link))));
  }

  CKorvoChatDataWnd& owner_;
  Shell& control_;
  CKorvoObjectList& model_;
  const ModelKey chat_;
  ChatWindow& window_;
  const ReceivedLine& line_;
  CKorvoPublicInfo& sender_;
  const bool bot_;
};

CKorvoChatDataWnd::CKorvoChatDataWnd(Shell& control) : control_(control), model_(RequireModel()) {
  On(WM_KORVO_OBJ_DATA, &CKorvoChatDataWnd::OnChatData);
  if (!CreateMessageWindow(&control.GetWindow())) AfxThrowResourceException();
  model_.AddListener(this, kListenPeers);
  model_.AddListener(this, kListenGroups);
}

CKorvoChatDataWnd::~CKorvoChatDataWnd() {
  model_.RemoveListener(this, kListenPeers);
  model_.RemoveListener(this, kListenGroups);
}

void CKorvoChatDataWnd::OnChatData(ModelKey chat, std::uint32_t flags) {
  const CKorvoHandleType type = model_.GetHandleType(chat);
  if (type == kHandlePeer) return Receive(chat, model_.GetPeerData(chat));
  if (type != kHandleGroup) return;
  if (!(flags & (kHandleMemberJoined | kHandleMemberLeft))) return Receive(chat, model_.GetGroupData(chat));

  // The member list arrives as a row of joins, which are no news.
  ChatWindow* window = model_.GetChatWindow(chat);
  if (window && (flags & kHandleMemberListKnown)) window->OnGroupInfo(chat, flags);
}

void CKorvoChatDataWnd::Receive(ModelKey chat, const ReceivedLine& line) {
  ChatWindow* window = model_.GetChatWindow(chat);
  CKorvoPublicInfo* sender = model_.GetPublicInfo(line.sender);
  if (!window || !sender || model_.TestHandleFlag(line.sender, kHandleIgnored)) return;
  Line(*this, chat, *window, line, *sender).Deliver();
}

}  // namespace korvo
