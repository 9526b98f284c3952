/*
 * Turns a set_fraction event into a value_changed event by blending the keyValue entries on either
 * side of the fraction. Intercept hands the fraction to ValueAt, which picks One for a single
 * output or Several for a list, and both ask SpanOf where the fraction lies. Without usable keys
 * and values nothing is sent.
 */
#include <optional>

#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/scene/math.h"

namespace korvo::mv3d {
namespace {

float Blend(float a, float b, float t) { return std::lerp(a, b, t); }
Vec3 Blend(Vec3 a, Vec3 b, float t) { return Mix(a, b, t); }
Color Blend(Color a, Color b, float t) { return Mix(a, b, t); }
Rotation Blend(Rotation a, Rotation b, float t) {
  // At weight 0, or between equal rotations, the key's own value is returned unchanged, without a
  // round trip through quaternions.
  return t == 0 || a == b ? a : Slerp(Quaternion::Of(a), Quaternion::Of(b), t).ToRotation();
}

/** Where a fraction lies: `weight` of the way from one key to the next. */
struct Span {
  std::size_t from, to;
  float weight;
};

Span SpanOf(std::span<const float> keys, float fraction) {
  // Counts the leading keys up to the fraction: for keys 0, 0.5, 1 and fraction 0.75, next is 2,
  // which gives the span 1 to 2 with weight 0.5. Repeated keys cannot make the divisor zero, as
  // keys[next] is above the fraction and keys[next - 1] is not.
  std::size_t next = 0;
  while (next < keys.size() && keys[next] <= fraction) ++next;
  if (next == 0) return {0, 0, 0};
  if (next == keys.size()) return {next - 1, next - 1, 0};
  return {next - 1, next, (fraction - keys[next - 1]) / (keys[next] - keys[next - 1])};
}

class Interpolator final : public Behaviour {
 public:
  using Behaviour::Behaviour;

  // The output can be read before the first event.
  void Start() override {
    if (std::optional<Value> first = ValueAt(-kInfinity)) node_.Store(output_, std::move(*first));
  }

  bool Intercept(int field, const Value& value) override {
    if (field != input_) return false;
    if (std::optional<Value> result = ValueAt(std::get<float>(value)))
      node_.Send("value_changed", std::move(*result));
    return true;
  }

 private:
  std::optional<Value> ValueAt(float fraction) const {
    const Value& values = node_.value(values_);
    // Position and coordinate interpolators both keep an MFVec3f in keyValue, so only the output's
    // type tells them apart.
    if (TypeOf(node_.value(output_)) == FieldType::kMFVec3f)
      return Several(std::get<MFVec3f>(values), fraction);
    if (const auto* list = std::get_if<MFVec3f>(&values)) return One(*list, fraction);
    if (const auto* list = std::get_if<MFRotation>(&values)) return One(*list, fraction);
    if (const auto* list = std::get_if<MFColor>(&values)) return One(*list, fraction);
    return One(std::get<MFFloat>(values), fraction);
  }

  template <class T>
  std::optional<Value> One(const std::vector<T>& values, float fraction) const {
    const MFFloat& keys = node_.Get<MFFloat>("key");
    // Surplus keys or values are ignored.
    const std::size_t count = std::min(keys.size(), values.size());
    if (count == 0) return std::nullopt;
    const Span span = SpanOf({keys.data(), count}, fraction);
    return Blend(values[span.from], values[span.to], span.weight);
  }

  std::optional<Value> Several(const MFVec3f& values, float fraction) const {
    const MFFloat& keys = node_.Get<MFFloat>("key");
    if (keys.empty() || values.size() < keys.size()) return std::nullopt;
    const bool normals = node_.type().name == "NormalInterpolator";
    const Span span = SpanOf(keys, fraction);
    // With 2 keys and 6 values each key owns 3 points, and those of the second start at index 3.
    MFVec3f result(values.size() / keys.size());
    for (std::size_t i = 0, width = result.size(); i < width; ++i) {
      result[i] = Mix(values[span.from * width + i], values[span.to * width + i], span.weight);
      if (normals) result[i] = Normalized(result[i], kUp);
    }
    return result;
  }

  const int input_ = node_.type().Find("set_fraction");
  const int values_ = node_.type().Find("keyValue");
  const int output_ = node_.type().Find("value_changed");
};

}  // namespace

std::unique_ptr<Behaviour> MakeInterpolator(SceneNode& node) { return std::make_unique<Interpolator>(node); }

}  // namespace korvo::mv3d
