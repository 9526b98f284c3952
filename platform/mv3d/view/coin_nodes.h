#pragma once

#include <Inventor/nodes/SoNode.h>

#include <unordered_map>

#include "platform/mv3d/shape/look.h"
#include "platform/mv3d/shape/mesh.h"

namespace korvo::mv3d {

struct Unreference {
  void operator()(SoNode* node) const { node->unref(); }
};

template <class T>
using CoinPtr = std::unique_ptr<T, Unreference>;

template <class T>
CoinPtr<T> MakeCoinNode() {
  CoinPtr<T> node(new T);
  node->ref();
  return node;
}

/** Coin's counterparts of meshes, materials and pictures. Each is made when it is first drawn, and lives as
 * long as what it was made from. */
class CoinNodes {
 public:
  /** Colours at the corners carry the opacity themselves. A shape that a lamp lights is drawn with finer
   * triangles where its own are large. */
  SoNode* Shape(const MeshPtr& mesh, float transparency, bool forLamps);
  SoNode* Material(const LookPtr& look);
  SoNode* Texture(const std::shared_ptr<const Picture>& picture, bool repeatS, bool repeatT);

  void DropUnused();

 private:
  struct Entry {
    std::weak_ptr<const void> source;
    CoinPtr<SoNode> node;
    float transparency = 0;
    MFColor colors = {};  // of the corners drawn, for a shape's
  };

  template <class Source, class Make>
  Entry& Find(const std::shared_ptr<const Source>& source, Make make);

  std::unordered_map<const void*, Entry> entries_, finerEntries_;
};

}  // namespace korvo::mv3d
