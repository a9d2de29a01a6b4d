// KERNEL services of the platform: files by path, profile (INI) files, the
// module path, global memory, the processor's features, processes, and the string helpers with the
// bounded wsprintf. Every string is Shift-JIS (CP932); host names are UTF-8
// and converted at this boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "wintypes.h"

// ---- Errors ---------------------------------------------------------------

// Win32's error codes, as OFSTRUCT::nErrCode and GetLastError give them.
inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_SHARING_VIOLATION = 32;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
inline constexpr DWORD ERROR_CANT_RESOLVE_FILENAME = 1921;

// Win32's: the code of the last failure of a file or profile function
// (successful calls leave it as it was).
DWORD GetLastError();
void SetLastError(DWORD code);
// Platform extension: the system's reason for an error code, in Japanese,
// cut to `size` bytes with its terminator; returns the bytes stored.
int GetErrorText(DWORD code, LPSTR buffer, int size);

// ---- Files ----------------------------------------------------------------

inline constexpr HFILE HFILE_ERROR = -1;
inline constexpr UINT LREAD_ERROR = static_cast<UINT>(-1);

inline constexpr UINT OF_READ = 0x0000;
inline constexpr UINT OF_WRITE = 0x0001;
inline constexpr UINT OF_READWRITE = 0x0002;
inline constexpr UINT OF_DELETE = 0x0200;
inline constexpr UINT OF_CREATE = 0x1000;
inline constexpr UINT OF_EXIST = 0x4000;

inline constexpr int OFS_MAXPATHNAME = 128;

struct OFSTRUCT {
  BYTE cBytes = 0;
  BYTE fFixedDisk = 0;
  UINT nErrCode = 0;
  BYTE reserved[4] = {};
  char szPathName[OFS_MAXPATHNAME] = {};
};

// Opens, creates, tests or deletes the file named by the CP932 path.
// OF_EXIST and OF_DELETE return a non-negative value on success and leave no
// handle open. A path with no UTF-8 form fails like a missing file. A
// read-only file (its permission bits deny the user writing, whatever the
// process's privileges) is neither opened for writing nor deleted
// (ERROR_ACCESS_DENIED). A failure sets GetLastError's code too.
HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style);
// Returns the count read (0 at end of file) or LREAD_ERROR.
UINT _lread(HFILE file, void* buffer, UINT count);
UINT _lwrite(HFILE file, const void* buffer, UINT count);
inline constexpr int FILE_BEGIN = 0;
inline constexpr int FILE_CURRENT = 1;
inline constexpr int FILE_END = 2;
// Returns the new position, or -1 on error.
LONG _llseek(HFILE file, LONG offset, int origin);
HFILE _lclose(HFILE file);

// A file time: 100-nanosecond intervals since 1 January 1601 (UTC).
struct FILETIME {
  DWORD dwLowDateTime = 0;
  DWORD dwHighDateTime = 0;
};

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x0001;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x0080;

struct BY_HANDLE_FILE_INFORMATION {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD dwVolumeSerialNumber = 0;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  DWORD nNumberOfLinks = 0;
  DWORD nFileIndexHigh = 0;
  DWORD nFileIndexLow = 0;
};

// Platform extension, as Win32 has it: what the open file is now. The
// volume serial number and the file index together name the file whatever
// path reaches it; a file put in place of another under the same name has
// another index. The host keeps no creation time: ftCreationTime is zero.
// FALSE, filling nothing, for a handle that is not open.
BOOL GetFileInformationByHandle(HFILE file, BY_HANDLE_FILE_INFORMATION* info);

// What ListDirectory tells of one entry, as Win32's WIN32_FIND_DATA does:
// its kind (a symbolic link counts as what it leads to), size, time of the
// last write and name (CP932).
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x0010;
inline constexpr DWORD FILE_ATTRIBUTE_DEVICE = 0x0040;  // neither a file nor a directory
inline constexpr int MAX_PATH = 260;
struct WIN32_FIND_DATA {
  DWORD dwFileAttributes = 0;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh = 0;
  DWORD nFileSizeLow = 0;
  char cFileName[MAX_PATH] = {};
};
using DIRECTORYENTRYPROC = BOOL (*)(const WIN32_FIND_DATA* entry, void* context);
// Platform extension: calls `each` for every entry directly in `directory`
// ("." and ".." left out), in no particular order, until it returns FALSE.
// Names with no CP932 form, or too long for cFileName, are passed over, as
// the file dialog passes them over; so are links that lead nowhere (or
// past a directory the user cannot search). FALSE
// when the directory cannot be read, or its entries cannot be looked at.
// It keeps nothing in the platform's state: any thread may call it.
BOOL ListDirectory(LPCSTR directory, DIRECTORYENTRYPROC each, void* context);

// Platform extension: a file opened for reading by one worker thread. Its
// handle lives in the caller's record and nothing of it in the platform's
// state, so worker threads may each read their own files while the window
// thread uses OpenFile, _lread and the rest. Only a regular file opens
// (links followed), never blocking on a FIFO, as with OpenFile; a path with
// no UTF-8 form fails like a missing file.
struct THREADFILE {
  int descriptor = -1;
};
BOOL OpenThreadFile(LPCSTR path, THREADFILE* file);
// Reads up to `count` bytes at `offset`: the count read (fewer only at the
// end of the file, 0 past it) or LREAD_ERROR.
UINT ReadThreadFile(const THREADFILE* file, std::int64_t offset, void* buffer, UINT count);
void CloseThreadFile(THREADFILE* file);

// Writes the file's data through to the disk; FALSE on an error.
BOOL _lflush(HFILE file);
// Sets the file's length to `length` bytes, cutting it or extending it with
// zero bytes; the position stays where it was. FALSE on an error.
BOOL _ltruncate(HFILE file, LONG length);
// Takes an exclusive advisory lock on the whole file without waiting: FALSE
// when another open file, of this process or another, holds one, and when
// the path the file was opened by no longer names it (a writer replaced or
// removed it meanwhile: open the path again). Other programs see the lock
// only if they lock too. _lclose releases it.
BOOL _llock(HFILE file);
// Platform extension: _llock that waits up to `timeout` milliseconds for
// another holder's lock to go. FALSE with GetLastError
// ERROR_SHARING_VIOLATION when it did not, ERROR_FILE_NOT_FOUND when the
// path no longer names the file (open it again).
BOOL _llockwait(HFILE file, DWORD timeout);
BOOL _lunlock(HFILE file);
// Platform extension: TRUE when both handles are open on one file (the same
// device and inode, whatever the paths and links that led to it).
BOOL _lsamefile(HFILE first, HFILE second);

// Platform extension: creates `path` anew for writing, never through what
// stands in its place: a symbolic link or another name of a file there is
// removed (not its target) and a new, empty regular file made. Fails like
// OpenFile (HFILE_ERROR, the DOS error in `info`).
HFILE CreateFileAnew(LPCSTR path, OFSTRUCT* info);
// Platform extension: TRUE when the two paths name one file: both exist and
// are the same file once links are followed, or neither exists and both
// name the same last name in the same directory.
BOOL PathsNameSameFile(LPCSTR first, LPCSTR second);

// All-or-nothing writing of a whole file. OpenReplacement opens a new, empty
// file beside `path` (a symbolic link is followed: its target is replaced)
// for _lwrite; CommitReplacement flushes it, closes the handle and puts it in
// place of `path` in one step, keeping the old file's permissions. FALSE
// when any of it failed: the old file is then unchanged and the handle is
// closed all the same. _lclose without a commit discards the new file.
// OpenReplacement fails like OpenFile (HFILE_ERROR, the DOS error in `info`)
// also when `path` exists and is not a regular file.
// A read-only file (its permission bits deny the user writing, whatever the
// process's privileges) is refused with ERROR_ACCESS_DENIED. On a failure
// of CommitReplacement, GetLastError tells why.
HFILE OpenReplacement(LPCSTR path, OFSTRUCT* info);
BOOL CommitReplacement(HFILE file);
// Platform extension: OpenReplacement with rules for what stands at `path`.
// REPLACE_NAME_ITSELF: a symbolic link there is not followed; the new file
// takes the link's place and what it led to stays as it is.
// REPLACE_NEW_FILE: `path` must name nothing, both now (ERROR_FILE_EXISTS)
// and when CommitReplacement puts the new file there: a file that appeared
// meanwhile is kept whole and the commit fails with ERROR_FILE_EXISTS.
inline constexpr UINT REPLACE_NAME_ITSELF = 0x0001;
inline constexpr UINT REPLACE_NEW_FILE = 0x0002;
HFILE OpenReplacementEx(LPCSTR path, UINT flags, OFSTRUCT* info);
// Platform extension: removes the temporary files that replacements of the
// `count` files named by `paths` left beside them when their writers died,
// reading each directory once. Every replacement does this first for its
// file; a program calls it at start-up for files it may not write soon.
void RemoveAbandonedReplacements(const LPCSTR* paths, int count);

// ---- Text conversion -----------------------------------------------------

// Platform extension: text between the program's code page (CP932) and
// UTF-8, the encoding of the host's text files, for a file that a host
// program is to read or write. Both convert the longest prefix of `source`
// that they can and stop before a character that the end of `source` cuts
// off, so that a text can be converted piece by piece; `used` receives the
// count of source bytes converted, and the result is the count of bytes
// stored.
//
// CP932 to UTF-8: `destination` needs 3 bytes for each source byte. A byte
// sequence that has no Unicode form becomes U+FFFD.
int AnsiToUtf8(LPCSTR source, int count, LPSTR destination, int* used);
// UTF-8 to CP932: `destination` needs `count` bytes. Also stops at a byte
// sequence that is not UTF-8 (`character` receives -1) and at a character
// that CP932 has no code for (`character` receives its code point); it
// receives 0 when the conversion stopped at the end or before a cut-off
// character. A character that CP932 has more than one code for gets the
// one Windows chooses (the NEC row 13 and JIS codes before the IBM
// extensions, the IBM extensions before the NEC-selected ones).
int Utf8ToAnsi(LPCSTR source, int count, LPSTR destination, int* used, LONG* character);

// ---- Profile files -------------------------------------------------------

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR result,
                            int size, LPCSTR file);
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// Platform extension: writes `count` keys of one section in one replacement
// of the file, so that all of them land or none does; each key as
// WritePrivateProfileString writes it (a null value deletes the key). FALSE,
// with the file unchanged, when any of them cannot be written.
struct ProfileKey {
  LPCSTR key;
  LPCSTR value;
};
BOOL WritePrivateProfileKeys(LPCSTR section, const ProfileKey* keys, int count, LPCSTR file);

// ---- Module, memory, time ------------------------------------------------

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
void* GlobalLock(HGLOBAL memory);
BOOL GlobalUnlock(HGLOBAL memory);
HGLOBAL GlobalFree(HGLOBAL memory);
// The block's size in bytes; 0 for a handle that is not a block.
DWORD GlobalSize(HGLOBAL memory);

DWORD GetTickCount();

// Platform extension, as Win32 has it: whether the processor and the system
// offer a feature (TRUE) or not. The answer comes from what the loader found
// out at the start, so it costs nothing and any thread may ask.
inline constexpr DWORD PF_AVX2_INSTRUCTIONS_AVAILABLE = 40;
BOOL IsProcessorFeaturePresent(DWORD feature);

// ---- Processes -----------------------------------------------------------

// Starts a program. The command line is split Windows-style (blanks separate,
// double quotes group); no shell is involved. A program of the platform's
// own (the editor "notepad.exe") runs as another task of this process.
// Returns the new instance (above 32) or an error code below 32, also for
// a program that was found but cannot be executed (5 without permission or
// for a directory, 2 for a script whose interpreter is missing, 11 for a
// file of no executable format): the failure of the exec itself is
// reported, as Windows reports a program it cannot load.
UINT WinExec(LPCSTR command_line, UINT show);
// True while the process of that task is running (a built-in program's
// task: while its window exists).
BOOL IsTask(HTASK task);
// Platform extension: the task of a program that WinExec started, found by
// the instance WinExec returned, whether or not that program has a window;
// a null task for any other value.
HTASK GetInstanceTask(HINSTANCE instance);

// ---- Strings -------------------------------------------------------------

LPSTR lstrcpy(LPSTR destination, LPCSTR source);
LPSTR lstrcat(LPSTR destination, LPCSTR source);
int lstrlen(LPCSTR text);
// Upper-cases single-byte a-z in place; double-byte characters stay whole.
LPSTR AnsiUpper(LPSTR text);
// True for the first byte of a CP932 double-byte character.
BOOL IsDBCSLeadByte(BYTE value);

// wsprintf knows %s, %d, %u, %x, %X, %c, %ld, %lu, %lx, widths, the '-' and
// '0' flags and %%. It never writes beyond the destination: the output is
// cut (never inside a double-byte character) and always terminated. It
// returns the number of bytes stored, without the terminator.
int wsprintf_bounded(LPSTR destination, std::size_t capacity, LPCSTR format, ...);

namespace plat::kernel {
// wsprintf_bounded for arguments whose integers were all widened to long.
int wsprintf_long_arguments(LPSTR destination, std::size_t capacity, LPCSTR format, ...);

// Integers travel as long whatever their width, so %d and %ld read the same
// argument correctly; strings travel as they are.
template <typename T>
auto wsprintf_argument(T value) {
  if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
    return static_cast<long>(value);
  } else if constexpr (std::is_null_pointer_v<T>) {
    return static_cast<const char*>(nullptr);
  } else {
    static_assert(std::is_convertible_v<T, const char*>, "wsprintf takes integers and strings");
    return static_cast<const char*>(value);
  }
}
}  // namespace plat::kernel

template <std::size_t N, typename... Args>
int wsprintf(char (&destination)[N], LPCSTR format, Args... args) {
  return plat::kernel::wsprintf_long_arguments(destination, N, format,
                                               plat::kernel::wsprintf_argument(args)...);
}
