// The composition file's rewrites between Shift-JIS with CR LF and UTF-8
// with LF, in pieces of 256 bytes. Each rewrite goes into a new file that
// takes the composition file's place only once all of it was written, so a
// refusal or a failure leaves the file as it was; a link in its place is
// replaced, never written through.
#include "compose/composition_encoding.h"

#include <cstring>
#include <string_view>

#include "state/app_state.h"
#include "state/error_reason.h"

namespace velna {

namespace {

constexpr UINT kPieceSize = 256;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The composition file open for reading, and the new file that takes its
// place on Commit; whatever is still open at the end is closed, the new
// file discarded.
class Rewrite {
 public:
  Rewrite(const Rewrite&) = delete;
  Rewrite& operator=(const Rewrite&) = delete;
  Rewrite() {
    OFSTRUCT info;
    in_ = OpenFile(App.TmpPath, &info, OF_READ);
    if (in_ != HFILE_ERROR) out_ = OpenReplacementEx(App.TmpPath, REPLACE_NAME_ITSELF, &info);
  }
  ~Rewrite() {
    if (in_ != HFILE_ERROR) _lclose(in_);
    if (out_ != HFILE_ERROR) _lclose(out_);
  }
  bool opened() const { return in_ != HFILE_ERROR && out_ != HFILE_ERROR; }
  // The next piece, at most kPieceSize bytes; false on a read error.
  bool Read(char (&piece)[kPieceSize], UINT& count) {
    count = _lread(in_, piece, kPieceSize);
    return count != LREAD_ERROR;
  }
  bool Put(std::string_view bytes) {
    const UINT count = static_cast<UINT>(bytes.size());
    return count == 0 || _lwrite(out_, bytes.data(), count) == count;
  }
  bool Commit() {
    const HFILE out = out_;
    out_ = HFILE_ERROR;
    return CommitReplacement(out) != FALSE;
  }

 private:
  HFILE in_ = HFILE_ERROR;
  HFILE out_ = HFILE_ERROR;
};

// Line ends of one encoding made into those of another: a CR, an LF and a
// CR LF are each one line end, whichever piece their bytes came in. Both
// encodings keep CR and LF out of their multi-byte characters.
class LineEnds {
 public:
  explicit LineEnds(std::string_view end) : end_(end) {}
  // Appends `bytes` to `out` at `held`, with `end` for each line end.
  void Copy(std::string_view bytes, char* out, int& held) {
    for (const char c : bytes) {
      const bool second_half_of_crlf = c == '\n' && after_cr_;
      after_cr_ = c == '\r';
      if (second_half_of_crlf) continue;
      if (c == '\r' || c == '\n') {
        std::memcpy(out + held, end_.data(), end_.size());
        held += static_cast<int>(end_.size());
      } else {
        out[held++] = c;
      }
    }
  }

 private:
  std::string_view end_;
  bool after_cr_ = false;
};

// Keeps the bytes from `used` on at the start of the buffer.
void KeepRest(char* buffer, int& held, int used) {
  std::memmove(buffer, buffer + used, static_cast<std::size_t>(held - used));
  held -= used;
}

// Tells what could not be rewritten, with the file and the system's reason.
void ReportRewriteFailure(HWND owner, const char* what) {
  char reason[192];
  LastErrorReason(reason);
  char text[640];
  wsprintf(text, "%s\n何も書き込みません。\n%s\n%s", what, App.TmpPath, reason);
  MessageBox(owner, text, "UTF-8", MB_OK | MB_ICONEXCLAMATION);
}

// Where the text being read back is: its line, and the characters before
// the place on that line.
struct TextPlace {
  int line = 1;
  int characters = 0;
  // Steps over CR LF ended UTF-8 text.
  void Pass(std::string_view text) {
    for (const char c : text) {
      if (c == '\n') {
        ++line;
        characters = 0;
      } else if (c != '\r' && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++characters;
      }
    }
  }
};

// Tells where the text cannot be taken back and asks whether to edit it
// again. `character` is a code point, or -1 for bytes that are not UTF-8
// (`byte` the first of them).
bool AskToEditUnconvertible(HWND owner, const TextPlace& at, LONG character, unsigned char byte) {
  char why[256];
  if (character < 0) {
    wsprintf(why, "書いた文の %d 行目、%d 文字目に UTF-8 ではないバイト（0x%02X）があります。",
             at.line, at.characters + 1, static_cast<unsigned>(byte));
  } else {
    wsprintf(why,
             "書いた文の %d 行目、%d 文字目の文字（U+%04X）は Shift-JIS にない文字です。"
             "ホストには送れません。",
             at.line, at.characters + 1, character);
  }
  char text[768];
  wsprintf(text,
           "%s\nアップファイルには何も追加していません。\n\n"
           "もう一度エディターで直しますか？\n"
           "（いいえ: 書いた文は UTF-8 のまま次のファイルに残ります。\n"
           "次の書き込みを始めるか、翠灯を終了すると消えます）\n%s",
           why, App.TmpPath);
  return MessageBox(owner, text, "UTF-8", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

}  // namespace

bool CompositionToUtf8(HWND owner) {
  Rewrite file;
  // A lead byte that a piece's end cuts off waits for the next piece.
  char text[kPieceSize + 1];
  char utf8[3 * sizeof text];
  int held = 0;
  LineEnds ends("\n");
  bool written = file.opened();
  for (UINT count = 1; written && count > 0;) {
    char piece[kPieceSize];
    if (!file.Read(piece, count)) {
      written = false;
      break;
    }
    ends.Copy(std::string_view(piece, count), text, held);
    int used = 0;
    const int stored = AnsiToUtf8(text, held, utf8, &used);
    written = file.Put(std::string_view(utf8, static_cast<std::size_t>(stored)));
    KeepRest(text, held, used);
    // The file ends in half a character.
    if (count == 0 && held > 0) written = written && file.Put(kReplacementCharacter);
  }
  if (written && file.Commit()) return true;
  ReportRewriteFailure(owner, "書く文のファイルを UTF-8 に書き換えられませんでした。");
  return false;
}

FromUtf8 CompositionFromUtf8(HWND owner) {
  Rewrite file;
  // CR and LF grow into CR LF; a character that a piece's end cuts off
  // (at most three bytes) waits for the next piece.
  char text[2 * kPieceSize + 3];
  char sjis[sizeof text];
  int held = 0;
  LineEnds ends("\r\n");
  TextPlace at;
  bool written = file.opened();
  bool first = true;
  for (UINT count = 1; written && count > 0;) {
    char piece[kPieceSize];
    if (!file.Read(piece, count)) {
      written = false;
      break;
    }
    std::string_view bytes(piece, count);
    if (first && bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    first = false;
    ends.Copy(bytes, text, held);
    int used = 0;
    LONG character = 0;
    const int stored = Utf8ToAnsi(text, held, sjis, &used, &character);
    at.Pass(std::string_view(text, static_cast<std::size_t>(used)));
    if (character == 0 && count == 0 && used < held) character = -1;  // ends in half a character
    if (character != 0) {
      const unsigned char byte = static_cast<unsigned char>(text[used]);
      return AskToEditUnconvertible(owner, at, character, byte) ? FromUtf8::EditAgain
                                                                : FromUtf8::Kept;
    }
    written = file.Put(std::string_view(sjis, static_cast<std::size_t>(stored)));
    KeepRest(text, held, used);
  }
  if (written && file.Commit()) return FromUtf8::Converted;
  ReportRewriteFailure(owner,
                       "エディターが保存した書く文を Shift-JIS に戻せませんでした。\n"
                       "書く文のファイルはエディターが残したままです。");
  return FromUtf8::Kept;
}

}  // namespace velna
