// The colours that stand for the professions, shared by the skill icons and the profession
// symbols so that a skill's icon and its profession's picture agree.
#pragma once

#include <QColor>

// Profession 0 (none, the common skills) to 10: warrior, ranger, monk, necromancer, mesmer,
// elementalist, assassin, ritualist, paragon, dervish. The hues lie apart around the circle.
inline QColor ProfessionColor(int Profession) {
  static const QRgb colors[11] = {
      0x8C9098, // none: neutral grey
      0xC8702A, // warrior: amber
      0x5A9E32, // ranger: leaf green
      0x4C8ED6, // monk: sky blue
      0x2E7A5C, // necromancer: deep green
      0x8A52C6, // mesmer: violet
      0xCC3A30, // elementalist: red
      0xC2448C, // assassin: magenta
      0x1FA0B0, // ritualist: cyan
      0xC9A227, // paragon: ochre
      0x5263B8, // dervish: indigo
  };
  return QColor(colors[(Profession >= 0 && Profession <= 10) ? Profession : 0]);
}
