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

  const std::string& GetFirstName() const { return firstName_; }
  const std::string& GetLastName() const { return lastName_; }
  const std::string& GetInterests() const { return interests_; }
  const std::string& GetUrl() const { return url_; }
  const std::string& GetIpAddress() const { return ipAddress_; }
  const std::string& GetAvatarDefinition() const { return avatarDefinition_; }
  int GetClientType() const { return clientType_; }
  std::uint16_t GetColorId() const { return colorId_; }
  bool GetVoiceEnabled() const { return voiceEnabled_; }
  bool GetVoiceMuted() const { return voiceMuted_; }
  int GetVoiceLanguage() const { return voiceLanguage_; }
  int GetVoiceType() const { return voiceType_; }
  int GetVoiceRate() const { return voiceRate_; }
  const std::string& GetVoiceDesign() const { return voiceDesign_; }

  void SetIpAddress(std::string address) { ipAddress_ = std::move(address); }
  void SetAvatarDefinition(std::string url) { avatarDefinition_ = std::move(url); }
  void SetClientType(int type) { clientType_ = type; }
  void SetColorId(std::uint16_t id) { colorId_ = id; }
  void SetVoiceEnabled(bool enabled) { voiceEnabled_ = enabled; }
  void SetVoiceMuted(bool muted) { voiceMuted_ = muted; }
  /** A language outside 0 to 4 is ignored. */
  void SetVoiceLanguage(int language);
  void SetVoiceType(int type) { voiceType_ = type; }
  void SetVoiceRate(int rate) { voiceRate_ = rate; }
  void SetVoiceDesign(std::string design) { voiceDesign_ = std::move(design); }

 private:
  void ReadOwnSettings();
  void ReadTagObject(CcsTagObj& tag);

  std::map<std::string, std::string> attributes_;
  std::string url_;
  std::string interests_;
  std::string lastName_;
  std::string firstName_;
  std::string ipAddress_;
  int clientType_ = 0;
  std::string avatarDefinition_;
  std::uint16_t colorId_ = 0;
  bool voiceEnabled_ = false;
  bool voiceMuted_ = false;
  int voiceLanguage_ = 0;
  int voiceType_ = 0;
  int voiceRate_ = 0;
  std::string voiceDesign_;
};

}  // namespace korvo
