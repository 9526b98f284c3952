#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/win/atom.h"
#include "platform/win/wnd.h"

// All that the Viscape browser and its client say to each other: registered messages and WM_COPYDATA records.

namespace korvo::viscape {

/** The browser's window has this in its title. */
inline constexpr std::string_view kTitleMark = "Viscape";

/** Names a model that the client has put into the world. 0 is none. */
using EntityId = std::int32_t;

struct Messages {
  // To the browser.
  UINT StartConnection = Register("StartConnection");        // (client's HWND); the result 0 refuses
  UINT EndConnection = Register("EndConnection");            // (client's HWND)
  UINT CreateEntity = Register("CreateEntity");              // (ATOM of the model's URL); gives the id, or 0
  UINT SetEntityShowState = Register("SetEntityShowState");  // (shown, id)
  UINT DoEntityGesture = Register("DoEntityGesture");        // (id, gesture)
  UINT SetTrigger = Register("SetTrigger");                  // (value, ATOM of the name)
  UINT EnableOnViewpointMove = Register("EnableOnViewpointMove");    // (on)
  UINT EnableOnActivateEntity = Register("EnableOnActivateEntity");  // (0, mask)
  UINT GetWorld = Register("GetWorld");                              // answered by `kWorldName`

  // To the client.
  UINT OnCreateEntityComplete = Register("OnCreateEntityComplete");  // (failed, id)
  UINT OnActivateEntity = Register("OnActivateEntity");              // (0, id): it was clicked
  UINT OnBeforeFirstFrame = Register("OnBeforeFirstFrame");
  UINT OnAfterLastFrame = Register("OnAfterLastFrame");

  // Part of the set, but never sent.
  UINT SetCounter = Register("SetCounter");
  UINT ModCounter = Register("ModCounter");
  UINT SetMarker = Register("SetMarker");
  UINT ModMarker = Register("ModMarker");
  UINT SetViewpoint = Register("SetViewpoint");
  UINT DeleteEntity = Register("DeleteEntity");
  UINT GetEntityShowState = Register("GetEntityShowState");
  UINT GetEntityPosition = Register("GetEntityPosition");
  UINT SetEntityName = Register("SetEntityName");
  UINT OnTrigger = Register("OnTrigger");

 private:
  static UINT Register(std::string_view operation);
};

/** Any thread. */
const Messages& Message();

/** `dwData` of a record. */
enum RecordKind : std::uintptr_t {
  kViewpointMoved = 1,  ///< to the client: a `Placement`, of which the roll may be missing
  kPlaceEntity = 2,     ///< to the browser: an `EntityPlacement`
  kPlaceViewpoint = 4,  ///< to the browser: a `Placement`
  kWorldName = 5,       ///< to the client: a text with its closing zero
  kTriggerFired = 6,    ///< to the client: a `Trigger`, of which the padding may be missing
};

/** The length, in the world's units, of one step of a `Placement`. */
inline constexpr double kWireUnit = 0.0001;

struct Placement {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::int32_t pitch = 0;
  float heading = 0;  ///< degrees; 0 faces +z, and 90 faces +x
  std::int32_t roll = 0;
};

struct EntityPlacement {
  EntityId id = 0;
  Placement placement;
};

struct Trigger {
  std::int32_t value = 0;
  ATOM name = 0;
  std::uint16_t padding = 0;
};

static_assert(sizeof(Placement) == 24 && sizeof(EntityPlacement) == 28);
inline constexpr std::size_t kShortestViewpoint = offsetof(Placement, roll);
inline constexpr std::size_t kShortestTrigger = offsetof(Trigger, padding);

template <class Record>
void SendRecord(HWND to, HWND from, RecordKind kind, const Record& record) {
  const COPYDATASTRUCT data{kind, sizeof record, &record};
  SendMessage(to, WM_COPYDATA, from, &data);
}

/** Reads the first `size` bytes of a record. Nothing when it has fewer. */
template <class Record, std::size_t size = sizeof(Record)>
std::optional<Record> ReadRecord(const COPYDATASTRUCT& data) {
  static_assert(size <= sizeof(Record));
  if (data.lpData == nullptr || data.cbData < size) return std::nullopt;
  Record record;
  std::memcpy(static_cast<void*>(&record), data.lpData, size);
  return record;
}

/** The text of a record. Nothing when no zero ends it. */
std::optional<std::string_view> ReadText(const COPYDATASTRUCT& data);

}  // namespace korvo::viscape
