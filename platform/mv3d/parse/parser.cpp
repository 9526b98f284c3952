/*
 * Turns VRML text into a Document by recursive descent in a single pass. A node becomes a template
 * in the Body of the current scope and is known by its index there, which is what names, routes
 * and settings store. A PROTO is parsed in an inner scope with a Body of its own, which looks
 * outward for prototypes but not for DEF names. Nothing is thrown on bad text: the lexer keeps the
 * first failure and reads as empty from then on, so the loops run out and ParseFile judges the
 * result at the end.
 */
#include <algorithm>
#include <utility>

#include "platform/mv3d/parse/builtin_types.h"
#include "platform/mv3d/parse/document.h"
#include "platform/mv3d/parse/lexer.h"
#include "platform/mv3d/scene/values.h"

namespace korvo::mv3d {
namespace {

// The result for NULL, an unknown name, a refused USE or a node that was skipped. It is left out
// of lists of nodes, not stored in them.
constexpr int kNoNode = -1;

/** What names mean inside one file or PROTO. */
struct Scope {
  Body& body;
  const NodeType* interface;  // of the PROTO, for IS
  // Followed for prototypes; DEF names are looked up in `body` alone.
  const Scope* outer;
  Prototypes prototypes = {};
  // Indices of the nodes whose braces are still open, outermost first, for ParseUse.
  std::vector<int> openNodes = {};
};

// Good for one parse. Problem makes sense after ParseFile has returned false, and needs the same
// text, because the failure is kept as an offset into it.
class Parser {
 public:
  Parser(std::string_view text, Document& document) : in_(text), document_(document) {}

  bool ParseFile(const Prototypes& known) {
    // Starts from a copy of `known`, so the document ends up with those prototypes plus the file's
    // own, and a later declaration replaces an earlier one of the same name.
    Scope file{document_.body, nullptr, nullptr, known};
    scope_ = &file;
    while (!in_.AtEnd()) ParseStatement();
    // The scope is a local variable, so the pointer must not outlast this call.
    scope_ = nullptr;
    document_.prototypes = std::move(file.prototypes);
    return in_.ok();
  }

  ParseProblem Problem(std::string_view text) const {
    using Cause = ParseProblem::Cause;
    // Indexed by Lexer::Problem, so the order must follow that enum.
    constexpr Cause kCauses[] = {Cause::kOutOfPlace, Cause::kEnded, Cause::kTooLarge};
    const std::size_t at = in_.failedAt();
    return {
        kCauses[static_cast<int>(in_.problem())],
        1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')),
        std::string(WordAt(text.substr(at)))};
  }

 private:
  /** A bracket alone, a string with its quotes, or else what comes before the next blank; cut short. */
  static std::string_view WordAt(std::string_view text) {
    constexpr std::size_t kLongest = 24;
    constexpr std::string_view kSymbols = "{}[]\"";
    const bool quoted = text.starts_with('"');
    if (!quoted && !text.empty() && kSymbols.find(text.front()) != std::string_view::npos)
      return text.substr(0, 1);
    const std::size_t longest = std::min(text.size(), kLongest);
    // The opening quote is counted in advance, or the loop would stop at it.
    std::size_t length = quoted ? 1 : 0;
    if (quoted) {
      // A backslash takes the next character along, so an escaped quote does not end the string.
      // This can overshoot, from 23 to 25 for instance, hence the second limit below.
      while (length < longest && text[length] != '"' && text[length] != '\n')
        length += text[length] == '\\' ? 2 : 1;
      if (length < longest && text[length] == '"') ++length;
      length = std::min(length, longest);
    } else {
      // Without the cast, bytes of UTF-8 above 0x7f could be negative and pass for blanks.
      while (length<longest&& static_cast<unsigned char>(text[length])> ' ' &&
             kSymbols.find(text[length]) == std::string_view::npos)
        ++length;
    }
    // Not in the middle of a character.
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80)
      --length;
    return text.substr(0, length);
  }

  // A refusal becomes the lexer's failure, so callers carry on without checking.
  void Spend(std::size_t bytes) {
    if (!document_.charge.Add(bytes)) in_.Fail(Lexer::Problem::kTooLarge);
  }

  void ParseStatement() {
    if (ParseDeclaration()) return;
    if (const int node = ParseNode(false); node != kNoNode) scope_->body.roots.push_back(node);
  }

  /** Takes a PROTO, EXTERNPROTO or ROUTE, which may stand wherever a node or a field may. */
  bool ParseDeclaration() {
    if (in_.Accept("ROUTE")) {
      ParseRoute();
      return true;
    }
    const bool external = in_.Accept("EXTERNPROTO");
    if (!external && !in_.Accept("PROTO")) return false;
    // Nodes and PROTOs share one depth, whichever holds the other. Past a limit ParsePrototype is
    // still called, but finds nothing more to read and returns, and the depth is taken back as
    // usual.
    if (++depth_ > kMaxNesting || ++prototypeCount_ > kMaxPrototypes) in_.Fail(Lexer::Problem::kTooLarge);
    ParsePrototype(external);
    --depth_;
    return true;
  }

  // Runs `work` with a new scope over `body`, then restores the former one. The new scope has no
  // open nodes and sees no DEF names from outside, so a PROTO cannot USE the nodes around it.
  template <class Work>
  void Within(Body& body, const NodeType* interface, Work work) {
    Scope inner{body, interface, scope_};
    Scope* const outer = std::exchange(scope_, &inner);
    work();
    scope_ = outer;
  }

  void ParsePrototype(bool external) {
    const auto prototype = std::make_shared<Prototype>();
    // ParseInterface adds the fields to this same object after `prototype->type` has begun to
    // share it.
    const auto type = std::make_shared<NodeType>(NodeType{std::string(in_.Name()), Kind::kPrototype, {}});
    prototype->type = type;
    prototype->origin = document_.origin;
    Spend(sizeof(Prototype));
    // Without an interface, an IS inside a default value links to nothing.
    Within(prototype->defaults, nullptr, [&] { ParseInterface(*prototype, *type, external); });
    if (external) {
      prototype->urls = std::get<MFString>(in_.Read(FieldType::kMFString));
      document_.externals.push_back(prototype);
    } else {
      in_.Expect('{');
      Within(prototype->body, type.get(), [&] {
        while (in_.Before('}')) ParseStatement();
      });
      // `outer` is null in the file's own scope, so a PROTO nested in another does not count,
      // although it is complete sooner.
      if (!scope_->outer && !document_.firstPrototype) document_.firstPrototype = prototype;
    }
    // Only now does the name exist, so a PROTO cannot contain itself. Worlds declare CullGroup for other
    // browsers.
    if (!external || !BuiltinType(type->name)) scope_->prototypes[type->name] = prototype;
  }

  void ParseInterface(Prototype& prototype, NodeType& type, bool external) {
    in_.Expect('[');
    while (in_.Before(']')) {
      const int field = ParseFieldDecl(type);
      // Events have no default value, and an EXTERNPROTO gives none for its fields either.
      if (field == kNoField || external || !type.fields[field].has_value()) continue;
      Body::Setting setting = ParseSetting(type, field, false);
      if (HoldsNodes(type.fields[field].type())) {
        prototype.defaultNodes.push_back(std::move(setting));
      } else {
        type.fields[field].initial = std::move(setting.value);
      }
    }
  }

  int ParseFieldDecl(NodeType& type) {
    // Kept so that a failure names the start of the declaration, not the word after it.
    const char* const at = in_.Here();
    const std::optional<Access> access = AccessNamed(in_.Name());
    const FieldType fieldType = FieldTypeNamed(in_.Name());
    const std::string_view name = in_.Name();
    Spend(sizeof(FieldDecl));
    if (type.fields.size() >= kMaxInterfaceSize) in_.Fail(Lexer::Problem::kTooLarge, at);
    if (!access || fieldType == FieldType::kNone) in_.Fail(Lexer::Problem::kOutOfPlace, at);
    // Covers failures of the reads and of Spend as well, so a half-read declaration is not added.
    if (!in_.ok()) return kNoField;
    // The default value also carries the type, which FieldDecl::type() reads back from it.
    type.fields.push_back({std::string(name), *access, DefaultValue(fieldType)});
    return static_cast<int>(type.fields.size()) - 1;
  }

  // Finds what has been defined so far in this body: a name whose DEF comes later is unknown, and
  // one defined twice means the latest node.
  int NodeNamed(std::string_view name) const {
    const auto found = scope_->body.names.find(name);
    return found == scope_->body.names.end() ? kNoNode : found->second;
  }

  // `find` chooses the direction of the event. The event's name is read even when the node is
  // unknown, so that reading goes on at the right place.
  std::pair<int, int> ParseRouteEnd(int (NodeType::*find)(std::string_view) const) {
    const int node = NodeNamed(in_.Name());
    in_.Expect('.');
    const std::string_view event = in_.Name();
    return {node, node == kNoNode ? kNoField : (*scope_->body.nodes[node].type.*find)(event)};
  }

  void ParseRoute() {
    const auto [fromNode, fromField] = ParseRouteEnd(&NodeType::FindEventOut);
    if (!in_.Accept("TO")) in_.Fail();
    const auto [toNode, toField] = ParseRouteEnd(&NodeType::FindEventIn);
    // A route with an unknown node or event is dropped and does not fail the file.
    if (fromField != kNoField && toField != kNoField) {
      scope_->body.routes.push_back({fromNode, fromField, toNode, toField});
    }
  }

  /** A node cannot be used inside itself, but a Script may refer to the nodes around it. */
  int ParseUse(bool forScript) {
    const int node = NodeNamed(in_.Name());
    const std::vector<int>& open = scope_->openNodes;
    // In `DEF A Group { children USE A }` the index of A is still open, so the USE yields kNoNode.
    return forScript || std::find(open.begin(), open.end(), node) == open.end() ? node : kNoNode;
  }

  // The innermost declaration wins, and a prototype wins over a built-in type of the same name.
  Body::Template TemplateOfType(std::string_view name) const {
    for (const Scope* scope = scope_; scope; scope = scope->outer) {
      const auto found = scope->prototypes.find(name);
      if (found != scope->prototypes.end()) return {found->second->type, found->second};
    }
    return {BuiltinType(name), nullptr};
  }

  int ParseNode(bool forScript) {
    if (in_.Accept("NULL")) return kNoNode;
    if (in_.Accept("USE")) return ParseUse(forScript);
    const std::string_view name = in_.Accept("DEF") ? in_.Name() : std::string_view();
    const char* const typeAt = in_.Here();
    Body::Template node = TemplateOfType(in_.Name());
    if (depth_ >= kMaxNesting) in_.Fail(Lexer::Problem::kTooLarge);
    // A word without a body is what is out of place, not the word after it: so X3D's EXPORT or PROFILE is
    // named as such.
    if (in_.AtEnd()) {
      in_.Fail();
    } else if (in_.Peek() != '{') {
      in_.Fail(Lexer::Problem::kOutOfPlace, typeAt);
    }
    // An unknown type that has a body is no failure: the body is skipped and the node left out.
    if (!node.type || !in_.ok()) {
      in_.Skip();
      return kNoNode;
    }
    Spend(sizeof node);
    Body& body = scope_->body;
    const int index = static_cast<int>(body.nodes.size());
    // Entered before the body is read, so that a Script inside can refer to this node.
    if (!name.empty()) body.names[std::string(name)] = index;
    scope_->openNodes.push_back(index);
    ++depth_;
    // The reference stays in use while child nodes are appended to the same container, so `nodes`
    // must keep references valid as it grows, as std::deque does.
    ParseNodeBody(body.nodes.emplace_back(std::move(node)));
    --depth_;
    scope_->openNodes.pop_back();
    return index;
  }

  void ParseNodeBody(Body::Template& node) {
    std::shared_ptr<NodeType> scriptType;
    // A Script declares fields between its braces, so it gets a copy of the type to add them to;
    // other nodes go on sharing theirs.
    if (node.type->kind == Kind::kScript) node.type = scriptType = std::make_shared<NodeType>(*node.type);
    in_.Expect('{');
    while (in_.Before('}')) {
      if (ParseDeclaration()) continue;
      if (!scriptType || !AccessNamed(in_.PeekName())) {
        ParseField(node, FieldNamed(*node.type, in_.Name()));
      } else if (const int field = ParseFieldDecl(*scriptType); field != kNoField) {
        // An event has no value to read, so it needs ParseField only for an IS.
        if (scriptType->fields[field].has_value() || in_.PeekName() == "IS") ParseField(node, field);
      }
    }
  }

  // Falls back on the event spellings, so `set_translation` finds an exposed field `translation`.
  static int FieldNamed(const NodeType& type, std::string_view name) {
    if (const int field = type.Find(name); field != kNoField) return field;
    if (const int field = type.FindEventIn(name); field != kNoField) return field;
    return type.FindEventOut(name);
  }

  void ParseField(Body::Template& node, int field) {
    if (in_.Accept("IS")) return ParseLink(node, field);
    // A value for an unknown field or for an event is passed over, not refused.
    if (field == kNoField || !node.type->fields[field].has_value()) return SkipValue();
    node.settings.push_back(ParseSetting(*node.type, field, node.type->kind == Kind::kScript));
  }

  // A link outside a PROTO, to an unknown name or between different types is dropped without
  // failing the file.
  void ParseLink(Body::Template& node, int field) {
    const std::string_view name = in_.Name();
    const int outer = scope_->interface ? scope_->interface->Find(name) : kNoField;
    if (outer == kNoField || field == kNoField) return;
    if (scope_->interface->fields[outer].type() != node.type->fields[field].type()) return;
    node.links.push_back({field, outer});
  }

  // Fills either `value` or `nodes`, depending on the field's type. NULL leaves `nodes` empty.
  Body::Setting ParseSetting(const NodeType& type, int field, bool forScript) {
    const FieldType fieldType = type.fields[field].type();
    Body::Setting setting{field, {}, {}};
    const auto addNode = [&] {
      if (const int node = ParseNode(forScript); node != kNoNode) setting.nodes.push_back(node);
    };
    if (!HoldsNodes(fieldType)) {
      setting.value = in_.Read(fieldType);
    } else if (in_.Accept('[')) {
      while (in_.Before(']')) {
        if (!ParseDeclaration()) addNode();
      }
    } else {
      // A single node may stand without brackets, even where the field takes a list.
      addNode();
    }
    Spend(sizeof setting + HeapBytes(setting.value));
    return setting;
  }

  /** Skips the value of a field whose type is not known. */
  void SkipValue() {
    // The first character decides. Numbers are skipped as a run, so `1 0 .5` goes as a whole; at
    // the end of the text Peek gives 0, which is not among these characters, and the run stops.
    constexpr std::string_view kNumberStarts = "0123456789+-.";
    if (kNumberStarts.find(in_.Peek()) != std::string_view::npos) {
      while (kNumberStarts.find(in_.Peek()) != std::string_view::npos) in_.Skip();
    } else if (in_.Peek() == '[' || in_.Peek() == '"') {
      in_.Skip();
    } else if (!in_.Accept("TRUE") && !in_.Accept("FALSE")) {
      // The node goes into the body though no field holds it, so a DEF in it can still be used
      // later.
      ParseNode(false);
    }
  }

  Lexer in_;
  Document& document_;
  // The innermost scope, a local of ParseFile or Within; null when nothing is being parsed.
  Scope* scope_ = nullptr;
  int depth_ = 0;
  // Counts over the whole text, nested PROTOs and EXTERNPROTOs included.
  int prototypeCount_ = 0;
};

}  // namespace

// Null on failure, however much was read before it; `problem` is written in that case alone and
// may be null.
std::shared_ptr<Document> Parse(std::string_view text, OriginPtr origin, const Prototypes& known,
                                ParseProblem* problem) {
  auto document = std::make_shared<Document>(std::move(origin));
  Parser parser(text, *document);
  if (parser.ParseFile(known)) return document;
  if (problem) *problem = parser.Problem(text);
  return nullptr;
}

}  // namespace korvo::mv3d
