/*
 * Turns field values into plain script values and back. Vectors, colours, images and lists become
 * arrays, and nodes become integers, with 0 for none. ToPlain() visits the value with a Writer.
 * FromPlain() starts from the default of the wanted type, so that the field's type and not the
 * script's data chooses how a Reader reads it. Node numbers last from call to call but keep no
 * node alive.
 */
#include "platform/mv3d/script/plain_values.h"

#include "platform/mv3d/scene/limits.h"
#include "platform/mv3d/scene/values.h"
#include "platform/win/qt/convert.h"

namespace korvo::mv3d {
namespace {

constexpr std::size_t kMaxValueBytes = 8 * kMiB;
constexpr std::size_t kMaxKeptNodes = 1000;
constexpr int kNumbersBetweenSweeps = 1000;

}  // namespace

class PlainValues::Writer {
 public:
  explicit Writer(PlainValues& values) : values_(values) {}

  QJSValue operator()(std::monostate) { return {}; }
  QJSValue operator()(bool value) { return value; }
  QJSValue operator()(std::int32_t value) { return value; }
  QJSValue operator()(float value) { return double{value}; }
  QJSValue operator()(double value) { return value; }
  QJSValue operator()(const std::string& text) { return win::ToQString(text); }
  QJSValue operator()(const NodePtr& node) { return values_.NumberOf(node); }
  QJSValue operator()(Vec2 v) { return Array(v.x, v.y); }
  QJSValue operator()(Vec3 v) { return Array(v.x, v.y, v.z); }
  QJSValue operator()(Color c) { return Array(c.r, c.g, c.b); }
  QJSValue operator()(Rotation r) { return Array(r.x, r.y, r.z, r.angle); }
  QJSValue operator()(const Image& image) {
    return Array(image.width, image.height, image.components, image.pixels);
  }

  template <class T>
  QJSValue operator()(const std::vector<T>& list) {
    QJSValue array = values_.engine_.newArray();
    for (quint32 i = 0; i < list.size(); ++i) array.setProperty(i, (*this)(list[i]));
    return array;
  }

 private:
  template <class... Parts>
  QJSValue Array(const Parts&... parts) {
    QJSValue array = values_.engine_.newArray();
    quint32 index = 0;
    (array.setProperty(index++, (*this)(parts)), ...);
    return array;
  }

  PlainValues& values_;
};

class PlainValues::Reader {
 public:
  explicit Reader(const PlainValues& values) : values_(values) {}

  // One budget covers the whole value, with its nested lists and strings. Once this is false the
  // value may be incomplete and must be thrown away.
  bool ok() const { return bytes_ <= kMaxValueBytes; }

  void Read(const QJSValue&, std::monostate&) {}
  void Read(const QJSValue& plain, bool& value) { value = plain.toBool(); }
  void Read(const QJSValue& plain, std::int32_t& value) { value = plain.toInt(); }
  void Read(const QJSValue& plain, float& value) { value = static_cast<float>(plain.toNumber()); }
  void Read(const QJSValue& plain, double& value) { value = plain.toNumber(); }
  void Read(const QJSValue& plain, NodePtr& node) { node = values_.NodeOf(plain); }
  void Read(const QJSValue& plain, Vec2& v) { ReadParts(plain, v.x, v.y); }
  void Read(const QJSValue& plain, Vec3& v) { ReadParts(plain, v.x, v.y, v.z); }
  void Read(const QJSValue& plain, Color& c) { ReadParts(plain, c.r, c.g, c.b); }
  void Read(const QJSValue& plain, Rotation& r) { ReadParts(plain, r.x, r.y, r.z, r.angle); }
  void Read(const QJSValue& plain, Image& image) {
    ReadParts(plain, image.width, image.height, image.components, image.pixels);
  }

  void Read(const QJSValue& plain, std::string& text) {
    const QString characters = plain.toString();
    bytes_ += characters.size();
    if (ok()) text = characters.toStdString();
  }

  template <class T>
  void Read(const QJSValue& plain, std::vector<T>& list) {
    const quint32 length = plain.property("length").toUInt();
    // The claimed length is charged before any element is made: 4000000000 floats come to
    // 16000000000 bytes, and the loop never starts. A value without a length reads as an empty
    // list.
    bytes_ += length * sizeof(T);
    for (quint32 i = 0; i < length && ok(); ++i) Read(plain.property(i), list.emplace_back());
  }

 private:
  template <class... Parts>
  void ReadParts(const QJSValue& plain, Parts&... parts) {
    // A missing part reads as undefined, which is NaN for a float: MakeValid() thus refuses [1, 2]
    // as an SFVec3f. A missing whole number becomes 0.
    quint32 index = 0;
    (Read(plain.property(index++), parts), ...);
  }

  const PlainValues& values_;
  std::size_t bytes_ = 0;
};

QJSValue PlainValues::ToPlain(const Value& value) { return std::visit(Writer(*this), value); }

std::optional<Value> PlainValues::FromPlain(const QJSValue& plain, FieldType type) {
  Value value = DefaultValue(type);
  Reader reader(*this);
  std::visit([&](auto& typed) { reader.Read(plain, typed); }, value);
  if (!reader.ok() || !MakeValid(value)) return std::nullopt;
  return value;
}

NodePtr PlainValues::NodeOf(const QJSValue& plain) const {
  // Numbers start at 1, so 0 finds nothing and gives null, as does the number of a node that has
  // gone.
  const auto found = nodes_.find(plain.toInt());
  return found == nodes_.end() ? nullptr : found->second.lock();
}

// A node keeps one number for life, so equal numbers mean the same node. The map orders by owner,
// and its weak pointers hold on to the control block, so a new node at an old address cannot pass
// for a dead one.
int PlainValues::NumberOf(const NodePtr& node) {
  if (!node) return 0;
  if (const auto known = numbers_.find(node); known != numbers_.end()) return known->second;
  // Sweeps come with the 1000th new number, the 2000th and so on, and clear both maps together so
  // that they agree.
  if (++lastNumber_ % kNumbersBetweenSweeps == 0) {
    std::erase_if(numbers_, [](const auto& entry) { return entry.first.expired(); });
    std::erase_if(nodes_, [](const auto& entry) { return entry.second.expired(); });
  }
  nodes_[lastNumber_] = node;
  return numbers_[node] = lastNumber_;
}

// Repeats take places of their own. Of 1500 nodes given at once, the last 1000 stay.
void PlainValues::KeepForAWhile(const MFNode& nodes) {
  kept_.insert(kept_.end(), nodes.begin(), nodes.end());
  while (kept_.size() > kMaxKeptNodes) kept_.pop_front();
}

}  // namespace korvo::mv3d
