# Plays the demo tour (scripts/demo.velna) on the headless screen in a
# program directory of its own, made afresh from the built program and the
# demo data, so that no user's settings or files are touched.
#   velna_demo_tour BUILT_PROGRAM RUN_DIR PICTURE_DIR
velna_demo_tour() {
  local program=$1 run_dir=$2 pictures=$3 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  source "$here/demo_layout.sh"
  rm -rf "$run_dir"
  mkdir -p "$run_dir" "$pictures"
  cp "$program" "$run_dir/velna"
  velna_lay_out_demo "$run_dir" >/dev/null
  sed "s|@OUT@|$pictures|g" "$here/demo.velna" > "$run_dir/demo.velna"
  (cd "$run_dir" && VELNA_SCREEN=headless \
    VELNA_SCRIPT="$run_dir/demo.velna" "$run_dir/velna")
}
