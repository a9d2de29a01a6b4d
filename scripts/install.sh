#!/usr/bin/env bash
# Installs 翠灯 for the current user: the program in a directory of its own
# (its settings and files live beside it, so it must be writable), a `velna`
# launcher on the PATH (its arguments passed on: `velna LOG` opens LOG) and a
# desktop entry with the program's icon, offered for text files under "Open
# with" (it never becomes their default: no mimeapps.list is written).
#   bash scripts/install.sh              build and install (or update)
#   bash scripts/install.sh --uninstall  remove the program, the launcher and
#                                        the desktop entry; keep settings,
#                                        logs and up files
set -euo pipefail
cd "$(dirname "$0")/.."

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
program_dir=$data_home/velna
bin_dir=$HOME/.local/bin
launcher=$bin_dir/velna
desktop_entry=$data_home/applications/velna.desktop
icon=$data_home/icons/hicolor/32x32/apps/velna.xpm

if [ "${1:-}" = "--uninstall" ]; then
  rm -f "$program_dir/velna" "$program_dir/velna-sdl.so" "$launcher" "$desktop_entry" "$icon"
  echo "Removed the program, $launcher, $desktop_entry and $icon."
  if [ -d "$program_dir" ]; then
    echo "Kept your settings and files in $program_dir (delete that directory to remove them too)."
  fi
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "usage: bash scripts/install.sh [--uninstall]" >&2
  exit 2
fi

source scripts/packages.sh
velna_install_packages
source scripts/demo_layout.sh
source scripts/program_dir.sh
dir=build/normal
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target velna

mkdir -p "$program_dir" "$bin_dir" "$(dirname "$desktop_entry")" "$(dirname "$icon")"
velna_put_program "$dir/velna" "$program_dir"
velna_lay_out_demo "$program_dir"

cat > "$launcher" <<LAUNCHER
#!/bin/sh
# Starts 翠灯 installed in $program_dir.
exec "$program_dir/velna" "\$@"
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

cat > "$desktop_entry" <<ENTRY
[Desktop Entry]
Type=Application
Name=翠灯
GenericName=Offline message reader
Comment=Read and answer bulletin-board messages offline
Exec=$program_dir/velna %f
Path=$program_dir
Icon=$icon
Terminal=false
Categories=Network;
MimeType=text/plain;
ENTRY

echo "Installed 翠灯 in $program_dir (settings, logs and up files live there)."
velna_tell_files "$program_dir"
echo "Launcher: $launcher$(case ":$PATH:" in *":$bin_dir:"*) ;; *) echo " ($bin_dir is not on your PATH yet: add it in your shell profile)";; esac)"
echo "Desktop entry: $desktop_entry"
