/*
 * Draws a frame through Coin into the current GL context, a slice at a time. Begin sorts the draws
 * into a new Pass and clears the buffer; each Continue lets the Pass run inside a Coin callback
 * until its time is up, and returns true once nothing is left. Runs are nested: draws with equal
 * lights share one light setup, and among them those that differ only in place share one material
 * and shape. The Pass refers to the caller's frame, which must stay unchanged until the image is
 * finished or abandoned.
 */
#include "platform/mv3d/view/painter.h"

#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/elements/SoGLCacheContextElement.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/errors/SoDebugError.h>
#include <Inventor/misc/SoContextHandler.h>
#include <Inventor/nodes/SoAlphaTest.h>
#include <Inventor/nodes/SoBaseColor.h>
#include <Inventor/nodes/SoCallback.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoDepthBuffer.h>
#include <Inventor/nodes/SoDirectionalLight.h>
#include <Inventor/nodes/SoEnvironment.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoPerspectiveCamera.h>
#include <Inventor/nodes/SoPointLight.h>
#include <Inventor/nodes/SoShapeHints.h>
#include <Inventor/nodes/SoSpotLight.h>
#include <Inventor/nodes/SoTexture2Transform.h>
#include <Inventor/system/gl.h>

#include <cstdlib>
#include <span>
#include <utility>

#include "platform/mv3d/view/coin_nodes.h"
#include "platform/mv3d/view/draw_order.h"

namespace korvo::mv3d {
namespace {

constexpr float kMipmappedQuality = 0.8f;
constexpr float kFaintestAlpha = 0.02f;
constexpr float kDeepestView = 1e6f;  // times the near limit

SbVec3f ToCoin(Vec3 v) { return {v.x, v.y, v.z}; }
SbColor ToCoin(Color c) { return {c.r, c.g, c.b}; }
SbMatrix ToCoin(const Matrix& m) {
  // Coin multiplies row vectors, so each axis fills a row and the origin goes into the last one.
  return {m.x.x, m.x.y, m.x.z, 0, m.y.x,      m.y.y,      m.y.z,      0,
          m.z.x, m.z.y, m.z.z, 0, m.origin.x, m.origin.y, m.origin.z, 1};
}

void StartCoin() {
  if (SoDB::isInitialized()) return;
  // Coin would look for the context through GLX alone, and warn on the terminal about what it cannot use.
  setenv("COIN_GL_NO_CURRENT_CONTEXT_CHECK", "1", 0);
  SoDB::init();
  SoDebugError::setHandlerCallback([](const SoError*, void*) {}, nullptr);
}

/** Everything that is set while it lives is undone at its end. */
class StateScope {
 public:
  explicit StateScope(SoAction& action) : state_(*action.getState()) { state_.push(); }
  ~StateScope() { state_.pop(); }
  StateScope(const StateScope&) = delete;
  StateScope& operator=(const StateScope&) = delete;

 private:
  SoState& state_;
};

/** Calls `visit` for each run of neighbours that are alike. */
template <class Alike, class Visit>
void ForEachRun(std::span<const Draw> draws, Alike alike, Visit visit) {
  // Only neighbours are joined: A A B A gives runs of 2, 1 and 1, so the sorting in DrawOrder
  // decides how much is shared.
  while (!draws.empty()) {
    std::size_t length = 1;
    while (length < draws.size() && alike(draws.front(), draws[length])) ++length;
    visit(draws.first(length));
    draws = draws.subspan(length);
  }
}

// A negative determinant means that the place mirrors the shape, as a scale of (-1, 1, 1) does,
// and so reverses the winding of its triangles.
bool IsMirrored(const Drawn& shape) { return shape.place.Determinant() < 0; }

}  // namespace

/** Coin's scene graph is this one callback. The other nodes are filled in and applied as needed. */
struct Painter::Tools {
  std::uint32_t context = SoGLCacheContextElement::getUniqueCacheContext();
  SoGLRenderAction action{SbViewportRegion()};
  CoinPtr<SoCallback> root = MakeCoinNode<SoCallback>();
  CoinPtr<SoPerspectiveCamera> camera = MakeCoinNode<SoPerspectiveCamera>();
  CoinPtr<SoComplexity> quality = MakeCoinNode<SoComplexity>();
  CoinPtr<SoEnvironment> environment = MakeCoinNode<SoEnvironment>();
  CoinPtr<SoDirectionalLight> directionalLight = MakeCoinNode<SoDirectionalLight>();
  CoinPtr<SoPointLight> pointLight = MakeCoinNode<SoPointLight>();
  CoinPtr<SoSpotLight> spotLight = MakeCoinNode<SoSpotLight>();
  CoinPtr<SoLightModel> unlit = MakeCoinNode<SoLightModel>();
  CoinPtr<SoBaseColor> lineColor = MakeCoinNode<SoBaseColor>();
  CoinPtr<SoDepthBuffer> leaveDepth = MakeCoinNode<SoDepthBuffer>();
  CoinPtr<SoAlphaTest> cutOut = MakeCoinNode<SoAlphaTest>();
  CoinPtr<SoShapeHints> sides = MakeCoinNode<SoShapeHints>();
  CoinPtr<SoTexture2Transform> textureTransform = MakeCoinNode<SoTexture2Transform>();
  CoinNodes nodes;
};

class Painter::Pass {
 public:
  Pass(Tools& tools, const Frame& frame) : tools_(tools), frame_(frame), draws_(DrawOrder(frame)) {
    const Camera& camera = frame_.camera;
    float farthest = 1;
    // The far limit lies just behind the farthest shape, because depth precision is spread between
    // near and far. It is capped by the camera's reach and by a fixed ratio to the near limit, and
    // the line after that keeps it at twice the near limit or more, so that the view never has
    // zero depth.
    for (const Draw& draw : draws_) farthest = std::max(farthest, draw.distance + draw.shape->bounds.radius);
    farthest = std::min({farthest, camera.reach, camera.nearLimit * kDeepestView});
    farthest_ = std::max(farthest, 2 * camera.nearLimit);
  }

  bool finished() const { return next_ == draws_.size() && backdropDrawn_; }

  /** Draws a few shapes at a time, and stops between them once `until` has passed. */
  void Run(os::Ticks until) {
    constexpr std::size_t kDrawsBetweenLooks = 64;  // at the clock
    // Coin's state does not last from one Continue to the next, so the quality and the camera are
    // applied again in each slice.
    Apply(*tools_.quality);
    // Marked as drawn before it is drawn, and never split between slices. It must come before Aim,
    // since it sets a camera of its own.
    if (!std::exchange(backdropDrawn_, true)) DrawBackdrop();
    Aim(frame_.camera.pose.position, frame_.camera.nearLimit, farthest_);
    while (next_ < draws_.size()) {
      const std::span<const Draw> some =
          std::span(draws_).subspan(next_, std::min(kDrawsBetweenLooks, draws_.size() - next_));
      // A run that crosses a block of 64 is cut there and set up twice, which costs a little time
      // and does not alter the image.
      ForEachRun(
          some, [](const Draw& a, const Draw& b) { return a.lights == b.lights; },
          [this](std::span<const Draw> run) { DrawLitAlike(run); });
      next_ += some.size();
      // The clock is read after a block, so that each call gets on by at least one block even when
      // `until` has already passed.
      if (os::NowTicks() >= until) return;
    }
  }

 private:
  void Apply(SoNode& node) { node.GLRender(&tools_.action); }

  void Aim(Vec3 position, float nearest, float farthest) {
    const Quaternion turn = frame_.camera.pose.orientation;
    const Vec2 spread = frame_.camera.Spread();
    SoPerspectiveCamera& camera = *tools_.camera;
    camera.position = ToCoin(position);
    camera.orientation.setValue(turn.v.x, turn.v.y, turn.v.z, turn.w);
    // The spread is the tangent of half the angle: 1 gives 90 degrees.
    camera.heightAngle = 2 * std::atan(spread.y);
    camera.aspectRatio = spread.x / spread.y;
    camera.nearDistance = nearest;
    camera.farDistance = farthest;
    Apply(camera);
  }

  void DrawBackdrop() {
    const StateScope scope(tools_.action);
    // Seen from the origin, the backdrop turns with the viewer but never comes nearer. It leaves
    // no depth behind, so every later shape covers it, and its own parts cover one another in the
    // order of the list.
    Aim({}, 0.01f, 10);
    Apply(*tools_.leaveDepth);
    for (const Drawn& part : frame_.backdrop) {
      // DrawAlike reads only the shape, so the zeros in the light set are not taken for light 0.
      const Draw draw{&part, {}, false, 0};
      DrawAlike({&draw, 1}, false);
    }
  }

  void DrawLitAlike(std::span<const Draw> draws) {
    const StateScope scope(tools_.action);
    // Comes before the lights, since Shine applies the same environment node again for each lamp
    // and relies on the fog and ambient colour being filled in.
    SetUpAir(draws.front().lights);
    if (frame_.headlight)
      Shine({Kind::kDirectionalLight, {1, 1, 1}, 1, 0, frame_.camera.pose.orientation.Turn(kAhead)});
    bool lamps = false;
    for (const int light : draws.front().lights) {
      if (light == kNone) continue;
      Shine(frame_.lights[light]);
      lamps |= frame_.lights[light].kind != Kind::kDirectionalLight;
    }
    const auto alike = [](const Draw& first, const Draw& second) {
      const Drawn &a = *first.shape, &b = *second.shape;
      // Mirrored shapes need a run of their own, because Dress sets the winding once for the whole
      // run.
      return a.look == b.look && a.mesh == b.mesh && IsMirrored(a) == IsMirrored(b);
    };
    ForEachRun(draws, alike, [this, lamps](std::span<const Draw> run) { DrawAlike(run, lamps); });
  }

  /** The fog, and the light that comes from everywhere. */
  void SetUpAir(const LightSet& lights) {
    SoEnvironment& air = *tools_.environment;
    SbVec3f ambient(0, 0, 0);
    for (const int index : lights) {
      // Summed over the lights in the set, whatever their intensity: two white ones with an
      // ambient of 0.2 give 0.4. The constructor sets ambientIntensity to 1, so the sum goes
      // through unscaled.
      if (index != kNone) ambient += ToCoin(frame_.lights[index].color) * frame_.lights[index].ambient;
    }
    air.ambientColor.setValue(ambient);
    air.fogType = !frame_.fog               ? SoEnvironment::NONE
                  : frame_.fog->exponential ? SoEnvironment::FOG
                                            : SoEnvironment::HAZE;
    if (frame_.fog) {
      air.fogColor = ToCoin(frame_.fog->color);
      air.fogVisibility = frame_.fog->range;
    }
    Apply(air);
  }

  void Shine(const Light& light) {
    SoLight* node = tools_.directionalLight.get();
    if (light.kind == Kind::kDirectionalLight) {
      tools_.directionalLight->direction = ToCoin(light.direction);
    } else {
      // Coin takes a lamp's attenuation from the environment in force when the lamp is applied, so
      // it is set just before each one. VRML lists the constant part first and Coin the quadratic
      // part, hence the reversed order: (1, 0, 0) becomes (0, 0, 1).
      tools_.environment->attenuation.setValue(light.attenuation.z, light.attenuation.y, light.attenuation.x);
      Apply(*tools_.environment);
      tools_.pointLight->location = ToCoin(light.location);
      node = light.kind == Kind::kSpotLight ? &Spot(light) : static_cast<SoLight*>(tools_.pointLight.get());
    }
    node->color = ToCoin(light.color);
    node->intensity = light.intensity;
    Apply(*node);
  }

  /** GL's beam fades by a power of the cosine: the one that gives half the light midway through the soft
   * edge. */
  SoSpotLight& Spot(const Light& light) const {
    constexpr float kGreatestExponent = 128;
    // The cap keeps the logarithm below away from zero for a very narrow beam, as it is a divisor.
    const float midway = std::min(std::cos((light.beamWidth + light.cutOff) / 2), 0.999f);
    SoSpotLight& spot = *tools_.spotLight;
    spot.location = ToCoin(light.location);
    spot.direction = ToCoin(light.direction);
    spot.cutOffAngle = light.cutOff;
    // Coin's rate of 0 to 1 stands for GL's exponents 0 to 128. A beam of 0.5 and a cut-off of 1
    // radian meet midway at 0.75, whose cosine is about 0.73; the exponent is then about 2.2 and
    // the rate about 0.017. A beam as wide as the cut-off has no soft edge, and gets 0.
    spot.dropOffRate =
        light.beamWidth < light.cutOff ? Share(std::log(0.5f) / std::log(midway) / kGreatestExponent) : 0;
    return spot;
  }

  void DrawAlike(std::span<const Draw> draws, bool lamps) {
    const StateScope scope(tools_.action);
    const Drawn& first = *draws.front().shape;
    Dress(first);
    // Finer triangles are asked for only when a lamp is among the lights and the look is lit, as
    // nothing else gains from them.
    SoNode& shape = *tools_.nodes.Shape(first.mesh, first.look->transparency, lamps && first.look->lit);
    for (const Draw& draw : draws) {
      // Replaces the model matrix rather than multiplying it, so the places do not add up from
      // draw to draw. The scope restores the old one at the end.
      SoModelMatrixElement::set(tools_.action.getState(), &shape, ToCoin(draw.shape->place));
      Apply(shape);
    }
  }

  void Dress(const Drawn& shape) {
    const Look& look = *shape.look;
    const bool surface = shape.mesh->primitive == Mesh::Primitive::kTriangles;
    Apply(*tools_.nodes.Material(shape.look));
    // Lines and points are drawn unlit even when their look is lit, and then take the emissive
    // colour. That must follow the material, whose diffuse colour it overrides.
    if (!look.lit || !surface) Apply(*tools_.unlit);
    if (look.lit && !surface) {
      tools_.lineColor->rgb = ToCoin(look.emissive);
      Apply(*tools_.lineColor);
    }
    // Translucent shapes are tested against the depth but do not write it, so one of them cannot
    // hide another that is drawn after it.
    if (look.transparency > 0) Apply(*tools_.leaveDepth);
    if (surface && shape.texture()) Texture(shape);
    tools_.sides->vertexOrdering =
        IsMirrored(shape) ? SoShapeHints::CLOCKWISE : SoShapeHints::COUNTERCLOCKWISE;
    // With a known winding, SOLID lets Coin leave out back faces; the unknown type shows and
    // lights both sides.
    tools_.sides->shapeType = shape.mesh->solid ? SoShapeHints::SOLID : SoShapeHints::UNKNOWN_SHAPE_TYPE;
    Apply(*tools_.sides);
  }

  void Texture(const Drawn& shape) {
    const Look& look = *shape.look;
    // Lettering ignores the look's repeat flags and its texture transform.
    const bool own = !shape.mesh->lettering;
    Apply(*tools_.nodes.Texture(shape.texture(), own && look.repeatS, own && look.repeatT));
    // Texels that are nearly clear are dropped altogether. Otherwise the holes in a picture on an
    // opaque look would still write depth and hide what is drawn later behind them.
    if (shape.texture()->translucent) Apply(*tools_.cutOut);
    if (!own || !look.textureTransform) return;
    const auto [center, scale, translation, rotation] = *look.textureTransform;
    // The step applied last acts first on a texture point. With centre 0.5, scale 2 and neither
    // turn nor shift, 1 goes to 1.5, then to 3, and back by the centre to 2.5.
    MoveTexture({-center.x, -center.y}, {scale.x, scale.y}, 0);
    MoveTexture({0, 0}, {1, 1}, rotation);
    MoveTexture({center.x + translation.x, center.y + translation.y}, {1, 1}, 0);
  }

  // Coin composes the parts in another order than VRML, so they are applied one by one.
  void MoveTexture(SbVec2f translation, SbVec2f scale, float rotation) {
    tools_.textureTransform->translation = translation;
    tools_.textureTransform->scaleFactor = scale;
    tools_.textureTransform->rotation = rotation;
    Apply(*tools_.textureTransform);
  }

  Tools& tools_;
  const Frame& frame_;
  const std::vector<Draw> draws_;
  float farthest_ = 0;
  std::size_t next_ = 0;
  bool backdropDrawn_ = false;
};

Painter::Painter() {
  StartCoin();
  tools_ = std::make_unique<Tools>();
  tools_->action.setCacheContext(tools_->context);
  // Plain blending keeps the order in which shapes are applied, so the back to front order from
  // DrawOrder stands.
  tools_->action.setTransparencyType(SoGLRenderAction::BLEND);
  // Keeps Coin from adjusting the view to the viewport's shape, as Aim sets the aspect ratio
  // itself.
  tools_->camera->viewportMapping = SoCamera::LEAVE_ALONE;
  tools_->quality->textureQuality = kMipmappedQuality;
  tools_->environment->ambientIntensity = 1;
  tools_->unlit->model = SoLightModel::BASE_COLOR;
  tools_->leaveDepth->write = false;
  tools_->cutOut->function = SoAlphaTest::GREATER;
  tools_->cutOut->value = kFaintestAlpha;
}

Painter::~Painter() {
  // Read before the tools go, as it is still needed after them: the nodes are released first, and
  // then Coin is told that the context ends. The GL context must be current here.
  const std::uint32_t context = tools_->context;
  tools_.reset();
  SoContextHandler::destructingContext(context);
}

void Painter::Begin(const Frame& frame, int width, int height) {
  pass_ = std::make_unique<Pass>(*tools_, frame);
  // Done between passes, when no drawing is under way that could still use a dropped node.
  tools_->nodes.DropUnused();
  tools_->action.setViewportRegion(SbViewportRegion(static_cast<short>(width), static_cast<short>(height)));
  // Clears whichever buffer is bound, so the caller must bind its target before Begin, and again
  // before each Continue.
  glClearColor(frame.sky.r, frame.sky.g, frame.sky.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool Painter::Continue(os::Ticks until) {
  if (!pass_) return true;
  struct Turn {
    Pass& pass;
    os::Ticks until;
  } turn{*pass_, until};
  // The callback holds a pointer to a local variable. That works because apply returns only after
  // calling it, and the callback is taken off again before `turn` goes out of scope.
  tools_->root->setCallback(
      [](void* data, SoAction*) {
        auto& [pass, until] = *static_cast<Turn*>(data);
        pass.Run(until);
      },
      &turn);
  glEnable(GL_DEPTH_TEST);
  tools_->action.apply(tools_->root.get());
  tools_->root->setCallback(nullptr, nullptr);
  // An unfinished pass is kept, with its place in the list, for the next call.
  if (!pass_->finished()) return false;
  pass_.reset();
  return true;
}

void Painter::Abandon() { pass_.reset(); }

}  // namespace korvo::mv3d
