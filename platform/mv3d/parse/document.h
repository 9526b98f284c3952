#pragma once

#include <deque>
#include <map>

#include "platform/mv3d/scene/node_type.h"
#include "platform/mv3d/scene/origin.h"

// A parsed file: templates from which nodes are made.

namespace korvo::mv3d {

struct Prototype;

/** The templates of one name scope, which is a file or the body of a PROTO. They name each other by index. */
struct Body {
  struct Setting {
    int field;
    Value value;             // unless the field holds nodes
    std::vector<int> nodes;  // if it does
  };
  struct Link {
    int field;
    int outerField;  // of the PROTO
  };
  struct Template {
    NodeTypePtr type;
    std::shared_ptr<const Prototype> prototype;  // null for a built-in node
    std::vector<Setting> settings = {};
    std::vector<Link> links = {};
  };
  struct Route {
    int fromNode, fromField, toNode, toField;
  };

  std::deque<Template> nodes;
  std::vector<int> roots;
  std::vector<Route> routes;
  std::map<std::string, int, std::less<>> names;
};

struct Prototype {
  NodeTypePtr type;
  OriginPtr origin;
  Body body;
  /** The initial values of the fields that hold nodes, as templates in `defaults`. */
  std::vector<Body::Setting> defaultNodes;
  Body defaults;

  /** For an EXTERNPROTO: where to look, and what was found there. */
  MFString urls;
  std::shared_ptr<const Prototype> definition;
};

using Prototypes = std::map<std::string, std::shared_ptr<const Prototype>, std::less<>>;

struct Document {
  explicit Document(OriginPtr from) : origin(std::move(from)), charge(origin->realm) {}

  OriginPtr origin;
  Charge charge;
  Body body;
  Prototypes prototypes;  // those at the top level
  std::shared_ptr<const Prototype> firstPrototype;
  std::vector<std::shared_ptr<Prototype>> externals;
};

/** Why a file was refused, and where. */
struct ParseProblem {
  enum class Cause { kNotVrml, kX3d, kOutOfPlace, kEnded, kTooLarge, kFileTooLarge, kBrokenGzip };
  Cause cause = Cause::kNotVrml;
  int line = 0;      // from 1; 0 for the whole file
  std::string word;  // what stands there
};

/** Null for text that is not VRML97, or too large for its realm; `problem` then says why. Unknown nodes and
 * fields, and routes that lead nowhere, are skipped. `known` are PROTOs that the text may use without
 * declaring them. */
std::shared_ptr<Document> Parse(std::string_view text, OriginPtr origin, const Prototypes& known = {},
                                ParseProblem* problem = nullptr);

}  // namespace korvo::mv3d
