// Line breaking of static texts.
#include "user/static_model.h"

#include "gfx/gfx.h"
#include "kernel/sjis.h"

namespace plat::user {

namespace {

// A line may break after a blank and on either side of a double-byte
// character (Japanese text has no blanks between its words); a run of
// single-byte characters without blanks is a word, broken between its
// characters only when it is wider than a whole line.
void wrap_line(std::string_view text, std::size_t start, std::size_t end, int width,
               std::vector<LineSpan>& out) {
  while (start < end) {
    std::size_t at = start;
    std::size_t last_break = 0;  // where the line may end, 0 when nowhere yet
    int used = 0;
    while (at < end) {
      const std::size_t length = sjis::char_length(text, at);
      const int w = gfx::text_width(text.substr(at, length));
      if (length > 1 && at > start) last_break = at;
      if (used + w > width && at > start) break;
      used += w;
      at += length;
      if (length > 1 || text[at - 1] == ' ') last_break = at;
    }
    std::size_t line_end = at;
    if (at < end && last_break > start) line_end = last_break;
    std::size_t shown = line_end;
    while (shown > start && text[shown - 1] == ' ') --shown;
    out.push_back(LineSpan{start, shown - start});
    start = line_end;
    while (start < end && text[start] == ' ') ++start;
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
