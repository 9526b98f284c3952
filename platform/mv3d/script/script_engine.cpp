/*
 * Runs the scripts of a realm in one JavaScript engine and answers what they ask of the browser.
 * Work enters through Run, which credits processor time, notes the script and its belongings, and
 * calls the work under the watchdog. Meanwhile the scripts' requests come back through perform,
 * which finds a handler by name. The handlers use script_ and belongings_ without checks of their
 * own, because perform turns requests away outside Run. values_ translates between engine values
 * and scene values.
 */
#include "platform/mv3d/script/script_engine.h"

#include <algorithm>
#include <utility>

#include "platform/mv3d/scene/runtime.h"
#include "platform/mv3d/scene/values.h"
#include "script_prelude.h"

namespace korvo::mv3d {
namespace {

// Of each second that passes, scripts may use this much without drawing on their allowance.
constexpr double kSustainedShare = 0.5;
// One step that cannot be interrupted, joining a text to itself, adds as much as that text holds, and so up
// to what the scripts hold already. The watchdog therefore barks at this share of their memory.
constexpr double kInterruptibleShare = 0.5;

// Holds the object weakly, so it lives as long as its users do; the first call after the last of
// them has gone makes a new one.
template <class T, class... Arguments>
std::shared_ptr<T> Shared(std::weak_ptr<T>& known, const Arguments&... arguments) {
  std::shared_ptr<T> object = known.lock();
  if (!object) known = object = std::make_shared<T>(arguments...);
  return object;
}

QString NameOfType(const Value& value) { return QString::fromStdString(std::string(NameOf(TypeOf(value)))); }

// The belongings take over the scripts before Start, so they own them by the time the content
// begins. No document, or one that cannot be instantiated, gives an empty list.
MFNode Adopt(const Document* document, ScriptBelongings& belongings) {
  std::optional<Content> content = document ? Instantiate(*document) : std::nullopt;
  if (!content) return {};
  belongings.scripts.Adopt(std::move(content->scripts));
  content->Start();
  // The roots are a member of a local object, so without std::move they would be copied.
  return std::move(content->roots);
}

}  // namespace

std::shared_ptr<ScriptEngine> ScriptEngine::Of(Realm& realm) { return Shared(realm.scriptEngine, realm); }

// left_ starts from mostSeconds_, which works because the header declares mostSeconds_ first. An
// allowance of 64 MB lets the scripts grow by 32 MB before the bark.
ScriptEngine::ScriptEngine(const Realm& realm)
    : mostSeconds_(realm.allowance().scriptSeconds),
      left_{mostSeconds_, static_cast<double>(realm.allowance().scriptMemory) * kInterruptibleShare} {
  // Engines that are alive together share one watchdog, and so one patrol thread.
  static std::weak_ptr<Watchdog> watchdog;
  watchdog_ = Shared(watchdog);
  // The engine would otherwise own a QObject without a parent once newQObject wraps it, and its
  // garbage collector would delete this object.
  QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
  makeScript_ = engine_.evaluate(kPrelude).call({engine_.newQObject(this)});
  engine_.evaluate(kMatrix).call();
  // No script runs where that has failed.
  if (engine_.evaluate(kConfine).call({realm.guest}).isError()) engine_.setInterrupted(true);
}

QJSValue ScriptEngine::Compile(QString source, const QJSValue& fields) {
  // Constructing the last of a long line of derived classes overruns the stack. Spelled with an escape, the
  // word is no keyword, but still the same in a text or a name.
  return makeScript_.call({source.replace("extends", "e\\u0078tends"), fields});
}

// Time is earned between runs, but memory is not. With 2 s at most, 1 s left and 3 s since the
// last run, 1.5 s are earned and the sum of 2.5 s is cut to 2 s. A clock that steps back earns
// nothing.
void ScriptEngine::Run(SceneNode& script, ScriptBelongings& belongings, const std::function<void()>& work) {
  if (engine_.isInterrupted()) return;
  const double now = script.runtime().now();
  const double earned = std::max(0.0, now - std::exchange(lastRun_, now)) * kSustainedShare;
  left_.seconds = std::min(mostSeconds_, left_.seconds + earned);
  script_ = &script;
  belongings_ = &belongings;
  watchdog_->Watch(left_, work, [this] { engine_.setInterrupted(true); });
  // The watchdog looks once a round, so work can overdraw and finish before it notices. The final
  // count catches that, and the interruption is not lifted again.
  if (left_.seconds <= 0 || left_.bytes <= 0) engine_.setInterrupted(true);
  script_ = nullptr;
  belongings_ = nullptr;
}

// An unknown name and one that is denied to guests get the same answer, undefined.
QJSValue ScriptEngine::perform(const QString& operation, const QJSValue& arguments) {
  struct Operation {
    const char* name;
    QJSValue (ScriptEngine::*run)(const QJSValue&);
    bool forGuests;
  };
  // A script reaches a handler only by its row here, so a new operation needs a row and a decision
  // about guests.
  static constexpr Operation kOperations[] = {
      {"read", &ScriptEngine::Read, true},
      {"inputType", &ScriptEngine::InputType, true},
      {"write", &ScriptEngine::Write, true},
      {"addRoute", &ScriptEngine::AddRoute, true},
      {"deleteRoute", &ScriptEngine::DeleteRoute, true},
      {"createFromText", &ScriptEngine::CreateFromText, true},
      {"createFromUrl", &ScriptEngine::CreateFromUrl, true},
      {"speed", &ScriptEngine::Speed, true},
      {"frameRate", &ScriptEngine::FrameRate, true},
      {"worldUrl", &ScriptEngine::WorldUrl, true},
      {"replaceWorld", &ScriptEngine::ReplaceWorld, false},
      {"loadUrl", &ScriptEngine::LoadUrl, false},
      {"describe", &ScriptEngine::Describe, false},
  };
  // Handlers such as Speed use the host unchecked and rely on this line.
  if (!script_ || !script_->runtime().host()) return {};
  const bool guest = script_->guest() || belongings_->ending;
  for (const Operation& each : kOperations) {
    if (operation == QLatin1String(each.name) && (each.forGuests || !guest))
      return (this->*each.run)(arguments);
  }
  return {};
}

// T decides what the argument is converted to. A missing or unsuitable one becomes T{}, so
// handlers see a null node, an empty text or an empty list and need no separate error path.
template <class T>
T ScriptEngine::Argument(const QJSValue& arguments, quint32 index) {
  std::optional<Value> value = values_.FromPlain(arguments.property(index), TypeOf(T{}));
  return value ? std::get<T>(std::move(*value)) : T{};
}

// Answers with a pair, the name of the type and then the plain value, or undefined when the node
// or its event is missing.
QJSValue ScriptEngine::Read(const QJSValue& arguments) {
  const NodePtr node = Argument<NodePtr>(arguments, 0);
  const EventOut field = node ? node->getEventOut(Argument<std::string>(arguments, 1)) : EventOut();
  if (!field) return {};
  QJSValue result = NewArray();
  result.setProperty(0, NameOfType(field.value()));
  result.setProperty(1, values_.ToPlain(field.value()));
  return result;
}

QJSValue ScriptEngine::InputType(const QJSValue& arguments) {
  const NodePtr node = Argument<NodePtr>(arguments, 0);
  const int field = node ? Inside(node).type().FindEventIn(Argument<std::string>(arguments, 1)) : kNoField;
  return field == kNoField ? QJSValue() : NameOfType(Inside(node).value(field));
}

// The third argument skips Argument because its type is that of the field, known only at run time.
// A value that does not convert is dropped without a word.
QJSValue ScriptEngine::Write(const QJSValue& arguments) {
  const NodePtr node = Argument<NodePtr>(arguments, 0);
  const EventIn field = node ? node->getEventIn(Argument<std::string>(arguments, 1)) : EventIn();
  if (std::optional<Value> value = values_.FromPlain(arguments.property(2), field.getType()))
    field.setValue(std::move(*value));
  return {};
}

// Takes the source node, its event, the target node and its event, in that order. Names become
// field numbers first, and if one is not found nothing changes. Adding passes on the answer of
// AddRoute, while deleting answers undefined.
QJSValue ScriptEngine::ChangeRoute(const QJSValue& arguments, bool add) {
  const NodePtr from = Argument<NodePtr>(arguments, 0), to = Argument<NodePtr>(arguments, 2);
  if (!from || !to) return {};
  const int out = Inside(from).type().FindEventOut(Argument<std::string>(arguments, 1));
  const int in = Inside(to).type().FindEventIn(Argument<std::string>(arguments, 3));
  if (out == kNoField || in == kNoField) return {};
  if (add) return Inside(from).AddRoute(out, to, in);
  Inside(from).DeleteRoute(out, to, in);
  return {};
}

QJSValue ScriptEngine::CreateFromText(const QJSValue& arguments) {
  const MFNode nodes =
      Adopt(Parse(Argument<std::string>(arguments, 0), script_->origin()).get(), *belongings_);
  // `nodes` is a local list whose references end with this call, so the nodes are kept before they
  // go to the script.
  values_.KeepForAWhile(nodes);
  return values_.ToPlain(nodes);
}

// Takes the URLs, the node to notify and the name of its event. The arguments are read now, as
// delivery comes after this call. The target is held weakly, so a pending load does not keep it in
// being.
QJSValue ScriptEngine::CreateFromUrl(const QJSValue& arguments) {
  std::list<DocumentLoad>& loads = belongings_->loads;
  if (std::ssize(loads) >= script_->origin()->realm->allowance().files) return {};
  auto deliver = [script = script_, belongings = belongings_,
                  target = std::weak_ptr(Argument<NodePtr>(arguments, 1)),
                  event = Argument<std::string>(arguments, 2)](const auto& document, const std::string&) {
    // Holds the script until the delivery is over, whatever Adopt sets going. The event is looked
    // up on arrival, and without a target, a document or such an event nothing is instantiated.
    const NodePtr alive = script->shared_from_this(), node = target.lock();
    const int field = node && document ? Inside(node).type().FindEventIn(event) : kNoField;
    if (field != kNoField) script->runtime().Post(Inside(node), field, Adopt(document.get(), *belongings));
  };
  loads.emplace_back(script_->runtime().host()->loader(), Argument<MFString>(arguments, 0), script_->origin(),
                     std::move(deliver));
  return {};
}

QJSValue ScriptEngine::Speed(const QJSValue&) { return values_.ToPlain(script_->runtime().host()->speed()); }

QJSValue ScriptEngine::FrameRate(const QJSValue&) {
  return values_.ToPlain(script_->runtime().host()->frameRate());
}

QJSValue ScriptEngine::WorldUrl(const QJSValue&) {
  return values_.ToPlain(script_->runtime().host()->GetWorldUrl());
}

// Closed to guests, and to a script whose belongings are ending, by its row in perform.
QJSValue ScriptEngine::ReplaceWorld(const QJSValue& arguments) {
  script_->runtime().host()->ReplaceWorld(Argument<MFNode>(arguments, 0));
  return {};
}

QJSValue ScriptEngine::LoadUrl(const QJSValue& arguments) {
  script_->runtime().host()->OpenUrl(*script_->origin(), Argument<MFString>(arguments, 0),
                                     Argument<MFString>(arguments, 1));
  return {};
}

QJSValue ScriptEngine::Describe(const QJSValue& arguments) {
  script_->runtime().host()->ShowStatus(Argument<std::string>(arguments, 0));
  return {};
}

}  // namespace korvo::mv3d
