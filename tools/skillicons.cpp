#include "skillicons.h"

#include "mask.h"
#include "palette.h"
#include "pixelfont.h"

#include <QPainter>

#include <array>
#include <map>
#include <vector>

namespace {

// Marks of the skill types, 7 pixels high; a type without a mark (0, "N/A") shows none.
// Related types share a motif: the attacks show their weapon, the chained dagger attacks
// their step, the rituals a spirit's shape, and enchantments and hexes point up and down.
using TMark = std::vector<const char*>;

const std::map<int, TMark>& TypeMarks() {
  static const std::map<int, TMark> marks = {
      {1, {"...#...", "..###..", ".#####.", "#######", ".#####.", "..###..", "...#..."}},  // skill
      {2, {"##.....", "#.#..#.", "#..#.##", "#######", "#..#.##", "#.#..#.", "##....."}},  // bow
      {3, {"......#", ".....#.", "....#..", ".#.#...", "..#....", ".#.#...", "#......"}},  // melee
      {4, {"#..#..#", "##.#.##", "#######", "##.#.##", "#..#..#", "...#...", "...#..."}},  // axe
      {5, {".#.....", ".#...#.", ".#..##.", ".#...#.", "###..#.", ".#..###", ".#....."}},  // lead
      {6, {".#.....", ".#..##.", ".#....#", ".#...#.", "###.#..", ".#..###", ".#....."}},  // offh.
      {7, {".#.....", ".#..##.", ".#....#", ".#...#.", "###...#", ".#..##.", ".#....."}},  // dual
      {8, {"#######", "#######", "...#...", "...#...", "...#...", "...#...", "...#..."}},  // hammer
      {9, {".###...", "#...##.", "......#", ".....#.", "....#..", "...#...", "..#...."}},  // scythe
      {10, {"..#..", "..#..", "..#..", "..#..", "#####", "..#..", "..#.."}},               // sword
      {11, {"..#.#..", "#.#.#.#", "#.....#", "..###..", ".#####.", ".#####.", "..###.."}}, // pet
      {12, {"..#..", ".###.", ".###.", "..#..", "..#..", "..#..", "..#.."}},               // spear
      {13, {"...##..", "...#.#.", "...#...", "...#...", ".###...", "####...", ".##...."}}, // chant
      {14, {".#...#.", "#.....#", "#..#..#", "#..#..#", "#.....#", ".#...#.", "......."}}, // echo
      {15, {"...#...", "..###..", "...#...", ".#####.", "...#...", "..#.#..", ".#...#."}}, // form
      {16, {"...#...", "..###..", ".#.#.#.", "#..#..#", ".#.#.#.", "..###..", "...#..."}}, // glyph
      {17, {"...#...", "...#...", "..###..", ".#####.", ".#####.", "..###..", "......."}}, // prep.
      {18, {"...#...", "...#...", "..#.#..", "..#.#..", ".#.#.#.", ".#...#.", "#######"}}, // bind.
      {19, {"...#...", "..###..", ".#####.", "..###..", ".#####.", "#######", "...#..."}}, // nature
      {20, {"##", "##", "##", "##", "..", "##", "##"}},                                    // shout
      {21, {"..###..", ".#...#.", "#.....#", "#.....#", "#.....#", ".#...#.", "..###.."}}, // signet
      {22, {"...#...", "...#...", "..###..", "#######", "..###..", "...#...", "...#..."}}, // spell
      {23, {"...#...", "..#.#..", ".#...#.", "#..#..#", "..#.#..", ".#...#.", "#.....#"}}, // ench.
      {24, {"#.....#", ".#...#.", "..#.#..", "#..#..#", ".#...#.", "..#.#..", "...#..."}}, // hex
      {25, {".#####.", "..###..", ".#####.", "#######", "#######", ".#####.", "..###.."}}, // ashes
      {26, {"###.###", "#.....#", "#.....#", ".......", "#.....#", "#.....#", "###.###"}}, // ward
      {27, {"#..#..#", "...#...", "...#...", "#..#..#", ".#####.", "...#...", "...#..."}}, // weapon
      {28, {"...#...", ".#.#.#.", "#..#..#", ".......", "#######", ".#####.", "......."}}, // well
      {29, {"#######", "#######", "#######", "#######", ".#####.", "..###..", "...#..."}}, // stance
      {30, {".......", "#.#.#.#", "#######", ".......", "#######", "#.#.#.#", "......."}}, // trap
      {31, {".......", "....#..", ".....#.", "#######", ".....#.", "....#..", "......."}}, // ranged
      {32, {"#......", "####...", "#####..", "####...", "#......", "#......", "#......"}}, // banner
  };
  return marks;
}

QRgb Mix(QColor A, QColor B, double T) {
  return qRgb(int(A.red() + (B.red() - A.red()) * T + 0.5),
              int(A.green() + (B.green() - A.green()) * T + 0.5),
              int(A.blue() + (B.blue() - A.blue()) * T + 0.5));
}

void FrameRing(QImage& Icon, int Inset, QRgb Color) {
  const int last = IconSize - 1 - Inset;
  for (int i = Inset; i <= last; ++i) {
    Icon.setPixel(i, Inset, Color);
    Icon.setPixel(i, last, Color);
    Icon.setPixel(Inset, i, Color);
    Icon.setPixel(last, i, Color);
  }
}

// Light shapes with a dark outline: readable on every profession's colour. The outline stays
// inside the frame, which starts Frame pixels from the edge.
void PaintOutlined(QImage& Icon, const TMask& Shape, QRgb Fill, QRgb Outline, int Frame) {
  const TMask ring = Shape.Grown(true).Minus(Shape);
  for (int y = Frame; y < IconSize - Frame; ++y)
    for (int x = Frame; x < IconSize - Frame; ++x)
      if (ring.Get(x, y)) Icon.setPixel(x, y, Outline);
  Shape.Paint(Icon, 0, 0, Fill);
}

} // namespace

QImage EmptySlotIcon() {
  QImage icon(IconSize, IconSize, QImage::Format_RGB32);
  // A recessed grey tile: darker above and left, lighter below and right.
  icon.fill(QColor(0xB9BCC2));
  for (int i = 0; i < IconSize; ++i) {
    icon.setPixel(i, 0, 0x8C9097);
    icon.setPixel(0, i, 0x8C9097);
    icon.setPixel(i, IconSize - 1, 0xE4E6E9);
    icon.setPixel(IconSize - 1, i, 0xE4E6E9);
  }
  for (int i = 1; i < IconSize - 1; ++i) {
    icon.setPixel(i, 1, 0xA9ACB3);
    icon.setPixel(1, i, 0xA9ACB3);
  }
  icon.setPixel(0, IconSize - 1, 0xB9BCC2);
  icon.setPixel(IconSize - 1, 0, 0xB9BCC2);
  return icon;
}

QImage SkillIcon(const TSkillFacts& Skill) {
  QImage icon(IconSize, IconSize, QImage::Format_RGB32);
  const QColor base = ProfessionColor(Skill.Profession);
  const QColor light = base.lighter(125), dark = base.darker(125);
  for (int y = 0; y < IconSize; ++y) {
    const QRgb row = Mix(light, dark, y / double(IconSize - 1));
    for (int x = 0; x < IconSize; ++x) icon.setPixel(x, y, row);
  }
  const QRgb outline = base.darker(260).rgb();

  const int frame = Skill.Elite ? 3 : 1;
  // The elite frame: two rings of gold and a dark one that sets it off from every colour,
  // the paragon's ochre too.
  if (Skill.Elite) {
    FrameRing(icon, 0, 0xC8901A);
    FrameRing(icon, 1, 0xFFE060);
    FrameRing(icon, 2, 0x3C2800);
  } else {
    FrameRing(icon, 0, outline);
  }

  TMask mark(IconSize, IconSize);
  auto it = TypeMarks().find(Skill.SkillType);
  if (it != TypeMarks().end()) {
    const int width = int(std::char_traits<char>::length(it->second[0]));
    mark.SetRows((IconSize - width) / 2, 4, it->second);
  }
  PaintOutlined(icon, mark, 0xFFF6DC, outline, frame);

  TMask letters(IconSize, IconSize);
  const QString initials = NameInitials(Skill.Name);
  SetPixelText(letters, (IconSize - PixelTextWidth(initials) + 1) / 2, 13, initials);
  PaintOutlined(icon, letters, 0xFFFFFF, outline, frame);
  return icon;
}

TIconLibrary BuildIconLibrary(const TSkillFactsTable& Skills) {
  std::vector<const TSkillFacts*> cells;
  for (const auto& [number, skill] : Skills)
    if (number != 0) cells.push_back(&skill); // skill 0 is the empty slot of cell 0

  TIconLibrary library;
  library.Picture = QImage(IconSize * int(cells.size() + 1), IconSize, QImage::Format_RGB32);
  QPainter painter(&library.Picture);
  painter.drawImage(0, 0, EmptySlotIcon());
  library.Index = "0\r\n";
  for (std::size_t k = 0; k < cells.size(); ++k) {
    painter.drawImage(IconSize * int(k + 1), 0, SkillIcon(*cells[k]));
    library.Index += std::to_string(cells[k]->Number) + "\r\n";
  }
  return library;
}
