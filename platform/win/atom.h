#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

/** A number that stands for a text in a message. 0 is none. */
using ATOM = std::uint16_t;

/** Keeps a text in the program's table of atoms for as long as it lives. Equal texts share one atom. Any
 *  thread. */
class GlobalAtom {
 public:
  explicit GlobalAtom(std::string_view name);
  ~GlobalAtom();
  GlobalAtom(const GlobalAtom&) = delete;
  GlobalAtom& operator=(const GlobalAtom&) = delete;

  /** 0 for an empty text, and when the table is full. */
  ATOM get() const { return atom_; }

 private:
  ATOM atom_ = 0;
};

/** Nothing for an atom that nobody keeps. */
std::optional<std::string> GlobalGetAtomName(ATOM atom);

}  // namespace korvo
