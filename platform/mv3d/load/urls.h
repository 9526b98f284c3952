#pragma once

#include <optional>
#include <string>

#include "platform/mv3d/scene/origin.h"

namespace korvo::mv3d {

struct Location {
  std::string url;       // absolute, without the fragment
  std::string fragment;  // what follows '#'
};

/** Splits a URL at its '#', and nothing more. */
Location SplitFragment(const std::string& url);

/** `url` made absolute against `base`. One that has a scheme stays as it is written. */
std::string AbsoluteUrl(const std::string& url, const std::string& base);

/** Where a URL that is written in `origin` leads; nothing when it may not go there. */
std::optional<Location> Locate(const std::string& url, const Origin& origin);

}  // namespace korvo::mv3d
