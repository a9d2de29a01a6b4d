// A top-level parent window on a fresh headless desktop for the controls
// under test; the parent records the notifications and colour requests it
// receives and can answer WM_CTLCOLOR with a brush of its own.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "commdlg/commdlg_state.h"
#include "gdi/gdi_state.h"
#include "screen/screen.h"
#include "user/drive.h"
#include "user/startup.h"
#include "user/testing.h"
#include "user/user.h"
#include "user/window.h"

struct ParentLog {
  std::vector<std::pair<int, WORD>> commands;  // control id, notification code
  std::vector<WORD> color_kinds;
  HBRUSH answer;  // returned for every colour request when set
  COLORREF answer_text = RGB(0, 0, 0);
};

inline ParentLog& parent_log() {
  static ParentLog log;
  return log;
}

inline LRESULT parent_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ParentLog& log = parent_log();
  if (message == WM_COMMAND) {
    log.commands.emplace_back(LOWORD(wParam), HIWORD(lParam));
    return 0;
  }
  if (message == WM_CTLCOLOR) {
    log.color_kinds.push_back(HIWORD(lParam));
    if (log.answer) {
      SetTextColor(HDC(static_cast<WORD>(wParam)), log.answer_text);
      return log.answer.value;
    }
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class ControlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    plat::commdlg::reset_state();
    plat::user::attach_screen(plat::screen::make_headless_screen(1024, 768));
    parent_log() = ParentLog{};
    WNDCLASS wc;
    wc.lpfnWndProc = parent_procedure;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "ControlsTestParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    parent_ = CreateWindow("ControlsTestParent", "Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                           640, 480, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(parent_);
  }
  void TearDown() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    plat::commdlg::reset_state();
  }

  HWND child(const char* class_name, const char* text, DWORD style, RECT r, int id = 1) {
    return CreateWindow(class_name, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, parent_, HMENU(static_cast<WORD>(id)),
                        HINSTANCE(), nullptr);
  }

  // Dispatches everything queued, paints included.
  static void pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // The pixel at client point (x, y) of `window` as the screen shows it.
  static COLORREF pixel_at(HWND window, int x, int y) {
    pump();
    plat::user::present_desktop();
    POINT p{x, y};
    ClientToScreen(window, &p);
    return plat::gfx::colorref_of(plat::user::desktop_surface().at(p.x, p.y));
  }

  static LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

  static std::vector<std::pair<int, WORD>> take_commands() {
    return std::exchange(parent_log().commands, {});
  }

  HWND parent_;
};
