/*
 * Draws 32-bit values from libsodium; RandomBelow avoids the bias of a plain modulo.
 */
#include "platform/os/random.h"

#include <sodium.h>

namespace korvo::os {

uint32_t Random32() { return randombytes_random(); }

uint32_t RandomBelow(uint32_t bound) { return randombytes_uniform(bound); }

}  // namespace korvo::os
