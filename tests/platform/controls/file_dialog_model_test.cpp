// The file dialog's logic without windows: filters, patterns regardless of
// ASCII case, paths, listings of CP932 names and the choice of a typed name.
#include "commdlg/file_dialog_model.h"

#include <gtest/gtest.h>

#include "platform/controls/host_dir.h"

namespace {

using namespace plat::commdlg;

// Every test compares exact results of the dialog's plain functions, with no state carried from
// one test to the next. Filter parsing supplies patterns in the form that matching and listing
// take, and listing and name resolution are tried against real files in a HostDir. Those files are
// created by UTF-8 name, while the results are expected in CP932 bytes, so the two spellings of
// one name differ in the tests.
TEST(FileDialogFilters, ParsesPairsUntilTheEmptyString) {
  // The literal's own terminator follows the written \0 and forms the empty string that ends the
  // list.
  const char filters[] = "Log Files(*.log)\0*.log\0All Files(*.*)\0*.*\0";
  const auto parsed = parse_filters(filters);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].description, "Log Files(*.log)");
  EXPECT_EQ(parsed[0].pattern, "*.log");
  EXPECT_EQ(parsed[1].pattern, "*.*");
  EXPECT_TRUE(parse_filters(nullptr).empty());
  // After the description the next string is empty, so there is no pattern and the incomplete pair
  // is dropped.
  EXPECT_EQ(parse_filters("Lonely description\0").size(), 0u);
}

TEST(FileDialogPatterns, MatchRegardlessOfAsciiCase) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.log", "QN0101.LOG", true},
      {"*.log", "qn0101.log", true},
      {"*.log", "qn0101.log.bak", false},
      {"*.log", "log", false},
      {"*.*", "README", true},
      {"*.*", "a.b.c", true},
      {"QN??01.*", "qn0101.txt", true},
      {"QN??01.*", "qn001.txt", false},
      {"?.txt", "\x82\xA0.txt", true},  // one double-byte character
      {"\x82\xA0*",
       "\x82\xA0"
       "b",
       true},
      {"\x83\x41", "\x83\x61", false},  // trail bytes in the letter range do not fold
      {"*.txt;*.log", "A.LOG", true},   // several patterns
      {"*.up", "a.txt", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(match_any(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
  }
  EXPECT_TRUE(has_wildcards("a*.txt"));
  EXPECT_FALSE(has_wildcards("plain.txt"));
}

TEST(FileDialogNames, DefaultExtensionUsesTheFirstThreeCharacters) {
  struct Case {
    const char* name;
    const char* ext;
    const char* expected;
  };
  // A name with a dot keeps its own extension, and a null or empty default adds nothing, not even
  // a dot.
  const Case cases[] = {{"qn0101", "log", "qn0101.log"},
                        {"qn0101", "log;up;txt", "qn0101.log"},
                        {"qn0101", "html", "qn0101.htm"},
                        {"qn0101", "up", "qn0101.up"},
                        {"a.txt", "log", "a.txt"},
                        {"a", nullptr, "a"},
                        {"a", "", "a"}};
  for (const Case& c : cases) EXPECT_EQ(with_default_extension(c.name, c.ext), c.expected);
}

TEST(FileDialogPaths, JoinAndNormalise) {
  EXPECT_EQ(join_path("/home/u", "logs/a.log"), "/home/u/logs/a.log");
  EXPECT_EQ(join_path("/home/u", "/etc/x"), "/etc/x");
  // ".." takes away "u" and "." vanishes, which leaves /home, then v and w.
  EXPECT_EQ(join_path("/home/u", "../v/./w"), "/home/v/w");
  // The root is its own parent, so going up ends there.
  EXPECT_EQ(parent_of("/"), "/");
  EXPECT_EQ(parent_of("/home"), "/");
  EXPECT_EQ(directory_of("/home/u/a.log"), "/home/u");
  EXPECT_EQ(directory_of("/a.log"), "/");
  EXPECT_EQ(name_of("/home/u/a.log"), "a.log");
}

TEST(FileDialogListing, ListsMatchingFilesAndSubdirectoriesInCp932) {
  HostDir dir;
  dir.file("QN0101.LOG");
  dir.file("b.log");
  dir.file("notes.txt");
  // The name fits *.log, yet the expected list leaves it out because of its leading dot.
  dir.file(".hidden.log");
  dir.file("\xE3\x81\x82.log");  // あ.log in UTF-8
  dir.file("\xE2\x82\xAC.log");  // € has no CP932 form
  dir.dir("sub");
  // A directory whose name fits the pattern still belongs with the directories, and "sub" is
  // listed without fitting it.
  dir.dir("old.log");

  const Listing listing = list_directory(dir.path(), "*.log");
  // Plain byte order would put 'Q' (0x51) before 'b' (0x62); the expected order ignores ASCII
  // case.
  EXPECT_EQ(listing.files, (std::vector<std::string>{"b.log", "QN0101.LOG", "\x82\xA0.log"}));
  EXPECT_EQ(listing.directories, (std::vector<std::string>{"old.log", "sub"}));
  EXPECT_TRUE(list_directory(dir.path() + "/missing", "*.*").files.empty());
}

// A trail byte that looks like an ASCII letter is not folded: ア (0x83 0x41)
// comes before ヂ (0x83 0x61), whatever follows them.
TEST(FileDialogListing, OrdersDoubleByteCharactersByTheirBytes) {
  HostDir dir;
  dir.file(
      "\xE3\x83\x82"
      "a.log");  // ヂa.log in UTF-8
  dir.file(
      "\xE3\x82\xA2"
      "b.log");  // アb.log
  dir.file("B.log");
  dir.file("a.log");
  // If trail bytes were folded, 0x41 and 0x61 would compare equal and the following 'a' would
  // wrongly put the last name before the third.
  EXPECT_EQ(list_directory(dir.path(), "*.log").files, (std::vector<std::string>{"a.log", "B.log",
                                                                                 "\x83\x41"
                                                                                 "b.log",
                                                                                 "\x83\x61"
                                                                                 "a.log"}));
}

TEST(FileDialogListing, TheExePatternAlsoListsFilesThatMayBeExecuted) {
  HostDir dir;
  // The permission is added to those the file has, so it stays readable and writable.
  const auto executable = [&](const std::string& name) {
    std::filesystem::permissions(dir.file(name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  };
  executable("gedit");
  executable("run.sh");
  dir.file("TOOL.EXE");
  dir.file("notes");
  dir.dir("bin");

  const std::vector<std::string> programs{"gedit", "run.sh", "TOOL.EXE"};
  EXPECT_EQ(list_directory(dir.path(), "*.exe").files, programs);
  // The blank after the semicolon and the case of the pattern make no difference.
  EXPECT_EQ(list_directory(dir.path(), "*.com; *.EXE").files, programs);
  EXPECT_EQ(list_directory(dir.path(), "*.exe").directories, std::vector<std::string>{"bin"});
  EXPECT_EQ(list_directory(dir.path(), "*.sh").files, std::vector<std::string>{"run.sh"});
  // gedit begins with g and may be executed, but only the bare *.exe pattern brings in files by
  // permission.
  EXPECT_EQ(list_directory(dir.path(), "g*.exe").files, std::vector<std::string>{});
}

TEST(FileDialogListing, ResolvesATypedNameToItsOneCaseInsensitiveMatch) {
  HostDir dir;
  dir.file("QN0101.LOG");
  dir.file("Twin.txt");
  // This needs a host file system that tells case apart; otherwise both names would be one file
  // and the lookup below would not be ambiguous.
  dir.file("TWIN.TXT");
  dir.file("\xE3\x81\x82.log");

  EXPECT_EQ(resolve_file_name(dir.path(), "QN0101.LOG"), "QN0101.LOG");
  EXPECT_EQ(resolve_file_name(dir.path(), "qn0101.log"), "QN0101.LOG");
  EXPECT_EQ(resolve_file_name(dir.path(), "twin.txt"), std::nullopt);  // two candidates
  EXPECT_EQ(resolve_file_name(dir.path(), "Twin.txt"), "Twin.txt");    // exact wins
  // The result has the spelling on disk, ".log", not the typed one, because callers need a name
  // that opens the file.
  EXPECT_EQ(resolve_file_name(dir.path(), "\x82\xA0.LOG"), "\x82\xA0.log");
  EXPECT_EQ(resolve_file_name(dir.path(), "missing.log"), std::nullopt);
}

}  // namespace
