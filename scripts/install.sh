#!/usr/bin/env bash
# Installs 翠灯 for the current user: the program in a directory of its own
# (its settings and files live beside it, so it must be writable), a `velna`
# launcher on the PATH (its arguments passed on: `velna LOG` opens LOG), the
# manual pages where `man velna` finds them through that PATH (English, and
# Japanese for a Japanese locale), and a desktop entry with the program's
# icon, offered under "Open with" for text files and *.log files. It never
# becomes their default: where the desktop names none of its own for a type,
# the default it had is written down as the user's, so that the new entry
# does not take its place.
#   bash scripts/install.sh              build and install (or update)
#   bash scripts/install.sh --uninstall  remove the program, the launcher,
#                                        the manual pages, the desktop entry
#                                        and every mention of it in the MIME
#                                        databases; keep settings, logs and
#                                        up files
set -euo pipefail
cd "$(dirname "$0")/.."

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
program_dir=$data_home/velna
bin_dir=$HOME/.local/bin
launcher=$bin_dir/velna
applications=$data_home/applications
desktop_entry=$applications/velna.desktop
icon=$data_home/icons/hicolor/32x32/apps/velna.xpm
# man finds the pages of ~/.local/share/man through ~/.local/bin on the PATH.
man_page=$HOME/.local/share/man/man1/velna.1
man_page_ja=$HOME/.local/share/man/ja/man1/velna.1
config_home=${XDG_CONFIG_HOME:-$HOME/.config}
mime_types=(text/plain text/x-log)
# The defaults this script wrote down for the user, one "TYPE=ENTRY" a line,
# taken back by --uninstall while they still stand.
kept_defaults=$program_dir/kept-mime-defaults

# Removes velna.desktop from every list of a mimeapps.list ($1), and the
# lines "TYPE=ENTRY" of the file $2 from its [Default Applications]; a
# section left empty goes, and so does a file left empty.
velna_forget_mime() {
  local list=$1 kept=$2
  [ -f "$list" ] || return 0
  awk -v kept="$kept" '
    function emit(line) { if (header != "") print header; header = ""; print line }
    BEGIN { while (kept != "" && (getline line < kept) > 0) drop[line] = 1 }
    /^\[/ { section = $0; header = $0; next }
    section == "[Default Applications]" && ($0 in drop) { next }
    /^[^#]*=/ && /(=|;)velna\.desktop(;|$)/ {
      key = substr($0, 1, index($0, "=") - 1); n = split(substr($0, index($0, "=") + 1), apps, ";")
      value = ""
      for (i = 1; i <= n; i++) if (apps[i] != "" && apps[i] != "velna.desktop") value = value apps[i] ";"
      if (value != "") emit(key "=" value)
      next
    }
    /^$/ && header != "" { next }
    { emit($0) }' "$list" >"$list.new"
  if [ -s "$list.new" ]; then mv -f "$list.new" "$list"; else rm -f "$list.new" "$list"; fi
}

# Writes "TYPE=ENTRY" into the [Default Applications] of the mimeapps.list $1.
velna_set_default() {
  local list=$1 type=$2 entry=$3
  mkdir -p "$(dirname "$list")"
  touch "$list"
  if grep -qx '\[Default Applications\]' "$list"; then
    awk -v line="$type=$entry" '{ print } $0 == "[Default Applications]" { print line }' "$list" >"$list.new"
    mv -f "$list.new" "$list"
  else
    printf '[Default Applications]\n%s=%s\n' "$type" "$entry" >>"$list"
  fi
}

# The default entry of a type in the user's own mimeapps.list, or nothing.
velna_own_default() {
  local list=$1 type=$2
  [ -f "$list" ] || return 0
  awk -v type="$type" '/^\[/ { section = $0; next }
    section == "[Default Applications]" && index($0, type "=") == 1 { print substr($0, length(type) + 2) }' "$list"
}

velna_update_desktop_database() {
  if command -v update-desktop-database >/dev/null; then update-desktop-database -q "$applications"; fi
}

if [ "${1:-}" = "--uninstall" ]; then
  rm -f "$program_dir/velna" "$program_dir/velna-sdl.so" "$launcher" "$desktop_entry" "$icon" \
    "$man_page" "$man_page_ja"
  for list in "$config_home/mimeapps.list" "$applications/mimeapps.list"; do
    velna_forget_mime "$list" "$kept_defaults"
  done
  rm -f "$kept_defaults"
  [ -d "$applications" ] && velna_update_desktop_database
  echo "Removed the program, $launcher, the manual pages, $desktop_entry and $icon,"
  echo "and 翠灯 from the MIME databases."
  if [ -d "$program_dir" ]; then
    echo "Kept your settings and files in $program_dir (delete that directory to remove them too)."
  fi
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "usage: bash scripts/install.sh [--uninstall]" >&2
  exit 2
fi

# The program names every file beside it from its directory, in Shift-JIS
# and at most 68 bytes with the trailing "/": a longer directory, or one
# whose name has no Shift-JIS form, could not be used at all.
dir_bytes=$(printf '%s/' "$program_dir" | iconv -f UTF-8 -t CP932 2>/dev/null | wc -c) || dir_bytes=0
if [ "$dir_bytes" -eq 0 ] || [ "$dir_bytes" -gt 68 ]; then
  echo "install.sh: 翠灯 cannot live in $program_dir: its path must be Shift-JIS text of at most" >&2
  echo "68 bytes with the trailing /. Set XDG_DATA_HOME to a shorter directory." >&2
  exit 1
fi

source scripts/packages.sh
velna_install_packages
source scripts/demo_layout.sh
source scripts/program_dir.sh
dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna

mkdir -p "$program_dir" "$bin_dir" "$applications" "$(dirname "$icon")" \
  "$(dirname "$man_page")" "$(dirname "$man_page_ja")"
velna_put_program "$dir/velna" "$program_dir"
velna_lay_out_demo "$program_dir"

# The program's path in single quotes for sh, whatever it holds.
quoted_program="'$(printf '%s' "$program_dir/velna" | sed "s/'/'\\\\''/g")'"
cat > "$launcher" <<LAUNCHER
#!/bin/sh
# Starts 翠灯 installed in $program_dir.
exec $quoted_program "\$@"
LAUNCHER
chmod +x "$launcher"

# The icon VELNA of the resource script as an XPM image: one character a
# pixel, 0-F the 16 VGA colours, '.' transparent.
{
  echo '/* XPM */'
  echo 'static char *velna[] = {'
  echo '"32 32 17 1",'
  echo '". c None",'
  i=0
  for rgb in 000000 800000 008000 808000 000080 800080 008080 C0C0C0 \
             808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF; do
    printf '"%X c #%s",\n' "$i" "$rgb"
    i=$((i + 1))
  done
  awk '/^ICON /{on = ($2 == "VELNA"); next} on && /^ *[.0-9A-F]+$/ {gsub(/ /, ""); print "\"" $0 "\","; if (++n == 32) exit}' \
    resources/velna.rc | sed '$ s/,$//'
  echo '};'
} > "$icon"

cp man/velna.1 "$man_page"
cp man/ja/velna.1 "$man_page_ja"

# What opens each type now, before the entry is there to be listed first:
# as GIO sees it (a *.log file by its parent type text/plain too), else as
# xdg-mime does.
declare -A had_default
for type in "${mime_types[@]}"; do
  had=$(LC_ALL=C gio mime "$type" 2>/dev/null |
    sed -n '1s/^Default application for .*: \([^ ]*\.desktop\)$/\1/p' || true)
  [ -n "$had" ] || had=$(xdg-mime query default "$type" 2>/dev/null || true)
  had_default[$type]=$had
done

# The program's path as one argument of Exec, whatever it holds: in double
# quotes, where a backslash is written as four and a double quote, a
# backquote and a dollar sign each behind two.
exec_program=$(printf '%s' "$program_dir/velna" |
  sed -e 's/\\/\\\\\\\\/g' -e 's/["`$]/\\\\&/g')

cat > "$desktop_entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=翠灯
GenericName=Offline message reader
Comment=Read and answer bulletin-board messages offline
Exec="$exec_program" -- %f
Path=$program_dir
Icon=$icon
Terminal=false
Categories=Network;
MimeType=text/plain;text/x-log;
ENTRY

velna_update_desktop_database
for type in "${mime_types[@]}"; do
  own=$(velna_own_default "$config_home/mimeapps.list" "$type")
  had=${had_default[$type]}
  if [ -z "$own" ] && [ -n "$had" ] && [ "$had" != velna.desktop ]; then
    velna_set_default "$config_home/mimeapps.list" "$type" "$had"
    echo "$type=$had" >>"$kept_defaults"
  fi
done

echo "Installed 翠灯 in $program_dir (settings, logs and up files live there)."
velna_tell_files "$program_dir"
# man finds the pages through the launcher's directory on the PATH.
case ":$PATH:" in
  *":$bin_dir:"*)
    echo "Launcher: $launcher"
    echo "Manual: man velna ($man_page, $man_page_ja)" ;;
  *)
    echo "Launcher: $launcher ($bin_dir is not on your PATH yet: add it in your shell profile)"
    echo "Manual: man velna once $bin_dir is on your PATH; until then man -l $man_page" ;;
esac
echo "Desktop entry: $desktop_entry (offered for ${mime_types[*]}, the default for none)"
