// The rooms of the tree and their order, written down once (kRooms): every
// source file belongs to a room, includes only its own room and rooms below
// it, and of a room that keeps headers to itself only those it opens
// (kOpenings); the include graph has no circle. Each platform room is a library
// of its own that links the libraries of the rooms it includes, so that no
// dependency exists only in the include lines. The AppState fields that have
// one writer (kWriters) are changed nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/host_file.h"

namespace {

namespace fs = std::filesystem;
using velna::test::ReadBytes;

struct Room {
  const char* name;
  std::vector<std::string> places;  // files and directories (ending in "/") from the top
  const char* library;              // its own library, or "" for none
};

// Lowest first: a room may include only the rooms above it in this table.
const std::vector<Room> kRooms = {
    // The platform: our Windows 3.1 subset.
    {"platform types", {"platform/wintypes.h", "platform/program.h"}, ""},
    {"kernel", {"platform/kernel/"}, "velna_kernel"},
    {"gfx", {"platform/gfx/"}, "velna_gfx"},
    {"gdi", {"platform/gdi/"}, "velna_gdi"},
    {"screen", {"platform/screen/"}, "velna_screen"},
    {"sdl screen", {"platform/screen/sdl/"}, "velna_screen_sdl"},
    {"user", {"platform/user/"}, "velna_user"},
    {"commdlg", {"platform/commdlg/"}, "velna_commdlg"},
    {"platform", {"platform/win.h"}, "velna_platform"},
    {"notepad", {"platform/notepad/"}, "velna_notepad"},
    {"automation", {"platform/automation/"}, "velna_automation"},
    {"main", {"platform/main/"}, "velna_main"},
    // The program, over the platform.
    {"state", {"state/"}, ""},
    {"resources", {"resources/"}, ""},
    {"look", {"look/"}, ""},
    {"settings", {"settings/"}, ""},
    {"log", {"log/"}, ""},
    {"compose", {"compose/"}, ""},
    {"shell", {"shell/"}, ""},
    // What measures and tests all of it.
    {"bench", {"bench/"}, ""},
    {"fuzz", {"fuzz/"}, ""},
    {"tests", {"tests/"}, ""},
};

// The headers a room opens to the rooms above it; its other headers are its
// own and its tests' (tests/ may include any header of the tree). Rooms not
// named here open every header.
struct Opening {
  const char* place;              // the room's directory
  std::set<std::string> headers;  // file names in it
};
const std::vector<Opening> kOpenings = {
    // The window manager: the Windows functions, what the platform's other
    // rooms and the tests need beyond them, the read-only views of the
    // automation, and the controls that other rooms build on.
    {"platform/user/",
     {"user.h", "window_state.h", "templates.h", "startup.h", "drive.h", "testing.h", "observe.h",
      "mnemonic.h", "multiline_edit.h"}},
};

// Files that the build writes, included by name from its output directory.
const std::set<std::string> kGenerated = {"velna_rc.inc"};

const fs::path kTop = VELNA_SOURCE_DIR;

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp";
}

bool IsSkipped(const fs::path& directory) {
  const std::string name = directory.filename().string();
  return name.starts_with(".") || name.starts_with("build") || name == "run";
}

// Every source file of the tree, as paths from the top.
std::vector<std::string> SourceFiles() {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(kTop); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && IsSkipped(it->path())) {
      it.disable_recursion_pending();
    } else if (it->is_regular_file() && IsSource(it->path())) {
      files.push_back(fs::relative(it->path(), kTop).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The room of a file: the one whose place names it most closely.
std::optional<std::size_t> RoomOf(const std::string& file) {
  std::optional<std::size_t> best;
  std::size_t best_length = 0;
  for (std::size_t i = 0; i < kRooms.size(); ++i) {
    for (const std::string& place : kRooms[i].places) {
      const bool names = place.ends_with("/") ? file.starts_with(place) : file == place;
      if (names && place.size() > best_length) {
        best = i;
        best_length = place.size();
      }
    }
  }
  return best;
}

// The quoted includes of a file, as files of the tree: looked for beside
// it, then in the include directories (the top, platform/, tests/).
struct Include {
  std::string target;  // from the top; empty when not found
  std::string written;
};
// The name in a line `#include "name"`, or nullopt for any other line.
std::optional<std::string> QuotedInclude(std::string_view line) {
  const auto skip_blanks = [&line] {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  };
  skip_blanks();
  if (!line.starts_with("#")) return std::nullopt;
  line.remove_prefix(1);
  skip_blanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skip_blanks();
  if (!line.starts_with("\"")) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t end = line.find('"');
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, end));
}

std::vector<Include> IncludesOf(const std::string& file) {
  std::vector<Include> includes;
  std::istringstream lines(ReadBytes(kTop / file));
  std::string line;
  while (std::getline(lines, line)) {
    const std::optional<std::string> quoted = QuotedInclude(line);
    if (!quoted) continue;
    const std::string written = *quoted;
    Include include{"", written};
    const fs::path beside = fs::path(file).parent_path();
    for (const fs::path& base : {beside, fs::path(), fs::path("platform"), fs::path("tests")}) {
      const fs::path candidate = (base / written).lexically_normal();
      if (fs::is_regular_file(kTop / candidate)) {
        include.target = candidate.generic_string();
        break;
      }
    }
    includes.push_back(include);
  }
  return includes;
}

using Graph = std::map<std::string, std::vector<std::string>>;

Graph IncludeGraph() {
  Graph graph;
  for (const std::string& file : SourceFiles()) {
    std::vector<std::string>& targets = graph[file];
    for (const Include& include : IncludesOf(file)) {
      if (!include.target.empty()) targets.push_back(include.target);
    }
  }
  return graph;
}

// A circle of the graph as its files in order (the first repeated at the
// end), or an empty list when there is none.
std::vector<std::string> FindCircle(const Graph& graph) {
  enum class Mark { kUnseen, kOnPath, kDone };
  std::map<std::string, Mark> marks;
  std::vector<std::string> path;
  std::vector<std::string> circle;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    marks[node] = Mark::kOnPath;
    path.push_back(node);
    const auto edges = graph.find(node);
    if (edges != graph.end()) {
      for (const std::string& next : edges->second) {
        if (marks[next] == Mark::kOnPath) {
          circle.assign(std::find(path.begin(), path.end(), next), path.end());
          circle.push_back(next);
          return true;
        }
        if (marks[next] == Mark::kUnseen && visit(next)) return true;
      }
    }
    path.pop_back();
    marks[node] = Mark::kDone;
    return false;
  };
  for (const auto& [node, edges] : graph) {
    if (marks[node] == Mark::kUnseen && visit(node)) return circle;
  }
  return {};
}

std::string Joined(const std::vector<std::string>& files) {
  std::string text;
  for (const std::string& file : files) text += (text.empty() ? "" : " -> ") + file;
  return text;
}

TEST(RoomsTest, FindCircleFindsACircleAndOnlyACircle) {
  EXPECT_TRUE(FindCircle({{"a", {"b", "c"}}, {"b", {"c"}}, {"c", {}}}).empty());
  EXPECT_EQ(FindCircle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"b"}}}),
            (std::vector<std::string>{"b", "c", "b"}));
  EXPECT_EQ(FindCircle({{"a", {"a"}}}), (std::vector<std::string>{"a", "a"}));
}

TEST(RoomsTest, EveryFileIncludesOnlyItsRoomAndRoomsBelowIt) {
  const std::vector<std::string> files = SourceFiles();
  ASSERT_GT(files.size(), 100u);
  for (const std::string& file : files) {
    const auto room = RoomOf(file);
    if (!room) {
      ADD_FAILURE() << file << " is in no room: give it a place in kRooms";
      continue;
    }
    for (const Include& include : IncludesOf(file)) {
      if (include.target.empty()) {
        EXPECT_TRUE(kGenerated.count(fs::path(include.written).filename().string()))
            << file << " includes \"" << include.written << "\", which is no file of the tree";
        continue;
      }
      const auto target = RoomOf(include.target);
      ASSERT_TRUE(target) << include.target;
      EXPECT_LE(*target, *room) << file << " (" << kRooms[*room].name << ") includes "
                                << include.target << " of the room above it, "
                                << kRooms[*target].name;
    }
  }
}

TEST(RoomsTest, ARoomsOwnHeadersAreIncludedOnlyByTheRoomAndTheTests) {
  for (const std::string& file : SourceFiles()) {
    if (file.starts_with("tests/")) continue;
    for (const Include& include : IncludesOf(file)) {
      for (const Opening& opening : kOpenings) {
        if (!include.target.starts_with(opening.place) || file.starts_with(opening.place)) continue;
        const std::string name = include.target.substr(std::string(opening.place).size());
        EXPECT_TRUE(opening.headers.count(name))
            << file << " includes " << include.target << ", which " << opening.place
            << " keeps to itself";
      }
    }
  }
}

// AppState fields with one writer: the files that may change them. Every
// other file of the program only reads them.
const std::vector<std::pair<std::string, std::set<std::string>>> kWriters = {
    {"ViewMode", {"shell/shown_message.cpp"}},
    {"CurMsg", {"shell/shown_message.cpp"}},
    {"FindHighlightMsg", {"shell/shown_message.cpp", "shell/find.cpp"}},
    {"Marks", {"state/marks.cpp"}},
    {"MarkCount", {"state/marks.cpp"}},
    {"MarkLines", {"state/marks.cpp"}},
};

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether `line` changes App.<field>: an assignment, a compound assignment,
// an increment or decrement (of the field or of one of its elements), a
// swap, or a loop over its elements by reference that is not const.
bool WritesField(std::string_view line, const std::string& field) {
  const std::string name = "App." + field;
  for (std::size_t at = line.find(name); at != std::string_view::npos;
       at = line.find(name, at + 1)) {
    std::size_t end = at + name.size();
    if (end < line.size() && IsNameCharacter(line[end])) continue;
    const std::string_view before = line.substr(0, at);
    if (before.ends_with("++") || before.ends_with("--") || before.ends_with("std::swap("))
      return true;
    const std::size_t colon = before.rfind(" : ");
    if (before.starts_with("  for (") && colon != std::string_view::npos &&
        colon == before.size() - 3 && before.find('&') != std::string_view::npos &&
        before.find("const") == std::string_view::npos)
      return true;
    while (end < line.size() && line[end] == '[') {
      const std::size_t close = line.find(']', end);
      if (close == std::string_view::npos) break;
      end = close + 1;
    }
    while (end < line.size() && line[end] == ' ') ++end;
    const std::string_view after = line.substr(end);
    if (after.starts_with("++") || after.starts_with("--") || after.starts_with("+=") ||
        after.starts_with("-=") || (after.starts_with("=") && !after.starts_with("==")))
      return true;
  }
  return false;
}

TEST(RoomsTest, WritesOfAnAppStateFieldFindItsWriter) {
  EXPECT_TRUE(WritesField("  App.CurMsg = message;", "CurMsg"));
  EXPECT_TRUE(WritesField("  ++App.MarkCount;", "MarkCount"));
  EXPECT_TRUE(WritesField("      App.Marks[App.MarkCount - 1] = App.CurMsg;", "Marks"));
  EXPECT_TRUE(WritesField("  for (std::int16_t& mark : App.Marks) mark = -1;", "Marks"));
  EXPECT_FALSE(WritesField("  if (App.CurMsg == -1) return;", "CurMsg"));
  EXPECT_FALSE(WritesField("  App.Marks[App.MarkCount - 1] = App.CurMsg;", "CurMsg"));
  EXPECT_FALSE(WritesField("  App.CurMsgs = 0;", "CurMsg"));
}

TEST(RoomsTest, AppStateFieldsWithOneWriterAreWrittenOnlyThere) {
  const std::set<std::string> program = {"shell/",    "log/",   "compose/",
                                         "settings/", "state/", "look/"};
  for (const std::string& file : SourceFiles()) {
    if (!std::any_of(program.begin(), program.end(),
                     [&](const std::string& room) { return file.starts_with(room); }))
      continue;
    std::istringstream lines(ReadBytes(kTop / file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      for (const auto& [field, writers] : kWriters) {
        EXPECT_FALSE(!writers.count(file) && WritesField(line, field))
            << file << ":" << number << " writes App." << field << ", which only "
            << *writers.begin() << " writes";
      }
    }
  }
}

TEST(RoomsTest, TheIncludeGraphHasNoCircle) { EXPECT_EQ(Joined(FindCircle(IncludeGraph())), ""); }

// The words of every call `command(...)` with arguments in a CMake file:
// the arguments split at blanks and line ends.
std::vector<std::vector<std::string>> CallsOf(const std::string& text, const std::string& command) {
  std::vector<std::vector<std::string>> calls;
  for (std::size_t at = text.find(command + "("); at != std::string::npos;
       at = text.find(command + "(", at + 1)) {
    const std::size_t open = at + command.size() + 1;
    const std::size_t close = text.find(')', open);
    if (close == std::string::npos) break;
    std::istringstream words(text.substr(open, close - open));
    std::vector<std::string> call;
    for (std::string word; words >> word;) call.push_back(word);
    if (!call.empty()) calls.push_back(call);
  }
  return calls;
}

// The libraries that each CMake target links, from every CMakeLists.txt.
std::map<std::string, std::set<std::string>> LinkedLibraries() {
  std::map<std::string, std::set<std::string>> links;
  for (auto it = fs::recursive_directory_iterator(kTop); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory() && IsSkipped(it->path())) {
      it.disable_recursion_pending();
      continue;
    }
    if (it->path().filename() != "CMakeLists.txt") continue;
    for (const auto& call : CallsOf(ReadBytes(it->path()), "target_link_libraries")) {
      for (std::size_t i = 1; i < call.size(); ++i) {
        if (call[i].starts_with("velna_")) links[call.front()].insert(call[i]);
      }
    }
  }
  return links;
}

std::set<std::string> LinkClosure(const std::map<std::string, std::set<std::string>>& links,
                                  const std::string& library) {
  std::set<std::string> closure;
  std::vector<std::string> pending = {library};
  while (!pending.empty()) {
    const std::string next = pending.back();
    pending.pop_back();
    const auto direct = links.find(next);
    if (direct == links.end()) continue;
    for (const std::string& linked : direct->second) {
      if (closure.insert(linked).second) pending.push_back(linked);
    }
  }
  return closure;
}

TEST(RoomsTest, EachPlatformRoomIsALibraryThatLinksTheRoomsItIncludes) {
  const auto links = LinkedLibraries();
  for (const Room& room : kRooms) {
    if (room.library[0] == '\0') continue;
    const std::string place = room.places.front();
    const fs::path cmake =
        kTop / (place.ends_with("/") ? place : fs::path(place).parent_path().string() + "/") /
        "CMakeLists.txt";
    const auto calls = fs::exists(cmake) ? CallsOf(ReadBytes(cmake), "add_library")
                                         : std::vector<std::vector<std::string>>();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [&](const auto& call) { return call.front() == room.library; }))
        << room.name << " is not the library " << room.library << " of its own " << cmake;
  }
  for (const std::string& file : SourceFiles()) {
    const auto room = RoomOf(file);
    if (!room || kRooms[*room].library[0] == '\0') continue;
    const std::set<std::string> closure = LinkClosure(links, kRooms[*room].library);
    for (const Include& include : IncludesOf(file)) {
      const auto target = include.target.empty() ? std::nullopt : RoomOf(include.target);
      if (!target || *target == *room || kRooms[*target].library[0] == '\0') continue;
      EXPECT_TRUE(closure.count(kRooms[*target].library))
          << file << " includes " << include.target << ", but " << kRooms[*room].library
          << " does not link " << kRooms[*target].library;
    }
  }
}

}  // namespace
