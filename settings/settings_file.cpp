// Settings file operations. Nothing is cached: every read and write goes to
// the file at the moment it is needed.
#include "settings/settings_file.h"

#include <cstring>
#include <string_view>

#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/error_reason.h"

namespace velna {

namespace {

constexpr char kDefaultEditor[] = "notepad.exe";
constexpr char kEncodingKey[] = "ENCODING";
constexpr char kUtf8Encoding[] = "UTF-8";
constexpr char kDefaultQuoteHeader[] = "\x81\x84";  // full-width ">"

// The log directory of profile `number` into ActiveProfile; one too long
// is replaced by the program's directory, and the log choice tells why.
void ReadLogDir(int number, const char* section) {
  NetProfile& profile = App.ActiveProfile;
  App.LogDirTooLong = 0;
  if (ReadPathSetting(section, "LogDir", profile.LogDir)) return;
  App.LogDirTooLong = static_cast<std::int16_t>(number);
  if (LoadModuleDir()) CopyText(profile.LogDir, TextOf(App.ModuleDir));
}

// Drops the last character of a text, both bytes of a double-byte one.
template <std::size_t N>
void DropLastCharacter(char (&text)[N]) {
  const std::string_view view = TextOf(text);
  if (view.empty()) return;
  text[FitLength(view, view.size() - 1)] = '\0';
}

}  // namespace

const char* LoadModuleDir() {
  char full[512];
  const int length = GetModuleFileName(App.Instance, full, sizeof full);
  App.ModuleDir[0] = '\0';
  if (length <= 0 || length >= static_cast<int>(sizeof full) - 1) return nullptr;
  std::size_t dir_length = static_cast<std::size_t>(length);
  if (const char* last = std::strrchr(full, kPathSeparator))
    dir_length = static_cast<std::size_t>(last - full) + 1;
  if (dir_length > kMaxModuleDirLength) return nullptr;
  CopyText(App.ModuleDir, std::string_view(full, dir_length));
  return App.ModuleDir;
}

void ReportUnusableModuleDir() {
  char full[512];
  // The platform names no path that has no Shift-JIS form.
  if (GetModuleFileName(App.Instance, full, sizeof full) == 0) {
    MessageBox(nullptr,
               "翠灯を置いたディレクトリの名前には、翠灯で使えない文字が含まれています。\n"
               "使える文字だけの名前のディレクトリに置いてから起動してください。",
               "ERROR", MB_OK);
    return;
  }
  MessageBox(nullptr,
             "翠灯を置いたディレクトリのパスが長すぎます。\n"
             "もっと短いパスのディレクトリに置いてから起動してください。",
             "ERROR", MB_OK);
}

namespace {

// ModuleDir followed by `name`, or an empty path when it cannot be built.
template <std::size_t N>
bool BuildModulePath(const char* name, char (&path)[N]) {
  path[0] = '\0';
  if (!LoadModuleDir()) return false;
  CopyText(path, TextOf(App.ModuleDir));
  if (AppendText(path, name) == std::strlen(name)) return true;
  path[0] = '\0';
  return false;
}

}  // namespace

bool ModuleFilePath(const char* name, char (&path)[81]) { return BuildModulePath(name, path); }

bool SettingsPath(char (&path)[82]) { return BuildModulePath("velna.ini", path); }

bool WindowPlacesPath(char (&path)[kWindowPlacesPathSize]) {
  static_assert(kWindowPlacesPathSize == sizeof App.ModuleDir + sizeof kWindowPlacesFile);
  CopyText(path, TextOf(App.ModuleDir));
  AppendText(path, kWindowPlacesFile);
  return App.ModuleDir[0] != '\0';
}

const char* OtherFileOfTheProgram(const char* path, ProgramFile own) {
  char settings[82];
  char places[kWindowPlacesPathSize];
  // Before a log is opened the composition file is not chosen yet; it will
  // be the one beside the program.
  char composition[81];
  if (App.TmpPath[0] != '\0')
    CopyText(composition, TextOf(App.TmpPath));
  else if (!ModuleFilePath("tmp.txt", composition))
    composition[0] = '\0';
  const struct {
    ProgramFile file;
    const char* path;
    const char* name;
  } files[] = {
      {ProgramFile::kSettings, SettingsPath(settings) ? settings : "", "設定ファイル（velna.ini）"},
      {ProgramFile::kWindowPlaces, WindowPlacesPath(places) ? places : "",
       "ウィンドウの位置のファイル（window_places.ini）"},
      {ProgramFile::kComposition, composition, "書く文のファイル（tmp.txt）"},
      {ProgramFile::kLog, App.LogPath, "開いているログファイル"},
      {ProgramFile::kUpFile, App.ActiveProfile.UpFilePath, "アップファイル"},
  };
  for (const auto& other : files) {
    if (other.file != own && other.path[0] != '\0' && PathsNameSameFile(path, other.path))
      return other.name;
  }
  return nullptr;
}

namespace {

// Tells why the settings are not written: velna.ini is another file of the
// program, which the write would replace.
bool RefusedAsAnotherFile(const char* path) {
  const char* other = OtherFileOfTheProgram(path, ProgramFile::kSettings);
  if (other == nullptr) return false;
  char text[384];
  wsprintf(text, "設定ファイルが%sと同じファイルなので、書き込みませんでした。\n%s", other, path);
  MessageBox(App.MainWindow, text, "velna.ini", MB_OK);
  return true;
}

}  // namespace

bool WriteSetting(const char* section, const char* key, const char* value) {
  char path[82];
  if (!SettingsPath(path) || RefusedAsAnotherFile(path)) return false;
  if (WritePrivateProfileString(section, key, value, path)) return true;
  char reason[192];
  LastErrorReason(reason);
  char text[512];
  wsprintf(text, "設定ファイルに書き込めませんでした。\n[%s] %s\n%s\n%s", section, key, path,
           reason);
  MessageBox(App.MainWindow, text, "velna.ini", MB_OK);
  return false;
}

bool WriteSettings(const char* section, const ProfileKey* keys, int count) {
  char path[82];
  if (!SettingsPath(path) || RefusedAsAnotherFile(path)) return false;
  if (WritePrivateProfileKeys(section, keys, count, path)) return true;
  char reason[192];
  LastErrorReason(reason);
  char text[512];
  wsprintf(text, "設定ファイルに書き込めませんでした。何も変えていません。\n[%s]\n%s\n%s", section,
           path, reason);
  MessageBox(App.MainWindow, text, "velna.ini", MB_OK);
  return false;
}

bool CanStoreAsKey(std::string_view key) {
  if (key.empty() || key.front() == '[' || key.front() == ';') return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  if (blank(key.front()) || blank(key.back())) return false;
  for (std::size_t i = 0; i < key.size(); i += CharLength(key[i])) {
    const char c = key[i];
    if (c == '=' || c == '\r' || c == '\n') return false;
  }
  return true;
}

int ControlByteIn(std::string_view text) {
  // Control bytes are never trail bytes of Shift-JIS: each byte is looked at.
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return byte;
  }
  return -1;
}

bool HoldsControlByte(std::string_view text) { return ControlByteIn(text) >= 0; }

bool RefusedForControlByte(HWND dialog, int field, const char* name) {
  char text[256];
  const int length = GetDlgItemText(dialog, field, text, sizeof text);
  const int byte = ControlByteIn(std::string_view(text, length > 0 ? length : 0));
  if (byte < 0) return false;
  char why[256];
  wsprintf(why,
           "「%s」に制御文字（0x%02X）があります。\n"
           "設定ファイルには書けないので、取り除いてください。",
           name, static_cast<unsigned>(byte));
  MessageBox(dialog, why, "入力エラー", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, field));
  return true;
}

void NetProfileSection(int number, char (&section)[8]) { wsprintf(section, "Net-%2d", number); }

void ReadNetProfile(int number, NetProfile& profile) {
  char section[8];
  NetProfileSection(number, section);
  ReadSetting(section, "INDEX", profile.INDEX);
  ReadSetting(section, "HANDLE", profile.HANDLE);
  ReadSetting(section, "UpFilePath", profile.UpFilePath);
  ReadSetting(section, "LogDir", profile.LogDir);
}

void LoadEditorCommand() {
  App.EditorCommandTooLong = ReadPathSetting("EDITER", "PATH", App.EditorCommand) ? 0 : 1;
  if (App.EditorCommandTooLong == 0 && App.EditorCommand[0] == '\0')
    CopyText(App.EditorCommand, kDefaultEditor);
  App.EditorUtf8 = ReadEditorUtf8() ? 1 : 0;
}

void SelectNetProfile() {
  if (!ModuleFilePath("tmp.txt", App.TmpPath)) App.TmpPath[0] = '\0';
  LoadEditorCommand();

  NetProfile& profile = App.ActiveProfile;
  const std::string_view title = TextOf(App.LogTitle);
  int chosen = 0;
  char section[8];
  for (int n = 1; n <= kProfileCount && chosen == 0; ++n) {
    NetProfileSection(n, section);
    ReadSetting(section, "INDEX", profile.INDEX);
    // An empty INDEX would match every log: such a profile is never chosen.
    const std::string_view index = TextOf(profile.INDEX);
    if (index.empty() || index.size() > title.size()) continue;
    if (title.substr(0, index.size()) == index) chosen = n;
  }
  App.UpFilePathTooLong = 0;
  App.LogDirTooLong = 0;
  if (chosen != 0) {
    NetProfileSection(chosen, section);
    ReadSetting(section, "INDEX", profile.INDEX);
    ReadSetting(section, "HANDLE", profile.HANDLE);
    // Nor is one that holds a control byte (a NUL in the file, say).
    if (!ReadPathSetting(section, "UpFilePath", profile.UpFilePath) ||
        HoldsControlByte(TextOf(profile.UpFilePath))) {
      App.UpFilePathTooLong = static_cast<std::int16_t>(chosen);
      profile.UpFilePath[0] = '\0';
    } else {
      const LPCSTR up = profile.UpFilePath;
      RemoveAbandonedReplacements(&up, 1);
    }
    ReadLogDir(chosen, section);
  } else {
    profile.HANDLE[0] = '\0';
    if (!ModuleFilePath("up.txt", profile.UpFilePath)) profile.UpFilePath[0] = '\0';
    profile.LogDir[0] = '\0';
  }
}

void LoadStartLogDir() {
  ReadLogDir(1, "Net- 1");
  if (App.LogDirTooLong != 0) return;
  if (App.ActiveProfile.LogDir[0] == '\0') {
    if (LoadModuleDir()) CopyText(App.ActiveProfile.LogDir, TextOf(App.ModuleDir));
    return;
  }
  DropLastCharacter(App.ActiveProfile.LogDir);
}

void ReportTooLongLogDir(HWND owner) {
  char text[256];
  wsprintf(text,
           "ネット %d（[Net-%2d]）の LogDir が長すぎます（80 バイトまでです）。\n"
           "翠灯のディレクトリから選んでください。",
           App.LogDirTooLong, App.LogDirTooLong);
  MessageBox(owner, text, "velna.ini", MB_OK);
}

void RemoveDeadWrites() {
  char settings[82];
  char places[kWindowPlacesPathSize];
  char tmp[81];
  char up[81];
  LPCSTR paths[4];
  int count = 0;
  if (SettingsPath(settings)) paths[count++] = settings;
  if (WindowPlacesPath(places)) paths[count++] = places;
  if (ModuleFilePath("tmp.txt", tmp)) paths[count++] = tmp;
  if (ModuleFilePath("up.txt", up)) paths[count++] = up;
  // All four lie beside the program: its directory, where logs gather too,
  // is read once.
  RemoveAbandonedReplacements(paths, count);
}

void LoadQuoteHeader() {
  if (ReadSetting("INYOHEADA", "STRING", App.QuoteHeader) == 0)
    CopyText(App.QuoteHeader, kDefaultQuoteHeader);
}

bool ReadEditorUtf8() {
  char encoding[8];
  ReadSetting("EDITER", kEncodingKey, encoding);
  return TextOf(encoding) == kUtf8Encoding;
}

// An editor that edits in Shift-JIS has no ENCODING key, as before there
// was one. A command too long to be read whole is left as the file holds
// it: it was never read, so there is nothing to write in its place.
void WriteEditorPath() {
  const ProfileKey keys[] = {{"PATH", App.EditorCommand},
                             {kEncodingKey, App.EditorUtf8 ? kUtf8Encoding : nullptr}};
  if (App.EditorCommandTooLong != 0)
    WriteSettings("EDITER", keys + 1, 1);
  else
    WriteSettings("EDITER", keys, 2);
}

void WriteHandleHeader() { WriteSetting("HANDLE", App.HeaderHandle, App.HeaderNickname); }

}  // namespace velna
