// The identifiers of the controls of the program's dialogs, by dialog. The
// templates in velna.rc name them too: the build puts these values in place
// of the names, as it does for the menu commands (command_ids.h).
#pragma once

#include "win.h"

namespace velna {

enum ControlId : int {
  // PROFILE
  IDC_PROFILE_INDEX = 250,      // "ネットの識別文字列"
  IDC_PROFILE_UPFILE = 251,     // "アップファイルパス"
  IDC_PROFILE_HANDLE = 252,     // "ハンドル名"
  IDC_PROFILE_LOGDIR = 253,     // "ログのディレクトリ"
  IDC_PROFILE_NUMBERBAR = 254,  // the net profile's number, chosen
  IDC_PROFILE_NUMBER = 255,     // and shown
  // NEWWRITE
  IDC_NEWWRITE_BOARDS = 300,   // "ボードタイトル"
  IDC_NEWWRITE_SUBJECT = 301,  // "主題"
  // EDITER
  IDC_EDITER_PATH = 400,    // "エディターのパスとファイル名"
  IDC_EDITER_BROWSE = 401,  // "参照"
  IDC_EDITER_UTF8 = 402,    // "UTF-8 で編集する"
  // SENDMAIL
  IDC_SENDMAIL_ID = 500,         // "ID"
  IDC_SENDMAIL_SUBJECT = 501,    // "メール主題"
  IDC_SENDMAIL_BROADCAST = 502,  // "同報メール"
  // HEADER
  IDC_HEADER_HANDLE = 600,    // "ハンドル"
  IDC_HEADER_NICKNAME = 601,  // "変更後の呼び名"
  // INYO
  IDC_INYO_CURRENT = 700,  // "現在の引用ヘッダ"
  IDC_INYO_NEW = 701,      // "引用ヘッダの設定"
  // MOVERES
  IDC_MOVERES_BOARDS = 800,  // "ボードタイトル"
  // FIND
  IDC_FIND_TEXT = 900,       // "検索する文字列"
  IDC_FIND_MATCHCASE = 901,  // "大文字と小文字を区別する"
  IDC_FIND_PREVIOUS = 902,   // "前を検索"
  // SEARCHALL
  IDC_SEARCHALL_TEXT = 960,       // "検索する文字列:"
  IDC_SEARCHALL_MATCHCASE = 961,  // "大文字と小文字を区別する"
  IDC_SEARCHALL_FOLDER = 962,     // "フォルダー:"
  IDC_SEARCHALL_RESULTS = 963,    // the rows found
  IDC_SEARCHALL_OPEN = 964,       // "開く"
  IDC_SEARCHALL_STATUS = 966,     // the status line
};

}  // namespace velna
