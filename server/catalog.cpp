/*
 * Turns the text of an INI file into a Catalog, or into a message about the first mistake found. A
 * section's heading gives a kind and mostly a name, and the kind decides which entry is added and
 * which keys it takes. Each key is bound to one field of that entry, so ReadKeys can check and
 * store values without knowing their types. Failures go through Fail, whose false travels back up
 * to Read, which then returns nothing instead of the partly filled catalog.
 */
#include "server/catalog.h"

#include <algorithm>
#include <functional>

#include "platform/os/ini_file.h"
#include "server/community/object_messages.h"
#include "server/wire/numbers.h"

namespace korvo::server {
namespace {

/** Stores the value of one entry; false if it is not of the right form. */
using Store = std::function<bool(const std::string&)>;

// The store holds a reference to its field, so a key must not be used after the entry that it
// fills has moved.
struct Key {
  std::string_view name;
  Store store;
};

// The field is assigned before its length is checked. A value that is too long therefore stays in
// it, but the whole catalog is then given up.
Store Text(std::string& field) {
  return [&field](const std::string& value) { return (field = value).size() <= kMaxAttributeValue; };
}

// Takes decimal digits, or hexadecimal ones after a lower-case "0x".
template <typename Field>
Store Number(Field& field) {
  return [&field](const std::string& value) {
    const auto number =
        value.starts_with("0x") ? ParseNumber(value.substr(2), kHexadecimal) : ParseNumber(value);
    field = static_cast<Field>(number.value_or(0));
    // Converting back shows whether the field could hold the number. A bool turns 2 into true,
    // which reads back as 1, so a switch such as unlistedPlaces takes only 0 and 1.
    return number && static_cast<std::uint32_t>(field) == *number;
  };
}

// Adds to the names already in the field and accepts any value: "Ann, Bob" gives "Ann" and "Bob".
Store Names(std::vector<std::string>& field) {
  return [&field](const std::string& value) {
    for (const std::string_view name : Split(value, ',')) field.emplace_back(Trim(name));
    return true;
  };
}

// Case is ignored, and an unknown word leaves the field as it was.
Store Kind(HubKind& field) {
  return [&field](const std::string& value) {
    constexpr std::pair<std::string_view, HubKind> kKinds[] = {{"error", HubKind::kError},
                                                               {"information", HubKind::kInformation},
                                                               {"warning", HubKind::kWarning},
                                                               {"standalone", HubKind::kStandAlone}};
    for (const auto& [name, kind] : kKinds) {
      if (!EqualsNoCase(value, name)) continue;
      field = kind;
      return true;
    }
    return false;
  };
}

// Good for one reading, since Read moves the catalog out.
class CatalogReader {
 public:
  CatalogReader(std::string_view text, std::string& error) : ini_(text), error_(error) {}

  std::optional<Catalog> Read() {
    for (const std::string& section : ini_.Sections()) {
      if (!ReadSection(section)) return std::nullopt;
    }
    return std::move(catalog_);
  }

 private:
  bool ReadSection(const std::string& section);
  bool ReadObject(const std::string& section, const std::string& name);
  /** Entries that are none of the keys go to `others`, or are mistakes without it. */
  bool ReadKeys(const std::string& section, const std::vector<Key>& keys,
                std::vector<NamedValue>* others = nullptr);
  // Returns false so that a caller can report and leave in one statement.
  bool Fail(const std::string& section, const std::string& what) {
    error_ = '[' + section + "]: " + what;
    return false;
  }

  const os::IniFile ini_;
  std::string& error_;
  Catalog catalog_;
};

// The first blank divides the heading: "Place Garden Hall" has the kind "place" and the name
// "Garden Hall".
bool CatalogReader::ReadSection(const std::string& section) {
  // Without a blank, find gives npos, which substr would reject with an exception. Cut down to the
  // length, it makes the whole heading the kind and leaves the name empty.
  const std::size_t blank = std::min(section.find(' '), section.size());
  const std::string kind = ToLower(section.substr(0, blank));
  const std::string name(Trim(std::string_view(section).substr(blank)));
  if (kind == "server") {
    return ReadKeys(section, {{"unlistedPlaces", Number(catalog_.opensUnlistedPlaces)},
                              {"history", Number(catalog_.historyLines)},
                              {"registration", Text(catalog_.registrationUrl)},
                              {"versionNotice", Text(catalog_.versionNotice)},
                              {"versionNoticeKind", Kind(catalog_.versionNoticeKind)}});
  }
  // This check comes after "server", the one kind that needs no name.
  if (name.empty()) return Fail(section, "a name must follow the kind of section");
  if (kind == "place") {
    // The keys refer to this element, which stays put because nothing is added to the vector until
    // they have been read.
    PlaceEntry& place = catalog_.places.emplace_back(PlaceEntry{name});
    return ReadKeys(
        section,
        {{"url", Text(place.url)}, {"password", Text(place.password)}, {"capacity", Number(place.capacity)}});
  }
  if (kind == "group") {
    GroupEntry& group = catalog_.groups.emplace_back(GroupEntry{name});
    return ReadKeys(section, {{"topic", Text(group.topic)},
                              {"place", Text(group.place)},
                              {"description", Text(group.description)},
                              {"access", Number(group.access)},
                              {"moderator", Text(group.moderator)},
                              {"password", Text(group.password)},
                              {"stars", Names(group.stars)}});
  }
  if (kind == "bot") {
    BotEntry& bot = catalog_.bots.emplace_back(BotEntry{name});
    return ReadKeys(section, {{"place", Text(bot.place)},
                              {"greeting", Text(bot.greeting)},
                              {"avatar", Text(bot.avatarUrl)},
                              {"position", Text(bot.position)}});
  }
  return kind == "object" ? ReadObject(section, name) : Fail(section, "unknown kind of section");
}

bool CatalogReader::ReadObject(const std::string& section, const std::string& name) {
  // The section's name serves as the object's name unless a "name" entry replaces it.
  ObjectEntry& object = catalog_.objects.emplace_back(ObjectEntry{name});
  const std::vector<Key> keys{{"name", Text(object.name)},
                              {"place", Text(object.place)},
                              {"url", Text(object.url)},
                              {"position", Text(object.position)}};
  if (!ReadKeys(section, keys, &object.attributes)) return false;
  // Checked last, because the place may stand anywhere among the entries.
  return !object.place.empty() || Fail(section, "an object needs a place");
}

bool CatalogReader::ReadKeys(const std::string& section, const std::vector<Key>& keys,
                             std::vector<NamedValue>* others) {
  for (const std::string& entry : ini_.Entries(section)) {
    const std::string value = ini_.Get(section, entry).value_or("");
    // The keys are tried first, so an object's "url" fills its field and is not added to the
    // attributes as well.
    const auto key =
        std::find_if(keys.begin(), keys.end(), [&](const Key& k) { return EqualsNoCase(k.name, entry); });
    if (key != keys.end()) {
      if (!key->store(value)) return Fail(section, "bad value for \"" + entry + '"');
    } else if (!others) {
      return Fail(section, "unknown entry \"" + entry + '"');
    } else if (entry.size() > kMaxAttributeName || value.size() > kMaxAttributeValue) {
      return Fail(section, "the entry \"" + entry + "\" is too long");
    } else {
      others->push_back({entry, value});
    }
  }
  return true;
}

}  // namespace

// A success leaves `error` untouched, so callers must go by the result and not by whether the text
// is empty.
std::optional<Catalog> ParseCatalog(std::string_view text, std::string& error) {
  return CatalogReader(text, error).Read();
}

}  // namespace korvo::server
