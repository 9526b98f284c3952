#pragma once

#include <QJSEngine>
#include <QObject>
#include <list>

#include "platform/mv3d/load/content.h"
#include "platform/mv3d/load/document_load.h"
#include "platform/mv3d/scene/scene_node.h"
#include "platform/mv3d/script/plain_values.h"
#include "platform/mv3d/script/watchdog.h"

namespace korvo::mv3d {

/** What a script has made, or is still loading. It goes when the script stops. */
struct ScriptBelongings {
  ScriptScope scripts;
  std::list<DocumentLoad> loads;
  bool ending = false;  ///< its world may be gone, so it has no more say than a guest
};

/** The engine that the scripts of one realm share. They see their fields and the Browser object, and nothing
 * of the host. Once they have overdrawn their time or memory, none of them runs again. */
class ScriptEngine final : public QObject {
  Q_OBJECT

 public:
  static std::shared_ptr<ScriptEngine> Of(Realm& realm);
  explicit ScriptEngine(const Realm& realm);

  PlainValues& values() { return values_; }
  QJSValue NewObject() { return engine_.newObject(); }
  QJSValue NewArray() { return engine_.newArray(); }
  /** See makeScript in prelude.js. */
  QJSValue Compile(QString source, const QJSValue& fields);

  /** Runs `work`, which calls into `script`, under the watchdog. Calls do not nest. */
  void Run(SceneNode& script, ScriptBelongings& belongings, const std::function<void()>& work);

  /** The prelude's one way to the browser. */
  Q_INVOKABLE QJSValue perform(const QString& operation, const QJSValue& arguments);

 private:
  template <class T>
  T Argument(const QJSValue& arguments, quint32 index);

  QJSValue Read(const QJSValue& arguments);
  QJSValue InputType(const QJSValue& arguments);
  QJSValue Write(const QJSValue& arguments);
  QJSValue ChangeRoute(const QJSValue& arguments, bool add);
  QJSValue AddRoute(const QJSValue& arguments) { return ChangeRoute(arguments, true); }
  QJSValue DeleteRoute(const QJSValue& arguments) { return ChangeRoute(arguments, false); }
  QJSValue CreateFromText(const QJSValue& arguments);
  QJSValue CreateFromUrl(const QJSValue& arguments);
  QJSValue Speed(const QJSValue&);
  QJSValue FrameRate(const QJSValue&);
  QJSValue WorldUrl(const QJSValue&);
  QJSValue ReplaceWorld(const QJSValue& arguments);
  QJSValue LoadUrl(const QJSValue& arguments);
  QJSValue Describe(const QJSValue& arguments);

  QJSEngine engine_;
  PlainValues values_{engine_};
  QJSValue makeScript_;
  std::shared_ptr<Watchdog> watchdog_;
  SceneNode* script_ = nullptr;
  ScriptBelongings* belongings_ = nullptr;
  double mostSeconds_;
  Watchdog::Usage left_;
  double lastRun_ = 0;
};

}  // namespace korvo::mv3d
