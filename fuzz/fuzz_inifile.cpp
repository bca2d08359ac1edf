// The settings file on any bytes: it opens, reads a few keys, writes one and reads back.
// The written key gives what was written (as far as one line holds it), every other key keeps
// its value, and a fresh object on the stored file reads the same as the one that wrote it.
//   Input: one byte choosing the key to write, the value up to the first LF, then the file.
#include "platform/rtl/classes.h"
#include "platform/rtl/inifiles.h"
#include "platform/rtl/sysutils.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// A folder of its own in memory where possible (every write renames a temporary file), removed
// with its file when the run ends.
struct TFolder {
  std::string Path =
      (DirectoryExists("/dev/shm") ? std::string("/dev/shm") : "/tmp") + "/tarvil-fuzz-ini-XXXXXX";
  TFolder() {
    if (!::mkdtemp(Path.data())) std::abort();
  }
  ~TFolder() {
    DeleteFile(File());
    ::rmdir(Path.c_str());
  }
  std::string File() const { return Path + "/trvl-mbl.ini"; }
};

using TKey = std::pair<std::string, std::string>; // section, key

// The keys the program uses, spelled as it does and otherwise, and one it does not know;
// each of them may be the one written.
const std::array<TKey, 5> KnownKeys = {{{"General", "SkillDB"},
                                        {"Device", "HighRes"},
                                        {"Device", "High"},
                                        {"device", "HIGH"},
                                        {"Extra", "Key"}}};

std::string_view Trim(std::string_view S) {
  while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) S.remove_prefix(1);
  while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) S.remove_suffix(1);
  return S;
}

// Keys that the file seems to hold, found the plain way: "[Section]" lines and "Key=" lines.
std::vector<TKey> KeysIn(std::string_view File) {
  std::vector<TKey> keys;
  std::string section;
  for (std::string_view line : SplitLines(File)) {
    line = Trim(line);
    if (line.starts_with('[') && line.find(']') != std::string_view::npos) {
      section = Trim(line.substr(1, line.find(']') - 1));
    } else if (auto eq = line.find('='); eq != std::string_view::npos && keys.size() < 16) {
      keys.emplace_back(section, Trim(line.substr(0, eq)));
    }
  }
  return keys;
}

bool Same(const TKey& A, const TKey& B) {
  return SameText(A.first, B.first) && SameText(A.second, B.second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  static const TFolder Folder;
  const std::string Path = Folder.File();
  if (Size < 1) return 0;
  std::string_view input(reinterpret_cast<const char*>(Data), Size);
  const TKey& written = KnownKeys[static_cast<std::uint8_t>(input[0]) % KnownKeys.size()];
  input.remove_prefix(1);
  const std::size_t lf = input.find('\n');
  const std::string value(input.substr(0, lf));
  const std::string_view file = lf == std::string_view::npos ? "" : input.substr(lf + 1);
  WriteFileAtomically(Path, file);

  TIniFile ini(Path);
  std::vector<TKey> keys(KnownKeys.begin(), KnownKeys.end());
  for (TKey& key : KeysIn(file)) keys.push_back(std::move(key));
  const std::string Missing = "\x01missing";
  std::vector<std::string> before;
  for (const TKey& key : keys) before.push_back(ini.ReadString(key.first, key.second, Missing));

  ini.WriteString(written.first, written.second, value);

  // What a reader gets back of the value: up to its first NUL or line break, trimmed.
  std::string_view expected = value;
  expected = Trim(expected.substr(0, expected.find_first_of(std::string_view("\0\r\n", 3))));
  TIniFile stored(Path);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string now = ini.ReadString(keys[i].first, keys[i].second, Missing);
    const bool isWritten = Same(keys[i], written);
    if (isWritten && now != expected) std::abort();
    if (!isWritten && now != before[i]) std::abort();
    if (stored.ReadString(keys[i].first, keys[i].second, Missing) != now) std::abort();
  }
  return 0;
}
