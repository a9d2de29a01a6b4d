// What the rest of the platform needs from GDI beyond the public functions:
// making device contexts on a surface, reading brush colours, recording the
// text runs of a paint, solid fills and images for the platform's own
// painter, and counting live objects.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/gdi.h"
#include "gfx/gfx.h"

namespace plat::gdi {

// One TextOut as the automation dump reports it (client coordinates).
struct TextRun {
  int x = 0;
  int y = 0;
  std::string text;  // Shift-JIS bytes as drawn
  COLORREF foreground = 0;
  COLORREF background = 0;
};

// The text runs of one paint. Clearing keeps the runs and their strings, so
// that a paint of thousands of lines allocates nothing once a log of its
// window has grown to it.
class TextLog {
 public:
  void add(int x, int y, std::string_view text, COLORREF foreground, COLORREF background);
  void clear() { used_ = 0; }
  std::size_t size() const { return used_; }
  bool empty() const { return used_ == 0; }
  const TextRun& operator[](std::size_t i) const { return runs_[i]; }
  const TextRun& back() const { return runs_[used_ - 1]; }
  const TextRun* begin() const { return runs_.data(); }
  const TextRun* end() const { return runs_.data() + used_; }

 private:
  std::vector<TextRun> runs_;
  std::size_t used_ = 0;
};

// Where a device context draws: `origin` is the surface position of the
// window's client (0, 0); `clip` is in surface coordinates (the context
// starts with it; IntersectClipRect narrows it). When `text_log`
// is set, every TextOut through the context is appended to it. A context
// with no surface draws nothing but still records and measures.
struct DcTarget {
  gfx::Surface* surface = nullptr;
  POINT origin;
  RECT clip;
  TextLog* text_log = nullptr;
};

// A new context with the defaults: black text on white, opaque, the system
// font, the white brush and the black pen selected, the position at (0, 0).
HDC create_dc(const DcTarget& target);
void destroy_dc(HDC dc);
bool is_dc(HDC dc);  // a live context
// Points the context's text log elsewhere (null: no log); the previous one.
TextLog* replace_text_log(HDC dc, TextLog* log);

// A fill in one colour without a brush object, in client coordinates and
// clipped like every call through the context: the painter's faces, bevels
// and lines in system colours.
void fill_solid(HDC dc, const RECT& rect, COLORREF color);
// A 16-colour image (an icon) with its top-left at (x, y).
void draw_image(HDC dc, int x, int y, const gfx::IndexedImage& image);

// Empty for NULL_BRUSH (which paints nothing) and for a handle that is not a
// live brush.
std::optional<COLORREF> brush_color(HBRUSH brush);

// Brushes and pens created and not deleted, plus contexts not destroyed;
// stock objects do not count.
int live_object_count();

}  // namespace plat::gdi
