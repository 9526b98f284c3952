#pragma once

#include <string_view>
#include <vector>

namespace korvo::worldFile {

/** The text after its byte-order mark, if it has one. */
std::string_view WithoutByteOrderMark(std::string_view text);

/** The lines of a world file that count for this version of the control, without their leading white space.
 *  Empty lines, comments, conditionals and what these skip are left out, and so is a byte-order mark. */
std::vector<std::string_view> ActiveLines(std::string_view text, std::string_view version);

struct Halves {
  std::string_view head;
  std::string_view rest;  // trimmed
};

/** Splits at the first blank or tab at or after `from`. Without one, all of the text is the head. */
Halves SplitAtBlank(std::string_view text, std::size_t from = 0);

}  // namespace korvo::worldFile
