#pragma once

#include <optional>

#include "netlib/api/object.h"
#include "netlib/transport/chlist.h"
#include "netlib/transport/chstring.h"
#include "netlib/transport/tag_buffer.h"

namespace korvo {

/** An attribute, and the host's view of it. That points into the entry, so neither moves. */
struct chiTagAttribute {
  explicit chiTagAttribute(chTagEntry from);
  chiTagAttribute(const chiTagAttribute&) = delete;

  const chTagEntry entry;
  CSTagAttribute record{};
};

using chiTagAttrList = chList<std::unique_ptr<chiTagAttribute>>;

struct CSTagObj : CSObjectHeader {
  static constexpr CSHandleType kType = CSHandleType::kTagObj;

  void Clear();

  chiTagAttrList attributes;
  std::optional<chString> buffer;
  bool undecoded = false;  // the buffer was set from outside, and the attributes are yet to be read from it
};

void chiTagObjDeleteAll(CSSession& session);

/** Hands received bytes to the host as a new, undecoded tag object. A failure is reported on the carrier. */
CSHandle chiTagObjCreateLoaded(CSObjectHeader& carrier, chString bytes,
                               const char* function = __builtin_FUNCTION());

/** Copies the buffer of the host's tag object. False, reported on the carrier, if it has none. */
bool chiTagObjCopyBuffer(CSHandle tagObj, CSObjectHeader& carrier, chString& bytes,
                         const char* function = __builtin_FUNCTION());

}  // namespace korvo
