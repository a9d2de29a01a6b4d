// GDI: device contexts, text output in the bitmap font, colours, brushes,
// pens, stock objects, text metrics, rectangles and lines.
//
// Every drawing call takes client coordinates: the context carries its
// window's origin and its clip (the part being painted, narrowed by
// IntersectClipRect). SaveDC and RestoreDC keep and bring back the clip,
// colours, background mode, selected objects and the current position.
// The platform's own controls draw their faces, bevels and arrows with the
// painter (user/painter.h) over these calls.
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
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int SYSTEM_FIXED_FONT = 16;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;

// What IntersectClipRect returns: the clip left is empty, or a rectangle.
inline constexpr int ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;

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
// Pens are one pixel wide: a width of 0 or 1 with PS_SOLID or PS_NULL;
// anything else is refused (a null handle).
HPEN CreatePen(int style, int width, COLORREF color);
// Refuses (FALSE, nothing changed) stock objects, objects selected into a
// live context or kept in one of its saved states, and handles that are
// not live objects.
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // width in the low word, height high
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// The one-pixel outline of the rectangle in the brush's colour.
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
// The dotted focus outline, drawn by inverting every other pixel: drawing
// it again at the same place removes it.
void DrawFocusRect(HDC dc, const RECT* rect);
// The outline in the pen, the inside filled with the brush; the right and
// bottom edges are outside, as for FillRect. With NULL_PEN only the fill
// is drawn, one pixel smaller on the right and bottom.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Sets the current position; returns the previous one (x low, y high word).
DWORD MoveTo(HDC dc, int x, int y);
// A line in the pen from the current position to (x, y), that end point
// left out; (x, y) becomes the current position.
BOOL LineTo(HDC dc, int x, int y);

// Saves the context's state on its stack; returns the new depth (1 for the
// first save), 0 on failure.
int SaveDC(HDC dc);
// Brings back a saved state: `saved` > 0 is a depth SaveDC returned, -1
// the last save, -2 the one before, and so on. States saved after it are
// dropped. FALSE, nothing changed, for a depth that is not saved.
BOOL RestoreDC(HDC dc, int saved);
// Narrows the clip to its intersection with the rectangle.
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
