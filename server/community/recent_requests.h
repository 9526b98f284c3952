#pragma once

#include <deque>
#include <unordered_map>

#include "server/wire/codec.h"

namespace korvo::server {

/** The numbered packets that one member sent lately, so that a repeat is answered again but acts once. */
class RecentRequests {
 public:
  /** The answer given to this very packet (empty if it had none), or null if the packet is new. */
  const Bytes* Find(std::uint16_t sequence, BytesView packet) const;
  void Remember(std::uint16_t sequence, BytesView packet, Bytes answer, Ticks now);
  void ForgetOld(Ticks now);

 private:
  struct Entry {
    std::size_t digest;
    Bytes answer;
    Ticks since;
  };
  struct Arrival {
    std::uint16_t sequence;
    Ticks time;
  };

  void ForgetOldest();

  std::unordered_map<std::uint16_t, Entry> entries_;
  std::deque<Arrival> arrivals_;
};

}  // namespace korvo::server
