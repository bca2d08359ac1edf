// Unit TarvilMobileConstants: every text that the program's code shows, each under its own
// name, and the lookups from campaign, skill-type and attribute codes to their short names
// and from a profession to its attributes. The texts are fixed when the program is built.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The one list of the unit's texts, in their fixed order: X(short name, value). Values are
// UTF-8; "\r\n" is a CR LF pair the message boxes show as a line break.
// clang-format off
#define TARVILMOBILECONSTANTS_TEXTS(X) \
  /* messages, progress texts, hints and labels */ \
  X(error, "Error 19: Major Problem") \
  X(errornodir, "Der Unterordner „builds“ konnte nicht erstellt werden!") \
  X(errornoiconlib, "Fertigkeitsbilder nicht vorhanden!") \
  X(errornodatabases, "Keine Fertigkeitsdatenbanken vorhanden!") \
  X(mode1, "Vertauschen") \
  X(mode2, "Kopieren") \
  X(mode1hint, "Wähle den Platz aus, mit dem du den markierten Platz tauschen möchtest.\r\n\r\n" \
    "Tippe erneut, um die Modi durchzuschalten.") \
  X(mode2hint, "Wähle den Platz aus, an den du den markierten Platz kopieren möchtest.\r\n\r\n" \
    "Tippe erneut, um zum Auswahl-Modus zurückzukehren.") \
  X(modexdelete, "Hier klicken zum Löschen") \
  X(rootdir, "Mein Gerät") \
  X(overwrite, "Möchtest du die Datei überschreiben?\r\n\r\n\r\n\r\n") \
  X(progressloadingicons, "Bilder laden...") \
  X(progressloadingskilldata, "Fertigkeitsdaten laden...") \
  X(progresslinking, "Daten verknüpfen...") \
  X(progresstraining, "Bildzugriff vorbereiten...") \
  X(progresscreating, "Neue Datei erstellen...") \
  X(progressopening, "Datei öffnen...") \
  X(progresswelcome, "Willkommen bei Tarvil mobile!") \
  X(loadinginfo, "Das Programm wird derzeit geladen.\r\nBitte habe noch ein wenig Geduld.\r\n\r\n" \
    "Copyright © 2026 Team Tarvil mobile") \
  X(quickhelp, "Markiere einen Fertigkeitsplatz durch Antippen. " \
    "Tippe dann auf „Fertigkeiten“, um eine neue Fertigkeit auszuwählen. " \
    "Tippe nochmal auf den markierten Platz, um ihn zu vertauschen oder zu kopieren.") \
  X(eliteprefix, "Elite-") \
  X(attribute, "Attr.") \
  X(titletrack, "Titel") \
  X(closeprompt, "Möchtest du Tarvil mobile wirklich schließen?\r\n\r\n\r\n\r\n") \
  /* campaign marks, by code: CampaignAbbrev */ \
  X(campaign0, "B") \
  X(campaign1, "P") \
  X(campaign2, "F") \
  X(campaign3, "N") \
  X(campaign4, "E") \
  /* skill-type names, by code: SkillTypeName */ \
  X(type0, "N/A") \
  X(type1, "Fertigk.") \
  X(type2, "Bogenangr.") \
  X(type3, "Nahkampfangr.") \
  X(type4, "Axtangr.") \
  X(type5, "Leitangr.") \
  X(type6, "Begleitangr.") \
  X(type7, "Doppelangr.") \
  X(type8, "Hammerangr.") \
  X(type9, "Sensenangr.") \
  X(type10, "Schwertangr.") \
  X(type11, "Tierangr.") \
  X(type12, "Speerangr.") \
  X(type13, "Anf.-Ruf") \
  X(type14, "Echo") \
  X(type15, "Form") \
  X(type16, "Glyphe") \
  X(type17, "Vorb.") \
  X(type18, "B.-Rit.") \
  X(type19, "N.-Rit.") \
  X(type20, "Schrei") \
  X(type21, "Siegel") \
  X(type22, "Zauber") \
  X(type23, "Verz.") \
  X(type24, "Verhex.") \
  X(type25, "Asche") \
  X(type26, "Abwehrz.") \
  X(type27, "Waffe") \
  X(type28, "Brunnen") \
  X(type29, "Haltung") \
  X(type30, "Falle") \
  X(type31, "Fernangr.") \
  X(type32, "E.-V.-Rit.") \
  /* captions of the common-skills tabs of the skill chooser */ \
  X(selcampaign2, "Factions PvE") \
  X(selcampaign3, "Nightfall PvE") \
  X(selcampaign4, "EotN PvE") \
  /* attribute names, by code (attrib_9 is -9; 26 to 28 have none): AttributeName */ \
  X(attrib_9, "Nornt.") \
  X(attrib_8, "E.-V.-T.") \
  X(attrib_7, "Deldri-T.") \
  X(attrib_6, "Asurat.") \
  X(attrib_5, "Kurzickt.") \
  X(attrib_4, "Luxont.") \
  X(attrib_3, "Lichtbringert.") \
  X(attrib_2, "Sonnenspeert.") \
  X(attrib_1, "kein") \
  X(attrib0, "SWirkung") \
  X(attrib1, "Illu") \
  X(attrib2, "Beherrsch") \
  X(attrib3, "Inspi") \
  X(attrib4, "Blut") \
  X(attrib5, "Tod") \
  X(attrib6, "SSammlung") \
  X(attrib7, "Fluch") \
  X(attrib8, "Luft") \
  X(attrib9, "Erdm.") \
  X(attrib10, "Feuer") \
  X(attrib11, "Wasser") \
  X(attrib12, "ESpeicher") \
  X(attrib13, "Heil") \
  X(attrib14, "Pein") \
  X(attrib15, "Schutz") \
  X(attrib16, "GdG") \
  X(attrib17, "Stärke") \
  X(attrib18, "Axt") \
  X(attrib19, "Hammer") \
  X(attrib20, "Schwert") \
  X(attrib21, "Taktik") \
  X(attrib22, "Tier") \
  X(attrib23, "FKenntnis") \
  X(attrib24, "Überleben") \
  X(attrib25, "Treff") \
  X(attrib29, "Dolch") \
  X(attrib30, "Tödliche") \
  X(attrib31, "Schatten") \
  X(attrib32, "Zwiesprache") \
  X(attrib33, "Wieder") \
  X(attrib34, "Kana") \
  X(attrib35, "Kritische") \
  X(attrib36, "MdH") \
  X(attrib37, "Speer") \
  X(attrib38, "Befehl") \
  X(attrib39, "Moti") \
  X(attrib40, "Führung") \
  X(attrib41, "Sense") \
  X(attrib42, "Wind") \
  X(attrib43, "Erdg.") \
  X(attrib44, "Mystik") \
  X(attrib255, "alle")

// clang-format on

namespace tarvilmobileconstants {

// Each text as a named constant: tarvilmobileconstants::error, tarvilmobileconstants::attrib_9.
// A character array, so that it passes as std::string and std::string_view alike and joins
// with "+" to a std::string.
#define TARVILMOBILECONSTANTS_CONSTANT(Name, Value) inline constexpr char Name[] = Value;
TARVILMOBILECONSTANTS_TEXTS(TARVILMOBILECONSTANTS_CONSTANT)
#undef TARVILMOBILECONSTANTS_CONSTANT

struct TNamedText {
  std::string_view Name; // "tarvilmobileconstants." followed by the short name
  std::string_view Value;
};

// The whole set in list order, so it can be listed, counted and checked.
#define TARVILMOBILECONSTANTS_ENTRY(Name, Value)                                                   \
  TNamedText{"tarvilmobileconstants." #Name, std::string_view(Name, std::size(Name) - 1)},
inline constexpr auto Texts =
    std::to_array<TNamedText>({TARVILMOBILECONSTANTS_TEXTS(TARVILMOBILECONSTANTS_ENTRY)});
#undef TARVILMOBILECONSTANTS_ENTRY

} // namespace tarvilmobileconstants

#undef TARVILMOBILECONSTANTS_TEXTS

// Attribute codes of a profession's chooser tabs: elements 1 to 7; element 0 is not used.
using TAttributeList = std::array<std::int16_t, 8>;

// Campaign code 0 to 4 to its one-letter mark; any other code gives the empty text.
std::string CampaignAbbrev(std::int32_t Code);
// Skill-type code 0 to 32 to its short name; any other code gives the empty text.
std::string SkillTypeName(std::int32_t Code);
// Attribute code -9 to 25, 29 to 44 or 255 to its short name; any other code gives the
// empty text.
std::string AttributeName(std::int32_t Code);
// Writes elements 1 to 7 of List for professions 1 to 10: the profession's attributes, then
// -1 (none) and 255 (all), filled up with -1. Element 0 is never written, and any other
// profession leaves List as it was.
void ProfessionAttributeList(std::uint8_t Profession, TAttributeList& List);
