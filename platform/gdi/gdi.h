// GDI: device contexts, text output in the bitmap font, colours, brushes,
// stock objects and text metrics.
#pragma once

#include "wintypes.h"

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int SYSTEM_FIXED_FONT = 16;

// Returned by the colour functions for a handle that is not a context.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// TEXTMETRIC fields of the bitmap font. TMPF_FIXED_PITCH set means a
// variable-pitch font, as on the original platform.
inline constexpr BYTE TMPF_FIXED_PITCH = 0x01;
inline constexpr BYTE FF_MODERN = 0x30;
inline constexpr BYTE SHIFTJIS_CHARSET = 128;
inline constexpr int FW_NORMAL = 400;

struct TEXTMETRIC {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};

// `count` is the number of bytes drawn.
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
HBRUSH CreateSolidBrush(COLORREF color);
// Refuses (FALSE, nothing changed) stock objects, objects selected into a
// live context and handles that are not live objects.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // width in the low word, height high
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
