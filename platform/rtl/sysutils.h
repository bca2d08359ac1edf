// Exceptions and file, path and environment functions of the run-time library.
// Paths use the host's "/" where the device used "\"; the root folder is "/".
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

// Base of every error the run-time library and the component layer raise; its message is
// what the application object's error box shows.
class Exception : public std::exception {
public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const std::string& Message() const noexcept { return FMessage; }
  const char* what() const noexcept override { return FMessage.c_str(); }

private:
  std::string FMessage;
};

// A text that is no integer: "\"x\" is an invalid integer".
class EConvertError : public Exception {
  using Exception::Exception;
};
// A list index outside the list: "List index (3) out of bounds".
class EStringListError : public Exception {
  using Exception::Exception;
};
// A file that cannot be opened for reading: "Unable to open file \"path\"".
class EFOpenError : public Exception {
  using Exception::Exception;
};
// A file that cannot be created or written: "Unable to create file \"path\"".
class EFCreateError : public Exception {
  using Exception::Exception;
};
// A resource that is not in the resource list.
class EResNotFound : public Exception {
  using Exception::Exception;
};
// A call of the operating system that failed, with the system's error code.
class EOSError : public Exception {
public:
  EOSError(std::string Message, int ErrorCode)
      : Exception(std::move(Message)), ErrorCode(ErrorCode) {}
  int ErrorCode;
};

// True when Path names an existing file that is not a folder.
bool FileExists(const std::string& Path);
// True when Path names a regular file or a link to one: what the folder listing counts as a
// file and the readers read (no folder, FIFO, device or socket).
bool RegularFileExists(const std::string& Path);
// True when Path names an existing folder.
bool DirectoryExists(const std::string& Path);
// Calls Found with the name (its own bytes, whatever their encoding) of each sub-folder and
// regular file of Folder, a link standing for what it names, in the order the system keeps
// them, in one pass: the entry's type comes with the folder read, and only where it does not
// (a link, or a file system that does not say) is the entry asked for. "." and "..", dangling
// links, FIFOs, devices and sockets are left out. A folder that cannot be read has no entries.
void ForEachFolderEntry(const std::string& Folder,
                        const std::function<void(std::string_view Name, bool IsFolder)>& Found);
// Creates one folder level; false when that fails (also when something of that name exists).
bool CreateDir(const std::string& Path);
// Deletes a file; false when that fails.
bool DeleteFile(const std::string& Path);

// True when A and B are the same text but for the letter case of "A" to "Z"; other bytes
// compare as they are.
bool SameText(std::string_view A, std::string_view B);

// The folder part of Path, up to and including its last "/" (empty when it has none).
std::string ExtractFilePath(const std::string& Path);
// The last name of Path, after its last "/".
std::string ExtractFileName(const std::string& Path);
// FileName with its extension (from the last "." of its last name on) replaced by Extension,
// or Extension appended when the name has none; a name that starts with its only "." has no
// extension (".ini" stays a name).
std::string ChangeFileExt(const std::string& FileName, std::string_view Extension);
std::string IncludeTrailingPathDelimiter(const std::string& Path);
std::string ExcludeTrailingPathDelimiter(const std::string& Path);

// The whole file's bytes; raises EFOpenError when it cannot be opened or read. Only regular
// files are read: a FIFO, a device or a socket is refused at once, before anything blocks.
std::string ReadFileBytes(const std::string& Path);

// A regular file open for reading piece by piece, for readers that need not hold it whole.
// Opening refuses what ReadFileBytes refuses, with the same EFOpenError.
class TFileReader {
public:
  explicit TFileReader(const std::string& Path);
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  ~TFileReader();
  // The file's size when it was opened.
  std::uint64_t Size() const { return FSize; }
  // Reads up to Count bytes from Offset into Buffer; fewer only at the file's end. Raises
  // EFOpenError when the read fails.
  std::size_t ReadAt(std::uint64_t Offset, char* Buffer, std::size_t Count);
  // Appends what follows the first Bytes.size() bytes, to the file's end as it is now.
  void ReadToEnd(std::string& Bytes);

private:
  std::string FPath;
  int FHandle = -1;
  std::uint64_t FSize = 0;
};
// Replaces the file with Bytes as a whole: writes a temporary file in the same folder,
// flushes it to disk and renames it over the file. A symbolic link stays and the file it
// points to is replaced; the replaced file keeps its permission bits (and its owner where the
// system allows). A target that is no regular file, or that this process may not write, is
// refused as a plain overwrite would be. When anything fails the previous file is untouched,
// the temporary file is removed and EFCreateError names Path.
void WriteFileAtomically(const std::string& Path, std::string_view Bytes);
// Writes Bytes into a new file of Folder named Prefix, six random characters and Suffix,
// created exclusively (an existing file or link is never opened) and readable only by its
// owner; returns its path. When anything fails no file is left and EFCreateError names the
// path (with "XXXXXX" for the random characters when no name could be taken).
std::string WriteNewFile(const std::string& Folder, std::string_view Prefix,
                         std::string_view Suffix, std::string_view Bytes);

// The value of an environment variable, empty when it is not set.
std::string GetEnvironmentVariable(const std::string& Name);
// Milliseconds since some fixed moment, for seeding the random generator.
std::uint64_t GetTickCount64();

// Integer reading: blanks and tabs before the number are skipped, then an optional sign, then
// decimal digits and nothing after them; the value fits in signed 32 bits. The empty text is
// no integer.
// Inline: the file readers run every integer column through it.
inline bool TryStrToInt(std::string_view S, std::int32_t& Value) {
  std::size_t i = 0;
  while (i < S.size() && (S[i] == ' ' || S[i] == '\t')) ++i;
  bool negative = false;
  if (i < S.size() && (S[i] == '+' || S[i] == '-')) negative = S[i++] == '-';
  if (i == S.size()) return false;
  // Accumulate as a negative number so that -2147483648 fits on the way.
  std::int64_t v = 0;
  for (; i < S.size(); ++i) {
    unsigned d = static_cast<unsigned char>(S[i]) - unsigned('0');
    if (d > 9) return false;
    v = v * 10 - d;
    if (v < INT32_MIN) return false;
  }
  if (!negative && v == INT32_MIN) return false;
  Value = static_cast<std::int32_t>(negative ? v : -v);
  return true;
}

// As TryStrToInt; raises EConvertError "\"S\" is an invalid integer" instead of failing, with S
// quoted as QuotedValue quotes it.
std::int32_t StrToInt(std::string_view S);

// True when Text is well-formed UTF-8 throughout: every sequence complete, none overlong, no
// surrogate and nothing past U+10FFFF. A name from another system that is not (a Latin-1
// "Ren\xE9") is shown with replacement characters and must be kept by its bytes.
bool IsUTF8(std::string_view Text);

// How many characters of a value a message quotes.
constexpr std::size_t QuotedValueLength = 60;
// Value in double quotes, for a message that names a value from a file or from outside: its
// first QuotedValueLength characters, then "…" when there is more, so that a value of any size
// gives a short message. A character is a complete, well-formed UTF-8 sequence, which the cut
// never splits, or else a single byte: a Windows-1252 byte from a database is one character
// there, as each shows as one sign in the error box. The bytes are quoted as they are.
std::string QuotedValue(std::string_view Value);
