// WinExec and IsTask: command lines split Windows-style, children started
// with posix_spawnp and reaped without blocking.
#include "kernel/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/kernel.h"

extern char** environ;

namespace plat::kernel {
namespace {

constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kAccessDenied = 5;
constexpr UINT kOutOfMemory = 8;
constexpr UINT kBadFormat = 11;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Blanks separate arguments and double quotes group them.
std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string argument;
    bool quoted = false;
    for (; i < line.size() && (quoted || !is_blank(line[i])); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        argument += line[i];
      }
    }
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

UINT exec_error(int error) {
  switch (error) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG:
      return kOutOfMemory;
    case ENOEXEC:
      return kBadFormat;
    default:
      return kFileNotFound;
  }
}

// The next free value from `next`, skipping the values in use.
template <typename Taken>
WORD next_free(WORD& next, WORD first, Taken taken) {
  while (taken(next)) next = next == 0xFFFF ? first : static_cast<WORD>(next + 1);
  const WORD value = next;
  next = next == 0xFFFF ? first : static_cast<WORD>(next + 1);
  return value;
}

int spawn(const std::vector<std::string>& arguments, int& pid) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The child starts with default signal handling and nothing blocked,
  // whatever the platform set for itself.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int s : {SIGPIPE, SIGCHLD, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGXFSZ})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  pid = child;
  return error;
}

// The PATH search ends in EACCES also when a directory of PATH cannot be
// searched; the program is then not found unless some directory that can
// be searched holds a file of that name (which cannot be run).
bool nowhere_in_path(const std::string& program) {
  if (program.find('/') != std::string::npos) return false;
  const char* path = ::getenv("PATH");
  const std::string_view dirs = path != nullptr ? path : "/bin:/usr/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string_view::npos) end = dirs.size();
    const std::string_view dir = dirs.substr(at, end - at);
    const std::string candidate =
        (dir.empty() ? std::string(".") : std::string(dir)) + "/" + program;
    if (::access(candidate.c_str(), F_OK) == 0) return false;
    at = end + 1;
  }
  return true;
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The built-in program that a command line's program name (UTF-8, without
// its directory) names, or null.
const BuiltinProgram* builtin_named(std::string_view program) {
  const std::size_t slash = program.find_last_of("/\\");
  if (slash != std::string_view::npos) program.remove_prefix(slash + 1);
  const std::string upper = upper_ascii(program);
  for (const BuiltinProgram& p : state().builtin_programs) {
    if (p.name == upper) return &p;
  }
  return nullptr;
}

// The CP932 command line after its first argument. Blanks and quotes are
// never the trail byte of a double-byte character, so bytes can be scanned.
std::string_view after_first_argument(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  bool quoted = false;
  for (; i < line.size() && (quoted || !is_blank(line[i])); ++i) {
    if (line[i] == '"') quoted = !quoted;
  }
  return line.substr(i);
}

}  // namespace

HTASK task_of_instance(HINSTANCE instance) {
  if (instance == kProgramInstance) return kProgramTask;
  for (const Child& c : state().children) {
    if (c.instance == instance) return c.task;
  }
  return HTASK();
}

void reap_children() {
  for (Child& c : state().children) {
    if (!c.running || c.builtin) continue;
    int status = 0;
    const pid_t r = ::waitpid(c.pid, &status, WNOHANG);
    // ECHILD: someone else collected it (or SIGCHLD is ignored); it is gone.
    if (r == c.pid || (r < 0 && errno == ECHILD)) c.running = false;
  }
}

bool any_child_running() {
  reap_children();
  for (const Child& c : state().children) {
    if (c.running) return true;
  }
  return false;
}

const std::vector<Child>& children() { return state().children; }

void register_builtin_program(std::string_view name, BuiltinStart start) {
  std::string upper = upper_ascii(name);
  std::vector<BuiltinProgram>& programs = state().builtin_programs;
  std::erase_if(programs, [&](const BuiltinProgram& p) { return p.name == upper; });
  programs.push_back(BuiltinProgram{std::move(upper), start});
}

void end_builtin_task(HTASK task) {
  for (Child& c : state().children) {
    if (c.builtin && c.task == task) c.running = false;
  }
}

}  // namespace plat::kernel

using namespace plat::kernel;

// The show command goes to a built-in program; a host process's windows are
// its own business.
UINT WinExec(LPCSTR command_line, UINT show) {
  if (command_line == nullptr) return kFileNotFound;
  reap_children();
  std::string utf8_line;
  if (!cp932_to_utf8(command_line, utf8_line)) return kFileNotFound;
  // Blanks and quotes are the same bytes in both encodings and never part
  // of a multi-byte character, so the converted line splits the same way.
  const std::vector<std::string> arguments = split_command_line(utf8_line);
  if (arguments.empty() || arguments[0].empty()) return kFileNotFound;

  State& s = state();
  const BuiltinProgram* builtin = builtin_named(arguments[0]);
  int pid = 0;
  if (!builtin) {
    const int error = spawn(arguments, pid);
    if (error == EACCES && nowhere_in_path(arguments[0])) return kFileNotFound;
    if (error != 0) return exec_error(error);
  }
  const auto instance_taken = [&s](WORD v) {
    for (const Child& c : s.children) {
      if (c.running && c.instance.value == v) return true;
    }
    return false;
  };
  const auto task_taken = [&s](WORD v) {
    for (const Child& c : s.children) {
      if (c.running && c.task.value == v) return true;
    }
    return false;
  };

  // An ended child's values may be given out again; forget its entry.
  Child child;
  child.instance = HINSTANCE(next_free(s.next_instance, 33, instance_taken));
  child.task = HTASK(next_free(s.next_task, 0x2000, task_taken));
  std::erase_if(s.children, [&](const Child& c) {
    return !c.running && (c.instance == child.instance || c.task == child.task);
  });
  child.pid = pid;
  child.builtin = builtin != nullptr;
  child.command_line = command_line;
  child.command_line_utf8 = std::move(utf8_line);
  s.children.push_back(std::move(child));
  const HINSTANCE instance = s.children.back().instance;
  const HTASK task = s.children.back().task;
  // A built-in program starts now, in this process; its task lives until
  // the program ends it.
  if (builtin && !builtin->start(instance, task, after_first_argument(command_line), show)) {
    end_builtin_task(task);
    return kOutOfMemory;
  }
  return instance.value;
}

BOOL IsTask(HTASK task) {
  if (task == kProgramTask) return TRUE;
  reap_children();
  for (const Child& c : state().children) {
    if (c.task == task) return c.running ? TRUE : FALSE;
  }
  return FALSE;
}

HTASK GetInstanceTask(HINSTANCE instance) {
  if (instance == kProgramInstance) return HTASK();
  return task_of_instance(instance);
}
