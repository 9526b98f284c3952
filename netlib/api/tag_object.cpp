/*
 * Keeps lists of typed, named values in two forms, as separate attributes and as one encoded
 * buffer, and converts between them on request. To send, the host adds attributes and then builds
 * the buffer; bytes that arrive are only stored, and become attributes when they are parsed. The
 * undecoded flag marks the time between: while it is set, adding is refused, and once it is clear,
 * so is parsing. The host reads attributes through plain records that point into the entries kept
 * beside them. Walking and searching move the same cursor.
 */
#include "netlib/api/tag_object.h"

#include <cstring>
#include <limits>

#include "netlib/api/call.h"
#include "netlib/api/session.h"

namespace korvo {
namespace {

constexpr int32_t kShortestBuffer = 12;
// Lengths arrive as pointer-sized words, which can hold far more than a signed 32-bit length.
constexpr uintptr_t kLongestBlock = std::numeric_limits<int32_t>::max();

// The C record carries pointers as integers. Such a word is good only while the string behind it
// neither changes nor moves.
uintptr_t WordOf(const std::string& bytes) { return reinterpret_cast<uintptr_t>(bytes.c_str()); }
const char* BytesAt(uintptr_t word) { return reinterpret_cast<const char*>(word); }

bool IsShortText(const char* text) { return text != nullptr && std::strlen(text) <= kLongestTag; }

bool CopyBlock(uintptr_t bytes, uintptr_t count, std::string& block) {
  // A null pointer is refused even with a count of 0, so an empty block still needs an address.
  if (bytes == 0 || count > kLongestBlock) return false;
  block.assign(BytesAt(bytes), count);
  return true;
}

// False for an unknown type, or a missing text or block.
bool CopyValue(const CSTagAttribute& from, chTagEntry& entry) {
  switch (from.type) {
    // Numbers are cut to the width of their type without an error: 300 given as a byte is stored
    // as 44.
    case CSTagByte: entry.number = static_cast<uint8_t>(from.value); return true;
    case CSTagUint16: entry.number = static_cast<uint16_t>(from.value); return true;
    case CSTagUint32:
    case CSTagFloat: entry.number = static_cast<uint32_t>(from.value); return true;
    case CSTagText:
      // The null test must come first, because strlen may not be given a null pointer.
      return from.value != 0 && CopyBlock(from.value, std::strlen(BytesAt(from.value)), entry.block);
    case CSTagBlock:
    case CSTagOtherBlock: return CopyBlock(from.value, from.second, entry.block);
    case CSTagBlockWithText:
      // Relies on csTagObjAddAttribute having refused a null or overlong short text, as a string
      // cannot be assigned from null.
      entry.shortText = BytesAt(from.value);
      return CopyBlock(from.second, from.third, entry.block);
    default: return false;
  }
}

const CSTagAttribute* NextAttribute(CSTagObj& tagObject) {
  // Clearing the error lets the host tell the end of the walk, null with CSErrNone, from a
  // failure.
  tagObject.lastError = CSErrNone;
  const auto* next = tagObject.attributes.Next();
  return next != nullptr ? &(*next)->record : nullptr;
}

CSTagObj* chiTagObjCreate(CSSession& session) {
  CSTagObj* tagObject = session.tagObjects.Create(&session);
  if (tagObject == nullptr) chiReportError(session, __func__, CSErrNoMemory);
  return tagObject;
}

void chiTagObjDelete(CSTagObj& tagObject, chiDeleter deleter) {
  chiAnnounceDelete(tagObject, deleter, CSEvtTagObjPreDelete);
  tagObject.session->tagObjects.Destroy(tagObject);
}

}  // namespace

chiTagAttribute::chiTagAttribute(chTagEntry from) : entry(std::move(from)) {
  // The pointers are taken from the member and not from the parameter, which has been moved from.
  // A short string may keep its bytes inside the string object itself, so moving the entry later
  // would leave them dangling.
  record.tag = entry.tag.c_str();
  record.type = entry.type;
  switch (entry.type) {
    case CSTagText: record.value = WordOf(entry.block); break;
    case CSTagBlock:
    case CSTagOtherBlock:
      record.value = WordOf(entry.block);
      record.second = entry.block.size();
      break;
    case CSTagBlockWithText:
      record.value = WordOf(entry.shortText);
      record.second = WordOf(entry.block);
      record.third = entry.block.size();
      break;
    default: record.value = entry.number;
  }
}

// Resets all three together, which brings the object back to the state where both
// csTagObjAddAttribute and csTagObjSetBuffer accept it.
void CSTagObj::Clear() {
  attributes.Clear();
  buffer.reset();
  undecoded = false;
}

void chiTagObjDeleteAll(CSSession& session) {
  for (CSTagObj& tagObject : session.tagObjects) chiTagObjDelete(tagObject, chiDeleter::kLibrary);
}

CSHandle chiTagObjCreateLoaded(CSObjectHeader& carrier, chString bytes, const char* function) {
  CSTagObj* tagObject = chiTagObjCreate(*carrier.session);
  if (tagObject == nullptr) return chiReportError(carrier, function, CSErrNoMemory);
  // Unlike csTagObjSetBuffer, this sets no minimum length, so short input is judged only when it
  // is parsed.
  tagObject->buffer = std::move(bytes);
  tagObject->undecoded = true;
  return tagObject->handle;
}

bool chiTagObjCopyBuffer(CSHandle tagObj, CSObjectHeader& carrier, chString& bytes, const char* function) {
  uint32_t length = 0;
  // Attributes that were added but never built give no buffer and so count as a bad argument.
  // Bytes still undecoded are accepted, so a received object can be passed on without parsing it.
  const void* buffer = csTagObjGetBuffer(tagObj, &length, nullptr);
  if (buffer == nullptr) {
    chiReportError(carrier, function, CSErrBadArgument);
    return false;
  }
  bytes.assign(static_cast<const char*>(buffer), length);
  return true;
}

}  // namespace korvo

using namespace korvo;

CSHandle csTagObjCreate(CSHandle handle) {
  const chiCall<CSSession> session(handle);
  return session ? chiHandleOf(chiTagObjCreate(*session)) : CSNoHandle;
}

void csTagObjDelete(CSHandle handle) {
  if (const chiCall<CSTagObj> tagObject{handle}) chiTagObjDelete(*tagObject, chiDeleter::kUser);
}

void csTagObjClear(CSHandle handle) {
  if (const chiCall<CSTagObj> tagObject{handle}) tagObject->Clear();
}

int32_t csTagObjAddAttribute(CSHandle handle, const CSTagAttribute* attribute) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return kFailed;
  // The attributes are still locked up in the stored bytes, and parsing would append them after
  // anything added now.
  if (tagObject->undecoded) return tagObject.Fail(CSErrWrongState);
  if (attribute == nullptr || chiIsEmpty(attribute->tag) || !IsShortText(attribute->tag) ||
      (attribute->type == CSTagBlockWithText && !IsShortText(BytesAt(attribute->value)))) {
    return tagObject.Fail(CSErrBadArgument);
  }
  // The type is narrowed to a byte here, but CopyValue switches on the full word. A type of 320,
  // which narrows to 64, is therefore still refused and not taken for a text.
  chTagEntry entry{.type = static_cast<uint8_t>(attribute->type), .tag = attribute->tag};
  if (tagObject->attributes.Count() >= kMostTagEntries || !CopyValue(*attribute, entry)) {
    return tagObject.Fail(CSErrNoMemory);
  }
  // A buffer built earlier stays as it was; the new attribute gets into it only with the next
  // csTagObjBuildBuffer.
  tagObject->attributes.Append(std::make_unique<chiTagAttribute>(std::move(entry)));
  return 0;
}

uint16_t csTagObjGetCount(CSHandle handle) {
  const chiCall<CSTagObj> tagObject(handle);
  return tagObject ? static_cast<uint16_t>(tagObject->attributes.Count()) : kBadCount;
}

void csTagObjResetIter(CSHandle handle) {
  if (const chiCall<CSTagObj> tagObject{handle}) tagObject->attributes.Rewind();
}

const CSTagAttribute* csTagObjGetNext(CSHandle handle) {
  const chiCall<CSTagObj> tagObject(handle);
  return tagObject ? NextAttribute(*tagObject) : nullptr;
}

// Searches from the cursor and not from the start, so repeated calls find one match after another.
// Call csTagObjResetIter first to search the whole list.
const CSTagAttribute* csTagObjFindTag(CSHandle handle, const char* tag, int32_t type) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return nullptr;
  const chString wanted = csosStrdup(tag);
  while (const CSTagAttribute* attribute = NextAttribute(*tagObject)) {
    // The record's type is unsigned and the argument signed; cmp_equal compares their true values,
    // so a negative type matches nothing.
    if (attribute->tag == wanted && (type == CSTagAny || std::cmp_equal(attribute->type, type)))
      return attribute;
  }
  return nullptr;
}

int32_t csTagObjBuildBuffer(CSHandle handle) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return kFailed;
  chTagWriter writer;
  for (const auto& attribute : tagObject->attributes) writer.Add(attribute->entry);
  // Replaces the old bytes, which ends the life of pointers got from csTagObjGetBuffer.
  tagObject->buffer = writer.Finish();
  tagObject->undecoded = false;
  return 0;
}

const void* csTagObjGetBuffer(CSHandle handle, uint32_t* totalLength, uint32_t* headerLength) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return nullptr;
  const std::optional<chString>& buffer = tagObject->buffer;
  if (totalLength != nullptr) *totalLength = buffer ? static_cast<uint32_t>(buffer->size()) : 0;
  // The header is read only from bytes that were built or parsed here. For undecoded ones the
  // length is given as 0, although the buffer itself is returned.
  if (headerLength != nullptr)
    *headerLength = buffer && !tagObject->undecoded ? chTagReadHead(*buffer).headerLength : 0;
  return buffer ? buffer->data() : nullptr;
}

int32_t csTagObjSetBuffer(CSHandle handle, const void* bytes, int32_t length) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return kFailed;
  if (tagObject->buffer || !tagObject->attributes.Empty()) return tagObject.Fail(CSErrWrongState);
  if (bytes == nullptr || length < kShortestBuffer) return tagObject.Fail(CSErrBadArgument);
  tagObject->buffer.emplace(static_cast<const char*>(bytes), static_cast<size_t>(length));
  tagObject->undecoded = true;
  return 0;
}

int32_t csTagObjParseBuffer(CSHandle handle) {
  const chiCall<CSTagObj> tagObject(handle);
  if (!tagObject) return kFailed;
  if (!tagObject->undecoded) return tagObject.Fail(CSErrWrongState);
  // The buffer is certain to exist: undecoded is set only together with it, and Clear resets both.
  std::optional<std::vector<chTagEntry>> entries = chTagDecode(*tagObject->buffer);
  if (!entries) {
    // Drops the malformed bytes too, so a second parse fails with CSErrWrongState, while new bytes
    // can be set.
    tagObject->Clear();
    return tagObject.FailQuietly(CSErrBadTagBuffer);
  }
  for (chTagEntry& entry : *entries)
    tagObject->attributes.Append(std::make_unique<chiTagAttribute>(std::move(entry)));
  tagObject->undecoded = false;
  return 0;
}
