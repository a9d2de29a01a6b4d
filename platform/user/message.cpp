// The message queue: posted messages, WM_PAINT and WM_TIMER made up when the
// queue is empty, the idle hook, waiting on the screen, timers and child
// processes, the calls that deliver messages to window procedures, and the
// logoff that ends the loops.
#include "user/message.h"

#include <algorithm>
#include <cstdio>
#include <deque>

#include "kernel/process.h"
#include "user/caret.h"
#include "user/composition.h"
#include "user/context.h"
#include "user/drive.h"
#include "user/input.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/scrollbar.h"
#include "user/startup.h"
#include "user/trace.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user {

namespace {

constexpr auto kChildPoll = std::chrono::milliseconds(50);

struct Queue {
  std::deque<MSG> posted;
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  int dispatch_depth = 0;  // window and timer procedures running
};

// What the loops wait for besides messages, and how the session ends.
struct Session {
  bool ended = false;
  std::unique_ptr<IdleHook> idle_hook;
  // Returns of GetMessage and PeekMessage to their caller: a loop of the
  // program has looked at its own conditions since the count was read.
  std::uint64_t loop_returns = 0;
  Clock::time_point last_reap;
  std::size_t children_seen = 0;  // of the kernel's children list, at the last look
  int children_running = 0;
};

Queue& queue() { return part<Queue>(Part::Queue); }
Session& session() { return part<Session>(Part::Session); }

// Runs a window or timer procedure, counted as running while it does.
template <typename Call>
auto dispatching(Call call) {
  ++queue().dispatch_depth;
  const auto result = call();
  --queue().dispatch_depth;
  return result;
}

bool in_range(UINT message, UINT first, UINT last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

bool for_filter(HWND target, HWND filter) {
  return !filter || target == filter || is_descendant(filter, target);
}

DWORD now_ms() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
          .count());
}

int running_children() {
  int count = 0;
  for (const kernel::Child& child : kernel::children()) count += child.running ? 1 : 0;
  return count;
}

// The end of a child process wakes the queue with a WM_NULL, so that a loop
// waiting in GetMessage for the child looks at it again. A child that came
// and went between two looks counts as ended too.
void reap_if_due() {
  Session& s = session();
  const auto now = Clock::now();
  if (now - s.last_reap < kChildPoll) return;
  s.last_reap = now;
  const std::size_t started = kernel::children().size();
  if (started == s.children_seen && s.children_running == 0) return;
  kernel::reap_children();
  const int running = running_children();
  const int ended = static_cast<int>(started - s.children_seen) + s.children_running - running;
  if (ended > 0) PostMessage(HWND(), WM_NULL, 0, 0);
  s.children_seen = started;
  s.children_running = running;
}

// The first window, in painting order (parents before their children),
// with something to paint; non-client areas are drawn on the way.
Window* window_to_paint(Window& w, HWND filter) {
  if (!is_shown(w)) return nullptr;
  draw_frame_if_invalid(w);
  if (needs_paint(w) && for_filter(w.handle, filter)) return &w;
  for (HWND child : w.children) {
    Window* c = find_window(child);
    if (!c) continue;
    if (Window* found = window_to_paint(*c, filter)) return found;
  }
  return nullptr;
}

Window* next_paint(HWND filter) {
  const std::vector<HWND>& zorder = z_order();
  for (auto it = zorder.rbegin(); it != zorder.rend(); ++it) {
    Window* w = find_window(*it);
    if (!w) continue;
    if (Window* found = window_to_paint(*w, filter)) return found;
  }
  return nullptr;
}

Timer* next_timer(HWND filter) {
  Queue& s = queue();
  Timer* best = nullptr;
  for (Timer& t : s.timers) {
    if (!for_filter(t.window, filter) && !(filter && !t.window)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  return best;
}

bool take_screen_event() {
  screen::InputEvent event;
  if (!current_screen().wait_event(event, 0)) return false;
  route_input(event);
  return true;
}

// One look at everything that can produce a message, without waiting.
bool poll(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  Queue& s = queue();
  for (;;) {
    if (s.dispatch_depth == 0) free_destroyed_windows();
    reap_if_due();
    if (s.posted.empty() && take_screen_event()) continue;
    if (tracking<ScrollTracker>()) scroll_repeat();

    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
      if (!in_range(it->message, first, last)) continue;
      if (filter && !for_filter(it->hwnd, filter)) continue;
      *out = *it;
      if (remove) s.posted.erase(it);
      return true;
    }
    if (s.quit || session().ended) {
      *out = MSG{};
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(s.quit_code);
      if (remove) s.quit = false;
      return true;
    }
    if (in_range(WM_PAINT, first, last)) {
      if (Window* w = next_paint(filter)) {
        *out = MSG{};
        out->hwnd = w->handle;
        out->message = WM_PAINT;
        out->time = now_ms();
        return true;
      }
    }
    blink_caret();
    turn_notice();
    present_desktop();
    IdleHook* hook = session().idle_hook.get();
    if (s.posted.empty() && hook && hook->run()) continue;
    if (in_range(WM_TIMER, first, last)) {
      Timer* t = next_timer(filter);
      if (t && t->due <= Clock::now()) {
        *out = MSG{};
        out->hwnd = t->window;
        out->message = WM_TIMER;
        out->wParam = t->id;
        out->lParam = reinterpret_cast<LPARAM>(t->proc);
        out->time = now_ms();
        if (remove) t->due = Clock::now() + std::chrono::milliseconds(t->interval);
        return true;
      }
    }
    return false;
  }
}

// Blocks until the screen, a timer, a child process or automation may have
// something.
void wait_for_something(HWND filter) {
  const Session& s = session();
  std::optional<Clock::time_point> deadline;
  auto consider = [&](Clock::time_point t) {
    if (!deadline || t < *deadline) deadline = t;
  };
  if (Timer* t = next_timer(filter)) consider(t->due);
  if (const ScrollTracker* t = tracking<ScrollTracker>()) consider(t->repeat_due);
  if (auto turn = blink_caret()) consider(*turn);
  if (auto turn = turn_notice()) consider(*turn);
  if (s.idle_hook) {
    if (auto d = s.idle_hook->deadline()) consider(*d);
  }
  if (s.children_running > 0 || kernel::children().size() != s.children_seen) {
    consider(Clock::now() + kChildPoll);
  }
  int timeout = -1;
  if (deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
    timeout = static_cast<int>(std::clamp<long long>(left, 0, 1000 * 60 * 60));
  }
  screen::InputEvent event;
  if (current_screen().wait_event(event, timeout)) route_input(event);
}

}  // namespace

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w || !w->proc) return 0;
  if (tracing()) trace_message(window, message, wParam, lParam, "send");
  const WNDPROC proc = w->proc;
  return dispatching([&] { return proc(window, message, wParam, lParam); });
}

void set_idle_hook(std::unique_ptr<IdleHook> hook) { session().idle_hook = std::move(hook); }

IdleHook* idle_hook() { return session().idle_hook.get(); }

bool session_ended() { return session().ended; }

std::uint64_t loop_returns() { return session().loop_returns; }

void forget_messages_of(HWND window) {
  Queue& s = queue();
  std::erase_if(s.timers, [&](const Timer& t) { return t.window == window; });
  std::erase_if(s.posted, [&](const MSG& m) { return m.hwnd == window; });
}

void end_session() {
  for (HWND h : std::vector<HWND>(z_order())) {
    Window* w = find_window(h);
    if (!w || w->owner) continue;
    send(h, WM_QUERYENDSESSION);
    send(h, WM_ENDSESSION, TRUE, 0);
    DestroyWindow(h);
  }
  session().ended = true;
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  ensure_started();
  if (!message) return FALSE;
  const bool found = poll(message, window, first, last, (remove & PM_REMOVE) != 0);
  ++session().loop_returns;
  return found ? TRUE : FALSE;
}

BOOL GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  ensure_started();
  if (!message) return FALSE;
  while (!poll(message, window, first, last, true)) wait_for_something(window);
  ++session().loop_returns;
  return message->message == WM_QUIT ? FALSE : TRUE;
}

void WaitMessage() {
  ensure_started();
  MSG m;
  while (!poll(&m, HWND(), 0, 0, false)) wait_for_something(HWND());
}

BOOL TranslateMessage(const MSG* message) {
  if (!message) return FALSE;
  if (message->message == WM_KEYDOWN) {
    const UINT key = static_cast<UINT>(message->wParam);
    BYTE ch = 0;
    // The keys whose character is their virtual key: Backspace, Tab, Enter,
    // Escape and the space bar (with Shift or Ctrl too, a blank).
    if (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE ||
        key == VK_SPACE) {
      ch = static_cast<BYTE>(key);
    } else if (GetKeyState(VK_CONTROL) < 0 && key >= 'A' && key <= 'Z') {
      ch = static_cast<BYTE>(key - 'A' + 1);
    }
    if (!ch) return FALSE;
    PostMessage(message->hwnd, WM_CHAR, ch, message->lParam);
    return TRUE;
  }
  if (message->message == WM_SYSKEYDOWN) {
    const UINT key = static_cast<UINT>(message->wParam);
    BYTE ch = 0;
    if (key >= 'A' && key <= 'Z') ch = static_cast<BYTE>(key - 'A' + 'a');
    if ((key >= '0' && key <= '9') || key == VK_SPACE) ch = static_cast<BYTE>(key);
    if (!ch) return FALSE;
    PostMessage(message->hwnd, WM_SYSCHAR, ch, message->lParam);
    return TRUE;
  }
  return FALSE;
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message) return 0;
  if (message->message == WM_TIMER && message->lParam) {
    const auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
    dispatching([&] {
      proc(message->hwnd, WM_TIMER, static_cast<UINT>(message->wParam), message->time);
      return 0;
    });
    return 0;
  }
  if (tracing() && find_window(message->hwnd)) {
    trace_message(message->hwnd, message->message, message->wParam, message->lParam, "dispatch");
  }
  Window* w = find_window(message->hwnd);
  if (!w || !w->proc) return 0;
  const WNDPROC proc = w->proc;
  return dispatching(
      [&] { return proc(message->hwnd, message->message, message->wParam, message->lParam); });
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return send(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!procedure) return 0;
  return procedure(window, message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !find_window(window)) return FALSE;
  MSG m;
  m.hwnd = window;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = now_ms();
  m.pt = pointer_position();
  queue().posted.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  Queue& s = queue();
  s.quit = true;
  s.quit_code = exit_code;
}

UINT SetTimer(HWND window, UINT id, UINT milliseconds, TIMERPROC procedure) {
  ensure_started();
  Queue& s = queue();
  if (window && !find_window(window)) return 0;
  const UINT interval = std::max<UINT>(milliseconds, 1);
  if (!window) {
    // Timers without a window get their own identifiers.
    UINT fresh = 1;
    while (std::any_of(s.timers.begin(), s.timers.end(),
                       [&](const Timer& t) { return !t.window && t.id == fresh; })) {
      ++fresh;
    }
    id = fresh;
  }
  for (Timer& t : s.timers) {
    if (t.window == window && t.id == id) {
      t.interval = interval;
      t.proc = procedure;
      t.due = Clock::now() + std::chrono::milliseconds(interval);
      return window ? TRUE : id;
    }
  }
  s.timers.push_back(
      Timer{window, id, interval, procedure, Clock::now() + std::chrono::milliseconds(interval)});
  return window ? TRUE : id;
}

BOOL KillTimer(HWND window, UINT id) {
  Queue& s = queue();
  const auto removed =
      std::erase_if(s.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  std::erase_if(s.posted, [&](const MSG& m) {
    return m.message == WM_TIMER && m.hwnd == window && m.wParam == id;
  });
  return removed ? TRUE : FALSE;
}
