#!/bin/bash
# The run command's program directory lies outside the build tree: the
# program runs from run/ at the top of the checkout, finds the demo laid out
# there, and what the user wrote there outlasts `rm -rf build`. The command
# says where the settings and the up files are.
#
# It runs scripts/run.sh of a copy of the checkout, with stand-ins for the
# package check, for cmake (the "build" puts a stand-in program in place)
# and for the program (it notes the directory it runs from, as the real one
# finds its files beside its own real path).
#
#   run_command_test.sh SOURCE_DIR OUTPUT_DIR
set -euo pipefail

source_dir=$1
out=$2
rm -rf "$out"
mkdir -p "$out/checkout" "$out/bin"
fail() { echo "FAIL: $*" >&2; exit 1; }

checkout=$out/checkout
cp -r "$source_dir/scripts" "$source_dir/demo" "$checkout/"

cat >"$out/bin/dpkg-query" <<'STUB'
#!/bin/sh
printf 'install ok installed'
STUB
cat >"$out/program" <<STUB
#!/bin/bash
dirname "\$(readlink -f "\$0")" > "$out/module_dir"
pwd > "$out/working_dir"
STUB
cat >"$out/bin/cmake" <<STUB
#!/bin/bash
if [ "\$1" = --build ]; then mkdir -p "\$2" && cp "$out/program" "\$2/velna" && : >"\$2/velna-sdl.so"; fi
STUB
chmod +x "$out/bin/dpkg-query" "$out/bin/cmake" "$out/program"

run() {
  (cd "$out" && env -u VELNA_SCRIPT -u WAYLAND_DISPLAY DISPLAY=:none PATH="$out/bin:$PATH" \
    bash "$checkout/scripts/run.sh") >"$out/stdout" 2>"$out/stderr" ||
    fail "run.sh failed: $(cat "$out/stderr")"
}

program_dir=$checkout/run
run
[ "$(cat "$out/module_dir")" = "$program_dir" ] ||
  fail "the program ran from $(cat "$out/module_dir"), not $program_dir"
[ "$(cat "$out/working_dir")" = "$program_dir" ] || fail "the program ran in $(cat "$out/working_dir")"
for file in velna.ini __signat.ure id.lst demo/QN1220.LOG demo/KZ1219.LOG; do
  [ -s "$program_dir/$file" ] || fail "the demo has no $file in $program_dir"
done
for line in "Settings: $program_dir/velna.ini" "Up file of a net profile: $program_dir/demo/qn.up" \
  "Up file of a net profile: $program_dir/demo/kz.up" \
  "Up file without a net profile's own: $program_dir/up.txt"; do
  grep -qxF "$line" "$out/stdout" || fail "run.sh did not say \"$line\": $(cat "$out/stdout")"
done

# What the user wrote stays through a clean rebuild; the program is the new one.
printf '[EDITER]\r\nPATH=mine\r\n' >>"$program_dir/velna.ini"
printf 'ew1;x;y;\r\n' >"$program_dir/up.txt"
cp "$program_dir/velna.ini" "$out/settings_before"
rm -rf "$checkout/build"
echo "# rebuilt" >>"$out/program"
run
cmp -s "$program_dir/velna.ini" "$out/settings_before" || fail "the settings changed"
[ "$(cat "$program_dir/up.txt")" = $'ew1;x;y;\r' ] || fail "the up file changed"
grep -q "# rebuilt" "$program_dir/velna" || fail "the program was not replaced by the new build"

# The user's files are no part of the checkout.
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$source_dir" check-ignore -q run/velna.ini || fail "git does not ignore run/"
fi
echo "run command: ok"
