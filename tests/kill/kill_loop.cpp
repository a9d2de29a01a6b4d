// Kill loops: a write of a file the user cares about runs in a child
// process that is killed (SIGKILL) at a random instant of it, again and
// again, while a reader in this process reads the file the whole time.
// Every state the reader sees, and the state after each kill, must be the
// file as it was before the write (missing, when it was) or as the write
// leaves it: anything else is a torn file. Each write runs with its file in
// one of several states: missing, existing, a symbolic link (to a file in
// another directory, or on another device), read-only (the write must then
// change nothing at all).
//   kill_loop SCENARIO KILLS [STATE]   append | profile | settings | places |
//                                      compose | editor | editor-link
//   kill_loop race TRIALS              two copies appending to a missing up file
// Prints the figures and fails (status 1) when any file was torn or lost.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "compose/reply.h"
#include "compose/up_file.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "notepad/document.h"
#include "settings/profile_dialog.h"
#include "settings/settings_file.h"
#include "shell/window_places.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "support/host_file.h"
#include "support/scratch_dir.h"
#include "user/testing.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using velna::test::WriteBytes;

std::string ReadFile(const fs::path& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A text of `size` bytes in lines of Shift-JIS and ASCII, ended by CR LF.
std::string Text(std::size_t size, char seed) {
  std::string text;
  while (text.size() + 40 < size) {
    text += "\x88\xea\x8d\x73\x96\xda ";  // 一行目
    text.append(30, static_cast<char>('a' + (seed + text.size()) % 26));
    text += "\r\n";
  }
  return text;
}

// What one scenario writes: the files before the write, the write itself
// (run in the child on a fresh platform) and the file that is watched.
// `untouched`, when set, names a file that the write must never change.
struct Scenario {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::function<void(const fs::path& dir)> write;
  const char* watched;
  const char* untouched = nullptr;
};

// The states of the watched file in which a scenario runs.
enum class FileState { kExisting, kMissing, kLink, kOtherDevice, kReadOnly };

struct StateName {
  FileState state;
  const char* name;
};
constexpr StateName kStates[] = {
    {FileState::kExisting, "existing"},  {FileState::kMissing, "missing"},
    {FileState::kLink, "link"},          {FileState::kOtherDevice, "other-device"},
    {FileState::kReadOnly, "read-only"},
};

// A directory on another device than `dir` (a tmpfs), or an empty path.
fs::path OtherDevice(const fs::path& dir) {
  struct stat here {};
  struct stat shm {};
  if (stat(dir.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
    return {};
  return "/dev/shm/velna-kill-" + std::to_string(getpid());
}

// Puts the prepared watched file into `state`.
void ApplyState(FileState state, const fs::path& dir, const char* watched) {
  const fs::path file = dir / watched;
  std::error_code ignored;
  switch (state) {
    case FileState::kExisting:
      return;
    case FileState::kMissing:
      fs::remove(file);
      return;
    case FileState::kReadOnly:
      fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      return;
    case FileState::kLink:
    case FileState::kOtherDevice: {
      const fs::path real = state == FileState::kLink ? dir / "real" : OtherDevice(dir);
      fs::create_directories(real);
      fs::remove(real / watched, ignored);
      fs::rename(file, real / watched, ignored);
      if (ignored) fs::copy_file(file, real / watched), fs::remove(file);
      fs::create_symlink(real / watched, file);
      return;
    }
  }
}

void FreshProgram(const fs::path& dir) {
  plat::kernel::reset_state();
  plat::kernel::testing::set_module_path((dir / "velna").string());
  plat::user::set_message_box_hook(
      [](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  velna::App = velna::AppState{};
  velna::AllocateIndexTables();
}

// A reply to message #1234 of board 12 with the text of `composition`,
// appended to up.txt in `dir` on a fresh program.
std::int16_t AppendReplyOf(const fs::path& dir, const fs::path& composition) {
  using velna::App;
  using velna::CopyText;
  FreshProgram(dir);
  CopyText(App.TmpPath, composition.string());
  CopyText(App.ActiveProfile.UpFilePath, (dir / "up.txt").string());
  App.MsgCount = 1;
  App.CurMsg = 0;
  CopyText(App.MsgHeads[0], "#1234 From: x");
  CopyText(App.MsgInfos[0], "Board No12");
  CopyText(App.MsgTitles[0], "title");
  return velna::AppendReply(App.MainWindow, velna::kReplyMode);
}

std::vector<Scenario> Scenarios() {
  using velna::App;
  using velna::CopyText;
  std::vector<Scenario> all;
  const std::string earlier = "ew3;;y;\r\n" + Text(200'000, 'u') + "//\r\ns\r\n";
  const std::string reply_text = Text(2'000'000, 't');
  const std::string old_document = Text(1'000'000, 'o');
  // The editor saves its lines, CR LF between them.
  std::vector<std::string> new_lines;
  for (int i = 0; i < 100'000; ++i)
    new_lines.push_back("\x90\x56 " + std::string(40, static_cast<char>('a' + i % 26)));
  // A reply with a text of 2 MB to an up file holding earlier entries.
  all.push_back({"append",
                 [=](const fs::path& dir) {
                   WriteBytes(dir / "up.txt", earlier);
                   WriteBytes(dir / "tmp.txt", reply_text);
                 },
                 [](const fs::path& dir) { AppendReplyOf(dir, dir / "tmp.txt"); }, "up.txt"});
  // The window places written at the end of a session.
  all.push_back({"places",
                 [](const fs::path& dir) {
                   WriteBytes(dir / "window_places.ini",
                              "[Main]\r\nPlace=1,2,300,200\r\nMaximized=0\r\n[List]\r\n"
                              "Place=5,6,100,100\r\n; " +
                                  std::string(300'000, 'p') + "\r\n");
                   WriteBytes(dir / "velna.ini", "[INYOHEADA]\r\nSTRING=x\r\n");
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   velna::LoadModuleDir();
                   velna::App.ListPlace = RECT{10, 20, 210, 320};
                   velna::App.ListPlaceKnown = 1;
                   velna::StoreWindowPlaces(CreateWindow("STATIC", "main", WS_OVERLAPPED, 30, 40,
                                                         400, 300, nullptr, nullptr, nullptr,
                                                         nullptr));
                 },
                 "window_places.ini", "velna.ini"});
  // The profile dialog's write of the four keys of one profile.
  all.push_back({"profile",
                 [](const fs::path& dir) {
                   std::string ini =
                       "[Net- 1]\r\nINDEX=OLD\r\nHANDLE=old\r\nUpFilePath=/old/up.txt\r\n"
                       "LogDir=/old/\r\n";
                   for (int s = 2; s <= 20; ++s)
                     ini += "[Net-" + std::to_string(s) + "]\r\nINDEX=X\r\n";
                   ini += "; " + std::string(400'000, 'c') + "\r\n";
                   WriteBytes(dir / "velna.ini", ini);
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   App.EditedProfileNumber = 0;
                   CopyText(App.EditedProfile.INDEX, "NEW");
                   CopyText(App.EditedProfile.HANDLE, "new");
                   CopyText(App.EditedProfile.UpFilePath, "/new/up.txt");
                   CopyText(App.EditedProfile.LogDir, "/new/");
                   velna::WriteNetProfile();
                 },
                 "velna.ini"});
  // One settings write into a settings file of 500 KB.
  all.push_back({"settings",
                 [](const fs::path& dir) {
                   std::string ini = "[INYOHEADA]\r\nSTRING=old\r\n";
                   for (int s = 0; s < 15'000; ++s)
                     ini += "[S" + std::to_string(s) + "]\r\nkey=value value\r\n";
                   WriteBytes(dir / "velna.ini", ini);
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   velna::WriteSetting("INYOHEADA", "STRING", "new");
                 },
                 "velna.ini"});
  // A reply's composition file, a quote of 2 MB over an earlier one; the
  // editor cannot be started, so nothing else follows.
  all.push_back({"compose",
                 [=](const fs::path& dir) {
                   WriteBytes(dir / "QN0101.LOG",
                              "Message  #0001 From: a (QN00001)\r\n Board No12 x\r\nTitle:t\r\n" +
                                  Text(2'000'000, 'q'));
                   WriteBytes(dir / "tmp.txt", old_document);
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   velna::LoadModuleDir();
                   CopyText(App.TmpPath, (dir / "tmp.txt").string());
                   CopyText(App.LogPath, (dir / "QN0101.LOG").string());
                   CopyText(App.EditorCommand, (dir / "no-editor").string());
                   App.MsgCount = 1;
                   App.CurMsg = 0;
                   App.MsgOffsets[0] = 0;
                   App.BodyLines = 100'000;
                   CopyText(App.MsgHeads[0], "#0001 From: a");
                   CopyText(App.MsgTitles[0], "t");
                   velna::ComposeReply(App.MainWindow, velna::kReplyMode);
                 },
                 "tmp.txt"});
  // The built-in editor's save of a 4 MB text over the composition file.
  all.push_back({"editor", [=](const fs::path& dir) { WriteBytes(dir / "tmp.txt", old_document); },
                 [=](const fs::path& dir) {
                   plat::kernel::reset_state();
                   plat::notepad::save_document((dir / "tmp.txt").string(), new_lines);
                 },
                 "tmp.txt"});
  // The editor's save after tmp.txt was swapped for a link to velna.ini:
  // the link is replaced, velna.ini never written.
  all.push_back({"editor-link",
                 [=](const fs::path& dir) {
                   WriteBytes(dir / "velna.ini", old_document);
                   fs::remove(dir / "tmp.txt");
                   fs::create_symlink("velna.ini", dir / "tmp.txt");
                 },
                 [=](const fs::path& dir) {
                   plat::kernel::reset_state();
                   plat::notepad::save_document((dir / "tmp.txt").string(), new_lines);
                 },
                 "tmp.txt", "velna.ini"});
  return all;
}

struct Figures {
  int kills = 0;        // children killed while writing
  int finished = 0;     // children that ended before their kill
  int old_files = 0;    // after a kill: the file as before
  int new_files = 0;    // after a kill: the file as written
  int torn_files = 0;   // after a kill: anything else
  long reads = 0;       // reads of the file while it was written
  long torn_reads = 0;  // reads that saw anything else
};

pid_t StartWrite(const Scenario& scenario, const fs::path& dir) {
  const pid_t child = fork();
  if (child == 0) {
    scenario.write(dir);
    _exit(0);
  }
  return child;
}

// The files before the write, in `state`; true when the state can be made
// here (another device needs a tmpfs on another device).
bool Prepare(const Scenario& scenario, FileState state, const fs::path& dir) {
  std::error_code ignored;
  for (const fs::path& file : {dir / scenario.watched, dir / "real" / scenario.watched})
    if (fs::exists(fs::symlink_status(file))) {
      fs::permissions(file, fs::perms::owner_all, ignored);
      fs::remove(file, ignored);
    }
  if (state == FileState::kOtherDevice && OtherDevice(dir).empty()) return false;
  scenario.prepare(dir);
  ApplyState(state, dir, scenario.watched);
  return true;
}

// The file as the write leaves it, and how long the write takes.
std::string CalibratedNewFile(const Scenario& scenario, FileState state, const fs::path& dir,
                              std::chrono::microseconds& duration, bool& exists) {
  std::vector<std::chrono::microseconds> times;
  std::string written;
  for (int run = 0; run < 3; ++run) {
    Prepare(scenario, state, dir);
    const auto start = Clock::now();
    int status = 0;
    waitpid(StartWrite(scenario, dir), &status, 0);
    times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    written = ReadFile(dir / scenario.watched, exists);
  }
  std::sort(times.begin(), times.end());
  duration = times[1];
  return written;
}

Figures Run(const Scenario& scenario, FileState state, const char* state_name, int kills,
            const fs::path& dir) {
  Figures figures;
  if (!Prepare(scenario, state, dir)) {
    std::printf("%s %s: no other device here, skipped\n", scenario.name, state_name);
    return figures;
  }
  std::chrono::microseconds duration{};
  bool written_exists = false;
  const std::string written = CalibratedNewFile(scenario, state, dir, duration, written_exists);
  Prepare(scenario, state, dir);
  bool before_exists = false;
  const std::string before = ReadFile(dir / scenario.watched, before_exists);
  bool untouched_exists = false;
  const std::string untouched =
      scenario.untouched ? ReadFile(dir / scenario.untouched, untouched_exists) : std::string();
  // A read-only file must be refused whole; every other write changes it.
  const bool refused = state == FileState::kReadOnly;
  if ((written == before && written_exists == before_exists) != refused) {
    std::fprintf(stderr, "%s %s: the write %s\n", scenario.name, state_name,
                 refused ? "replaced a read-only file" : "changes nothing");
    figures.torn_files = 1;
    return figures;
  }
  const auto is_old = [&](bool exists, const std::string& now) {
    return exists == before_exists && now == before;
  };
  const auto is_new = [&](bool exists, const std::string& now) {
    return exists == written_exists && now == written;
  };
  std::mt19937 random(12345);
  // Up to a little past the write's usual end, so that its very end is hit too.
  std::uniform_int_distribution<long> delay(0, duration.count() * 11 / 10);
  while (figures.kills < kills) {
    Prepare(scenario, state, dir);
    const pid_t child = StartWrite(scenario, dir);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
      while (!stop) {
        bool present = false;
        const std::string now = ReadFile(dir / scenario.watched, present);
        ++figures.reads;
        if (!is_old(present, now) && !is_new(present, now)) ++figures.torn_reads;
      }
    });
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    stop = true;
    reader.join();
    if (scenario.untouched) {
      bool exists = false;
      if (ReadFile(dir / scenario.untouched, exists) != untouched || exists != untouched_exists)
        ++figures.torn_files;
    }
    if (!WIFSIGNALED(status)) {
      ++figures.finished;
      continue;
    }
    ++figures.kills;
    bool exists = false;
    const std::string now = ReadFile(dir / scenario.watched, exists);
    if (is_old(exists, now)) {
      ++figures.old_files;
    } else if (is_new(exists, now)) {
      ++figures.new_files;
    } else {
      ++figures.torn_files;
    }
  }
  std::printf(
      "%s %s: %d kills in a write of %ld us (and %d writes that ended first): %d old, %d new, "
      "%d torn or missing files; %ld reads during the writes, %ld torn\n",
      scenario.name, state_name, figures.kills, static_cast<long>(duration.count()),
      figures.finished, figures.old_files, figures.new_files, figures.torn_files, figures.reads,
      figures.torn_reads);
  return figures;
}

// Two copies of the program append a reply each to a missing up file at the
// same instant, `trials` times: every trial must end with both entries
// whole in the up file. Returns the count of trials that lost an entry.
int Race(int trials, const fs::path& dir) {
  const auto append = [&](const char* text) {
    const fs::path composition = dir / (std::string(text) + ".txt");
    WriteBytes(composition, std::string(text) + "\r\n");
    return AppendReplyOf(dir, composition);
  };
  const std::string entry_a = "er12;1234;y;\r\nA\r\n//\r\ns\r\n";
  const std::string entry_b = "er12;1234;y;\r\nB\r\n//\r\ns\r\n";
  int lost = 0;
  int refused = 0;
  for (int trial = 0; trial < trials; ++trial) {
    std::error_code ignored;
    fs::remove(dir / "up.txt", ignored);
    int go[2];
    if (pipe(go) != 0) return trials;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
      children[c] = fork();
      if (children[c] == 0) {
        char byte;
        close(go[1]);
        if (read(go[0], &byte, 1) != 1) _exit(2);
        _exit(append(c == 0 ? "A" : "B") == 1 ? 0 : 1);
      }
    }
    close(go[0]);
    (void)!write(go[1], "gg", 2);
    close(go[1]);
    for (const pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++refused;
    }
    bool exists = false;
    const std::string up = ReadFile(dir / "up.txt", exists);
    if (up != entry_a + entry_b && up != entry_b + entry_a) ++lost;
  }
  std::printf(
      "race: %d trials of two copies appending to a missing up file: %d lost an entry, "
      "%d appends refused\n",
      trials, lost, refused);
  return lost + refused;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: kill_loop append|profile|settings|places|compose|editor|editor-link KILLS "
                 "[STATE]\n       kill_loop race TRIALS\n");
    return 2;
  }
  const std::string wanted = argv[1];
  const int kills = std::atoi(argv[2]);
  const std::string wanted_state = argc > 3 ? argv[3] : "existing";
  const velna::test::ScratchDir scratch("velna-kill");
  if (scratch.path().empty()) return 2;
  const fs::path dir = scratch.path();
  int status = 2;
  if (wanted == "race") status = Race(kills, dir) == 0 ? 0 : 1;
  for (const Scenario& scenario : Scenarios()) {
    if (scenario.name != wanted) continue;
    for (const StateName& state : kStates) {
      if (wanted_state != state.name) continue;
      const Figures figures = Run(scenario, state.state, state.name, kills, dir);
      status = figures.torn_files == 0 && figures.torn_reads == 0 ? 0 : 1;
    }
  }
  std::error_code ignored;
  if (!OtherDevice(dir).empty()) fs::remove_all(OtherDevice(dir), ignored);
  if (status == 2) std::fprintf(stderr, "kill_loop: no scenario %s %s\n", argv[1], argv[2]);
  return status;
}
