// kvrc - the resource compiler. It turns a resource script into C++ source that
// holds the files the script names and registers them, when the module it is
// linked into (program or shared library) is loaded, with the library's
// resource list (Resources.h).
//
//   kvrc [--profile 16|32] SCRIPT.rc OUT.cpp DEPFILE
//
// A script has one resource a line, NAME TYPE "file"; file names are relative
// to the script's folder; '#' starts a comment. Pictures (.pix) and package
// information (.pkg) are compiled from their sources (Compile.h), the latter
// for the profile given (32 unless told); other files are taken as they
// stand. The depfile (make syntax) names the script and every file it reads,
// so that editing one rebuilds OUT.cpp. Errors are printed as SCRIPT:LINE:
// message and end the program with status 1, leaving no output behind.
#include "CommandLine.h"
#include "Compile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One parsed script line on its way through the program: TLineParser fills it, ReadScript checks
// it for duplicates, Generate embeds the bytes of File and DepFile lists that path. Line is the
// script line, counted from 1, kept so that a fault found long after parsing can still be reported
// against it.
struct TResourceItem {
  std::string Name, Type;
  fs::path File;
  int Line = 0;
};

// Thrown by parsing, reading and compiling alike and caught once in main, which puts the script's
// name in front. Line is therefore a line of the script, even when the fault lies in a file it
// names.
struct TScriptError {
  int Line;
  std::string Message;
};

bool IsBlank(char C) {
  return C == ' ' || C == '\t';
}

// Compares without regard to case. The casts matter because std::tolower is undefined for negative
// values, which a plain char above 127 can be.
bool SameName(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(A[i])) !=
        std::tolower(static_cast<unsigned char>(B[i])))
      return false;
  return true;
}

// Names and types are words of letters, digits, '_', '.' and '-', so they go
// into the generated source without escaping.
bool IsNameChar(char C) {
  return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
         C == '.' || C == '-';
}

// Parses a single line with one cursor, FPos, that only moves forward, so the order of calls in
// Parse is the grammar. It holds a view, not a copy: the text must outlive the parser.
class TLineParser {
public:
  TLineParser(std::string_view Text, int Line) : FText(Text), FLine(Line) {}

  // The resource on this line, or nothing for a blank or comment line.
  std::optional<TResourceItem> Parse(const fs::path& Folder) {
    SkipBlanks();
    if (AtEnd()) return std::nullopt;
    TResourceItem item;
    item.Line = FLine;
    item.Name = Word("resource name");
    item.Type = Word("resource type");
    SkipBlanks();
    if (FPos == FText.size() || FText[FPos] != '"') Fail("expected a file name in double quotes");
    // The name runs to the next quote, with no escapes, so it cannot contain a quote, but blanks
    // and '#' are plain characters in it. In LOGO BITMAP "a#1.bmp" # old, the file is a#1.bmp and
    // the rest is a comment.
    const std::size_t close = FText.find('"', FPos + 1);
    if (close == std::string_view::npos) Fail("unterminated file name");
    const std::string file(FText.substr(FPos + 1, close - FPos - 1));
    FPos = close + 1;
    SkipBlanks();
    if (!AtEnd()) Fail("unexpected text after the file name");
    if (file.empty()) Fail("empty file name");
    const fs::path relative(file);
    if (relative.is_absolute()) Fail("file name must be relative to the script: " + file);
    // Normalising works on the text alone: /p/res with ../img/a.pix gives /p/img/a.pix. Whether
    // the file exists is first tested in ReadFile.
    item.File = (Folder / relative).lexically_normal();
    return item;
  }

private:
  [[noreturn]] void Fail(std::string Message) { throw TScriptError{FLine, std::move(Message)}; }
  void SkipBlanks() {
    while (FPos < FText.size() && IsBlank(FText[FPos]))
      ++FPos;
  }
  // '#' counts as the end only where a token could start, since this is asked after SkipBlanks.
  bool AtEnd() const { return FPos == FText.size() || FText[FPos] == '#'; }
  std::string Word(const char* What) {
    SkipBlanks();
    const std::size_t start = FPos;
    // A quote ends a word too, so the blank before the file name may be left out. '#' does not end
    // one: A#B is read whole and then refused as invalid.
    while (FPos < FText.size() && !IsBlank(FText[FPos]) && FText[FPos] != '"')
      ++FPos;
    const std::string_view word = FText.substr(start, FPos - start);
    // A leading '#' means that a comment began where a word was due, so it is reported as a
    // missing word, not an invalid one.
    if (word.empty() || word[0] == '#') Fail(std::string("expected a ") + What);
    for (char c : word)
      if (!IsNameChar(c)) Fail(std::string("invalid ") + What + " '" + std::string(word) + "'");
    return std::string(word);
  }

  std::string_view FText;
  int FLine;
  std::size_t FPos = 0;
};

std::vector<TResourceItem> ReadScript(std::istream& In, const fs::path& Folder) {
  std::vector<TResourceItem> items;
  std::string text;
  for (int line = 1; std::getline(In, text); ++line) {
    // getline leaves the '\r' of a CRLF ending where line ends are not translated. IsBlank does
    // not accept it, so it would count as text after the file name, and an empty line would fail
    // as a bad name.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::optional<TResourceItem> item = TLineParser(text, line).Parse(Folder);
    if (!item) continue;
    // Name and type together form the key, so one name may appear under several types.
    for (const TResourceItem& earlier : items)
      if (SameName(earlier.Name, item->Name) && SameName(earlier.Type, item->Type))
        throw TScriptError{line, "duplicate resource " + item->Name + " " + item->Type +
                                     " (first on line " + std::to_string(earlier.Line) + ")"};
    items.push_back(std::move(*item));
  }
  return items;
}

std::vector<unsigned char> ReadFile(const TResourceItem& Item) {
  std::error_code ec;
  std::ifstream in;
  // Only regular files are opened, because on some systems opening a directory succeeds and fails
  // only on reading.
  if (fs::is_regular_file(Item.File, ec)) in.open(Item.File, std::ios::binary);
  if (!in.is_open()) throw TScriptError{Item.Line, "cannot read file " + Item.File.string()};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The resource's bytes: the file compiled when it is a source, else as it is.
std::vector<unsigned char> ResourceData(const TResourceItem& Item, int Profile) {
  std::vector<unsigned char> data = ReadFile(Item);
  // The extension is matched exactly, case included: logo.pix is compiled, logo.PIX is embedded as
  // it stands.
  const std::string ext = Item.File.extension().string();
  if (ext != ".pix" && ext != ".pkg") return data;
  const std::string text(data.begin(), data.end());
  try {
    return ext == ".pix" ? CompilePicture(text) : CompilePackageInfo(text, Profile);
  } catch (const TSourceError& e) {
    // Moves the fault to the script's line and keeps the source's own position in the message, as
    // in app.rc:4: logo.pix:3: message.
    throw TScriptError{Item.Line, Item.File.filename().string() + ":" + std::to_string(e.Line) +
                                      ": " + e.Message};
  }
}

// Builds the whole text in memory and reads every resource on the way, so a ScriptError from any
// of them comes before main writes anything. Arrays are numbered Data0, Data1 and so on because
// resource names may hold '.' and '-', which no C++ identifier can.
std::string Generate(const std::string& ScriptName, const std::vector<TResourceItem>& Items,
                     int Profile) {
  std::ostringstream out;
  out << "// Generated by kvrc from " << ScriptName << "; edits are lost on the next build.\n"
      << "#include \"Resources.h\"\n\n#include <iterator>\n";
  // C++ has no zero-length arrays, so a script without resources yields no table and no registrar.
  if (Items.empty()) return out.str();
  out << "\nnamespace {\n\n";
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const std::vector<unsigned char> data = ResourceData(Items[i], Profile);
    // An empty file still needs an array of one element, which the empty braces set to zero. SizeN
    // keeps the true length, 0.
    out << "// " << Items[i].Name << " " << Items[i].Type << "\n"
        << "const unsigned char Data" << i << "[" << std::max<std::size_t>(data.size(), 1)
        << "] = {";
    for (std::size_t b = 0; b < data.size(); ++b) {
      char hex[8];
      // Five characters and the terminator, as in 0x0a, fit the buffer of 8.
      std::snprintf(hex, sizeof hex, "0x%02x,", data[b]);
      out << (b % 16 == 0 ? "\n    " : " ") << hex;
    }
    out << "\n};\nconstexpr std::size_t Size" << i << " = " << data.size() << ";\n\n";
  }
  out << "const TResourceEntry Entries[] = {\n";
  for (std::size_t i = 0; i < Items.size(); ++i)
    out << "    {\"" << Items[i].Name << "\", \"" << Items[i].Type << "\", Data" << i << ", Size"
        << i << "},\n";
  // The registrar is a static object: its constructor runs when the module loads and its
  // destructor when it unloads, so the entries are withdrawn before their memory goes.
  out << "};\n\n"
      << "// The resources belong to the module this file is linked into for as long\n"
      << "// as that module is loaded.\n"
      << "struct TRegistrar {\n"
      << "  TRegistrar() { RegisterModuleResources(ModuleOf(Entries), Entries, "
         "std::size(Entries)); }\n"
      << "  ~TRegistrar() { UnregisterModuleResources(ModuleOf(Entries), Entries); }\n"
      << "};\n"
      << "const TRegistrar Registrar;\n\n"
      << "} // namespace\n";
  return out.str();
}

// A path in make syntax.
std::string MakePath(const fs::path& Path) {
  std::string out;
  for (char c : Path.string()) {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}

std::string DepFile(const fs::path& Output, const fs::path& Script,
                    const std::vector<TResourceItem>& Items) {
  std::string out = MakePath(Output) + ": \\\n  " + MakePath(Script);
  for (const TResourceItem& item : Items)
    out += " \\\n  " + MakePath(item.File);
  return out + "\n";
}

// Writes through a temporary file so that a failed run leaves nothing half-written.
bool WriteFile(const fs::path& Path, const std::string& Text) {
  // The temporary file sits beside the target, so the rename stays within one folder and replaces
  // the old file in one step.
  const fs::path temp = Path.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, which Windows may refuse for an open
    // file. The flush brings out write errors while they can still be returned.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!(out << Text) || !out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, Path, ec);
  return !ec;
}

} // namespace

int main(int argc, char** argv) {
  const char* const usage = "usage: kvrc [--profile 16|32] SCRIPT.rc OUT.cpp DEPFILE\n";
  int profile = 32;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      std::cout << usage
                << "Compiles a resource script (one resource a line: NAME TYPE \"file\") into C++\n"
                   "source that registers the files it names when its module is loaded, and\n"
                   "writes a make depfile naming every file read.\n"
                   "  --profile 16|32  the build profile of package information (32 unless told)\n"
                   "  --help, -h       show this text\n"
                   "  --version        show the version and the build profile\n";
      return 0;
    }
    if (a == "--version") {
      std::cout << VersionLine("kvrc") << '\n';
      return 0;
    }
    if (a == "--profile") {
      if (i + 1 >= argc) return UsageError("kvrc", "--profile needs 16 or 32", usage);
      const std::string_view value = argv[++i];
      if (value != "16" && value != "32")
        return UsageError("kvrc", "--profile takes 16 or 32, not " + std::string(value), usage);
      profile = value == "16" ? 16 : 32;
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("kvrc", "unknown option " + std::string(a), usage);
    } else {
      files.emplace_back(a);
    }
  }
  if (files.size() != 3)
    return UsageError("kvrc",
                      files.size() < 3 ? "expected SCRIPT.rc OUT.cpp DEPFILE"
                                       : "unexpected argument " + files[3],
                      usage);
  const std::string& scriptArg = files[0];
  // Absolute paths make the script's folder, and so each resource path and depfile entry,
  // independent of the directory the program was started in.
  const fs::path script = fs::absolute(scriptArg).lexically_normal();
  const fs::path output = fs::absolute(files[1]).lexically_normal();
  std::error_code ec;
  std::ifstream in;
  if (!fs::is_directory(script, ec)) in.open(script);
  if (!in.is_open()) {
    const int error = errno;
    std::cerr << "kvrc: cannot open the script " << scriptArg << ": "
              << (fs::is_directory(script, ec) ? "it is a directory" : std::strerror(error))
              << "\n";
    return 1;
  }
  try {
    const std::vector<TResourceItem> items = ReadScript(in, script.parent_path());
    const std::string source = Generate(script.filename().string(), items, profile);
    // The depfile comes second and is skipped when the output could not be written.
    if (!WriteFile(output, source) || !WriteFile(files[2], DepFile(output, script, items))) {
      std::cerr << "kvrc: cannot write " << output.string() << "\n";
      return 1;
    }
  } catch (const TScriptError& e) {
    std::cerr << scriptArg << ":" << e.Line << ": " << e.Message << "\n";
    return 1;
  }
  return 0;
}
