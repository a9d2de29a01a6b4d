// The identifiers of the main window's menu commands. The menu in velna.rc
// names them too: the build puts these values in place of the names.
#pragma once

#include "win.h"

namespace velna {

enum CommandId : WPARAM {
  IDM_ABOUT = 100,         // "&About"
  IDM_OPENLOG = 102,       // "ログの選択"
  IDM_PREVIOUS = 103,      // "前を見る"
  IDM_NEXT = 104,          // "次を見る"
  IDM_REPLY = 105,         // "レスをつける"
  IDM_DELETEFILE = 106,    // "アップログの削除"
  IDM_PROFILE = 107,       // "デフォルトの設定"
  IDM_NEWWRITE = 108,      // "新規書き込み"
  IDM_STATUSVIEW = 109,    // "通信状況を見る"
  IDM_BOARDVIEW = 110,     // "一行ボードを見る"
  IDM_EDITOR = 111,        // "エディターの登録"
  IDM_SENDMAIL = 112,      // "テキストメールを送る"
  IDM_HANDLEHEADER = 113,  // "特定ハンドルヘッダの変更"
  IDM_QUOTEHEADER = 114,   // "引用ヘッダの変更"
  IDM_MOVERES = 115,       // "移動レス"
  IDM_MARK = 116,          // "&Mark"
  IDM_COPY = 117,          // "コピー"
  IDM_FIND = 118,          // "検索..."
  IDM_FINDNEXT = 119,      // "次を検索"
  IDM_FINDPREVIOUS = 120,  // Shift+F3, no menu item
  IDM_SEARCHALL = 121,     // "すべてのログを検索..."
};

}  // namespace velna
