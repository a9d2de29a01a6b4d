// The benchmark table: runs every measurement beside its baseline in the
// same run, repeated and interleaved, and prints one Markdown table of
// medians and ratios.
//
//   velna_bench_table WORKDIR VELNA_BENCH REPETITIONS EDITOR_SECONDS TEST_TIMES_DIR
//
// WORKDIR holds the program ("velna" with its velna.ini, whose editor is
// editor.sh there, sleeping for $VELNA_BENCH_EDITOR_SECONDS) and the
// generated logs QN0000.LOG (a small log, opened the same way),
// QN0001.LOG, QN0002.LOG, QN0003.LOG and, in a full run, QN0004.LOG
// (smallest to largest);
// TEST_TIMES_DIR/<build>/test-seconds holds the durations the test command
// recorded.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench_program.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using velna::bench::kAbsentSjisText;
using velna::bench::kAbsentText;

// One run of a process, or the medians of several. Processor time is user plus system; the peak is
// ru_maxrss, which Linux gives in kilobytes.
struct Sample {
  double wall_ms = 0;
  double cpu_ms = 0;
  double peak_kb = 0;
};

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 gives (2 + 3) /
// 2 = 2.5. An empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How a process is run: its arguments, extra environment, and whether its
// standard output goes to a pipe (read and dropped) or to /dev/null.
struct Command {
  // The first entry must be a path to the binary, since posix_spawn does not search PATH.
  std::vector<std::string> argv;
  // NAME=value strings. RunOnce puts them before the inherited ones, where a lookup that takes the
  // first match, such as glibc's getenv, finds them first.
  std::vector<std::string> env;
  bool output_to_pipe = false;
  bool quiet = false;       // standard error to /dev/null as well
  bool any_status = false;  // grep -c ends with 1 when it counts nothing
};

// `LC_ALL=C grep FLAGS TEXT PATH`: grep counting a text in a file (-c) or
// in every file of a folder (-rc).
Command GrepCount(const char* flags, const std::string& text, const fs::path& path) {
  Command grep{{"/usr/bin/grep", flags, text, path.string()}, {"LC_ALL=C"}, true};
  grep.any_status = true;
  return grep;
}

// Starts the command, drains its output if it is piped, waits for it and reads its resource usage.
// A command that cannot start or that fails ends the whole table run, so no row is ever computed
// from a failed process.
Sample RunOnce(const Command& command) {
  std::vector<std::string> env_strings(command.env);
  for (char** e = environ; *e; ++e) env_strings.emplace_back(*e);
  // The pointers lead into env_strings, so that vector must be complete first: growing it later
  // would move the strings and leave the pointers dangling. The argument list below is built in
  // the same order for the same reason.
  std::vector<char*> env;
  for (auto& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> arg_strings(command.argv);
  std::vector<char*> argv;
  for (auto& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  int pipe_fds[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (command.output_to_pipe) {
    if (pipe(pipe_fds) != 0) std::perror("pipe");
    // In the child, the pipe's write end becomes standard output and both original descriptors are
    // closed, so the child holds no extra end of the pipe.
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  if (command.quiet) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  // The clock starts before the spawn, so wall time includes the creation of the process.
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data()) != 0) {
    std::fprintf(stderr, "cannot start %s\n", argv[0]);
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  if (command.output_to_pipe) {
    // The parent must give up its own write end, or the read loop would never see the end of the
    // output.
    close(pipe_fds[1]);
    char drop[4096];
    // Reading to the end comes before the wait: a child with more output than the pipe holds
    // blocks until someone reads, and waiting first would hang both.
    while (read(pipe_fds[0], drop, sizeof drop) > 0) {
    }
    close(pipe_fds[0]);
  }
  int status = 0;
  struct rusage usage {};
  // wait4 gives the usage of this one child, with the descendants it has waited for, where
  // getrusage would add up all children so far.
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  // any_status forgives a nonzero exit code but not death by a signal.
  if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && !command.any_status)) {
    std::fprintf(stderr, "%s failed with status %d\n", argv[0], status);
    std::exit(1);
  }
  Sample s;
  s.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  // Seconds and microseconds both become milliseconds: 1 s and 250,000 us make 1250 ms.
  s.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  s.peak_kb = static_cast<double>(usage.ru_maxrss);
  return s;
}

// Medians of each command over `repetitions` rounds; the commands take
// turns within each round so that a change of machine load meets all.
std::vector<Sample> Measure(const std::vector<Command>& commands, int repetitions) {
  // samples[i] collects the runs of commands[i], and the medians come back in the same order; main
  // picks its results by position.
  std::vector<std::vector<Sample>> samples(commands.size());
  // These first results are dropped, so each command runs repetitions + 1 times.
  for (const Command& c : commands) RunOnce(c);  // page cache warm, binaries loaded
  for (int r = 0; r < repetitions; ++r) {
    for (std::size_t i = 0; i < commands.size(); ++i) samples[i].push_back(RunOnce(commands[i]));
  }
  std::vector<Sample> medians;
  for (const auto& list : samples) {
    std::vector<double> wall, cpu, peak;
    for (const Sample& s : list) {
      wall.push_back(s.wall_ms);
      cpu.push_back(s.cpu_ms);
      peak.push_back(s.peak_kb);
    }
    // Each field has its own median, so the three values may come from different runs.
    medians.push_back(Sample{Median(wall), Median(cpu), Median(peak)});
  }
  return medians;
}

// Rows are kept as finished text and printed together at the end, so a run that stops early prints
// no partial table.
class Table {
 public:
  void Row(const std::string& what, const std::string& measured, const std::string& baseline,
           double ratio, const std::string& goal, bool met, bool has_goal = true) {
    char ratio_text[32];
    std::snprintf(ratio_text, sizeof ratio_text, "%.2f", ratio);
    // Without a goal the last column reads (report) and met is ignored.
    rows_.push_back({what, measured, baseline, ratio_text, goal,
                     has_goal ? (met ? "yes" : "**no**") : "(report)"});
  }
  void Print() const {
    std::printf("| What | Measured | Baseline | Ratio | Goal | Met |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const auto& r : rows_) {
      std::printf("| %s | %s | %s | %s | %s | %s |\n", r[0].c_str(), r[1].c_str(), r[2].c_str(),
                  r[3].c_str(), r[4].c_str(), r[5].c_str());
    }
  }

 private:
  std::vector<std::array<std::string, 6>> rows_;
};

// Fewer decimals as the value grows: 0.25 gives 0.250 ms, 12.3 gives 12.30 ms and 250 gives 250
// ms.
std::string Ms(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, ms < 1 ? "%.3f ms" : ms < 100 ? "%.2f ms" : "%.0f ms", ms);
  return text;
}

// Takes bytes and uses decimal megabytes, 2,500,000 giving 2.5 MB, while Kb takes a figure that is
// already in kilobytes.
std::string Mb(double bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
  return text;
}

std::string Kb(double kb) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f KB", kb);
  return text;
}

// The in-process figures: median processor time of each benchmark in ms.
// With a `filter`, only the benchmarks whose names it matches.
std::map<std::string, double> RunInProcess(const std::string& bench, const fs::path& work,
                                           const std::vector<fs::path>& logs, int repetitions,
                                           const std::string& filter = "") {
  const fs::path out = work / "bench.json";
  Command c;
  c.argv = {bench,
            "--benchmark_repetitions=" + std::to_string(repetitions),
            "--benchmark_report_aggregates_only=true",
            "--benchmark_min_time=0.05",
            "--benchmark_out_format=json",
            "--benchmark_out=" + out.string()};
  if (!filter.empty()) c.argv.push_back("--benchmark_filter=" + filter);
  for (const auto& log : logs) c.argv.push_back(log.string());
  c.env = {"VELNA_SCREEN=headless", "VELNA_SCREEN_SIZE=1024x768"};
  c.quiet = true;
  RunOnce(c);
  std::ifstream in(out);
  const nlohmann::json json = nlohmann::json::parse(in);
  std::map<std::string, double> medians;
  const std::map<std::string, double> to_ms = {{"ns", 1e-6}, {"us", 1e-3}, {"ms", 1}, {"s", 1e3}};
  for (const auto& b : json["benchmarks"]) {
    if (b.value("aggregate_name", "") != "median") continue;
    // Processor time: the machine's other load does not count. A figure
    // timed by hand (manual_time) reports its own processor time as real.
    const std::string name = b["run_name"].get<std::string>();
    const char* time = name.ends_with("manual_time") ? "real_time" : "cpu_time";
    medians[name] = b[time].get<double>() * to_ms.at(b["time_unit"].get<std::string>());
  }
  return medians;
}

std::string Script(const fs::path& work, const std::string& name, const std::string& body) {
  const fs::path path = work / name;
  // The temporary stream closes at the end of this statement, so the script is complete before a
  // process is given its path.
  std::ofstream(path) << body;
  return path.string();
}

// Opening a log as a user does: the list window moved aside and the file
// dialog. The generated logs lose nothing to the index, so no box follows.
std::string OpenLog(const std::string& log) {
  return "move List 910 100\nclick 500 400\nmenu ログファイル/ログの選択\ntype " + log +
         "\nkey Enter\n";
}

// Wall time from the start of `iconv -f CP932 -t UTF-8 LOG | less` on a
// terminal of 80 x 24 to the pager's first screen (23 lines of the log
// written to the terminal), or -1 when it cannot be run.
double PagerFirstScreenMs(const fs::path& log) {
  struct winsize size {};
  size.ws_row = 24;
  size.ws_col = 80;
  int terminal = -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) return -1;
  if (pid == 0) {
    setenv("TERM", "vt100", 1);
    setenv("LESS", "", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    const std::string pipeline = "iconv -f CP932 -t UTF-8 '" + log.string() + "' | less";
    execl("/bin/sh", "sh", "-c", pipeline.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int lines = 0;
  char bytes[4096];
  while (lines < 23) {
    const ssize_t got = read(terminal, bytes, sizeof bytes);
    if (got <= 0) break;
    lines += static_cast<int>(std::count(bytes, bytes + got, '\n'));
  }
  const auto end = std::chrono::steady_clock::now();
  if (write(terminal, "q", 1) != 1) kill(pid, SIGTERM);
  while (read(terminal, bytes, sizeof bytes) > 0) {
  }
  close(terminal);
  int status = 0;
  waitpid(pid, &status, 0);
  if (lines < 23) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// `velna LOG` on the headless screen with its message trace on a pipe: the
// wall time from the start to the list box's first WM_PAINT after a line
// was added to it (LB_ADDSTRING, 0x0401), the first paint of the log's
// messages in the List; -1 when there was none. The run goes on to its end.
double FirstListPaintMs(const std::string& velna, const fs::path& log, const std::string& script) {
  int trace[2];
  if (pipe(trace) != 0) return -1;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    close(trace[0]);
    close(trace[1]);
    return -1;
  }
  if (pid == 0) {
    dup2(trace[1], STDERR_FILENO);
    close(trace[0]);
    close(trace[1]);
    setenv("VELNA_SCREEN", "headless", 1);
    setenv("VELNA_TRACE", "user", 1);
    setenv("VELNA_SCRIPT", script.c_str(), 1);
    execl(velna.c_str(), velna.c_str(), log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(trace[1]);
  std::optional<std::chrono::steady_clock::time_point> painted;
  bool added = false;
  std::string pending;
  char bytes[65536];
  ssize_t got = 0;
  while ((got = read(trace[0], bytes, sizeof bytes)) > 0) {
    if (painted) continue;
    pending.append(bytes, static_cast<std::size_t>(got));
    std::size_t line_start = 0;
    for (std::size_t end; (end = pending.find('\n', line_start)) != std::string::npos;
         line_start = end + 1) {
      const std::string_view line(pending.data() + line_start, end - line_start);
      if (line.find("(LISTBOX) 0x0401 ") != std::string_view::npos) added = true;
      if (added && line.find("(LISTBOX) WM_PAINT ") != std::string_view::npos) {
        painted = std::chrono::steady_clock::now();
        break;
      }
    }
    pending.erase(0, line_start);
  }
  close(trace[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!painted) return -1;
  return std::chrono::duration<double, std::milli>(*painted - start).count();
}

double SecondsRecorded(const fs::path& file) {
  std::ifstream in(file);
  // Stays -1 when the file cannot be opened, since reading from a failed stream leaves the value
  // alone; main then leaves out that build's row.
  double seconds = -1;
  in >> seconds;
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: velna_bench_table WORKDIR VELNA_BENCH REPETITIONS EDITOR_SECONDS "
                 "TEST_TIMES_DIR\n");
    return 2;
  }
  const fs::path work = fs::absolute(argv[1]);
  const std::string bench = fs::absolute(argv[2]).string();
  const int reps = std::max(1, std::atoi(argv[3]));
  const int editor_seconds = std::max(1, std::atoi(argv[4]));
  const fs::path test_times = argv[5];
  const std::string velna = (work / "velna").string();
  std::vector<fs::path> logs;
  for (int i = 1; fs::exists(work / ("QN000" + std::to_string(i) + ".LOG")); ++i)
    logs.push_back(work / ("QN000" + std::to_string(i) + ".LOG"));
  if (logs.size() < 3) {
    std::fprintf(stderr, "velna_bench_table: %s holds fewer than three logs\n", argv[1]);
    return 2;
  }
  // The third log (100 MB, or 5 MB for --small) and the largest (1 GB in a
  // full run), where they are two.
  std::vector<fs::path> large = {logs[2]};
  if (logs.size() > 3) large.push_back(logs.back());
  const fs::path& largest = logs.back();
  const auto bytes_of = [](const fs::path& log) { return static_cast<double>(fs::file_size(log)); };
  const auto at = [&](const fs::path& log) { return " (" + Mb(bytes_of(log)) + ")"; };
  Table table;

  // Whole processes.
  auto program = [&](const std::string& script_name, const std::string& body) {
    return Command{{velna},
                   {"VELNA_SCREEN=headless", "VELNA_SCREEN_SIZE=1024x768",
                    "VELNA_SCRIPT=" + Script(work, script_name, body)},
                   false};
  };
  const std::string view_all =
      "select List 0\nmenu Others/通信状況を見る\nmenu Others/一行ボードを見る\n";
  std::vector<Command> commands = {
      {{"/bin/true"}, {}, false},
      program("idle.txt", ""),
      program("open0.txt", OpenLog("QN0000.LOG")),
      program("views1.txt", OpenLog(logs[0].filename().string()) + view_all),
      program("views_largest.txt", OpenLog(largest.filename().string()) + view_all),
  };
  for (const fs::path& log : large) {
    const std::string name = log.filename().string();
    commands.push_back({{"/usr/bin/grep", "-c", "^Message", log.string()}, {"LC_ALL=C"}, true});
    commands.push_back({{"/usr/bin/cat", log.string()}, {}, false});
    commands.push_back({{"/usr/bin/wc", "-l", log.string()}, {}, true});
    commands.push_back(program("open_" + name + ".txt", OpenLog(name)));
  }
  const std::vector<Sample> p = Measure(commands, reps);
  const Sample &truth = p[0], &idle = p[1], &open0 = p[2], &views1 = p[3], &views_largest = p[4];
  double wc_largest_ms = 0;
  for (std::size_t i = 0; i < large.size(); ++i) {
    const Sample &grep = p[5 + 4 * i], &cat = p[6 + 4 * i], &wc = p[7 + 4 * i],
                 &open = p[8 + 4 * i];
    wc_largest_ms = wc.cpu_ms;
    const double open_ms = open.cpu_ms - open0.cpu_ms;
    const std::string what =
        "opening a log, whole process minus start-up; both read the whole log" + at(large[i]);
    table.Row(what, Ms(open_ms), "`LC_ALL=C grep -c '^Message'` " + Ms(grep.cpu_ms),
              open_ms / grep.cpu_ms, "≤ 1.0", open_ms <= grep.cpu_ms);
    table.Row(what, Ms(open_ms), "`cat > /dev/null` " + Ms(cat.cpu_ms), open_ms / cat.cpu_ms,
              "≤ 1.2", open_ms <= 1.2 * cat.cpu_ms);
  }

  // In-process figures.
  const std::map<std::string, double> in = RunInProcess(bench, work, logs, reps);
  auto figure = [&](const std::string& name) {
    const auto it = in.find(name);
    if (it == in.end()) {
      std::fprintf(stderr, "no figure for %s\n", name.c_str());
      std::exit(1);
    }
    return it->second;
  };
  std::vector<double> per_mb;
  for (const auto& log : logs) {
    per_mb.push_back(figure("index/" + log.filename().string()) /
                     (static_cast<double>(fs::file_size(log)) / 1e6));
  }
  for (std::size_t i = 1; i < logs.size(); ++i) {
    const double ratio = per_mb[i] / per_mb[0];
    table.Row("index build per MB, " + Mb(static_cast<double>(fs::file_size(logs[i]))),
              Ms(per_mb[i]) + "/MB",
              Ms(per_mb[0]) + "/MB at " + Mb(static_cast<double>(fs::file_size(logs[0]))), ratio,
              "0.8 to 1.2", ratio >= 0.8 && ratio <= 1.2);
  }
  // Finding a text that the log does not hold (the texts of find_bench.cpp),
  // beside grep counting it in the same file. On the session logs the find
  // reads only the messages (1.3 % of the 100 MB log) and grep all of it;
  // on the logs whose 1000 messages fill the file both read every byte, and
  // grep's start on an empty file is taken from its figure, as the find's
  // figure has none.
  const Sample grep_find = Measure({GrepCount("-c", kAbsentText, largest)}, reps)[0];
  const double find = figure("find_absent_text");
  table.Row(
      "finding a text the log does not hold; the find reads only the messages, grep the "
      "whole log" +
          at(largest),
      Ms(find), "`LC_ALL=C grep -c " + std::string(kAbsentText) + "` " + Ms(grep_find.cpu_ms),
      find / grep_find.cpu_ms, "≤ 1.5", find <= 1.5 * grep_find.cpu_ms);
  std::vector<fs::path> filled;
  for (const auto& entry : fs::directory_iterator(work)) {
    if (entry.path().filename().string().starts_with("QF")) filled.push_back(entry.path());
  }
  std::sort(filled.begin(), filled.end());
  const fs::path empty_file = work / "empty.txt";
  std::ofstream{empty_file};
  const std::map<std::string, double> finds =
      RunInProcess(bench, work, filled, reps, "^find_filled/");
  const std::pair<const char*, std::string> texts[] = {{"ascii", kAbsentText},
                                                       {"sjis", kAbsentSjisText}};
  for (const fs::path& log : filled) {
    for (const auto& [kind, text] : texts) {
      const std::vector<Sample> g =
          Measure({GrepCount("-c", text, log), GrepCount("-c", text, empty_file)}, reps);
      const double grep_ms = g[0].cpu_ms - g[1].cpu_ms;
      const std::string name = std::string("find_filled/") + kind + "/" + log.filename().string();
      const auto it = finds.find(name);
      if (it == finds.end()) {
        std::fprintf(stderr, "no figure for %s\n", name.c_str());
        return 1;
      }
      const bool sjis = std::string_view(kind) == "sjis";
      table.Row(std::string("finding ") +
                    (sjis ? "a Shift-JIS text (量子計算)"
                          : "an ASCII text (" + std::string(kAbsentText) + ")") +
                    " the log does not hold, 1000 messages filling it; both read every byte" +
                    at(log),
                Ms(it->second),
                std::string("`LC_ALL=C grep -c ") +
                    (sjis ? std::string("量子計算") : std::string(kAbsentText)) +
                    "` less its start " + Ms(grep_ms),
                it->second / grep_ms, "≤ 1.5", it->second <= 1.5 * grep_ms);
    }
  }
  const double status = figure("status_view_whole_read"), board = figure("board_view_whole_read");
  for (const auto& [paint_ms, name] : {std::pair{status, "status"}, {board, "one-line board"}}) {
    table.Row(std::string("a ") + name +
                  " view paint that reads the whole log; `wc -l` reads it too" + at(largest),
              Ms(paint_ms), "`wc -l` " + Ms(wc_largest_ms), paint_ms / wc_largest_ms, "≤ 1.5",
              paint_ms <= 1.5 * wc_largest_ms);
  }
  const std::string small = " (" + Mb(bytes_of(logs[0])) + ")";
  for (const auto& [view, name] : {std::pair{"status", "status"}, {"board", "one-line board"}}) {
    const std::string prefix = std::string(view) + "_view_step/";
    const double step = figure(prefix + largest.filename().string());
    const double step_small = figure(prefix + logs[0].filename().string());
    const std::string what = std::string("one scroll step in the middle of the ") + name +
                             " view; it reads at most 128 KiB and the lines in view" + at(largest);
    table.Row(what, Ms(step), "`wc -l` " + Ms(wc_largest_ms), step / wc_largest_ms, "≤ 0.1",
              step <= 0.1 * wc_largest_ms);
    table.Row(what, Ms(step), "the same step" + small + " " + Ms(step_small), step / step_small,
              "≤ 1.2", step <= 1.2 * step_small);
  }
  const double paint = figure("long_message_paint"), reads = figure("long_message_reads");
  table.Row("`PaintMessage` of the 5,000-line message", Ms(paint),
            "its 256-byte reads alone " + Ms(reads), paint / reads, "≤ 3", paint <= 3 * reads);
  const double full = figure("compose_full"),
               scroll = figure("compose_after_scroll/iterations:400/manual_time"),
               copy = figure("frame_copy");
  table.Row("composite of the whole 1024 × 768 desktop (main, List, dialog)", Ms(full),
            "one frame copy " + Ms(copy), full / copy, "≤ 20", full <= 20 * copy);
  table.Row("composite after a one-line scroll", Ms(scroll), "one frame copy " + Ms(copy),
            scroll / copy, "≤ 2", scroll <= 2 * copy);

  const double typed_small = figure("type_one_char/4.5KB/manual_time"),
               typed_large = figure("type_one_char/4.5MB/manual_time"),
               commit = figure("commit_100_chars/4.5MB/manual_time");
  table.Row("one WM_CHAR into the editor's 4.5 MB text, caret in the middle", Ms(typed_large),
            "the same into 4.5 KB " + Ms(typed_small), typed_large / typed_small, "≤ 2",
            typed_large <= 2 * typed_small);
  table.Row("an input method's commit of 100 characters into the 4.5 MB text, painted", Ms(commit),
            "5 ms", commit / 5, "< 5 ms", commit < 5);

  table.Row("process start to first idle, headless (and logoff)", Ms(idle.cpu_ms),
            "`/bin/true` " + Ms(truth.cpu_ms), idle.cpu_ms / truth.cpu_ms, "≤ 5",
            idle.cpu_ms <= 5 * truth.cpu_ms);
  // The first screen of a log: `velna LOG` to the first paint of its
  // messages in the List (a long log's first lines are painted before the
  // rest is read), and to its first idle with every message listed (it
  // reads the whole log), beside a pager's first screen of the log (iconv
  // reads the log as the pager asks for it); wall time, the three taking
  // turns.
  const std::string first_script = Script(work, "first.txt", "");
  std::vector<fs::path> first_screens = {logs[0], logs[2]};
  if (logs.size() > 3) first_screens.push_back(largest);
  for (const fs::path& log : first_screens) {
    Command shown{
        {velna, log.string()}, {"VELNA_SCREEN=headless", "VELNA_SCRIPT=" + first_script}, false};
    std::vector<double> pager, painted, listed;
    for (int r = 0; r < reps; ++r) {
      pager.push_back(PagerFirstScreenMs(log));
      painted.push_back(FirstListPaintMs(velna, log, first_script));
      listed.push_back(Measure({shown}, 1)[0].wall_ms);
    }
    // The trace's writes slow the traced run; the paint comes before the
    // first idle too, so the lesser of the two times bounds it.
    const double pager_ms = Median(pager), painted_ms = std::min(Median(painted), Median(listed));
    if (pager_ms <= 0 || Median(painted) <= 0) continue;
    const bool small_log = log == logs[0];
    const std::string pager_text =
        "`iconv -f CP932 -t UTF-8 LOG` piped to `less`, to its first screen " + Ms(pager_ms);
    table.Row(
        "the first messages of `velna LOG` painted in the List, start-up included (wall)" + at(log),
        Ms(painted_ms), pager_text, painted_ms / pager_ms, small_log ? "≤ 1.0" : "≤ 2.0",
        painted_ms <= (small_log ? 1.0 : 2.0) * pager_ms);
    const double listed_ms = Median(listed);
    table.Row("every message of `velna LOG` listed, to its first idle (wall)" + at(log),
              Ms(listed_ms), pager_text, listed_ms / pager_ms, "report", true, false);
  }
  const double more_kb = views_largest.peak_kb - views1.peak_kb;
  table.Row("peak resident memory, indexing and painting" + at(largest), Kb(views_largest.peak_kb),
            "the same on " + Mb(bytes_of(logs[0])) + " " + Kb(views1.peak_kb),
            views_largest.peak_kb / views1.peak_kb, "< 2 MB more (" + Kb(more_kb) + ")",
            more_kb < 2048);

  // The editor wait: a reply whose editor sleeps, less the same reply with
  // an editor that ends at once; processor time over the time waited. The
  // question comes once the program has seen the editor end.
  const std::string reply =
      OpenLog("QN0001.LOG") + "select List 0\nmenu レスをつける\nwaitexit editor.sh " +
      std::to_string(editor_seconds * 1000 + 5000) + "\nwait 300\nbutton いいえ\n";
  Command waiting = program("reply.txt", reply);
  Command quick = waiting;
  waiting.env.push_back("VELNA_BENCH_EDITOR_SECONDS=" + std::to_string(editor_seconds));
  quick.env.push_back("VELNA_BENCH_EDITOR_SECONDS=0");
  const std::vector<Sample> e = Measure({waiting, quick}, std::min(reps, 3));
  const double waited_ms = e[0].wall_ms - e[1].wall_ms;
  const double wait_cpu_ms = std::max(0.0, e[0].cpu_ms - e[1].cpu_ms);
  table.Row(
      "processor time while the editor wait runs for " + std::to_string(editor_seconds) + " s",
      Ms(wait_cpu_ms), "wall time " + Ms(waited_ms), wait_cpu_ms / waited_ms, "≤ 0.01",
      wait_cpu_ms <= 0.01 * waited_ms);

  // The search of all logs for a text that no log holds (archive_bench.cpp),
  // wall time and the processor time of all its threads, beside grep
  // counting the text in every file of the folder; and the peak memory of
  // the program searching the larger archive from its dialog, beside the
  // same search of an empty folder.
  auto search_all = [&](const std::string& name, const fs::path& folder) {
    return program(name, "menu 編集/すべてのログを検索...\ntype " + std::string(kAbsentText) +
                             "\nkey Tab\nkey Tab\ntype " + folder.string() +
                             "\nkey Enter\nwaittext すべてのログを検索 ファイル） 600000\n");
  };
  const fs::path big_logs = work / "archive_big", small_logs = work / "archive_small";
  const std::vector<Sample> a = Measure(
      {GrepCount("-rc", kAbsentText, big_logs), GrepCount("-rc", kAbsentText, small_logs),
       search_all("all_empty.txt", work / "archive_empty"), search_all("all_big.txt", big_logs)},
      reps);
  for (const auto& [grep_r, folder, name] :
       {std::tuple{a[0], big_logs, "big"}, std::tuple{a[1], small_logs, "small"}}) {
    std::uintmax_t bytes = 0;
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      bytes += entry.file_size();
      ++count;
    }
    char archive[96];
    std::snprintf(archive, sizeof archive, " (%d logs, %s)", count,
                  Mb(static_cast<double>(bytes)).c_str());
    const double wall = figure(std::string("archive_wall/") + name + "/manual_time");
    const double cpu = figure(std::string("archive_processor/") + name + "/manual_time");
    table.Row(std::string("searching all logs for a text none holds, wall time") + archive,
              Ms(wall),
              "`LC_ALL=C grep -rc " + std::string(kAbsentText) + "` " + Ms(grep_r.wall_ms),
              wall / grep_r.wall_ms, "≤ 0.5", wall <= 0.5 * grep_r.wall_ms);
    table.Row(std::string("searching all logs for a text none holds, processor time") + archive,
              Ms(cpu), "`LC_ALL=C grep -rc " + std::string(kAbsentText) + "` " + Ms(grep_r.cpu_ms),
              cpu / grep_r.cpu_ms, "≤ 1.5", cpu <= 1.5 * grep_r.cpu_ms);
  }
  const Sample &empty = a[2], &searched = a[3];
  const double search_more_kb = searched.peak_kb - empty.peak_kb;
  table.Row("peak resident memory, the program searching all logs of the larger archive",
            Kb(searched.peak_kb), "the same search of an empty folder " + Kb(empty.peak_kb),
            searched.peak_kb / empty.peak_kb, "< 2 MB more (" + Kb(search_more_kb) + ")",
            search_more_kb < 2048);

  for (const char* build : {"normal", "sanitize"}) {
    const double seconds = SecondsRecorded(test_times / build / "test-seconds");
    if (seconds < 0) continue;
    char measured[32];
    std::snprintf(measured, sizeof measured, "%.0f s", seconds);
    table.Row(std::string("the test command, ") + build + " build (configure, build, test)",
              measured, "itself", 1, "report; under 10 min", seconds < 600, true);
  }
  table.Print();
  std::printf(
      "\nTimes are processor time (user + system), medians of %d runs, so that the load of a "
      "shared machine counts little; the editor wait compares processor time with wall time.\n",
      reps);
  return 0;
}
