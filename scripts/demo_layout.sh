# Lays the demo out beside a built program directory ($1) without touching
# anything already there: the two demo logs in $1/demo, and the settings
# file, signature and address list beside the program when it has no
# settings file yet.
# The demo texts are UTF-8 with LF; the program's files are Shift-JIS CR LF.
velna_to_program_text() { iconv -f UTF-8 -t CP932 | sed 's/$/\r/'; }

velna_lay_out_demo() {
  local program_dir=$1 source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../demo" && pwd)
  local demo=$program_dir/demo
  mkdir -p "$demo"
  local log
  for log in QN1220 KZ1219; do
    [ -e "$demo/$log.LOG" ] || velna_to_program_text < "$source_dir/$log.txt" > "$demo/$log.LOG"
  done
  # A user's own setup is left alone: the demo signature and address list
  # come only with the demo settings.
  [ -e "$program_dir/velna.ini" ] && return 0
  sed "s|@DEMO@|$demo|g" "$source_dir/velna.ini.txt" | velna_to_program_text > "$program_dir/velna.ini"
  [ -e "$program_dir/__signat.ure" ] || velna_to_program_text < "$source_dir/signature.txt" > "$program_dir/__signat.ure"
  [ -e "$program_dir/id.lst" ] || velna_to_program_text < "$source_dir/id.lst.txt" > "$program_dir/id.lst"
  echo "A demo setup was laid out in $program_dir: net profiles QN and KZ on the logs in $demo."
}
