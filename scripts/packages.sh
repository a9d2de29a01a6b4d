# The Debian packages that building, testing, running and installing need
# (the manual pages and the desktop's MIME databases included); installed
# only when one of them is missing.
VELNA_PACKAGES=(g++ cmake ninja-build pkg-config libgtest-dev googletest libbenchmark-dev
  unifont zlib1g-dev libsdl2-dev libx11-dev xvfb xdotool x11-apps imagemagick nlohmann-json3-dev
  clang-14 libclang-rt-14-dev
  groff-base man-db libglib2.0-bin xdg-utils desktop-file-utils shared-mime-info)

velna_install_packages() {
  local missing=()
  for p in "${VELNA_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
}
