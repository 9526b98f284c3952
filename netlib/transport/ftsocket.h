// File offers: a fetch link in a group text offers a file of the "transfer/" directory, which the server then
// pulls from this client for whoever follows the link. Offers are process-wide.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/os/address.h"

namespace korvo {

/** When the packet is group text with a fetch link to a readable file: offers the file, and returns the
 *  packet with the offer's id in place of the file's name. `mode` tells the server how we are reached. */
std::optional<std::string> ftsocketOfferRewrite(char mode, std::string_view baseDirectory,
                                                std::string_view packet, os::Address destination);

/** Up to 512 bytes of an offer, good until it expires. Empty past its end, and for an unknown id. */
std::string_view ftsocketOfferRead(uint32_t id, uint32_t offset);

/** Drops offers two minutes after they were made, or three if they have been fetched. */
void ftsocketOfferExpire();

}  // namespace korvo
