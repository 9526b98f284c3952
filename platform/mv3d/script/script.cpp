/*
 * Runs the program of a Script node. A source, written in the url or fetched, is set aside by
 * Take() and compiled by Prepare(), at the end of a cascade or when an event comes first. Events
 * go to the script through Call(), and the changes that it returns are sent from the node's fields
 * by Publish(). Once stopped_ is set nothing more is compiled, and a script that is still callable
 * gets one last call, shutdown.
 */
#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/mv3d/nodes/behaviours.h"
#include "platform/mv3d/parse/builtin_types.h"
#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/scene/values.h"
#include "platform/mv3d/script/script_engine.h"
#include "platform/os/strings.h"
#include "platform/win/qt/convert.h"

namespace korvo::mv3d {
namespace {

constexpr std::string_view kInlineSchemes[] = {"javascript:", "vrmlscript:", "ecmascript:"};

std::optional<std::string> InlineSource(const MFString& urls) {
  // An inline source wins over files listed before it: "a.js", "javascript:x" gives "x".
  for (const std::string& url : urls) {
    const std::string_view text = TrimLeft(url);
    for (const std::string_view scheme : kInlineSchemes) {
      if (StartsWithNoCase(text, scheme)) return std::string(text.substr(scheme.size()));
    }
  }
  return std::nullopt;
}

bool IsIdentifier(std::string_view name) {
  // The parameter is unsigned because isalnum() is undefined for the negative values that bytes
  // beyond ASCII can have as char.
  const auto fits = [](unsigned char c) { return std::isalnum(c) != 0 || c == '_' || c == '$'; };
  return !name.empty() && std::all_of(name.begin(), name.end(), fits);
}

class Script final : public Behaviour {
 public:
  using Behaviour::Behaviour;

  void Start() override {
    MFString urls = node_.Get<MFString>("url");
    SceneHost* const host = node_.runtime().host();
    if (stopped_ || !host) return;
    if (std::optional<std::string> source = InlineSource(urls)) return Take(std::move(*source));
    std::erase_if(urls, [](const std::string& url) { return EndsWithNoCase(url, ".class"); });
    // The callback holds a bare this, so it must not run once the Script has gone. The ticket is a
    // member for that reason, and Stop() lets go of it.
    ticket_ = host->loader().Fetch({std::move(urls), node_.origin(), [this](const Loader::File& file) {
                                      Take(file.bytes);
                                      return true;
                                    }});
  }

  bool Intercept(int field, const Value& value) override {
    if (field < firstOwnField_) return false;
    if (Prepare()) {
      Call(node_.type().fields[field].name, {field, engine_->values().ToPlain(value)});
      eventsPending_ = true;
      node_.runtime().CallWhenProcessed(node_);
    }
    // An eventIn has no value to take, so the event ends here. A field with a value goes on to
    // store it, even while there is no script to call.
    return !node_.type().fields[field].has_value();
  }

  void Changed(int field) override {
    if (node_.Is(field, "url")) Start();
  }

  void EventsProcessed() override {
    // Prepare() is asked first, even with no event pending, because this is where a newly taken
    // source gets compiled. The flag is cleared before the call, so that an event during it counts
    // anew.
    if (Prepare() && std::exchange(eventsPending_, false)) Call("eventsProcessed");
  }

  // This comes in the middle of tearing nodes down, so shutdown() waits until the scene is at rest.
  void Stop() override {
    if (std::exchange(stopped_, true)) return;
    belongings_.ending = true;
    ticket_.reset();
    if (!call_.isCallable()) return Release();
    // Released when the call has been made, and also when it is dropped.
    const std::shared_ptr<Script> self(
        this, [alive = node_.shared_from_this()](Script* script) { script->Release(); });
    // Call() is used directly, as Prepare() is false once stopped_ is set. The pointer's deleter
    // holds the node, and so this Script, until then.
    node_.runtime().Notify([self] { self->node_.runtime().Cascade([&self] { self->Call("shutdown"); }); });
    node_.runtime().Wake();
  }

 private:
  void Release() {
    // While the script runs, its engine must stay, so this just leaves a note on which Guarded()
    // acts afterwards.
    releaseDue_ = running_;
    if (running_) return;
    // A value of the engine has to go before the engine does.
    call_ = QJSValue();
    engine_.reset();
    belongings_.loads.clear();
    belongings_.scripts = {};
    // A field may hold a node that has this Script below it. Such a ring of shared pointers would
    // never be freed unless it is broken here.
    for (int field = firstOwnField_; field < std::ssize(node_.type().fields); ++field) {
      if (const FieldType type = TypeOf(node_.value(field)); HoldsNodes(type))
        node_.Store(field, DefaultValue(type));
    }
  }

  // It is compiled at the end of a cascade, so never from inside the script that has made it.
  void Take(std::string source) {
    // A source that is too long is ignored, and the script before it runs on.
    if (source.size() > node_.origin()->realm->allowance().scriptBytes) return;
    const NodePtr alive = node_.shared_from_this();
    source_ = std::move(source);
    node_.runtime().Cascade([this] { node_.runtime().CallWhenProcessed(node_); });
  }

  /** Compiles and initialises a source that is new. False when there is nothing to call. */
  bool Prepare() {
    if (source_ && !stopped_) {
      // The source is taken out before anything runs, so a nested Prepare() does not compile it
      // again. The old script hears shutdown while call_ still leads to it.
      const QString source = win::ToQString(*std::exchange(source_, std::nullopt));
      if (call_.isCallable()) Call("shutdown");
      engine_ = ScriptEngine::Of(*node_.origin()->realm);
      Guarded([&] { call_ = engine_->Compile(source, Declarations()); });
      if (call_.isCallable()) Call("initialize");
    }
    // stopped_ is looked at again, since the calls above may have led to Stop().
    return !stopped_ && call_.isCallable();
  }

  QJSValue Declarations() {
    QJSValue declarations = engine_->NewArray();
    for (int index = firstOwnField_; index < std::ssize(node_.type().fields); ++index) {
      const FieldDecl& field = node_.type().fields[index];
      QJSValue declaration = engine_->NewObject();
      declaration.setProperty("name", win::ToQString(field.name));
      declaration.setProperty("type", win::ToQString(NameOf(field.type())));
      declaration.setProperty("value", engine_->values().ToPlain(node_.value(index)));
      declaration.setProperty("isEvent", field.access == Access::kEventIn);
      // A name such as "set-x" cannot be that of a function, so it gets no handler.
      declaration.setProperty("hasHandler", field.access == Access::kEventIn && IsIdentifier(field.name));
      declaration.setProperty("watched", field.sends() || HoldsNodes(field.type()));
      declarations.setProperty(index - firstOwnField_, declaration);
    }
    return declarations;
  }

  struct Event {
    int field;
    QJSValue value;
  };

  void Call(const std::string& function, const Event& event = {kNoField, QJSValue()}) {
    QJSValueList arguments{win::ToQString(function), node_.runtime().now()};
    // If the node's own fields begin at 5, field 7 goes to the script as 2, its place in
    // Declarations().
    if (event.field != kNoField) arguments << event.field - firstOwnField_ << event.value;
    Guarded([&] { Publish(call_.call(arguments)); });
  }

  void Guarded(const std::function<void()>& work) {
    running_ = true;
    engine_->Run(node_, belongings_, work);
    running_ = false;
    if (releaseDue_) Release();
  }

  void Publish(const QJSValue& changes) {
    const auto ownFields = static_cast<quint32>(std::ssize(node_.type().fields) - firstOwnField_);
    // An error or undefined has no length and so brings no changes. With 3 own fields, at most 3
    // changes are read, however long the list claims to be.
    for (quint32 i = 0, count = std::min(changes.property("length").toUInt(), ownFields); i < count; ++i) {
      const QJSValue change = changes.property(i);
      const quint32 index = change.property(0).toUInt();
      // An index of -1 reads as 4294967295 and is caught here too. A bad index ends the list,
      // while a value that cannot be converted is just passed over.
      if (index >= ownFields) return;
      const int field = firstOwnField_ + static_cast<int>(index);
      std::optional<Value> value =
          engine_->values().FromPlain(change.property(1), TypeOf(node_.value(field)));
      if (value) node_.runtime().Send(node_, field, std::move(*value));
    }
  }

  const int firstOwnField_ = static_cast<int>(BuiltinType("Script")->fields.size());
  // Declared before call_, so that it is destroyed after it.
  std::shared_ptr<ScriptEngine> engine_;
  QJSValue call_;
  ScriptBelongings belongings_;
  Loader::Ticket ticket_;
  std::optional<std::string> source_;
  bool eventsPending_ = false;
  bool running_ = false;
  bool stopped_ = false;
  bool releaseDue_ = false;
};

}  // namespace

std::unique_ptr<Behaviour> MakeScript(SceneNode& node) { return std::make_unique<Script>(node); }

}  // namespace korvo::mv3d
