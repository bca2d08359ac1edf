/*
 * Loads the icon library and the generated pictures, lays them out with captions on one grey
 * sheet, and saves the sheet as a PNG. MakeContactSheet loads every input first, so a missing or
 * unreadable file throws before anything is written. It then feeds captions, pictures and row
 * breaks into a TSheet in display order. TSheet only records these items; Render runs the same
 * layout twice, first to measure and then to paint, so positions agree in both passes. Library
 * cells are 24-pixel squares placed side by side in one row, so the cell count is the library
 * width divided by 24.
 */
#include "contactsheet.h"

#include "imagefiles.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>

#include <stdexcept>
#include <vector>

namespace {

constexpr int Margin = 16;
constexpr QRgb SheetColor = 0xD4D0C8; // the button-face grey the pictures appear on

// By content: Qt takes the suffix ".dib" for a BMP without file header.
QImage Load(const std::string& FileName) {
  QImageReader reader(QString::fromStdString(FileName));
  reader.setDecideFormatFromContent(true);
  const QImage image = reader.read();
  if (image.isNull()) throw std::runtime_error("cannot read " + FileName);
  return image;
}

// Reads every image a multi-image file holds, in file order, so an icon yields one picture per
// size. It throws when the file yields no image at all.
std::vector<QImage> LoadAll(const std::string& FileName) {
  QImageReader reader(QString::fromStdString(FileName));
  std::vector<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    images.push_back(reader.read());
  }
  if (images.empty()) throw std::runtime_error("cannot read " + FileName);
  return images;
}

QImage Scaled(const QImage& Image, int Factor) {
  // Fast transformation is nearest-neighbour scaling: each pixel becomes a Factor by Factor block,
  // so pixel edges stay sharp when enlarged.
  return Image.scaled(Image.size() * Factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The top of the main window: each row's two profession pictures (primary over secondary)
// beside 8 cells of the grid, 26 pixels apart; cell 0 first, then cells across the library.
QImage SampleWindow(const QImage& Library, const QImage& ProfsSmall) {
  // Integer division ignores any partial cell at the right edge of the library.
  const int cells = Library.width() / 24;
  QImage window(240, 210, QImage::Format_RGB32);
  window.fill(SheetColor);
  QPainter painter(&window);
  for (int i = 0; i < 64; ++i) {
    // This spreads slots 1 to 63 evenly over cells 1 to cells-1. With 64 cells, i = 63 gives 1 +
    // 62 * 63 / 63 = 63; with 1000 cells it gives 1 + 62 * 999 / 63 = 984.
    const int k = i == 0 ? 0 : 1 + (i - 1) * (cells - 1) / 63;
    painter.drawImage(32 + (i % 8) * 26, 2 + (i / 8) * 26, Library, 24 * k, 0, 24, 24);
  }
  for (int c = 0; c < 8; ++c) {
    // The first four rows start 2 pixels lower than the last four: c = 3 gives top 80, and c = 4
    // gives top 104.
    const int top = c < 4 ? 2 + 26 * c : 26 * c;
    // These are positions in the 16-pixel strip. For example, c = 6 gives primary 9 and secondary
    // 7, and c = 7 gives primary 10 and secondary 10.
    const int primary = 1 + c + (c > 5 ? 2 : 0), secondary = (3 * c) % 11;
    painter.drawImage(10, top + 8, ProfsSmall, 16 * secondary, 0, 16, 16);
    // The primary is drawn after the secondary, so it covers the 8 by 8 corner where the two
    // pictures overlap.
    painter.drawImage(2, top, ProfsSmall, 16 * primary, 0, 16, 16);
  }
  return window;
}

// The splash with the progress line at its full length, where the window draws it.
QImage SplashWithProgress(const QImage& Splash) {
  // The conversion returns a copy in a format QPainter can draw on, leaving Splash unchanged.
  QImage picture = Splash.convertToFormat(QImage::Format_RGB32);
  QPainter painter(&picture);
  painter.fillRect(38, 48, 116, 2, QColor(32, 144, 255));
  return picture;
}

// Every cell of the library, 55 to a row.
QImage WholeLibrary(const QImage& Library) {
  const int cells = Library.width() / 24, perRow = 55;
  // The row count is rounded up: 120 cells give 3 rows, so the picture is 1320 by 72, and the
  // unused end of the last row stays the sheet colour.
  QImage all(perRow * 24, ((cells + perRow - 1) / perRow) * 24, QImage::Format_RGB32);
  all.fill(SheetColor);
  QPainter painter(&all);
  for (int k = 0; k < cells; ++k)
    painter.drawImage((k % perRow) * 24, (k / perRow) * 24, Library, 24 * k, 0, 24, 24);
  return all;
}

class TSheet {
public:
  // Captions and NewRow both end the current row; only a caption carries text.
  void Caption(const QString& Text) { FItems.push_back({QImage(), Text, true}); }
  void Add(const QImage& Image) { FItems.push_back({Image, QString(), false}); }
  void NewRow() { FItems.push_back({QImage(), QString(), true}); }

  QImage Render() const {
    // Two passes: measure, then paint.
    int width = 0, height = Margin;
    // The measuring pass draws nothing. A caption's 1200-pixel box alone makes the sheet at least
    // 1232 pixels wide.
    Layout([&](const Item&, int X, int Y, int W, int H) {
      width = std::max(width, X + W + Margin);
      height = std::max(height, Y + H + Margin);
    });
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(SheetColor);
    QPainter painter(&sheet);
    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0x202020));
    Layout([&](const Item& item, int X, int Y, int W, int H) {
      // A NewRow item has neither text nor image, so it paints nothing and only moves the layout.
      if (!item.Text.isEmpty())
        painter.drawText(QRect(X, Y, W, H), Qt::AlignLeft | Qt::AlignVCenter, item.Text);
      else if (!item.Image.isNull())
        painter.drawImage(X, Y, item.Image);
    });
    return sheet;
  }

private:
  struct Item {
    QImage Image;
    QString Text;
    bool Break;
  };
  template <typename F> void Layout(F Place) const {
    int x = Margin, y = Margin, rowHeight = 0;
    for (const Item& item : FItems) {
      if (item.Break) {
        // Two breaks in a row add no extra margin. For example, after a row 128 pixels high that
        // starts at y = 16, the next caption sits at y = 160.
        y += rowHeight + (rowHeight ? Margin : 0);
        x = Margin;
        rowHeight = 0;
        if (!item.Text.isEmpty()) {
          Place(item, x, y, 1200, 18);
          // Images after a caption start 22 pixels below it. rowHeight stays 0, so a following
          // break adds no margin.
          y += 18 + 4;
        }
        continue;
      }
      Place(item, x, y, item.Image.width(), item.Image.height());
      // Each image is followed by a Margin gap; the last gap in a row is what the measuring pass
      // counts as the right margin.
      x += item.Image.width() + Margin;
      rowHeight = std::max(rowHeight, item.Image.height());
    }
  }
  std::vector<Item> FItems;
};

} // namespace

void MakeContactSheet(const std::string& IconLibrary, const std::string& PicturesFolder,
                      const std::string& OutFile) {
  const QImage library = Load(IconLibrary);
  const QImage small = Load(PicturesFolder + "/profs-small.png");
  const QImage large = Load(PicturesFolder + "/profs-large.png");
  const QImage splash = Load(PicturesFolder + "/splash.png");
  const QImage about = Load(PicturesFolder + "/about.png");
  const std::vector<QImage> icons = LoadAll(PicturesFolder + "/mainicon.ico");

  TSheet sheet;
  sheet.Caption("Profession image lists: ProfsSmall 16 x 16 and ProfsLarge 32 x 32, 1x and 4x");
  sheet.Add(small);
  sheet.Add(large);
  sheet.NewRow();
  sheet.Add(Scaled(small, 4));
  sheet.NewRow();
  sheet.Add(Scaled(large, 4));
  sheet.Caption("Program icon MAINICON (32, 24, 16) and the about picture, 1x and 4x");
  for (const QImage& icon : icons) sheet.Add(icon);
  sheet.Add(about);
  for (const QImage& icon : icons) sheet.Add(Scaled(icon, 4));
  sheet.Add(Scaled(about, 4));
  sheet.Caption("Splash picture, 1x and 4x; below it with the progress line at its longest");
  sheet.Add(splash);
  sheet.Add(Scaled(splash, 4));
  sheet.NewRow();
  sheet.Add(SplashWithProgress(splash));
  sheet.Add(Scaled(SplashWithProgress(splash), 4));
  sheet.Caption("Icon library: cell 0 (the empty slot) and 63 cells across the library, beside "
                "profession pictures as the window shows them, 1x and 4x");
  const QImage window = SampleWindow(library, small);
  sheet.Add(window);
  sheet.Add(Scaled(window, 4));
  sheet.Caption("Icon library: every cell, 1x");
  sheet.Add(WholeLibrary(library));
  // With Alpha false the sheet is saved as 24-bit RGB, which suits its opaque grey fill.
  SavePng(sheet.Render(), OutFile, false);
}
