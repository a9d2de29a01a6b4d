// End to end: hostile files and places against the real binary. Every run
// must end normally (no crash, no hang: a run is stopped after a minute) and
// either tell the user what went wrong or show what the files hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "run_velna.h"

namespace velna::e2e {
namespace {

// Only ever lengthens: a text already at or over `length` comes back unchanged, so a length of 0
// means no padding at all.
std::string Pad(std::string text, std::size_t length, char fill) {
  if (text.size() < length) text.append(length - text.size(), fill);
  return text;
}

// A message: its three header lines and body lines, each ended by `end`.
std::string Message(const std::string& number, const std::string& title,
                    const std::vector<std::string>& body, const std::string& end = "\r\n",
                    std::size_t header_length = 0) {
  // Unpadded, the first header line is 41 bytes with a four-digit number, so a header_length of
  // 255 adds 214 'h'. The line end is not counted in that length.
  std::string text =
      Pad("Message  #" + number + "          From: a (QN00001)", header_length, 'h') + end +
      "                        Board No1 x" + end + "Title:" + title + end;
  for (const std::string& line : body) text += line + end;
  return text;
}

const std::string kStatus = "USERID: QN00001  Password:\r\n";
const std::string kMenu = "MAIN \r\n";

// One run of the program. The script must write DIR/d.json, since the test reads that dump for
// every case; a case with no expected texts still has its exit code checked.
struct Case {
  std::string what;
  std::function<void(const ProgramDir&)> setup;
  std::string script;                 // after the log has been chosen
  std::vector<std::string> expected;  // UTF-8 texts somewhere in the dump d.json
  // 0 is a real expectation, an empty list; only a negative value skips the count.
  int items = -1;                     // the list's item count then, or -1
  std::function<void(const ProgramDir&)> check = nullptr;  // of the files afterwards
};

std::vector<Case> Cases() {
  std::vector<Case> cases;
  // The bytes are copied into the setup function, because it runs only after Cases() has returned
  // and its locals are gone.
  const auto log_case = [&](const std::string& what, const std::string& bytes,
                            std::vector<std::string> expected, int items = -1) {
    // With no items expected there is no line to select, so that command is left out. Both raw
    // views are then opened before the dump, so they too have to cope with the bytes.
    cases.push_back(
        {what, [bytes](const ProgramDir& dir) { WriteBytes(dir.path() / "QN0101.LOG", bytes); },
         std::string(items == 0 ? "" : "select List 0\n") +
             "menu Others/通信状況を見る\nmenu Others/一行ボードを見る\ndump DIR/d.json\n",
         std::move(expected), items});
  };
  // One below, at and above 256, then two lengths far beyond it.
  for (const std::size_t length : {255, 256, 257, 10000, 1000000}) {
    const std::string n = std::to_string(length);
    const std::string line = Pad("", length, 'L');
    log_case("a header line of " + n + " bytes",
             kStatus + kMenu + Message("0001", "long", {"body"}, "\r\n", length) +
                 Message("0002", "after", {"body"}) + kMenu,
             {}, 2);
    // The overlong line is in the first message's body; a count of 2 shows that the message after
    // it is still found.
    log_case("a body line of " + n + " bytes",
             kStatus + kMenu + Message("0001", "long", {line, "more"}) +
                 Message("0002", "after", {"body"}) + kMenu,
             {}, 2);
    log_case("a status line of " + n + " bytes",
             kStatus + line + "\r\n" + kMenu + Message("0001", "after", {"body"}) + kMenu, {}, 1);
  }
  const std::string sample = kStatus + kMenu + Message("0001", "first", {"one", "two"}) +
                             Message("0002", "second", {"three"}) + kMenu;
  // Lines after a LF are examined in whole chunks of the index's first pass.
  std::string lf_only = "top\n";
  // All five carry the same number and title, and five items are expected: equal messages are not
  // merged.
  for (int m = 0; m < 5; ++m) lf_only += Message("0001", "lf", {"one"}, "\n");
  // Puts 240 bytes after the last message, so that its header does not lie at the very end of the
  // file.
  for (int filler = 0; filler < 20; ++filler) lf_only += "filler line\n";
  log_case("LF-only lines", lf_only, {}, 5);
  log_case("CR-only lines: no line starts", "top\r" + Message("0001", "first", {"one"}, "\r"), {},
           0);
  std::string with_nul = sample;
  // Each replacement swaps one byte for one, so nothing after it moves. The NUL is built by count
  // because the literal "\0" would convert to an empty string.
  with_nul.replace(with_nul.find("one"), 1, std::string(1, '\0'));
  with_nul.replace(with_nul.find("second"), 1, std::string(1, '\0'));
  log_case("NUL bytes in a body and a title", with_nul, {"first"}, 2);
  std::string crlf_only;
  for (int i = 0; i < 2000; ++i) crlf_only += "\r\n";
  log_case("a log of only CR LF", crlf_only, {}, 0);
  log_case("an empty log", "", {}, 0);

  std::string many = kStatus + kMenu;
  for (int m = 0; m < 1001; ++m) many += Message("0001", "m" + std::to_string(m), {"b"});
  // The dump is taken while the box is still up, and "button OK" then needs that box or the run
  // stops. 1001 messages against 1000 leave the 1 that the text names.
  cases.push_back({"1001 messages: the one over is left out and told",
                   [many](const ProgramDir& dir) { WriteBytes(dir.path() / "QN0101.LOG", many); },
                   "dump DIR/d.json\nbutton OK\n",
                   {"1000 件を超えたため、1 件"}});
  std::string boards = kStatus;
  for (int b = 1; b <= 101; ++b) {
    // Adding 10000 and dropping the first digit gives four digits with leading zeros: 1 becomes
    // 10001, then "0001", and 101 becomes "0101".
    const std::string number = std::to_string(10000 + b).substr(1);
    // The 7 bytes of "0001:  " are filled with spaces to 15, "board " makes 21, and 39 bytes of
    // 0xA5, a single-byte character in Shift-JIS, bring the line to 60.
    boards += Pad(Pad(number + ":  ", 15, ' ') + "board ", 60, '\xA5') + "\r\n";
  }
  cases.push_back(
      {"101 board lines: the board that only the one over names is told",
       [boards](const ProgramDir& dir) { WriteBytes(dir.path() / "QN0101.LOG", boards); },
       "dump DIR/d.json\nbutton OK\n",
       {"100 行を超えたため、ボード 101 が一覧に入っていません"}});
  cases.push_back({"a log that is a directory is not opened",
                   [](const ProgramDir& dir) {
                     std::filesystem::create_directory(dir.path() / "QN0101.LOG");
                     std::filesystem::create_directory(dir.path() / "QN0101.LOG" / "inside");
                   },
                   "key Escape\ndump DIR/d.json\n",
                   {},
                   0});
  // Opening a FIFO to read normally blocks until something writes to it, and nothing does here. OK
  // answers the refusal, Escape then leaves the file dialog.
  cases.push_back(
      {"a log that is a FIFO is refused by the file dialog without waiting",
       [](const ProgramDir& dir) { ::mkfifo((dir.path() / "QN0101.LOG").c_str(), 0600); },
       "dump DIR/d.json\nbutton OK\nkey Escape\n",
       {"ファイルが見つかりません"}});
  cases.push_back(
      {"a settings file of 100,000 sections, a 1 MB line and bytes that are not Shift-JIS",
       [](const ProgramDir& dir) {
         // 0x81 is a lead byte that 0xFF cannot follow, and 0x80, 0xA0 and 0xFD are no characters
         // of their own. The same section name comes again after the 100,000 others, there with
         // LogDir.
         std::string ini = "[Net- 1]\r\nINDEX=QN\r\nHANDLE=\x81\xFF\x80\xA0\xFD\r\n";
         ini += "junk=" + std::string(1 << 20, 'j') + "\r\n";
         for (int s = 0; s < 100000; ++s) ini += "[S" + std::to_string(s) + "]\r\nk=v\r\n";
         WriteBytes(dir.path() / "velna.ini",
                    ini + "[Net- 1]\r\nLogDir=" + dir.path().string() + "/\r\n");
         WriteBytes(dir.path() / "QN0101.LOG", kStatus + kMenu + Message("0001", "first", {"b"}));
       },
       "dump DIR/d.json\n",
       {"first", "QN0101.LOG"}});
  cases.push_back({"an address list with Ctrl-Z lines and a 1 MB line",
                   [sample](const ProgramDir& dir) {
                     WriteBytes(dir.path() / "QN0101.LOG", sample);
                     // One Ctrl-Z ends a line of text and one stands alone. Expecting CD67890
                     // shows that reading goes on past the first of them and past the long line.
                     WriteBytes(dir.path() / "id.lst",
                                "AB12345 one\x1a\r\n" + std::string(1 << 20, 'W') +
                                    "\r\nCD67890 two\r\n\x1a\r\nEF00000 never\r\n");
                   },
                   "menu Others/テキストメールを送る\ndump DIR/d.json\nkey Escape\n",
                   {"AB12345 one", "CD67890 two"}});
  const std::string title_over(20, 'T');  // a title holds 19 bytes
  cases.push_back({"a file name one byte over the title's capacity",
                   [title_over, sample](const ProgramDir& dir) {
                     WriteBytes(dir.path() / "QN0101.LOG", sample);
                     // The file does exist, so the refusal is about the length of its name and not
                     // about a missing file.
                     WriteBytes(dir.path() / title_over, sample);
                   },
                   "menu ログファイル/ログの選択\ntype " + title_over +
                       "\nkey Enter\ndump DIR/d.json\nbutton OK\nkey Escape\n",
                   {"ファイル名が長すぎます"}});
  cases.push_back({"a path one byte over the log path's capacity",
                   [sample](const ProgramDir& dir) {
                     WriteBytes(dir.path() / "QN0101.LOG", sample);
                     // The directory's path, its separator, QN0101.LOG and the
                     // terminator: 129 bytes, where 128 fit.
                     const std::size_t used = dir.path().string().size() + 2 + 11;
                     // With a program directory of 20 bytes, used is 33 and the name gets 96: 20 +
                     // 1 + 96 + 1 + 10 + 1 = 129. The directory's path must stay under 116 bytes,
                     // or the unsigned subtraction leaves no valid length.
                     const std::filesystem::path deep = dir.path() / std::string(129 - used, 'd');
                     std::filesystem::create_directory(deep);
                     WriteBytes(deep / "QN0101.LOG", sample);
                   },
                   "menu ログファイル/ログの選択\ntype DEEP/QN0101.LOG\nkey Enter\n"
                   "dump DIR/d.json\nbutton OK\nkey Escape\n",
                   {"パス名が長すぎます"}});
  cases.push_back(
      {"a signature file that is a directory: the handle signs",
       [sample](const ProgramDir& dir) {
         WriteBytes(dir.path() / "QN0101.LOG", sample);
         std::filesystem::create_directory(dir.path() / "__signat.ure");
       },
       "click 500 400\nselect List 0\nmenu レスをつける\nwaitexit true 5000\nbutton はい\n"
       "dump DIR/d.json\n",
       {},
       -1,
       [](const ProgramDir& dir) {
         const std::string up = ReadBytes(dir.path() / "up.txt");
         // 66 spaces and the handle's four Shift-JIS bytes: the signature ends at column 70.
         EXPECT_NE(up.find(std::string(66, ' ') + "\x90\x89\x95\x97\r\n"), std::string::npos) << up;
       }});
  return cases;
}

// Every case gets a program directory of its own, and the checks do not stop at a failure, so one
// bad case hides none of the later ones.
TEST(HostileInputs, EachEndsNormallyAndTellsOrShows) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    ProgramDir dir;
    const std::string d = dir.path().string();
    // An editor that changes nothing and ends at once leads a reply
    // straight to the question.
    dir.WriteSampleSettings("[EDITER]\nPATH=true\n");
    // Runs after the sample settings are written, so that a case can put its own files in their
    // place.
    c.setup(dir);
    std::string script = c.script;
    // Must give the same name as the setup of the long path case: 13 is the two separators,
    // QN0101.LOG and the terminator. The lower-case filling cannot match DEEP again, so the loop
    // ends.
    for (std::size_t at = script.find("DEEP"); at != std::string::npos; at = script.find("DEEP"))
      script.replace(at, 4, std::string(129 - d.size() - 13, 'd'));
    const ProgramDir::Result result = dir.Run(OpenLogStart() + script);
    const nlohmann::json dump = dir.Dump("d.json");
    // The serialised JSON keeps UTF-8 as it is, so Japanese texts are found directly; control
    // characters, quotes and backslashes would appear escaped.
    const std::string text = dump.dump();
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text << text.substr(0, 3000);
    for (const std::string& expected : c.expected)
      EXPECT_NE(text.find(expected), std::string::npos)
          << expected << " in " << text.substr(0, 3000);
    if (c.check) c.check(dir);
    if (c.items >= 0) {
      EXPECT_EQ(WindowOf(dump, "List")["controls"][0]["items"].size(),
                static_cast<std::size_t>(c.items));
    }
  }
}

// Root may write into any directory, so the refusal is seen only by others.
TEST(HostileInputs, AReadOnlyProgramDirectoryRefusesTheCompositionFileAndTellsIt) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  ProgramDir dir;
  dir.WriteSampleSettings();
  WriteBytes(dir.path() / "QN0101.LOG", kStatus + kMenu + Message("0001", "first", {"one"}));
  // The run's own files exist before the directory becomes read-only.
  WriteBytes(dir.path() / "script.txt", "");
  // Without write permission on a directory no file can be created in it, but those already there
  // can still be written.
  WriteBytes(dir.path() / "stderr.txt", "");
  std::filesystem::permissions(
      dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // The dump goes to /tmp because the program directory takes no new file; the directory's own
  // name keeps it apart from other runs.
  const ProgramDir::Result result =
      dir.Run(OpenLogStart("QN0101.LOG", true) + "select List 0\nmenu レスをつける\ndump /tmp/" +
              dir.path().filename().string() + ".json\nbutton OK\n");
  // Given back before anything is checked, so that the directory can be cleaned up whatever the
  // outcome.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  const std::filesystem::path dump_path = "/tmp/" + dir.path().filename().string() + ".json";
  const std::string dump = ReadBytes(dump_path);
  // The dump lies outside the program directory, so it is removed here by hand once read.
  std::filesystem::remove(dump_path);
  EXPECT_NE(dump.find("File Open4"), std::string::npos) << dump.substr(0, 2000);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "up.txt"));
}

}  // namespace
}  // namespace velna::e2e
