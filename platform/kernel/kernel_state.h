// State of the platform's kernel services. It is this room's part of the one
// platform context: nothing else in the room is mutable global state.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/kernel_testing.h"
#include "wintypes.h"

namespace plat::kernel {

// An open file: the host descriptor, the position of the next _lread or
// _lwrite, and a read-ahead window of the file's bytes at window_start.
struct OpenFileEntry {
  int fd = -1;
  bool readable = false;
  bool writable = false;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::string host_path;  // the path OpenFile opened, for _llock's check
  std::int64_t position = 0;
  std::int64_t window_start = 0;
  std::vector<char> window;     // its size is the count of valid bytes
  std::int64_t read_ahead = 0;  // bytes the last refill asked for
  // A replacement (OpenReplacement) writes the temporary file replacement_temp,
  // which CommitReplacement renames over replacement_target; closing it
  // uncommitted removes it.
  std::string replacement_temp;
  std::string replacement_target;
  bool replacement_new_file_only = false;

  OpenFileEntry() = default;
  OpenFileEntry(const OpenFileEntry&) = delete;
  OpenFileEntry& operator=(const OpenFileEntry&) = delete;
  ~OpenFileEntry();
};

// The armed failure of the file fault seam.
struct FileFault {
  testing::FileOperation operation = testing::FileOperation::kOpen;
  int remaining = 0;  // calls of that kind until the failing one; 0: disarmed
  int error = 0;
  bool happened = false;
  int pending_write_fd = -1;  // a half-done failing write fails its retry here
};

struct GlobalBlock {
  std::vector<unsigned char> bytes;
  int lock_count = 0;
};

// A process started by WinExec, or a task of a built-in program (no pid).
struct Child {
  HINSTANCE instance;
  HTASK task;
  int pid = 0;
  bool builtin = false;
  std::string command_line;       // CP932, as the program passed it
  std::string command_line_utf8;  // for automation and diagnostics
  bool running = true;
};

// A program of the platform's own, started as a task of this process.
// `start` gets the new instance and task, the rest of the command line
// (CP932) and the show command; false when it could not start.
using BuiltinStart = bool (*)(HINSTANCE instance, HTASK task, std::string_view arguments,
                              UINT show);
struct BuiltinProgram {
  std::string name;  // upper case, as WinExec compares it
  BuiltinStart start = nullptr;
};

struct State {
  // Slot i holds the file of handle i + 1; an empty slot is free.
  std::vector<std::unique_ptr<OpenFileEntry>> files;
  std::map<WORD, GlobalBlock> global_blocks;
  WORD next_global = 1;
  std::vector<Child> children;
  std::vector<BuiltinProgram> builtin_programs;
  WORD next_instance = 33;
  WORD next_task = 0x2000;
  // The program's file as it was started (a host path), read once: the
  // program asks for it every time it names a file beside it.
  std::optional<std::string> module_path;
  // Test seams (kernel_testing.h).
  std::optional<std::string> module_path_override;  // a host path
  int allocations_until_failure = 0;                // 0: never fail
  // Counts host read calls made for _lread, so the read-ahead can be checked.
  std::uint64_t host_reads = 0;
  FileFault file_fault;
  DWORD last_error = 0;  // GetLastError
};

namespace detail {
extern State* current_state;  // set by the first state() and by reset_state()
State& create_state();
}  // namespace detail
// Inline: the file functions reach it on every call.
inline State& state() {
  return detail::current_state ? *detail::current_state : detail::create_state();
}
// A fresh state (tests). Destructors of State members must not call back
// into the platform.
void reset_state();

}  // namespace plat::kernel
