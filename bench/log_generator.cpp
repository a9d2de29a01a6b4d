// Writes a realistic captured log of a given size for the benchmarks:
// Shift-JIS CR LF lines of repeated host sessions (login with status lines,
// board list with dot leaders, one-line boards, message listings, messages
// and mails, menu lines, logout), with up to 1000 messages spread through
// the file and one message of 5,000 body lines near its middle; or, with
// --filled, one session whose 1000 messages fill the file (big bodies).
//
//   velna_loggen [--filled] FILE BYTES
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kMessages = 1000;
constexpr int kLongMessageLines = 5000;
constexpr std::int64_t kAverageMessageBytes = 1000;
// An estimate used to share out the size, 5000 * 48 = 240,000 bytes; the real length depends on
// the phrases drawn.
constexpr std::int64_t kLongMessageBytes = kLongMessageLines * 48;

const char* const kHandles[] = {"翠風",       "山田花子", "鈴木一郎",   "映画好き",
                                "モデム職人", "夜更かし", "ねこまんま", "旅の人"};
const char* const kBoards[] = {"ひとことボード", "今日のつぶやき", "雑談",       "パソコン通信技術",
                               "本と映画",       "音楽の部屋",     "旅行と写真", "料理と食べ歩き",
                               "スポーツ観戦",   "質問箱"};
const char* const kPhrases[] = {"こんばんは、今日も一日お疲れさまでした。",
                                "新しい通信ソフトの設定で、改行コードを CR LF にしました。",
                                "アップロードの文字化けが直りました。",
                                "年末の集まりの日程が決まりました。",
                                "参加される方はこのボードにレスをお願いします。",
                                "モデムを 28800 に替えたら速くなりました。",
                                "今年もいろいろな映画を見ました。",
                                "みなさんのおすすめも教えてください。",
                                "寒くなってきましたね、風邪に気をつけて。",
                                "二次会もあるのでしょうか？",
                                "設定 → 回線 → 改行コード → CR+LF",
                                "電話代が心配なので、ログを取ってから読んでいます。",
                                "昨日の夜は回線が混んでいてつながりませんでした。",
                                "ではまた、おやすみなさい。"};
const char* const kStatus[] = {
    "前回のログイン : 1996/12/19 22:10", "未読メール : 1 通",  "新着メッセージ : 12 件",
    "お知らせ : 年末年始の運用について", "接続料金 : 10円/分", "利用者数 : 1204 名"};

class Generator {
 public:
  Generator(std::FILE* out, std::int64_t size) : out_(out), size_(size) {}

  // One login, 1000 messages whose bodies share the size left, a logout.
  void RunFilled() {
    Login(0);
    const std::int64_t per_message = std::max<std::int64_t>(size_ / kMessages, 200);
    for (message_ = 0; message_ < kMessages; ++message_) {
      const std::int64_t end = std::min(size_, written_ + per_message);
      Header();
      for (int line = 0; written_ < end - 100; ++line) BodyLine(line);
      Menu();
    }
    Logout();
  }

  void Run() {
    // About a quarter of a small log is messages; the long one comes only
    // in logs of a megabyte or more.
    const int messages = static_cast<int>(std::min<std::int64_t>(kMessages, size_ / 4000));
    const int long_message = size_ >= 1000000 ? messages / 2 : -1;
    const std::int64_t message_bytes =
        messages * kAverageMessageBytes + (long_message >= 0 ? kLongMessageBytes : 0);
    const std::int64_t other_bytes = std::max<std::int64_t>(size_ - message_bytes, 1);
    // The size is tested between sessions only, so the log ends with a complete logout and may run
    // past the size asked for. The inner loop writes as many messages as have fallen due; its
    // first test also keeps a count of zero, for sizes below 4000, from reaching the division.
    for (int session = 0; written_ < size_; ++session) {
      Login(session);
      BoardList();
      OneLineBoards();
      Listing(40 + static_cast<int>(Next() % 160));
      // Messages are due at even steps through the rest of the log.
      while (message_ < messages &&
             written_ - message_written_ >= other_bytes * message_ / messages) {
        const std::int64_t before = written_;
        Message(message_ == long_message ? kLongMessageLines : 5 + static_cast<int>(Next() % 35));
        message_written_ += written_ - before;
        ++message_;
      }
      Logout();
    }
  }

 private:
  // A linear congruential step that wraps modulo 2^32. The low bits of such a generator repeat
  // after short periods, so the lowest eight are dropped before callers take a remainder.
  std::uint32_t Next() {
    seed_ = seed_ * 1103515245u + 12345u;
    return seed_ >> 8;
  }
  // N comes from the array's type, so a table can grow without a change here.
  template <typename T, std::size_t N>
  const char* Pick(const T (&table)[N]) {
    return table[Next() % N];
  }

  void Line(const std::string& text) {
    std::fputs(text.c_str(), out_);
    std::fputs("\r\n", out_);
    // Counts bytes, not characters, with 2 for the CR LF.
    written_ += static_cast<std::int64_t>(text.size()) + 2;
  }
  template <typename... A>
  void Format(const char* format, A... args) {
    // Longer lines are cut to 255 bytes. The arguments go on to a C variadic function, so they
    // must be plain values or char pointers that match the format.
    char line[256];
    std::snprintf(line, sizeof line, format, args...);
    Line(line);
  }

  void Menu() { Line("MAIN メニュー (?でヘルプ) >"); }

  void Login(int session) {
    Line("ATDT 03-1234-5678");
    Line("CONNECT 9600");
    Line("");
    Format("USERID: QN%05d", session % 50 + 1);
    Line("Password: ********");
    Line("");
    Line("翠灯ネットへようこそ。");
    for (int i = 0; i < 4; ++i) Line(Pick(kStatus));
    Line("");
    Menu();
  }

  void BoardList() {
    Line("");
    Line("ボード一覧");
    Line("");
    for (int b = 0; b < 10; ++b) {
      // The third and fourth digits are overwritten with the board number: b = 0 gives 0001 and b
      // = 9 gives 0010. The first two boards carry the # that OneLineBoards writes too.
      std::string line(b < 2 ? "0000: #        " : "0000:          ");
      line[2] = static_cast<char>('0' + (b + 1) / 10);
      line[3] = static_cast<char>('0' + (b + 1) % 10);
      line += kBoards[b];
      line += ' ';
      while (line.size() < 52) line += "\xA5";
      Line(line);
    }
    Line("");
  }

  void OneLineBoards() {
    for (int b = 1; b <= 2; ++b) {
      Format("%04d: #%s", b, kBoards[b - 1]);
      const int entries = 5 + static_cast<int>(Next() % 10);
      for (int i = 0; i < entries; ++i) {
        Format("12/%02d %02d:%02d QN%05d %s", 1 + Next() % 28, Next() % 24, Next() % 60,
               1 + Next() % 500, Pick(kPhrases));
      }
    }
    Line("0003:  雑談");
    Menu();
  }

  void Listing(int lines) {
    Line("  番号 日付     発信者   タイトル");
    for (int i = 0; i < lines; ++i) {
      Format("  %4d 96/12/%02d QN%05d  %s", 1000 + Next() % 9000, 1 + Next() % 28, 1 + Next() % 500,
             Pick(kPhrases));
    }
    Menu();
  }

  void Message(int body_lines) {
    Header();
    for (int i = 0; i < body_lines; ++i) BodyLine(i);
    Menu();
  }

  // Body line `i` of a message: a phrase, every seventh line empty.
  void BodyLine(int i) { Line(i % 7 == 6 ? "" : Pick(kPhrases)); }

  // A message's or a mail's three header lines.
  void Header() {
    const char* handle = Pick(kHandles);
    if (Next() % 10 == 0) {
      Format("Private Mail             QN%05d  (1996/12/20 01:20) From %s", 1 + Next() % 500,
             handle);
      Line("");
      Format("件名: %s", Pick(kPhrases));
    } else {
      const int board = 1 + static_cast<int>(Next() % 10);
      Format("Message  #%4d          From: %s (QN%05d)", 1000 + message_, handle, 1 + Next() % 500);
      Format("                        Board No%d%s%s 1996/12/19 21:40", board,
             board < 10 ? ": " : " ", kBoards[board - 1]);
      Format("Title:%s", Pick(kPhrases));
    }
  }

  void Logout() {
    Format("USERID: QN%05d  ログアウト 1996/12/20 01:25", 1);
    Line("接続時間 : 00:35:12");
    Line("MAIN ありがとうございました");
    Line("NO CARRIER");
  }

  // Borrowed: main opens the file and closes it after Run.
  std::FILE* out_;
  std::int64_t size_;
  std::int64_t written_ = 0;
  std::int64_t message_written_ = 0;
  int message_ = 0;
  std::uint32_t seed_ = 20261220;
};

}  // namespace

int main(int argc, char** argv) {
  const bool filled = argc == 4 && std::string(argv[1]) == "--filled";
  if (argc != 3 && !filled) {
    std::fprintf(stderr, "usage: velna_loggen [--filled] FILE BYTES\n");
    return 2;
  }
  const char* const path = argv[argc - 2];
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::perror(path);
    return 1;
  }
  Generator generator(out, std::strtoll(argv[argc - 1], nullptr, 10));
  if (filled) {
    generator.RunFilled();
  } else {
    generator.Run();
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
