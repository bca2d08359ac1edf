/*
 * Reads a picture from a file and shows it unscaled in a window fixed to the picture's size,
 * painting it at the top-left corner on each repaint.
 */
#include "viewer/viewerwindow.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPainter>

TViewerWindow::TViewerWindow(const QImage& Picture, const QString& FileName) : FPicture(Picture) {
  setWindowTitle(QFileInfo(FileName).fileName());
  // The window cannot be resized, so the picture always fills it exactly.
  setFixedSize(FPicture.size());
  // The picture covers every pixel, so nothing needs clearing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TViewerWindow::paintEvent(QPaintEvent* /*Event*/) {
  QPainter painter(this);
  painter.drawImage(QPoint(0, 0), FPicture);
}

void TViewerWindow::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape)
    close();
  else
    QWidget::keyPressEvent(Event);
}

QImage ReadViewerPicture(const QString& Path) {
  QImageReader reader(Path);
  // Orientation data stored in the file is ignored, so the picture appears as its pixels are
  // stored.
  reader.setAutoTransform(false);
  return reader.read();
}
