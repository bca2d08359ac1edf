/*
 * Draws text in a fixed bitmap font of capital letters and turns skill names into short initials
 * for icons. Measuring and drawing both look glyphs up with FindGlyph and both skip characters
 * without a glyph, so a width from PixelTextWidth matches what SetPixelText sets for the same
 * string. NameInitials passes every letter through FontLetter, so its result holds only characters
 * the font can draw.
 */
#include "pixelfont.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <map>
#include <string>

namespace {

using TGlyph = std::array<const char*, PixelFontHeight>;

// Built once on first call; every glyph is PixelFontHeight rows of '.' and '#', and its rows are
// of equal length.
const std::map<char16_t, TGlyph>& Glyphs() {
  static const std::map<char16_t, TGlyph> glyphs = {
      {u'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {u'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
      {u'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
      {u'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
      {u'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
      {u'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
      {u'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
      {u'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
      {u'I', {"###", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
      {u'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
      {u'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
      {u'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
      {u'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
      {u'N', {"#...#", "##..#", "#.#.#", "#.#.#", "#..##", "#...#", "#...#"}},
      {u'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {u'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
      {u'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
      {u'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
      {u'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
      {u'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
      {u'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
      {u'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
      {u'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
      {u'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
      {u'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
      {u'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
      // Umlauts: the letter shortened to five rows under its two dots.
      {u'\u00C4', {"#...#", ".....", ".###.", "#...#", "#####", "#...#", "#...#"}},
      {u'\u00D6', {"#...#", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
      {u'\u00DC', {"#...#", ".....", "#...#", "#...#", "#...#", "#...#", ".###."}},
  };
  return glyphs;
}

// The lookup is exact: a lower-case letter finds no glyph, so callers must pass capitals.
const TGlyph* FindGlyph(QChar C) {
  auto it = Glyphs().find(C.unicode());
  return it == Glyphs().end() ? nullptr : &it->second;
}

// The first row stands for the whole glyph, e.g. 5 for 'A' and 3 for 'I'.
int GlyphWidth(const TGlyph& G) {
  return int(std::char_traits<char>::length(G[0]));
}

// A letter the font lacks is drawn as its base letter (É as E); other characters are dropped.
QChar FontLetter(QChar C) {
  C = C.toUpper();
  if (FindGlyph(C)) return C;
  // For 'É' the decomposition starts with plain 'E', which has a glyph; a character without a
  // decomposition gives an empty string and falls through to the null result.
  const QString base = C.decomposition();
  if (!base.isEmpty() && FindGlyph(base[0].toUpper())) return base[0].toUpper();
  return QChar();
}

} // namespace

int PixelTextWidth(const QString& Text) {
  int width = 0;
  // The gap is added before every glyph but the first, so "AB" is 5 + 1 + 5 = 11 and an empty or
  // glyphless text is 0.
  for (QChar c : Text)
    if (const TGlyph* g = FindGlyph(c)) width += (width ? 1 : 0) + GlyphWidth(*g);
  return width;
}

void SetPixelText(TMask& Mask, int X, int Y, const QString& Text) {
  int x = X;
  for (QChar c : Text) {
    const TGlyph* g = FindGlyph(c);
    if (!g) continue;
    Mask.SetRows(x, Y, *g);
    // Advances by the glyph plus the one-pixel gap, the same spacing PixelTextWidth counts.
    x += GlyphWidth(*g) + 1;
  }
}

QString NameInitials(const QString& Name) {
  QString version;
  QStringList words;
  // Hyphens split words as spaces do, and runs of either never yield empty parts.
  for (const QString& part : Name.split(QRegularExpression("[\\s-]+"), Qt::SkipEmptyParts)) {
    // A parenthesised part adds no word; its first letter becomes the version letter, and a later
    // such part replaces it.
    if (part.startsWith('(')) {
      for (QChar c : part)
        if (c.isLetter()) {
          version = FontLetter(c);
          break;
        }
      continue;
    }
    QString word;
    for (QChar c : part)
      if (c.isLetter()) word += c;
    if (!word.isEmpty()) words << word;
  }
  QStringList capitalised;
  for (const QString& w : words)
    if (w[0].isUpper()) capitalised << w;
  // With no capitalised word, all words are used, so a lower-case name still gets initials.
  if (capitalised.isEmpty()) capitalised = words;

  // Later words tell more apart than the first ("Mantra des Feuers", "Mantra des Frosts"),
  // so two words give the first's initial and the second's first two letters.
  const int room = version.isEmpty() ? 3 : 2;
  QString letters;
  // Examples: "Heilung" gives "Hei"; "Mantra des Feuers" gives "M" + "Fe"; "Heiliger Zorn (Luxon)"
  // has room 2 and gives "HZ" before the version "L".
  if (capitalised.size() == 1)
    letters = capitalised[0].left(room);
  else if (capitalised.size() == 2 && room == 3)
    letters = capitalised[0].left(1) + capitalised[1].left(2);
  else
    for (const QString& w : capitalised.mid(0, room)) letters += w[0];
  QString initials;
  // Upper-cases each letter and drops any the font cannot show, so "Hei" becomes "HEI" and the
  // result may hold fewer than the chosen letters.
  for (QChar c : letters)
    if (QChar f = FontLetter(c); !f.isNull()) initials += f;
  return initials + version;
}
