#!/bin/bash
# The install command in a fresh HOME: `man velna` finds the English and the
# Japanese manual pages, which format without a warning and list the options
# that --help lists; the desktop entry is offered for text files and *.log
# files and is the default for neither, also after update-desktop-database;
# --uninstall leaves no mention of it in the MIME databases and keeps what
# the user's own lists say.
#
# It runs scripts/install.sh of a copy of the checkout with stand-ins for
# the package check and for cmake (the "build" puts the real program in
# place), a desktop whose text editor is editor.desktop, and a HOME whose
# name holds a blank.
#
#   install_test.sh SOURCE_DIR VELNA_BINARY OUTPUT_DIR
set -euo pipefail

source_dir=$1
binary=$2
out=$3
rm -rf "$out"
mkdir -p "$out/checkout" "$out/bin" "$out/desktop/applications"
fail() { echo "FAIL: $*" >&2; exit 1; }

checkout=$out/checkout
cp -r "$source_dir/scripts" "$source_dir/demo" "$source_dir/resources" "$source_dir/man" "$checkout/"
cat >"$out/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat >"$out/bin/cmake" <<STUB
#!/bin/bash
if [ "\$1" = --build ]; then mkdir -p "\$2" && cp "$binary" "\$2/velna" && : >"\$2/velna-sdl.so"; fi
STUB
chmod +x "$out/bin/dpkg-query" "$out/bin/cmake"
cat >"$out/desktop/applications/editor.desktop" <<'ENTRY'
[Desktop Entry]
Type=Application
Name=Editor
Exec=true %f
MimeType=text/plain;
ENTRY
update-desktop-database -q "$out/desktop/applications"

# The program's directory must be short enough for its path fields, which
# one under the build tree is not.
home_root=$(mktemp -d /tmp/velna-install-XXXXXX)
trap 'rm -rf "$home_root"' EXIT
home="$home_root/my home"
as_user() {
  env -i HOME="$home" PATH="$home/.local/bin:$out/bin:/usr/bin:/bin" \
    XDG_DATA_DIRS="$out/desktop:/usr/share" LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat "$@"
}
install() { as_user bash "$checkout/scripts/install.sh" "$@" >"$out/stdout" 2>"$out/stderr" ||
  fail "install.sh $* failed: $(cat "$out/stderr")"; }

# The user's own lists: a file manager's choice of another program.
mkdir -p "$home/.config"
printf '[Added Associations]\ntext/html=browser.desktop;\n' >"$home/.config/mimeapps.list"
touch "$out/QN0101.LOG"
[ "$(as_user xdg-mime query filetype "$out/QN0101.LOG")" = text/x-log ] ||
  fail "*.log is not text/x-log in the MIME database"
# A program directory whose path the program's fields cannot hold is
# refused before anything is put in place.
long_data="$home_root/$(printf 'd%.0s' $(seq 60))"
if as_user XDG_DATA_HOME="$long_data" bash "$checkout/scripts/install.sh" >"$out/stdout" 2>"$out/stderr"; then
  fail "install.sh took a program directory too long for the program"
fi
grep -q "$long_data/velna" "$out/stderr" || fail "the refusal names no directory: $(cat "$out/stderr")"
[ ! -e "$home/.local/bin/velna" ] && [ ! -e "$long_data" ] || fail "the refused install left files"

install
install  # an update changes nothing of what follows

# The manual pages, found through ~/.local/bin on the PATH.
[ "$(as_user man -w velna)" = "$home/.local/share/man/man1/velna.1" ] || fail "man velna: $(as_user man -w velna 2>&1)"
[ "$(as_user man -w -L ja velna)" = "$home/.local/share/man/ja/man1/velna.1" ] || fail "man -L ja velna"
# The options of a page's OPTIONS section, and those that --help lists.
page_options() {
  awk '/^[^ ]/ { on = ($0 == "OPTIONS" || $0 == "オプション"); next }
    on && /^       -/ { sub(/^ +/, ""); sub(/   .*/, ""); print }' | sed 's/, /\n/g' | sort
}
help_options() {
  awk '/^  -/ { sub(/^ +/, ""); sub(/  .*/, ""); print }' | sed 's/, /\n/g' | sort
}
for lang in en ja; do
  page=$(as_user man -w -L "$lang" velna)
  warnings=$(as_user groff -k -man -Tutf8 -ww -z "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $page: $warnings"
  warnings=$(as_user man -l --warnings "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l warns about $page: $warnings"
  # The English page also on a terminal of the plain C locale, which has no
  # Japanese characters.
  if [ $lang = en ]; then
    warnings=$(as_user LC_ALL=C man -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l warns about $page in the C locale: $warnings"
  fi
  locale=C.UTF-8
  [ $lang = ja ] && locale=ja_JP.UTF-8
  options=$(as_user LANG=$locale LC_ALL= "$home/.local/bin/velna" --help | help_options)
  [ "$(echo "$options" | wc -l)" -ge 3 ] || fail "--help ($lang) lists no options"
  [ "$(as_user man -l "$page" | page_options)" = "$options" ] ||
    fail "$page lists $(as_user man -l "$page" | page_options | tr '\n' ' '), --help $(echo $options)"
  # The files beside the program too.
  help_files=$(as_user LANG=$locale LC_ALL= "$home/.local/bin/velna" --help |
    awk '/^[^ ]/ { on = /~\/\.local\/share\/velna/; next } on && /^  [^ ]/ { print $1 }' | sort)
  page_files=$(as_user man -l "$page" |
    awk '/^[^ ]/ { on = ($0 == "FILES" || $0 == "ファイル"); next }
      on && /^       [^ ]/ { print $1 }' | grep -E '^[A-Za-z_][A-Za-z0-9_]*[.][A-Za-z]+$' | sort)
  [ "$(echo "$help_files" | wc -l)" -ge 6 ] && [ "$help_files" = "$page_files" ] ||
    fail "$page names the files $(echo $page_files), --help $(echo $help_files)"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" "SEE ALSO"; do
    [ $lang = ja ] && break
    as_user man -l "$page" | grep -qx "$section" || fail "$page has no $section"
  done
done

# Offered for both types, the default for neither, before and after
# update-desktop-database.
check_offered() {
  for type in text/plain text/x-log; do
    as_user gio mime "$type" >"$out/gio"
    grep -q "velna.desktop" "$out/gio" || fail "gio does not offer 翠灯 for $type: $(cat "$out/gio")"
    head -1 "$out/gio" | grep -q "editor.desktop" || fail "gio's default for $type: $(head -1 "$out/gio")"
    [ "$(as_user xdg-mime query default "$type")" = editor.desktop ] ||
      fail "xdg-mime's default for $type: $(as_user xdg-mime query default "$type")"
  done
}
check_offered
as_user update-desktop-database "$home/.local/share/applications"
check_offered
[ "$(grep -c '^text/plain=' "$home/.config/mimeapps.list")" = 1 ] || fail "the defaults were written twice"

# The desktop entry starts the program on a file, as a file manager does,
# whatever the file's name begins with.
printf 'dump %s\n' "$out/launched.json" >"$out/launch.velna"
cp "$out/QN0101.LOG" "$out/-odd.log"
as_user VELNA_SCREEN=headless VELNA_SCRIPT="$out/launch.velna" \
  gio launch "$home/.local/share/applications/velna.desktop" "$out/-odd.log" ||
  fail "gio cannot launch the desktop entry"
for _ in $(seq 100); do [ -s "$out/launched.json" ] && break; sleep 0.1; done
grep -q '"翠灯 （-odd.log： ）"' "$out/launched.json" ||
  fail "the desktop entry did not open -odd.log: $(cat "$out/launched.json" 2>&1)"

# A file manager remembered 翠灯 beside another program.
sed -i 's|^text/html=browser.desktop;$|text/html=browser.desktop;\ntext/x-log=velna.desktop;viewer.desktop;|' \
  "$home/.config/mimeapps.list"
install --uninstall
for file in .local/share/man/man1/velna.1 .local/share/man/ja/man1/velna.1 .local/bin/velna \
  .local/share/velna/velna .local/share/velna/velna-sdl.so; do
  [ ! -e "$home/$file" ] || fail "--uninstall left $file"
done
if grep -rl velna "$home/.config" "$home/.local/share/applications" 2>/dev/null; then
  fail "the MIME databases still name 翠灯"
fi
[ "$(cat "$home/.config/mimeapps.list")" = $'[Added Associations]\ntext/html=browser.desktop;\ntext/x-log=viewer.desktop;' ] ||
  fail "the user's list changed: $(cat "$home/.config/mimeapps.list")"
[ "$(as_user xdg-mime query default text/plain)" = editor.desktop ] || fail "the default changed"
echo "install command: ok"
