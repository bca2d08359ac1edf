// The floor of a start: a Qt window of the main window's size that paints one colour, built
// with the project's compiler and flags. The start-up benchmark times it beside the program.
#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace {

class TMinimalWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent*) override {
    QPainter Painter(this);
    Painter.fillRect(rect(), QColor(32, 144, 255));
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  TMinimalWindow Window;
  Window.setWindowTitle(QStringLiteral("Minimal window"));
  Window.setFixedSize(240, 294);
  Window.show();
  return App.exec();
}
