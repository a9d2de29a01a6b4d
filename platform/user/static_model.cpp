// Line breaking of static texts.
#include "user/static_model.h"

#include "gfx/gfx.h"
#include "kernel/sjis.h"

namespace plat::user {

namespace {

// Splits one non-empty line into spans. With characters 8 pixels wide and a width of 64, "hello
// world" stops after "hello wo", goes back to the blank, and gives "hello" and then "world".
// Blanks at a line's end stay out of its span.
void wrap_line(std::string_view text, std::size_t start, std::size_t end, int width,
               std::vector<LineSpan>& out) {
  while (start < end) {
    std::size_t at = start;
    std::size_t last_blank_end = 0;  // just after the last blank, 0 when none
    int used = 0;
    while (at < end) {
      const std::size_t length = sjis::char_length(text, at);
      const int w = gfx::text_width(text.substr(at, length));
      // The first character is taken even when it is wider than the width; otherwise the outer
      // loop would never advance.
      if (used + w > width && at > start) break;
      used += w;
      at += length;
      if (length == 1 && text[at - 1] == ' ') last_blank_end = at;
    }
    std::size_t line_end = at;
    if (at < end && last_blank_end > start) line_end = last_blank_end;
    std::size_t shown = line_end;
    while (shown > start && text[shown - 1] == ' ') --shown;
    out.push_back(LineSpan{start, shown - start});
    start = line_end;
    if (start < end) {
      while (start < end && text[start] == ' ') ++start;
    }
  }
}

}  // namespace

std::vector<LineSpan> layout_lines(std::string_view text, int width, bool wrap) {
  std::vector<LineSpan> lines;
  std::size_t start = 0;
  // The <= gives an empty text one empty line, and a text ending in "\n" a last empty one.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::size_t content_end = end;
    if (content_end > start && text[content_end - 1] == '\r') --content_end;
    // Empty lines bypass wrap_line, which would produce no span and lose them.
    if (wrap && content_end > start) {
      wrap_line(text, start, content_end, width, lines);
    } else {
      lines.push_back(LineSpan{start, content_end - start});
    }
    if (last) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace plat::user
