// Qt paints large windows and lettering on a pool of threads, and its threads share GLib's memory. Neither is
// built with the thread sanitizer, which therefore cannot see how they wait for each other.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
  return "called_from_lib:libQt6Core.so\ncalled_from_lib:libQt6Gui.so\ncalled_from_lib:libglib-2.0.so\n";
}
