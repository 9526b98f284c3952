#pragma once

#include <cstdint>

namespace korvo {

/** The flag word of an entry. */
class FlagSet {
 public:
  FlagSet(std::uint32_t bits) : bits_(bits) {}

  /** Whether any of the bits is set. */
  bool Has(std::uint32_t bits) const { return (bits_ & bits) != 0; }
  void Set(std::uint32_t bits) { bits_ |= bits; }
  void Clear(std::uint32_t bits) { bits_ &= ~bits; }

  /** Clears the bits, and tells whether any was set. */
  bool Take(std::uint32_t bits) {
    const bool had = Has(bits);
    Clear(bits);
    return had;
  }

 private:
  std::uint32_t bits_;
};

}  // namespace korvo
