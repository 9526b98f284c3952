/*
 * Turns a background node into meshes around the origin plus a fill colour for the frame, and a
 * fog node into the frame's fog. AddBackdrop gets its parts from MakeBackdrop, which lays the sky
 * sphere first, then the ground sphere, then the panels, and that order is the back to front order
 * the frame expects. The finished parts are turned as the node is placed, but not moved.
 */
#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/shape/geometry.h"
#include "platform/mv3d/stage/survey.h"

namespace korvo::mv3d {
namespace {

constexpr int kSides = 24;
constexpr int kLeastBands = 12;
constexpr std::size_t kMaxColors = 100;

struct Panel {
  std::string_view field;
  Vec3 right, up, center;
};
constexpr Panel kPanels[] = {
    {"frontUrl", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}}, {"backUrl", {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {"leftUrl", {0, 0, -1}, {0, 1, 0}, {-1, 0, 0}}, {"rightUrl", {0, 0, 1}, {0, 1, 0}, {1, 0, 0}},
    {"topUrl", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {"bottomUrl", {1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
};

// A mesh that Finish turns down is left out of the list, so callers may pass one they never
// filled.
void Add(std::vector<Drawn>& backdrop, Mesh mesh, const Matrix& place,
         std::shared_ptr<const Picture> texture) {
  mesh.solid = false;
  if (!mesh.Finish()) return;
  backdrop.push_back({place, std::make_shared<const Mesh>(std::move(mesh)),
                      std::make_shared<const Look>(Look{.texture = std::move(texture)})});
}

/** Rings of colour from the bottom of the sphere up to the last angle. */
Mesh Gradient(const MFColor& colors, const MFFloat& angles) {
  // Needs at least one colour: front() and size() - 1 below rely on the callers' check for an
  // empty field.
  MFFloat rings{0};
  MFColor ringColors{Clamped(colors.front())};
  // Each angle leads to the colour after it, so surplus angles or colours are ignored, and a
  // single colour gives no band at all.
  for (std::size_t i = 0; i < std::min({angles.size(), colors.size() - 1, kMaxColors}); ++i) {
    // An angle smaller than the one before is raised to it. The band then has no height and its
    // one ring sits on the last, which makes a hard edge between colours.
    const float from = rings.back(), to = std::clamp(angles[i], from, kPi);
    // Tall bands get more rings: from 0 to 1.0 radian, 1.0 / kPi * 12 is 3.8, cut to 3, so 4 steps
    // of 0.25.
    const int steps = 1 + static_cast<int>((to - from) / kPi * kLeastBands);
    for (int step = 1; step <= steps; ++step) {
      const float share = static_cast<float>(step) / static_cast<float>(steps);
      rings.push_back(std::lerp(from, to, share));
      ringColors.push_back(Mix(Clamped(colors[i]), Clamped(colors[i + 1]), share));
    }
  }
  Mesh mesh = BuildGlobe(rings, kSides);
  for (const Color color : ringColors) mesh.colors.insert(mesh.colors.end(), kSides + 1, color);
  return mesh;
}

std::vector<Drawn> MakeBackdrop(const SceneNode& background) {
  std::vector<Drawn> backdrop;
  if (const MFColor& sky = background.Get<MFColor>("skyColor"); !sky.empty()) {
    // Gradient starts at the bottom, while sky angles count from the top, hence the flip in y.
    Add(backdrop, Gradient(sky, background.Get<MFFloat>("skyAngle")), Matrix::Scale({1, -1, 1}), nullptr);
  }
  if (const MFColor& ground = background.Get<MFColor>("groundColor"); !ground.empty()) {
    Add(backdrop, Gradient(ground, background.Get<MFFloat>("groundAngle")), {}, nullptr);
  }
  for (const Panel& panel : kPanels) {
    std::shared_ptr<const Picture> picture = LoadedPicture(background, panel.field);
    Mesh mesh;
    if (picture) AddRectangle(mesh, panel.right, panel.up, panel.center);
    Add(backdrop, std::move(mesh), {}, std::move(picture));
  }
  return backdrop;
}

}  // namespace

void AddBackdrop(Frame& frame, SceneNode& background, const std::optional<Matrix>& place) {
  // The sky's last colour goes on past its last angle.
  if (const MFColor& sky = background.Get<MFColor>("skyColor"); !sky.empty()) {
    // With three colours and one angle this picks index 1, the colour at which Gradient stops too.
    frame.sky = Clamped(sky[std::min(sky.size() - 1, background.Get<MFFloat>("skyAngle").size())]);
  }
  frame.backdrop = background.Keep([&] { return MakeBackdrop(background); });
  if (place) {
    // Only the orientation is used, so the backdrop stays centred on the origin wherever the
    // background is placed.
    for (Drawn& part : frame.backdrop) part.place = Matrix::Of(place->Orientation()) * part.place;
  }
}

void AddFog(Frame& frame, const SceneNode& fog) {
  const float range = fog.Get<float>("visibilityRange");
  // A range of zero or less leaves the frame without fog.
  if (range > 0)
    frame.fog = {Clamped(fog.Get<Color>("color")), range, fog.Get<std::string>("fogType") == "EXPONENTIAL"};
}

}  // namespace korvo::mv3d
