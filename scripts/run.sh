#!/usr/bin/env bash
# Builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
velna_install_packages
echo "翠灯 cannot be started yet: its windows are still being built." >&2
exit 1
