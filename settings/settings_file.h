// The settings file velna.ini beside the program: where it lies, the loads
// that fill ModuleDir, TmpPath, EditorCommand, ActiveProfile and
// QuoteHeader, the choice of the net profile for an opened log, and the
// writes of the editor command and the handle headers.
#pragma once

#include <cstddef>
#include <string_view>

#include "state/bounded_text.h"
#include "win.h"

namespace velna {

struct NetProfile;

// The platform's directory separator, which ends ModuleDir and every LogDir.
inline constexpr char kPathSeparator = '/';

// Every name built from ModuleDir must fit an 80-byte path field, the
// longest being the signature file "__signat.ure"; a longer program
// directory is not used at all.
inline constexpr std::size_t kMaxModuleDirLength = 80 - 12;

// Fills App.ModuleDir with the program's directory and its trailing "/".
// When that directory is too long, or its name has no Shift-JIS form,
// ModuleDir is left empty and the result is null: nothing beside the
// program may then be read or written.
const char* LoadModuleDir();
// Tells the user, at start-up, why the program's directory cannot be used.
void ReportUnusableModuleDir();

// Builds the path of a file in ModuleDir; false (and an empty path) when
// the program's directory cannot be used.
bool ModuleFilePath(const char* name, char (&path)[81]);
bool SettingsPath(char (&path)[82]);
// The window places file beside the program (shell/window_places.h).
inline constexpr char kWindowPlacesFile[] = "window_places.ini";
inline constexpr std::size_t kWindowPlacesPathSize = 81 + sizeof kWindowPlacesFile;
bool WindowPlacesPath(char (&path)[kWindowPlacesPathSize]);

// The first control byte (below 0x20, or 0x7F) of a text, or -1.
int ControlByteIn(std::string_view text);
bool HoldsControlByte(std::string_view text);

// Refuses what a field of a settings dialog holds when it has a control
// byte (below 0x20, or 0x7F: a pasted line break, say): the settings file
// keeps one line a value, and no name, path or header of the program
// carries one. Tells so in a box naming the field (`name`), gives the field
// the focus and returns true; the dialog stays open with the text.
bool RefusedForControlByte(HWND dialog, int field, const char* name);

// The files the program writes or reads beside the user's: a write of one
// of them never goes, through a link or another name, onto another.
enum class ProgramFile { kSettings, kWindowPlaces, kComposition, kLog, kUpFile };
// The name, for a box, of the file other than `own` that `path` names (the
// same file once links are followed), or null when it names none of them.
const char* OtherFileOfTheProgram(const char* path, ProgramFile own);

// Puts the profile for LogTitle in force. An UpFilePath or LogDir longer
// than its field is never used cut: UpFilePathTooLong or LogDirTooLong
// then names the profile, the up file path is empty and the log directory
// is the program's.
void SelectNetProfile();
// Reads the editor command (PATH of [EDITER], "notepad.exe" when it is
// empty; EditorCommandTooLong when it does not fit) and EditorUtf8, as each
// log opening does.
void LoadEditorCommand();
void LoadStartLogDir();
// Tells the user which profile's LogDir is too long (LogDirTooLong).
void ReportTooLongLogDir(HWND owner);
// Removes the temporary files that writes killed midway left beside the
// settings, the window places, the composition file and the default up
// file; those of a profile's up file go when a log of it is opened.
void RemoveDeadWrites();
void LoadQuoteHeader();
// Whether the settings register the editor as one that edits in UTF-8
// (ENCODING=UTF-8 of [EDITER]; absent or anything else: Shift-JIS).
bool ReadEditorUtf8();
// Writes EditorCommand as PATH (unless EditorCommandTooLong) and EditorUtf8
// as ENCODING of [EDITER], both or neither.
void WriteEditorPath();
void WriteHandleHeader();

// One read of the settings file with the empty default: the count of bytes
// read (0 for a missing file, section or key, or an empty value).
template <std::size_t N>
int ReadSetting(const char* section, const char* key, char (&value)[N]) {
  char path[82];
  value[0] = '\0';
  if (!SettingsPath(path)) return 0;
  return GetPrivateProfileString(section, key, "", value, static_cast<int>(N), path);
}

// Reads a path value into `path`: false, and `path` empty, when the value
// is longer than the field holds, since a cut path names another file.
template <std::size_t N>
bool ReadPathSetting(const char* section, const char* key, char (&path)[N]) {
  char value[512];  // longer than any path field
  ReadSetting(section, key, value);
  const bool fits = TextOf(value).size() < N;
  CopyText(path, fits ? TextOf(value) : std::string_view());
  return fits;
}

// One write of the settings file. A value that cannot be stored is reported
// to the user; the result tells whether it was stored.
bool WriteSetting(const char* section, const char* key, const char* value);

// Writes several keys of one section all together or not at all; a
// failure is reported to the user.
bool WriteSettings(const char* section, const ProfileKey* keys, int count);

// Whether the settings file gives `key` back unchanged as the name of a key:
// not empty, no blank at either end, not beginning with "[" or ";", and no
// "=" or line break in it.
bool CanStoreAsKey(std::string_view key);

// The net profiles are numbered 1 .. kProfileCount.
inline constexpr int kProfileCount = 20;

// "Net- 1" .. "Net-20".
void NetProfileSection(int number, char (&section)[8]);
// The four keys of profile `number`, each read with its width.
void ReadNetProfile(int number, NetProfile& profile);

}  // namespace velna
