// File offers: a fetch link in a group text offers a file of the "transfer/" directory, which the server then
// pulls from this client for whoever follows the link. Offers are process-wide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "netlib/transport/chnpack.h"
#include "platform/os/address.h"

namespace korvo {

/** The text of group text that opens with a command or a fetch link, the only kind that can offer a file;
 *  nothing for any other packet. Every packet that goes out is asked, and few are such. */
inline std::optional<std::string_view> ftsocketOfferText(std::string_view packet) {
  constexpr size_t kGroupDataHead = 9;
  constexpr size_t kShortestLinkText = 9;
  const std::string_view message = chnpackMessage(packet);
  if (chnpackType(message) != PKT_GROUP_DATA) return std::nullopt;
  const std::string_view text = PacketReader(message).skip(kGroupDataHead).rest();
  if (!text.starts_with('\x01') && !(text.starts_with("FT/") && text.size() >= kShortestLinkText)) {
    return std::nullopt;
  }
  return text;
}

/** When the packet is group text with a fetch link to a readable file: offers the file, and returns the
 *  packet with the offer's id in place of the file's name. `mode` tells the server how we are reached. */
std::optional<std::string> ftsocketOfferRewrite(char mode, std::string_view baseDirectory,
                                                std::string_view packet, os::Address destination);

/** Up to 512 bytes of an offer, good until it expires. Empty past its end, and for an unknown id. */
std::string_view ftsocketOfferRead(uint32_t id, uint32_t offset);

/** Drops offers two minutes after they were made, or three if they have been fetched. */
void ftsocketOfferExpire();

}  // namespace korvo
