#pragma once

#include <string>

namespace korvo::worldFile {

/** Decides, from world to world, between the user's own VRML avatar and one that a world prescribes. */
class AvatarChoice {
 public:
  /** Before the first line of a world file. */
  void BeginReading();
  /** The file has a line that prescribes an avatar. */
  void NotePrescribed() { prescribes_ = true; }
  /** Whether the world's avatar, and any that the user picks in it, becomes the user's own. */
  void SetSaveAvatar(bool save) { saveAvatar_ = save; }
  /** After the last line: settles which avatar is worn, and which is remembered as the user's. */
  void Reconcile();

  /** The user picked an avatar in the 3D view. False for an empty URL. */
  bool Pick(const std::string& url);

 private:
  bool saveAvatar_ = false;
  bool prescribes_ = false;
  /** The avatar in force when the last reading began, or the one picked since. */
  std::string kept_;
  /** The avatar that the current world lends for this session only. */
  std::string lent_;
};

}  // namespace korvo::worldFile
