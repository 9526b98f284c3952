#pragma once

#include "server/wire/codec.h"

namespace korvo::server {

/** The chat commands that concern the server. */
enum ChatCommand : char {
  kNoCommand = 0,
  kOpenPage = 0x06,
  kObjectRequest = 0x1a,
  kObjectMessage = 0x1b,
  kModerated = 0x1e,
  kModeration = 0x1f,
};

/** A chat text as clients read it: what is shown, then perhaps 0x01, a code, a payload and 0x01. */
struct ChatText {
  BytesView visible;
  char command = kNoCommand;
  BytesView payload;

  /** Splits the data of a group message, which may begin with a kind pair and end with a NUL. */
  static ChatText Split(BytesView data);

  /** Clients trust these commands, so no member may send them: a page opens without a click. */
  bool IsServersOwn() const {
    return command == kOpenPage || command == kObjectMessage || command == kModeration;
  }
};

/** The data of a group message that carries a command. */
Bytes WithCommand(BytesView visible, ChatCommand command, BytesView payload);

}  // namespace korvo::server
