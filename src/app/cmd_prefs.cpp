// tracklayer prefs: reads and writes the preference store from the shell, for
// inspecting and preparing saved games.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "app/command.h"
#include "platform/core/float_text.h"
#include "platform/core/json_text_io.h"
#include "platform/prefs/preference_store.h"
#include "platform/prefs/prefs.h"

namespace app {

namespace {

// Splits the arguments into leading options and one command, and parses that command in full into
// a Command before the store is opened, so a wrong operand count or a bad number leaves the store
// untouched. RunPrefs then opens the store and passes both to Execute, which does the work and
// picks the exit code. Values go to stdout and complaints to stderr. A PrefsError becomes exit
// code 1 here, while a UsageError passes on to the caller.
const char* kPrefsUsage =
    "usage: tracklayer prefs [--prefs FILE] COMMAND\n"
    "\n"
    "commands:\n"
    "  get KEY                          print the value of KEY (exit 1 when absent)\n"
    "  set KEY int|float|string VALUE   store VALUE under KEY with that type\n"
    "  delete KEY                       remove KEY (exit 1 when absent)\n"
    "  dump                             print all entries as one JSON object\n"
    "  erase-all                        remove every entry\n"
    "\n"
    "options:\n"
    "  --prefs FILE  the store to use (default: prefs.sqlite3 in the per-user data folder)\n"
    "  --help        show this text\n";

[[noreturn]] void Usage(const std::string& message) {
  throw UsageError{message + " (see 'tracklayer prefs --help')"};
}

// Shortest text that reads back as the same float.
std::string FloatText(float value) { return eng::ShortestText(value); }

// JSON numbers are doubles: take the double nearest the float's shortest text,
// so 0.1f dumps as 0.1 rather than 0.10000000149011612.
double FloatForJson(float value) { return std::strtod(FloatText(value).c_str(), nullptr); }

// The whole text has to be the number. For "12abc" from_chars reads 12 and stops at 'a', so ptr
// differs from end; for "2147483648" it reports out of range through ec. Empty text, a leading
// space and a leading '+' fail as well.
bool ParseWhole(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end;
}

// The eng:: qualifier is needed: without it this overload would pick itself and recurse without
// end.
bool ParseWhole(const std::string& text, float& value) { return eng::ParseWhole(text, value); }

// Writes by length, so a stored value with a NUL byte or a '%' comes out unchanged.
void Print(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

// Only set fills the typed fields, and type tells which one counts. A string value stays in
// operands[2].
struct Command {
  std::string name;
  Args operands;
  // Parsed value for set, checked before the store is touched.
  eng::PrefType type = eng::PrefType::Int;
  int intValue = 0;
  float floatValue = 0.0f;
};

// The count must match exactly; code after this call indexes operands without checking again.
void CheckOperands(const Command& command, size_t count, const char* form) {
  if (command.operands.size() != count) Usage("'" + command.name + "' takes " + form);
}

Command ParseCommand(const std::string& name, Args operands) {
  Command command{name, std::move(operands)};
  if (name == "get" || name == "delete") {
    CheckOperands(command, 1, "KEY");
  } else if (name == "dump" || name == "erase-all") {
    CheckOperands(command, 0, "no arguments");
  } else if (name == "set") {
    CheckOperands(command, 3, "KEY int|float|string VALUE");
    // These refer to command.operands because the parameter was moved from above.
    const std::string& type = command.operands[1];
    const std::string& value = command.operands[2];
    if (type == "int") {
      command.type = eng::PrefType::Int;
      if (!ParseWhole(value, command.intValue)) Usage("'" + value + "' is not a 32-bit integer");
    } else if (type == "float") {
      command.type = eng::PrefType::Float;
      // The isfinite test keeps infinity and NaN out of the store; JSON, which dump prints, has no
      // number for either.
      if (!ParseWhole(value, command.floatValue) || !std::isfinite(command.floatValue)) {
        Usage("'" + value + "' is not a finite float");
      }
    } else if (type == "string") {
      command.type = eng::PrefType::String;
    } else {
      Usage("unknown type '" + type + "' (int, float or string)");
    }
  } else {
    Usage("unknown command '" + name + "'");
  }
  return command;
}

// Relies on ParseCommand having checked the name and the operand count.
int Execute(eng::PreferenceStore& store, const Command& command) {
  const Args& operands = command.operands;
  if (command.name == "get") {
    // An absent key prints nothing on stdout, whereas an empty string prints an empty line.
    const std::optional<eng::PrefEntry> entry = store.GetEntry(operands[0]);
    if (!entry) {
      std::fprintf(stderr, "tracklayer prefs: no key '%s' in %s\n", operands[0].c_str(), store.Path().c_str());
      return 1;
    }
    switch (entry->type) {
      case eng::PrefType::Int: Print(std::to_string(entry->intValue)); break;
      case eng::PrefType::Float: Print(FloatText(entry->floatValue)); break;
      case eng::PrefType::String: Print(entry->stringValue); break;
    }
    return 0;
  }
  if (command.name == "set") {
    const std::string& key = operands[0];
    switch (command.type) {
      case eng::PrefType::Int: store.SetInt(key, command.intValue); break;
      case eng::PrefType::Float: store.SetFloat(key, command.floatValue); break;
      case eng::PrefType::String: store.SetString(key, operands[2]); break;
    }
    return 0;
  }
  if (command.name == "delete") {
    if (store.DeleteKey(operands[0])) return 0;
    std::fprintf(stderr, "tracklayer prefs: no key '%s' in %s\n", operands[0].c_str(), store.Path().c_str());
    return 1;
  }
  if (command.name == "dump") {
    // Starts as an object because a default json value is null, and an empty store has to dump as
    // {}.
    nlohmann::json all = nlohmann::json::object();
    for (const eng::PrefEntry& entry : store.Entries()) {
      switch (entry.type) {
        case eng::PrefType::Int: all[entry.key] = entry.intValue; break;
        case eng::PrefType::Float: all[entry.key] = FloatForJson(entry.floatValue); break;
        case eng::PrefType::String: all[entry.key] = entry.stringValue; break;
      }
    }
    // Bytes that are not UTF-8 become U+FFFD instead of failing the dump.
    Print(eng::DumpJson(all, 2, true));
    return 0;
  }
  // Reached by elimination. A command added to ParseCommand without its own branch above would end
  // up here and erase the store.
  store.DeleteAll();  // erase-all
  return 0;
}

}  // namespace

int RunPrefs(const Args& args) {
  std::string file;
  size_t i = 0;
  // Options come before the command, so values such as "-5" stay operands.
  for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kPrefsUsage, stdout);
      return 0;
    }
    if (arg != "--prefs") Usage("unknown option '" + arg + "'");
    if (i + 1 >= args.size() || args[i + 1].empty()) Usage("--prefs needs a FILE");
    // The extra step skips the file name. With "--prefs a.db get k", i goes from 0 to 1 here and
    // to 2 in the loop header, where "get" ends the options. A repeated --prefs keeps the last
    // file.
    file = args[++i];
  }
  if (i == args.size()) Usage("missing command (get, set, delete, dump or erase-all)");
  // Every word after the command is an operand, so a trailing "--prefs FILE" fails the operand
  // count.
  const Command command =
      ParseCommand(args[i], Args(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end()));

  try {
    // An empty file can only mean that --prefs was not given, since an empty name was refused
    // above.
    const std::string path = file.empty() ? eng::DefaultPreferencePath() : file;
    std::unique_ptr<eng::PreferenceStore> store = eng::PreferenceStore::Open(path);
    return Execute(*store, command);
  } catch (const eng::PrefsError& e) {
    std::fprintf(stderr, "tracklayer prefs: error: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
