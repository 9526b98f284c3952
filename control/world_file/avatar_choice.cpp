/*
 * Settles which avatar is worn by way of two settings, the worn one and the user's own, around
 * each reading: BeginReading undoes a loan and notes the avatar in force, the lines may overwrite
 * it, and Reconcile decides between them.
 */
#include "control/world_file/avatar_choice.h"

#include "control/app/settings.h"

namespace korvo::worldFile {
namespace {

constexpr std::string_view kWorn = "[MultiUser]avatarVrmlDefinition";
constexpr std::string_view kOwn = "[MultiUser]avatarVrmlDefinitionUser";

std::string OwnAvatar() {
  std::string own;
  Settings().GetStringFromIni(kOwn, own, true);
  return own;
}

}  // namespace

void AvatarChoice::BeginReading() {
  // What the last world lent goes back first, or this world would take it for the user's own.
  if (!lent_.empty() && Settings().GetString(kWorn) == lent_) Settings().SetString(kWorn, OwnAvatar());
  lent_.clear();
  prescribes_ = false;
  kept_ = Settings().GetString(kWorn);
}

void AvatarChoice::Reconcile() {
  const std::string own = OwnAvatar();
  const std::string worn = Settings().GetString(kWorn);
  if (!prescribes_) {
    if (!own.empty()) Settings().Store(kWorn, own, true);
  } else if (saveAvatar_) {
    Settings().Store(kWorn, worn, true);
    Settings().Store(kOwn, worn, true);
  } else if (own.empty()) {
    Settings().Store(kOwn, worn, true);
  } else {
    // With own avatar A and a world that prescribes B, kept_ is A and worn is B here: A is stored
    // as the user's own, B counts as lent, and the next BeginReading puts A back if B is still
    // worn.
    Settings().Store(kOwn, kept_, true);
    lent_ = worn;
  }
}

bool AvatarChoice::Pick(const std::string& url) {
  if (url.empty()) return false;
  if (saveAvatar_ || OwnAvatar().empty()) Settings().Store(kWorn, url, true);
  if (saveAvatar_) Settings().Store(kOwn, url, true);
  kept_ = url;
  lent_.clear();
  return true;
}

}  // namespace korvo::worldFile
