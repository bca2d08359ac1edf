// The picture viewer's window: one picture at its own size, captioned with the file's name.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class TViewerWindow : public QWidget {
public:
  // Picture is shown unscaled; FileName is the caption.
  TViewerWindow(const QImage& Picture, const QString& FileName);

protected:
  void paintEvent(QPaintEvent* Event) override;
  // Escape closes the window, as the title bar's close button does.
  void keyPressEvent(QKeyEvent* Event) override;

private:
  QImage FPicture;
};

// The picture of the file at Path; a null image when the file holds no readable picture.
QImage ReadViewerPicture(const QString& Path);
