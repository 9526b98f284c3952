// The least that a Qt program can do, for the client's start to be compared with.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  const QApplication application(argc, argv);
  QWidget window;
  window.show();
  return QApplication::exec();
}
