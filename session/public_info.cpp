/*
 * Fills in an avatar's details from the settings or from a tag object. The tag object's texts are
 * first copied into attributes_, and the fields are then taken from that map, so a missing text
 * leaves its field alone. The voice text becomes no field here but goes to VoiceOutput together
 * with this object.
 */
#include "session/public_info.h"

#include "control/app/settings.h"
#include "control/app/trace.h"
#include "session/net/ccs_objects.h"
#include "session/voice_output.h"

namespace korvo {
namespace {

constexpr int kLastVoiceLanguage = 4;

void TraceFurtherAttribute(const char* tag, const std::string& value) {
  TraceMessage("%41s<%s><%s>\n", "", tag, value.c_str());
}

}  // namespace

// Goes through the setter, so a setting out of range leaves the language at 0.
CKorvoPublicInfo::CKorvoPublicInfo() { SetVoiceLanguage(Settings().GetInt("[World Params]voicelang")); }

void CKorvoPublicInfo::ExtractPublicInfo(CcsTagObj* tag) {
  TraceMessage("CKorvoPublicInfo::ExtractPublicInfo(tagObject = %d)\n", tag ? tag->GetHandle() : 0);
  if (tag) {
    ReadTagObject(*tag);
  } else {
    ReadOwnSettings();
  }
}

// Leaves attributes_ untouched, so GetAttribute goes on answering from the last tag object.
void CKorvoPublicInfo::ReadOwnSettings() {
  Settings().GetString("[Public Info]firstName", firstName_);
  Settings().GetString("[Public Info]lastName", lastName_);
  Settings().GetString("[Public Info]interests", interests_);
  Settings().GetString("[Public Info]url", url_);
}

void CKorvoPublicInfo::ReadTagObject(CcsTagObj& tag) {
  tag.ParseBuffer();
  // Emptied so that the map mirrors this tag object alone, while the fields may keep older values.
  attributes_.clear();
  for (const char* name : {kFirstNameTag, kLastNameTag, kInterestsTag, kUrlTag, kVoiceTag}) {
    if (std::optional<std::string> text = tag.FindText(name)) attributes_.emplace(name, std::move(*text));
  }
  GetAttribute(kFirstNameTag, firstName_);
  GetAttribute(kLastNameTag, lastName_);
  GetAttribute(kInterestsTag, interests_);
  GetAttribute(kUrlTag, url_);
  // Stays empty without a voice tag, and SetCommands is called all the same.
  std::string voice;
  GetAttribute(kVoiceTag, voice);
  VoiceOutput::SetCommands(voice, this, true);

  TraceMessage("CKorvoPublicInfo::ExtractPublicInfo() <fnm><%s>\n", firstName_.c_str());
  TraceFurtherAttribute(kLastNameTag, lastName_);
  TraceFurtherAttribute(kInterestsTag, interests_);
  TraceFurtherAttribute(kUrlTag, url_);
  TraceFurtherAttribute(kVoiceTag, voice);
}

bool CKorvoPublicInfo::GetAttribute(const std::string& name, std::string& value) const {
  const auto found = attributes_.find(name);
  if (found == attributes_.end()) return false;
  value = found->second;
  return true;
}

void CKorvoPublicInfo::SetVoiceLanguage(int language) {
  // With 5 or -1 the previous language remains.
  if (language >= 0 && language <= kLastVoiceLanguage) voiceLanguage_ = language;
}

}  // namespace korvo
