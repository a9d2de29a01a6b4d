// VELNA_TRACE=user: every message sent or dispatched, by name, on stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "user/context.h"
#include "user/trace.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Kept in the context's slot through part<Trace>, as the running tracker is, rather than in a
// global of its own.
struct Trace {
  bool on = false;
};

Trace& trace() { return part<Trace>(Part::Trace); }

// Message, name.
constexpr struct {
  // Control messages from WM_USER up have no entry, because their numbers overlap: LB_ADDSTRING,
  // EM_SETSEL and BM_SETCHECK are all 0x0401, so the number alone cannot name them.
  UINT message;
  const char* name;
} kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUERYENDSESSION, "WM_QUERYENDSESSION"},
    {WM_QUIT, "WM_QUIT"},
    {WM_QUERYOPEN, "WM_QUERYOPEN"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_ENDSESSION, "WM_ENDSESSION"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_CTLCOLOR, "WM_CTLCOLOR"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_NEXTDLGCTL, "WM_NEXTDLGCTL"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_GETDLGCODE, "WM_GETDLGCODE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {WM_NCLBUTTONDBLCLK, "WM_NCLBUTTONDBLCLK"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_SYSCHAR, "WM_SYSCHAR"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_HSCROLL, "WM_HSCROLL"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
};

}  // namespace

// Reads the environment once and stores the answer, so a later change to the variable counts only
// after another call.
void start_tracing() {
  const char* wanted = std::getenv("VELNA_TRACE");
  // getenv gives null for an unset variable, which strstr must not receive. The match is a
  // case-sensitive substring, so a value such as "gfx,user" also turns the trace on.
  trace().on = wanted && std::strstr(wanted, "user");
}

bool tracing() { return trace().on; }

// Prints without looking at the flag itself; a caller that wants output only while tracing asks
// tracing() first.
void trace_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* how) {
  const char* name = nullptr;
  for (const auto& entry : kNames) {
    if (entry.message == message) name = entry.name;
  }
  // A handle that finds no window still gets its line, with "?" as the class.
  Window* w = find_window(window);
  const std::string who = w ? w->class_name : "?";
  if (name) {
    std::fprintf(stderr, "user: %s %04x(%s) %s %#llx %#llx\n", how, window.value, who.c_str(), name,
                 static_cast<unsigned long long>(wParam), static_cast<unsigned long long>(lParam));
  } else {
    // A message without a name shows as its number, padded to four hex digits: WM_SETREDRAW prints
    // as 0x000b. The casts give the variadic call the exact type %llx expects, whatever the width
    // of WPARAM and LPARAM.
    std::fprintf(stderr, "user: %s %04x(%s) %#06x %#llx %#llx\n", how, window.value, who.c_str(),
                 message, static_cast<unsigned long long>(wParam),
                 static_cast<unsigned long long>(lParam));
  }
}

}  // namespace plat::user
