// The program's usage for --help, in English and in Japanese, and its
// version line. The manual pages (man/) list the same options; a test
// compares them.
#include "platform/program.h"

namespace {

// Adjacent literals are joined into one string with nothing put between them, so each line has to
// carry its own \n; without it, two lines of help would run together. The columns are made of
// plain spaces: an option's description starts after 15 columns, a file's or variable's after 21,
// and continuation lines repeat that indent. An option, file or variable changed here needs the
// same change in kJapanese, which lists the same entries in the same order.
constexpr char kEnglish[] =
    "Usage: velna [--] [LOG]\n"
    "       velna --help | --version\n"
    "\n"
    "velna (翠灯) reads and answers the messages of a Japanese dial-up\n"
    "bulletin-board network offline: it indexes a Shift-JIS log that your\n"
    "communication program captured, shows its messages, and appends your\n"
    "replies, posts and mails to an up file that the communication program\n"
    "sends on its next call.\n"
    "\n"
    "  LOG          the log to open at start-up; a relative name is taken from\n"
    "               the current directory\n"
    "  -h, --help   print this help and exit\n"
    "  --version    print the version and exit\n"
    "  --           end of the options: the next argument is the log, even if\n"
    "               it begins with \"-\"\n"
    "\n"
    "Files beside the program (~/.local/share/velna when installed):\n"
    "  velna.ini          the settings and the net profiles\n"
    "  window_places.ini  where the windows were left\n"
    "  tmp.txt            the text being written\n"
    "  tmp.lck            marks a composition in progress in one copy\n"
    "  __signat.ure       your signature\n"
    "  id.lst             the address list of the mail dialog\n"
    "  up.txt             the up file when no net profile matches the log\n"
    "\n"
    "Environment:\n"
    "  VELNA_SCREEN       headless or sdl (default: sdl when a display is there)\n"
    "  VELNA_SCREEN_SIZE  the desktop size WxH in pixels (default 800x600)\n"
    "  VELNA_SCRIPT       run the automation script in that file\n"
    "  VELNA_TRACE        user: print every window message on standard error\n"
    "\n"
    "More in \"man velna\".\n";

// Padding here counts a Japanese character as two columns: ログ fills four and takes nine spaces
// where LOG fills three and takes ten, so both descriptions start after column 15.
constexpr char kJapanese[] =
    "使い方: velna [--] [ログ]\n"
    "        velna --help | --version\n"
    "\n"
    "翠灯 (velna) は、パソコン通信のメッセージをオフラインで読み、返事を書く\n"
    "ためのプログラムです。通信ソフトが保存した Shift-JIS のログに索引を付けて\n"
    "メッセージを表示し、返事、新しい書き込み、メールを、通信ソフトが次の接続で\n"
    "送るアップファイルに追加します。\n"
    "\n"
    "  ログ         起動してすぐに開くログ。相対パスは起動したディレクトリ\n"
    "               からのもの\n"
    "  -h, --help   この説明を表示して終了する\n"
    "  --version    版を表示して終了する\n"
    "  --           オプションの終わり。次の引数は \"-\" で始まってもログの名前\n"
    "\n"
    "プログラムと同じディレクトリのファイル (インストールした場合は\n"
    "~/.local/share/velna):\n"
    "  velna.ini          設定とネットの設定\n"
    "  window_places.ini  ウィンドウの位置\n"
    "  tmp.txt            書いている途中の文章\n"
    "  tmp.lck            どれかのコピーで文章を書いている印\n"
    "  __signat.ure       署名\n"
    "  id.lst             メールの宛先一覧\n"
    "  up.txt             ネットの設定がないときのアップファイル\n"
    "\n"
    "環境変数:\n"
    "  VELNA_SCREEN       headless か sdl (既定: ディスプレイがあれば sdl)\n"
    "  VELNA_SCREEN_SIZE  デスクトップの大きさ WxH (ピクセル、既定 800x600)\n"
    "  VELNA_SCRIPT       そのファイルの自動操作スクリプトを実行する\n"
    "  VELNA_TRACE        user: ウィンドウのメッセージをすべて標準エラーに出す\n"
    "\n"
    "詳しくは \"man velna\" を見てください。\n";

// The values are matched to the members by position, so their order has to follow ProgramUsage.
// VELNA_VERSION has to expand to a string literal, because it is joined to the name at compile
// time: "1.0" would give "velna (翠灯) 1.0".
constexpr ProgramUsage kUsage = {kEnglish, kJapanese, "velna (翠灯) " VELNA_VERSION, 1};

}  // namespace

// kUsage is local to this source file, so other files reach it through this function. The
// reference stays valid for the whole run.
const ProgramUsage& ProgramUsageText() { return kUsage; }
