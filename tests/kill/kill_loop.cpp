// Kill loops: a write of a file the user cares about runs in a child
// process that is killed (SIGKILL) at a random instant of it, again and
// again, while a reader in this process reads the file the whole time.
// Every state the reader sees, and the state after each kill, must be the
// file as it was before the write or as the write leaves it: anything else
// is a torn file.
//   kill_loop SCENARIO KILLS      append | profile | settings | editor
// Prints the figures and fails (status 1) when any file was torn.
#include <signal.h>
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

#include "compose/up_file.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "notepad/document.h"
#include "settings/profile_dialog.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/user_internal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadFile(const fs::path& path, bool& exists) {
  std::ifstream in(path, std::ios::binary);
  exists = static_cast<bool>(in);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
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
struct Scenario {
  const char* name;
  std::function<void(const fs::path& dir)> prepare;
  std::function<void(const fs::path& dir)> write;
  const char* watched;
};

void FreshProgram(const fs::path& dir) {
  plat::kernel::reset_state();
  plat::kernel::testing::set_module_path((dir / "velna").string());
  plat::user::set_message_box_hook(
      [](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  velna::App = velna::AppState{};
  velna::AllocateIndexTables();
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
                   WriteFile(dir / "up.txt", earlier);
                   WriteFile(dir / "tmp.txt", reply_text);
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   CopyText(App.TmpPath, (dir / "tmp.txt").string());
                   CopyText(App.ActiveProfile.UpFilePath, (dir / "up.txt").string());
                   App.MsgCount = 1;
                   App.CurMsg = 0;
                   CopyText(App.MsgHeads[0], "#1234 From: x");
                   CopyText(App.MsgInfos[0], "Board No12");
                   CopyText(App.MsgTitles[0], "title");
                   velna::AppendReply(App.MainWindow, velna::kReplyMode);
                 },
                 "up.txt"});
  // The profile dialog's write of the four keys of one profile.
  all.push_back({"profile",
                 [](const fs::path& dir) {
                   std::string ini =
                       "[Net- 1]\r\nINDEX=OLD\r\nHANDLE=old\r\nUpFilePath=/old/up.txt\r\n"
                       "LogDir=/old/\r\n";
                   for (int s = 2; s <= 20; ++s)
                     ini += "[Net-" + std::to_string(s) + "]\r\nINDEX=X\r\n";
                   ini += "; " + std::string(400'000, 'c') + "\r\n";
                   WriteFile(dir / "velna.ini", ini);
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
                   WriteFile(dir / "velna.ini", ini);
                 },
                 [](const fs::path& dir) {
                   FreshProgram(dir);
                   velna::WriteSetting("INYOHEADA", "STRING", "new");
                 },
                 "velna.ini"});
  // The built-in editor's save of a 4 MB text over the composition file.
  all.push_back({"editor", [=](const fs::path& dir) { WriteFile(dir / "tmp.txt", old_document); },
                 [=](const fs::path& dir) {
                   plat::kernel::reset_state();
                   plat::notepad::save_document((dir / "tmp.txt").string(), new_lines);
                 },
                 "tmp.txt"});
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

// The file as the write leaves it, and how long the write takes.
std::string CalibratedNewFile(const Scenario& scenario, const fs::path& dir,
                              std::chrono::microseconds& duration) {
  std::vector<std::chrono::microseconds> times;
  std::string written;
  for (int run = 0; run < 3; ++run) {
    scenario.prepare(dir);
    const auto start = Clock::now();
    int status = 0;
    waitpid(StartWrite(scenario, dir), &status, 0);
    times.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
    bool exists = false;
    written = ReadFile(dir / scenario.watched, exists);
  }
  std::sort(times.begin(), times.end());
  duration = times[1];
  return written;
}

Figures Run(const Scenario& scenario, int kills, const fs::path& dir) {
  std::chrono::microseconds duration{};
  const std::string written = CalibratedNewFile(scenario, dir, duration);
  scenario.prepare(dir);
  bool exists = false;
  const std::string before = ReadFile(dir / scenario.watched, exists);
  Figures figures;
  if (written == before) {
    std::fprintf(stderr, "%s: the write changes nothing\n", scenario.name);
    figures.torn_files = 1;
    return figures;
  }
  std::mt19937 random(12345);
  // Up to a little past the write's usual end, so that its very end is hit too.
  std::uniform_int_distribution<long> delay(0, duration.count() * 11 / 10);
  while (figures.kills < kills) {
    scenario.prepare(dir);
    const pid_t child = StartWrite(scenario, dir);
    std::atomic<bool> stop{false};
    std::thread reader([&] {
      while (!stop) {
        bool present = false;
        const std::string now = ReadFile(dir / scenario.watched, present);
        ++figures.reads;
        if (!present || (now != before && now != written)) ++figures.torn_reads;
      }
    });
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    stop = true;
    reader.join();
    if (!WIFSIGNALED(status)) {
      ++figures.finished;
      continue;
    }
    ++figures.kills;
    const std::string now = ReadFile(dir / scenario.watched, exists);
    if (exists && now == before) {
      ++figures.old_files;
    } else if (exists && now == written) {
      ++figures.new_files;
    } else {
      ++figures.torn_files;
    }
  }
  std::printf(
      "%s: %d kills in a write of %ld us (and %d writes that ended first): %d old, %d new, "
      "%d torn files; %ld reads during the writes, %ld torn\n",
      scenario.name, figures.kills, static_cast<long>(duration.count()), figures.finished,
      figures.old_files, figures.new_files, figures.torn_files, figures.reads, figures.torn_reads);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kill_loop append|profile|settings|editor KILLS\n");
    return 2;
  }
  const std::string wanted = argv[1];
  const int kills = std::atoi(argv[2]);
  char pattern[] = "/tmp/velna-kill-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  int status = 2;
  for (const Scenario& scenario : Scenarios()) {
    if (scenario.name != wanted) continue;
    const Figures figures = Run(scenario, kills, dir);
    status = figures.torn_files == 0 && figures.torn_reads == 0 ? 0 : 1;
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  if (status == 2) std::fprintf(stderr, "kill_loop: no scenario %s\n", argv[1]);
  return status;
}
