// Text through a device context: TextOut (drawn and recorded in the text
// log), the metrics of the bitmap font and text extents.
#include "gdi/gdi_state.h"

using namespace plat::gdi;

// Records, draws and measures Shift-JIS text for a device context. TextOut first adds the run to
// the context's log, if it has one, and then draws it if there is a surface, so the log does not
// depend on clipping or on a surface. The metrics and extents come from the constants of the one
// bitmap font, whichever font is selected.
void TextLog::add(int x, int y, std::string_view text, COLORREF foreground, COLORREF background) {
  if (used_ == runs_.size()) runs_.emplace_back();
  TextRun& run = runs_[used_++];
  run.x = x;
  run.y = y;
  run.text.assign(text);
  run.foreground = foreground;
  run.background = background;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context || count < 0 || (count > 0 && !text)) return FALSE;
  // The count is in bytes, not characters. An empty run may come with a null pointer, which is
  // replaced here.
  const std::string_view run(count > 0 ? text : "", static_cast<std::size_t>(count));
  const DcTarget& t = context->target;
  // The log lists every call of a paint, including runs clipped away.
  if (t.text_log) {
    t.text_log->add(x, y, run, context->settings.text_color, context->settings.bk_color);
  }
  if (t.surface) {
    // The log keeps client coordinates, while drawing adds the origin: x = 5 with an origin of 100
    // is logged as 5 and drawn at 105.
    plat::gfx::draw_text(*t.surface, x + t.origin.x, y + t.origin.y, run,
                         plat::gfx::pixel_of(context->settings.text_color),
                         context->settings.bk_mode == OPAQUE,
                         plat::gfx::pixel_of(context->settings.bk_color), t.clip);
  }
  return TRUE;
}

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!find_object<DeviceContext>(dc.value) || !metrics) return FALSE;
  *metrics = TEXTMETRIC{};
  metrics->tmHeight = plat::gfx::kFontHeight;
  // Ascent and descent must add up to kFontHeight: 14 + 2 = 16.
  metrics->tmAscent = 14;
  metrics->tmDescent = 2;
  metrics->tmInternalLeading = 0;
  metrics->tmExternalLeading = 0;
  metrics->tmAveCharWidth = plat::gfx::kCellWidth;
  metrics->tmMaxCharWidth = 2 * plat::gfx::kCellWidth;
  metrics->tmWeight = FW_NORMAL;
  metrics->tmPitchAndFamily = FF_MODERN;  // TMPF_FIXED_PITCH clear: fixed pitch
  metrics->tmCharSet = SHIFTJIS_CHARSET;
  return TRUE;
}

DWORD GetTextExtent(HDC dc, LPCSTR text, int count) {
  if (!find_object<DeviceContext>(dc.value) || count < 0 || (count > 0 && !text)) return 0;
  const std::string_view run(count > 0 ? text : "", static_cast<std::size_t>(count));
  // Width in the low word, height in the high word. The height is never 0, so a result of 0 means
  // a refused call.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(plat::gfx::text_width(run)),
                                     static_cast<WORD>(plat::gfx::kFontHeight)));
}
