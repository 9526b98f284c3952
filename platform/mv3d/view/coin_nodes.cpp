#include "platform/mv3d/view/coin_nodes.h"

#include <Inventor/nodes/SoIndexedFaceSet.h>
#include <Inventor/nodes/SoIndexedLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPointSet.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoVertexProperty.h>

#include <utility>

namespace korvo::mv3d {
namespace {

SbColor ToCoin(Color color) { return {color.r, color.g, color.b}; }

template <class Field, class List, class Convert>
void Fill(Field& field, const List& list, Convert convert) {
  field.setNum(static_cast<int>(list.size()));
  std::transform(list.begin(), list.end(), field.startEditing(), convert);
  field.finishEditing();
}

void Paint(SoVertexProperty& vertices, const Mesh& mesh, float transparency) {
  Fill(vertices.orderedRGBA, mesh.colors,
       [transparency](Color color) { return ToCoin(Clamped(color)).getPackedValue(transparency); });
}

CoinPtr<SoVertexProperty> VerticesOf(const Mesh& mesh) {
  const auto toVector = [](Vec3 v) { return SbVec3f(v.x, v.y, v.z); };
  auto vertices = MakeCoinNode<SoVertexProperty>();
  Fill(vertices->vertex, mesh.points, toVector);
  Fill(vertices->normal, mesh.normals, toVector);
  Fill(vertices->texCoord, mesh.texturePoints, [](Vec2 v) { return SbVec2f(v.x, v.y); });
  Paint(*vertices, mesh, 0);
  vertices->normalBinding = SoVertexProperty::PER_VERTEX_INDEXED;
  vertices->materialBinding =
      mesh.colors.empty() ? SoVertexProperty::OVERALL : SoVertexProperty::PER_VERTEX_INDEXED;
  return vertices;
}

template <class Shape>
CoinPtr<SoVertexShape> IndexedShape(const Mesh& mesh, std::size_t corners) {
  MFInt32 runs;
  for (std::size_t i = 0; i < mesh.indices.size(); ++i) {
    runs.push_back(mesh.indices[i]);
    if (i % corners == corners - 1) runs.push_back(-1);
  }
  auto shape = MakeCoinNode<Shape>();
  shape->coordIndex.setValues(0, static_cast<int>(runs.size()), runs.data());
  return shape;
}

CoinPtr<SoNode> MakeShape(const Mesh& mesh) {
  CoinPtr<SoVertexShape> shape;
  switch (mesh.primitive) {
    case Mesh::Primitive::kTriangles: shape = IndexedShape<SoIndexedFaceSet>(mesh, 3); break;
    case Mesh::Primitive::kLines: shape = IndexedShape<SoIndexedLineSet>(mesh, 2); break;
    case Mesh::Primitive::kPoints: shape = MakeCoinNode<SoPointSet>(); break;
  }
  shape->vertexProperty = VerticesOf(mesh).get();
  return shape;
}

CoinPtr<SoNode> MakeMaterial(const Look& look) {
  auto material = MakeCoinNode<SoMaterial>();
  material->diffuseColor = ToCoin(look.diffuse);
  material->ambientColor = SbColor(ToCoin(look.diffuse) * look.ambient);
  material->emissiveColor = ToCoin(look.emissive);
  material->specularColor = ToCoin(look.specular);
  material->shininess = look.shininess;
  material->transparency = look.transparency;
  return material;
}

CoinPtr<SoNode> MakeTexture(const Picture& picture) {
  auto texture = MakeCoinNode<SoTexture2>();
  texture->image.setValue(SbVec2s(static_cast<short>(picture.width), static_cast<short>(picture.height)), 4,
                          picture.pixels.data());
  return texture;
}

}  // namespace

template <class Source, class Make>
CoinNodes::Entry& CoinNodes::Find(const std::shared_ptr<const Source>& source, Make make) {
  Entry& entry = entries_[source.get()];
  if (entry.source.expired()) entry = {source, make(*source)};
  return entry;
}

SoNode* CoinNodes::Shape(const MeshPtr& mesh, float transparency) {
  Entry& entry = Find(mesh, MakeShape);
  if (!mesh->colors.empty() && std::exchange(entry.transparency, transparency) != transparency) {
    SoNode* const vertices = static_cast<SoVertexShape&>(*entry.node).vertexProperty.getValue();
    Paint(static_cast<SoVertexProperty&>(*vertices), *mesh, transparency);
  }
  return entry.node.get();
}

SoNode* CoinNodes::Material(const LookPtr& look) { return Find(look, MakeMaterial).node.get(); }

SoNode* CoinNodes::Texture(const std::shared_ptr<const Picture>& picture, bool repeatS, bool repeatT) {
  auto& texture = static_cast<SoTexture2&>(*Find(picture, MakeTexture).node);
  const auto wrap = [](SoSFEnum& field, bool repeat) {
    const int mode = repeat ? SoTexture2::REPEAT : SoTexture2::CLAMP;
    if (field.getValue() != mode) field = mode;
  };
  wrap(texture.wrapS, repeatS);
  wrap(texture.wrapT, repeatT);
  return &texture;
}

void CoinNodes::DropUnused() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace korvo::mv3d
