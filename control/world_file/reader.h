#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "control/world_file/avatar_choice.h"

namespace korvo::worldFile {

/** One reading of a world file into the settings. */
class Reader {
 public:
  using ShowDocument = std::function<void(const std::string& url, const std::string& target)>;

  /** With `newServer` the file describes a world to switch to, and not the session about to open. */
  Reader(bool newServer, AvatarChoice& avatar, ShowDocument showDocument);

  /** Relative addresses are resolved against `configUrl`, the world file's own address, unless that is
   *  empty. With `newServer` the caller resolves those of the place, and only the avatar's is resolved here.
   *  False for a text that is no world file at all: one that is blank, or has lines and none that a world
   *  file may have, or names a world file as its 3D scene, which no view can show. */
  bool Read(std::string_view text, const std::string& configUrl);

 private:
  bool ReadLine(std::string_view line);
  bool CheckServerParameters(std::string_view line);
  bool CheckPlainParameters(std::string_view line);
  bool CheckDocumentLine(std::string_view line) const;
  void PrescribeAvatar(std::string_view key);

  bool newServer_;
  AvatarChoice& avatar_;
  ShowDocument showDocument_;
  std::string configUrl_;
  std::string scene3d_;  // as the file names it
};

}  // namespace korvo::worldFile
