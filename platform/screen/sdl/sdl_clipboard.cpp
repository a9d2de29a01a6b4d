// The clipboard keeper: its start by the ending program and its own run.
#include "screen/sdl/sdl_clipboard.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "screen/sdl_module.h"

extern char** environ;

namespace plat::screen::sdl {

namespace {

constexpr int kReadyWaitMs = 2000;

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

std::string read_all(int fd) {
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

// Waits for the keeper's byte of readiness; EOF or silence is a failure.
bool ready_within(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  int got = 0;
  do {
    got = ::poll(&p, 1, timeout_ms);
  } while (got < 0 && errno == EINTR);
  char byte = 0;
  return got == 1 && ::read(fd, &byte, 1) == 1;
}

}  // namespace

bool hand_over_clipboard(const std::string& utf8) {
  int text_pipe[2];
  int ready_pipe[2];
  if (::pipe2(text_pipe, O_CLOEXEC) != 0) return false;
  if (::pipe2(ready_pipe, O_CLOEXEC) != 0) {
    ::close(text_pipe[0]);
    ::close(text_pipe[1]);
    return false;
  }
  // The keeper gets the text on its standard input and says it is ready on
  // its standard output; it writes nowhere else and has a session of its
  // own, so that neither a reader of the program's output waits for it nor
  // the end of the terminal it was started from ends it.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, text_pipe[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&files, ready_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  std::vector<std::string> variables;
  for (char** v = environ; *v; ++v) variables.emplace_back(*v);
  variables.push_back(std::string(kClipboardKeeperVariable) + "=1");
  std::vector<char*> environment;
  for (std::string& v : variables) environment.push_back(v.data());
  environment.push_back(nullptr);
  char name[] = "velna";
  char* arguments[] = {name, nullptr};
  pid_t keeper = 0;
  const int spawned =
      posix_spawn(&keeper, "/proc/self/exe", &files, &attributes, arguments, environment.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  ::close(text_pipe[0]);
  ::close(ready_pipe[1]);
  bool ready = false;
  if (spawned == 0) {
    // A keeper that stops reading must not stop the program's exit.
    const sighandler_t old = ::signal(SIGPIPE, SIG_IGN);
    const bool sent = write_all(text_pipe[1], utf8);
    ::close(text_pipe[1]);
    ::signal(SIGPIPE, old);
    ready = sent && ready_within(ready_pipe[0], kReadyWaitMs);
  } else {
    ::close(text_pipe[1]);
  }
  ::close(ready_pipe[0]);
  return ready;
}

int keep_clipboard() {
  // Nothing the program had open (a lock, a pipe to a child) lives on in
  // the keeper.
  ::close_range(3, ~0U, 0);
  const std::string text = read_all(STDIN_FILENO);
  if (text.empty()) return 1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The selection needs a window of its own; it is never shown.
  SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!window || SDL_SetClipboardText(text.c_str()) != 0) {
    SDL_Quit();
    return 1;
  }
  write_all(STDOUT_FILENO, "1");
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::close(null);
  }
  // Another program that takes the clipboard over ends the keeper's work;
  // so does the end of the display.
  SDL_Event e;
  while (SDL_WaitEvent(&e)) {
    if (e.type == SDL_QUIT) break;
    if (e.type != SDL_CLIPBOARDUPDATE) continue;
    char* now = SDL_GetClipboardText();
    const bool still_ours = now && text == now;
    SDL_free(now);
    if (!still_ours) break;
  }
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace plat::screen::sdl
