// Basic types shared by every part of the platform and by the program:
// integer widths, 16-bit handles, callbacks, RECT/POINT/MSG and the
// virtual-key codes that screens deliver.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using BOOL = int;
using UINT = unsigned int;
using INT = int;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using COLORREF = DWORD;  // 0x00BBGGRR

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles are 16-bit values, as on the original platform, so that they can
// travel in the words of wParam and lParam. Each kind is its own type; 0 is
// "no handle".
template <typename Tag>
struct Handle {
  WORD value = 0;
  constexpr Handle() = default;
  constexpr Handle(std::nullptr_t) {}
  constexpr explicit Handle(WORD v) : value(v) {}
  constexpr explicit operator bool() const { return value != 0; }
  friend constexpr bool operator==(Handle, Handle) = default;
};

using HWND = Handle<struct HwndTag>;
using HINSTANCE = Handle<struct HinstanceTag>;
using HTASK = Handle<struct HtaskTag>;
using HMENU = Handle<struct HmenuTag>;
using HICON = Handle<struct HiconTag>;
using HCURSOR = Handle<struct HcursorTag>;
using HDC = Handle<struct HdcTag>;
using HGLOBAL = Handle<struct HglobalTag>;
using HFILE = int;

// GDI objects share one handle space; HGDIOBJ converts from each of them and
// back explicitly, as the casts of the original platform did.
using HBRUSH = Handle<struct HbrushTag>;
using HFONT = Handle<struct HfontTag>;
using HPEN = Handle<struct HpenTag>;

struct HGDIOBJ {
  WORD value = 0;
  constexpr HGDIOBJ() = default;
  constexpr HGDIOBJ(std::nullptr_t) {}
  constexpr explicit HGDIOBJ(WORD v) : value(v) {}
  constexpr HGDIOBJ(HBRUSH h) : value(h.value) {}
  constexpr HGDIOBJ(HFONT h) : value(h.value) {}
  constexpr HGDIOBJ(HPEN h) : value(h.value) {}
  constexpr explicit operator bool() const { return value != 0; }
  constexpr explicit operator HBRUSH() const { return HBRUSH(value); }
  constexpr explicit operator HFONT() const { return HFONT(value); }
  constexpr explicit operator HPEN() const { return HPEN(value); }
  friend constexpr bool operator==(HGDIOBJ, HGDIOBJ) = default;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using FARPROC = void (*)();

struct POINT {
  int x = 0;
  int y = 0;
};

// Coordinates are 32-bit throughout the platform.
struct RECT {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

constexpr WORD LOWORD(std::uintmax_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintmax_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(std::uintmax_t v) { return static_cast<BYTE>(v & 0xFF); }
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LONG MAKELONG(WORD low, WORD high) { return static_cast<LONG>(MAKELPARAM(low, high)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// Virtual-key codes delivered in WM_KEYDOWN / WM_KEYUP and by the screens.
inline constexpr UINT VK_LBUTTON = 0x01;
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;  // Alt
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_PRIOR = 0x21;  // Page Up
inline constexpr UINT VK_NEXT = 0x22;   // Page Down
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
inline constexpr UINT VK_INSERT = 0x2D;
inline constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their ASCII codes.
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
inline constexpr UINT VK_F3 = 0x72;
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F5 = 0x74;
inline constexpr UINT VK_F6 = 0x75;
inline constexpr UINT VK_F7 = 0x76;
inline constexpr UINT VK_F8 = 0x77;
inline constexpr UINT VK_F9 = 0x78;
inline constexpr UINT VK_F10 = 0x79;
inline constexpr UINT VK_F11 = 0x7A;
inline constexpr UINT VK_F12 = 0x7B;
