// Processes started by WinExec, as the window manager and automation see
// them: the program's own instance and task, the tasks of children, and the
// reaping of children that have ended.
#pragma once

#include <string>
#include <vector>

#include "kernel/kernel_state.h"
#include "wintypes.h"

namespace plat::kernel {

// The program's own instance and task. Children get instances from 33 up
// and tasks from 0x2000 up, so none of them equals these.
inline constexpr HINSTANCE kProgramInstance{1};
inline constexpr HTASK kProgramTask{1};

// The task of the program's own instance or of a child started by WinExec;
// a null task for any other instance.
HTASK task_of_instance(HINSTANCE instance);
// Collects the exit of every child that has ended, without blocking.
void reap_children();
bool any_child_running();
// Every child started so far, running or ended (call reap_children first
// for fresh running flags).
const std::vector<Child>& children();

// Makes WinExec start `start` as a task of this process when the program
// name of a command line, without its directory and regardless of ASCII
// case, is `name` (for example "notepad.exe").
void register_builtin_program(std::string_view name, BuiltinStart start);
// A built-in task has ended (its window is gone): IsTask turns false.
void end_builtin_task(HTASK task);

}  // namespace plat::kernel
