# A program directory: the built program put in it, and where its files are.
# The program finds its settings and files beside itself, so the directory
# must be writable and must outlive the build tree.

# Puts the built program ($1) and its SDL screen module (velna-sdl.so
# beside it) into the program directory ($2), each by renaming a complete
# copy over the old one: a running instance keeps its files, and a failed
# copy leaves the old program.
velna_put_program() {
  local built=$1 program_dir=$2 file
  mkdir -p "$program_dir"
  for file in velna velna-sdl.so; do
    cp "$(dirname "$built")/$file" "$program_dir/$file.new"
    mv -f "$program_dir/$file.new" "$program_dir/$file"
  done
}

# Tells where the settings and the up files of the program directory ($1)
# are: the up file of each net profile, and up.txt for a log that no profile
# matches.
velna_tell_files() {
  local program_dir=$1 up
  echo "Settings: $program_dir/velna.ini"
  if [ -e "$program_dir/velna.ini" ]; then
    while IFS= read -r up; do
      [ -n "$up" ] && echo "Up file of a net profile: $up"
    done < <(iconv -f CP932 -t UTF-8 "$program_dir/velna.ini" | tr -d '\r' |
      sed -n 's/^[[:space:]]*[Uu][Pp][Ff][Ii][Ll][Ee][Pp][Aa][Tt][Hh][[:space:]]*=[[:space:]]*//p')
  fi
  echo "Up file without a net profile's own: $program_dir/up.txt"
}
