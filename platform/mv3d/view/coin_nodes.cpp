/*
 * Builds Coin nodes from meshes, looks and pictures, and caches them by the address of their
 * source. An entry holds its source weakly: once that has expired, a request for the same address
 * builds the node anew, and DropUnused clears the entries that nobody asks for again. Shape keeps
 * plain and finely cut meshes in separate maps, and repaints the corner colours when the
 * transparency differs from the last one used. The cache owns the nodes that it returns, so
 * callers must not keep them past DropUnused.
 */
#include "platform/mv3d/view/coin_nodes.h"

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <map>
#include <utility>

namespace korvo::mv3d {
namespace {

SbColor ToCoin(Color color) { return {color.r, color.g, color.b}; }

// The size is set first because startEditing hands out the field's own array, which must already
// have room for the whole list. finishEditing then tells Coin that the contents changed.
template <class Field, class List, class Convert>
void Fill(Field& field, const List& list, Convert convert) {
  field.setNum(static_cast<int>(list.size()));
  std::transform(list.begin(), list.end(), field.startEditing(), convert);
  field.finishEditing();
}

// Packs the opacity into each colour: a transparency of 0.25 gives an alpha of 0.75, about 191 of
// 255.
void Paint(SoVertexProperty& vertices, const MFColor& colors, float transparency) {
  Fill(vertices.orderedRGBA, colors,
       [transparency](Color color) { return ToCoin(Clamped(color)).getPackedValue(transparency); });
}

CoinPtr<SoVertexProperty> VerticesOf(const Mesh& mesh) {
  const auto toVector = [](Vec3 v) { return SbVec3f(v.x, v.y, v.z); };
  auto vertices = MakeCoinNode<SoVertexProperty>();
  Fill(vertices->vertex, mesh.points, toVector);
  Fill(vertices->normal, mesh.normals, toVector);
  Fill(vertices->texCoord, mesh.texturePoints, [](Vec2 v) { return SbVec2f(v.x, v.y); });
  Paint(*vertices, mesh.colors, 0);
  vertices->normalBinding = SoVertexProperty::PER_VERTEX_INDEXED;
  // Normals and colours are picked by the same indices as the points, so a list that is not empty
  // must run parallel to them. Without colours, the material in force covers the whole shape.
  vertices->materialBinding =
      mesh.colors.empty() ? SoVertexProperty::OVERALL : SoVertexProperty::PER_VERTEX_INDEXED;
  return vertices;
}

template <class Shape>
CoinPtr<SoVertexShape> IndexedShape(const Mesh& mesh, std::size_t corners) {
  // Coin ends each face or line with -1, so with three corners {0, 1, 2, 2, 1, 3} becomes {0, 1,
  // 2, -1, 2, 1, 3, -1}.
  MFInt32 runs;
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    runs.push_back(mesh.indices[i]);
    if (i % corners == corners - 1) runs.push_back(-1);
  }
  auto shape = MakeCoinNode<Shape>();
  shape->coordIndex.setValues(0, static_cast<int>(runs.size()), runs.data());
  return shape;
}

/** The point between two corners, with what they carry blended. */
std::int32_t Midpoint(Mesh& mesh, std::int32_t a, std::int32_t b,
                      std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t>& made) {
  // The smaller index goes first in the key, so edge 7-3 and edge 3-7 share one midpoint and no
  // crack opens between neighbouring triangles. The new index is the number of points before the
  // push below; the other lists grow in step to stay parallel.
  const auto [found, isNew] =
      made.try_emplace(std::minmax(a, b), static_cast<std::int32_t>(mesh.points.size()));
  if (!isNew) return found->second;
  mesh.points.push_back((mesh.points[a] + mesh.points[b]) * 0.5f);
  if (!mesh.normals.empty())
    mesh.normals.push_back(Normalized(mesh.normals[a] + mesh.normals[b], mesh.normals[a]));
  if (!mesh.texturePoints.empty()) {
    const Vec2 p = mesh.texturePoints[a], q = mesh.texturePoints[b];
    mesh.texturePoints.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2});
  }
  if (!mesh.colors.empty()) {
    const Color p = mesh.colors[a], q = mesh.colors[b];
    mesh.colors.push_back({(p.r + q.r) / 2, (p.g + q.g) / 2, (p.b + q.b) / 2});
  }
  return found->second;
}

bool HasLongEdges(const Mesh& mesh) {
  constexpr float kLongestEdge = 1;  // of the scene's units
  const MFVec3f& p = mesh.points;
  for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
    const std::int32_t* const corner = &mesh.indices[first];
    if (Length(p[corner[0]] - p[corner[1]]) > kLongestEdge ||
        Length(p[corner[1]] - p[corner[2]]) > kLongestEdge ||
        Length(p[corner[2]] - p[corner[0]]) > kLongestEdge)
      return true;
  }
  return false;
}

/** GL lights the corners of a triangle and blends between them, so that a lamp near the middle of a wall or a
 * floor would leave all of it dark. Coarse meshes are therefore drawn with each triangle cut in four, again
 * and again, while that keeps them small; the edges that they share are cut alike, and nothing else changes.
 */
Mesh FinerForLamps(const Mesh& mesh) {
  constexpr std::size_t kMostTriangles = 4096;
  Mesh finer = mesh;
  // The test looks ahead to the result: 1024 triangles may still be cut into 4096, while 1025 stay
  // as they are. A floor of 16 by 16 units in two triangles has a diagonal of about 22.6, which
  // takes five halvings to get below 1 and ends with 2048 triangles.
  while (finer.indices.size() / 3 * 4 <= kMostTriangles && HasLongEdges(finer)) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> made;
    // Collected apart, since finer.indices is still being read while Midpoint adds points to the
    // same mesh.
    MFInt32 indices;
    indices.reserve(finer.indices.size() * 4);
    for (std::size_t first = 0; first + 2 < finer.indices.size(); first += 3) {
      const std::int32_t a = finer.indices[first], b = finer.indices[first + 1], c = finer.indices[first + 2];
      const std::int32_t ab = Midpoint(finer, a, b, made), bc = Midpoint(finer, b, c, made),
                         ca = Midpoint(finer, c, a, made);
      // Three corner triangles and the middle one, all wound like the original, so that front and
      // back stay the same.
      indices.insert(indices.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    finer.indices = std::move(indices);
  }
  return finer;
}

CoinPtr<SoNode> MakeShape(const Mesh& mesh) {
  CoinPtr<SoVertexShape> shape;
  switch (mesh.primitive) {
    case Mesh::Primitive::kTriangles: shape = IndexedShape<SoIndexedFaceSet>(mesh, 3); break;
    case Mesh::Primitive::kLines: shape = IndexedShape<SoIndexedLineSet>(mesh, 2); break;
    // A point set draws the vertices in their own order, so mesh.indices plays no part here.
    case Mesh::Primitive::kPoints: shape = MakeCoinNode<SoPointSet>(); break;
  }
  // The field takes a reference of its own, which keeps the vertices alive when the temporary
  // pointer gives up its one at the end of this statement.
  shape->vertexProperty = VerticesOf(mesh).get();
  return shape;
}

CoinPtr<SoNode> MakeMaterial(const Look& look) {
  auto material = MakeCoinNode<SoMaterial>();
  material->diffuseColor = ToCoin(look.diffuse);
  // VRML gives ambient as a share of diffuse: a diffuse red of 0.8 with an ambient of 0.2 gives
  // 0.16.
  material->ambientColor = SbColor(ToCoin(look.diffuse) * look.ambient);
  material->emissiveColor = ToCoin(look.emissive);
  material->specularColor = ToCoin(look.specular);
  material->shininess = look.shininess;
  material->transparency = look.transparency;
  return material;
}

CoinPtr<SoNode> MakeTexture(const Picture& picture) {
  auto texture = MakeCoinNode<SoTexture2>();
  // Expects four bytes for each pixel, and sides that fit a short.
  texture->image.setValue(SbVec2s(static_cast<short>(picture.width), static_cast<short>(picture.height)), 4,
                          picture.pixels.data());
  return texture;
}

}  // namespace

template <class Source, class Make>
CoinNodes::Entry& CoinNodes::Find(const std::shared_ptr<const Source>& source, Make make) {
  Entry& entry = entries_[source.get()];
  // The empty weak pointer of a fresh entry counts as expired too, so one test covers both a first
  // request and an address that a new object has taken over.
  if (entry.source.expired()) entry = {source, make(*source)};
  return entry;
}

SoNode* CoinNodes::Shape(const MeshPtr& mesh, float transparency, bool forLamps) {
  const bool finer = forLamps && mesh->primitive == Mesh::Primitive::kTriangles;
  Entry& entry = (finer ? finerEntries_ : entries_)[mesh.get()];
  if (entry.source.expired()) {
    const Mesh drawn = finer ? FinerForLamps(*mesh) : *mesh;
    // Starts with transparency 0 because VerticesOf paints with 0. A first request for 0.5
    // therefore differs and repaints just below. The colours are kept from the mesh as drawn,
    // since cutting it adds corners.
    entry = {mesh, MakeShape(drawn), 0, drawn.colors};
  }
  if (!entry.colors.empty() && std::exchange(entry.transparency, transparency) != transparency) {
    SoNode* const vertices = static_cast<SoVertexShape&>(*entry.node).vertexProperty.getValue();
    Paint(static_cast<SoVertexProperty&>(*vertices), entry.colors, transparency);
  }
  return entry.node.get();
}

SoNode* CoinNodes::Material(const LookPtr& look) { return Find(look, MakeMaterial).node.get(); }

SoNode* CoinNodes::Texture(const std::shared_ptr<const Picture>& picture, bool repeatS, bool repeatT) {
  auto& texture = static_cast<SoTexture2&>(*Find(picture, MakeTexture).node);
  const auto wrap = [](SoSFEnum& field, bool repeat) {
    const int mode = repeat ? SoTexture2::REPEAT : SoTexture2::CLAMP;
    // Writing a field notifies Coin even when the value is the same, so an unchanged mode is left
    // alone. All users of a picture share one node, so the modes hold only until the next request
    // for that picture.
    if (field.getValue() != mode) field = mode;
  };
  wrap(texture.wrapS, repeatS);
  wrap(texture.wrapT, repeatT);
  return &texture;
}

void CoinNodes::DropUnused() {
  for (auto* entries : {&entries_, &finerEntries_})
    std::erase_if(*entries, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace korvo::mv3d
