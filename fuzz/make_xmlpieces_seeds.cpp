// Makes the seeds and the dictionary of fuzz_xmlpieces from the XML seeds and dictionaries of
// the other targets, so that it starts from whole documents of every kind the scanner meets:
//   make_xmlpieces_seeds SEED_FOLDER DICTIONARY DICT... -- DOCUMENT...
// Each document becomes seeds with CR LF, LF and CR lines, and with CR lines followed by a run
// of CR-only blank lines longer than any piece and a word after the root: as it is and, when it
// is UTF-8, in UTF-16 little-endian and big-endian, with a byte-order mark and without one, its
// declaration naming "UTF-16". With CR LF lines its UTF-16 forms also declare the one-byte
// encodings "windows-1252" and "ASCII", which the scanner refuses there. A document in UTF-16
// already is taken as it is. Every seed starts with the two bytes the target reads first, the
// piece size and the content limit. The dictionary holds every entry of the given ones, in UTF-16
// too.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const std::string& Message) {
  std::fprintf(stderr, "make_xmlpieces_seeds: %s\n", Message.c_str());
  std::exit(1);
}

std::string ReadAll(const fs::path& Path) {
  std::ifstream In(Path, std::ios::binary);
  if (!In) Fail("cannot read " + Path.string());
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& Path, std::string_view Bytes) {
  std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), std::streamsize(Bytes.size()));
  if (!Out) Fail("cannot write " + Path.string());
}

// The code points of Text; nothing when it is no UTF-8 (a seed in Windows-1252).
std::optional<std::u32string> DecodeUtf8(std::string_view Text) {
  std::u32string Out;
  for (std::size_t i = 0; i < Text.size();) {
    const auto Lead = static_cast<unsigned char>(Text[i]);
    const std::size_t Length = Lead < 0x80   ? 1
                               : Lead < 0xC2 ? 0
                               : Lead < 0xE0 ? 2
                               : Lead < 0xF0 ? 3
                               : Lead < 0xF5 ? 4
                                             : 0;
    if (Length == 0 || i + Length > Text.size()) return std::nullopt;
    char32_t C = Length == 1 ? Lead : Lead & (0x7F >> Length);
    for (std::size_t k = 1; k < Length; ++k) {
      if ((Text[i + k] & 0xC0) != 0x80) return std::nullopt;
      C = C << 6 | (Text[i + k] & 0x3F);
    }
    Out += C;
    i += Length;
  }
  return Out;
}

// Whether the document is UTF-16 already, as expat tells it from its first two bytes.
bool IsUtf16(std::string_view Text) {
  return Text.size() >= 2 && (Text[0] == 0 || Text[1] == 0 || Text.starts_with("\xFF\xFE") ||
                              Text.starts_with("\xFE\xFF"));
}

std::string Utf16(std::u32string_view Text, bool BigEndian) {
  std::string Out;
  auto Unit = [&](char16_t U) {
    const char High = char(U >> 8), Low = char(U & 0xFF);
    Out += BigEndian ? std::string{High, Low} : std::string{Low, High};
  };
  for (char32_t C : Text) {
    if (C < 0x10000) {
      Unit(char16_t(C));
    } else {
      Unit(char16_t(0xD800 + ((C - 0x10000) >> 10)));
      Unit(char16_t(0xDC00 + ((C - 0x10000) & 0x3FF)));
    }
  }
  return Out;
}

// Text with every line ending (CR LF, CR or LF) written as End.
std::string WithLineEnds(std::string_view Text, std::string_view End) {
  std::string Out;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r' || Text[i] == '\n') {
      if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      Out += End;
    } else {
      Out += Text[i];
    }
  }
  return Out;
}

// The document with its declaration's encoding named Encoding ("UTF-16", which a UTF-16
// document must declare if it declares one); nothing when it declares none.
std::optional<std::string> Declared(std::string Text, std::string_view Encoding) {
  if (!Text.starts_with("<?xml")) return std::nullopt;
  const std::size_t End = Text.find("?>");
  const std::size_t At = Text.find("encoding=", 0);
  if (At == std::string::npos || At > End) return std::nullopt;
  const std::size_t Open = At + 9, Close = Text.find(Text[Open], Open + 1);
  return Text.replace(Open + 1, Close - Open - 1, Encoding);
}

// The entries of a libFuzzer dictionary: one quoted string a line, with \\, \" and \xNN.
std::vector<std::string> DictionaryEntries(const std::string& Text) {
  std::vector<std::string> Entries;
  std::size_t LineStart = 0;
  while (LineStart < Text.size()) {
    std::size_t LineEnd = Text.find('\n', LineStart);
    if (LineEnd == std::string::npos) LineEnd = Text.size();
    const std::string_view Line(Text.data() + LineStart, LineEnd - LineStart);
    LineStart = LineEnd + 1;
    const std::size_t Open = Line.find('"'), Close = Line.rfind('"');
    if (Line.starts_with('#') || Open == std::string_view::npos || Close == Open) continue;
    std::string Entry;
    for (std::size_t i = Open + 1; i < Close; ++i) {
      if (Line[i] != '\\') {
        Entry += Line[i];
      } else if (Line[i + 1] == 'x') {
        Entry += char(std::stoi(std::string(Line.substr(i + 2, 2)), nullptr, 16));
        i += 3;
      } else {
        Entry += Line[++i];
      }
    }
    Entries.push_back(Entry);
  }
  return Entries;
}

std::string Quoted(std::string_view Bytes) {
  std::string Out = "\"";
  for (char C : Bytes) {
    const auto B = static_cast<unsigned char>(C);
    if (B >= 0x20 && B < 0x7F && C != '"' && C != '\\') {
      Out += C;
    } else {
      char Hex[5];
      std::snprintf(Hex, sizeof Hex, "\\x%02X", B);
      Out += Hex;
    }
  }
  return Out + "\"";
}

} // namespace

int main(int argc, char** argv) {
  if (argc < 4) Fail("usage: SEED_FOLDER DICTIONARY DICT... -- DOCUMENT...");
  const fs::path SeedFolder = argv[1], DictionaryPath = argv[2];
  int Arg = 3;
  std::string Dictionary;
  for (; Arg < argc && std::string_view(argv[Arg]) != "--"; ++Arg) {
    for (const std::string& Entry : DictionaryEntries(ReadAll(argv[Arg]))) {
      Dictionary += Quoted(Entry) + "\n";
      const std::optional<std::u32string> Points = DecodeUtf8(Entry);
      for (bool Big : {false, true})
        if (std::string Wide = Points ? Utf16(*Points, Big) : "";
            !Wide.empty() && Wide.size() <= 64)
          Dictionary += Quoted(Wide) + "\n"; // libFuzzer takes entries of up to 64 bytes
    }
  }
  for (std::string_view Entry : {"UTF-16", "\xFF\xFE", "\xFE\xFF", "\r\n", "\r"})
    Dictionary += Quoted(Entry) + "\n";
  WriteAll(DictionaryPath, Dictionary);

  fs::remove_all(SeedFolder);
  fs::create_directories(SeedFolder);
  int Count = 0;
  for (++Arg; Arg < argc; ++Arg) {
    const fs::path Source = argv[Arg];
    const std::string Text = ReadAll(Source);
    auto Write = [&](std::string_view Variant, std::string_view Bytes) {
      // Pieces of 64 bytes (shorter than many lines) and of 256; contents up to 255 bytes.
      const char Piece = char(Count++ % 2 == 0 ? 63 : 255);
      WriteAll(SeedFolder / (Source.stem().string() + "-" + std::string(Variant) +
                             Source.extension().string()),
               std::string{Piece, char(255)} + std::string(Bytes));
    };
    // A UTF-16 seed is taken as it is: its line ends are not bytes of their own.
    if (IsUtf16(Text)) {
      Write("as-is", Text);
      continue;
    }
    // The target's pieces are at most 256 bytes: a longer run of CR-only lines once ended a
    // piece inside the word after it, which a control character ends (expat reads a word cut
    // before it as a whole one).
    const std::string BlankRun = std::string(300, '\r') + "word\xC4\x8A\x01";
    const struct {
      const char* Name;
      std::string Lines;
      std::vector<std::string_view> Encodings; // declared in UTF-16
    } Variants[] = {
        {"crlf", WithLineEnds(Text, "\r\n"), {"UTF-16", "windows-1252", "ASCII"}},
        {"lf", WithLineEnds(Text, "\n"), {"UTF-16"}},
        {"cr", WithLineEnds(Text, "\r"), {"UTF-16"}},
        {"cr-blankrun", WithLineEnds(Text, "\r") + BlankRun, {"UTF-16"}},
    };
    for (const auto& Variant : Variants) {
      Write(std::string(Variant.Name) + "-8bit", Variant.Lines);
      for (const std::string_view Encoding : Variant.Encodings) {
        // A document that declares no encoding is UTF-16 as it stands.
        const std::optional<std::string> Lines = Declared(Variant.Lines, Encoding);
        if (!Lines && Encoding != "UTF-16") continue;
        // Only UTF-8 says which characters the document holds; a Windows-1252 one stays 8-bit.
        const std::optional<std::u32string> Points = DecodeUtf8(Lines ? *Lines : Variant.Lines);
        if (!Points) break;
        std::string Name = Variant.Name;
        if (Encoding != "UTF-16") Name += "-" + std::string(Encoding);
        const std::string Little = Utf16(*Points, false), Big = Utf16(*Points, true);
        Write(Name + "-utf16le-bom", "\xFF\xFE" + Little);
        Write(Name + "-utf16be-bom", "\xFE\xFF" + Big);
        Write(Name + "-utf16le", Little);
        Write(Name + "-utf16be", Big);
      }
    }
  }
  std::printf("make_xmlpieces_seeds: %d seeds in %s\n", Count, SeedFolder.string().c_str());
  return 0;
}
