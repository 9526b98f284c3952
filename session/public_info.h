#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace korvo {

class CcsTagObj;

/** What is known of one avatar: what its member published, what the network told, and the colour and voice
 *  that this client gives it. The avatar's record owns it. */
class CKorvoPublicInfo {
 public:
  // The tags of the published attributes.
  static constexpr const char* kFirstNameTag = "fnm";
  static constexpr const char* kLastNameTag = "lnm";
  static constexpr const char* kInterestsTag = "int";
  static constexpr const char* kUrlTag = "url";
  static constexpr const char* kVoiceTag = "tts";

  /** Empty, with the world's voice language. */
  CKorvoPublicInfo();

  /** Takes the published fields, and the voice, from a received tag object, or from the "[Public Info]"
   *  settings for null. What the source lacks stays as it was. The tag object is not needed afterwards. */
  void ExtractPublicInfo(CcsTagObj* tag);
  /** One of the five attributes as the last tag object had it. False, with `value` unchanged, if it did not.
   */
  bool GetAttribute(const std::string& name, std::string& value) const;

  const std::string& GetFirstName() const { return first_name_; }
  const std::string& GetLastName() const { return last_name_; }
  const std::string& GetInterests() const { return interests_; }
  const std::string& GetUrl() const { return url_; }
  const std::string& GetIpAddress() const { return ip_address_; }
  const std::string& GetAvatarDefinition() const { return avatar_definition_; }
  int GetClientType() const { return client_type_; }
  std::uint16_t GetColorId() const { return color_id_; }
  bool GetVoiceEnabled() const { return voice_enabled_; }
  bool GetVoiceMuted() const { return voice_muted_; }
  int GetVoiceLanguage() const { return voice_language_; }
  int GetVoiceType() const { return voice_type_; }
  int GetVoiceRate() const { return voice_rate_; }
  const std::string& GetVoiceDesign() const { return voice_design_; }

  void SetIpAddress(std::string address) { ip_address_ = std::move(address); }
  void SetAvatarDefinition(std::string url) { avatar_definition_ = std::move(url); }
  void SetClientType(int type) { client_type_ = type; }
  void SetColorId(std::uint16_t id) { color_id_ = id; }
  void SetVoiceEnabled(bool enabled) { voice_enabled_ = enabled; }
  void SetVoiceMuted(bool muted) { voice_muted_ = muted; }
  /** A language outside 0 to 4 is ignored. */
  void SetVoiceLanguage(int language);
  void SetVoiceType(int type) { voice_type_ = type; }
  void SetVoiceRate(int rate) { voice_rate_ = rate; }
  void SetVoiceDesign(std::string design) { voice_design_ = std::move(design); }

 private:
  void ReadOwnSettings();
  void ReadTagObject(CcsTagObj& tag);

  std::map<std::string, std::string> attributes_;
  std::string url_;
  std::string interests_;
  std::string last_name_;
  std::string first_name_;
  std::string ip_address_;
  int client_type_ = 0;
  std::string avatar_definition_;
  std::uint16_t color_id_ = 0;
  bool voice_enabled_ = false;
  bool voice_muted_ = false;
  int voice_language_ = 0;
  int voice_type_ = 0;
  int voice_rate_ = 0;
  std::string voice_design_;
};

}  // namespace korvo
