#pragma once

#include <cstdint>

namespace korvo::os {

/** 32 bits from the system's generator; good for ids that must not be guessed. Any thread. */
uint32_t Random32();

/** Evenly drawn from 0 to bound - 1. */
uint32_t RandomBelow(uint32_t bound);

}  // namespace korvo::os
