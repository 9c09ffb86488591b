#!/bin/sh
# Installs the Debian packages that the build and the tests need, if any is missing.
set -e
PACKAGES="g++ cmake make pkg-config libsdl2-dev libgtest-dev libpng-dev zlib1g-dev console-setup-linux xvfb xdotool libbenchmark-dev libcli11-dev desktop-file-utils appstream man-db lintian dpkg-dev emscripten chromium clang libclang-rt-14-dev"
# The browser test runs on node and fetches its driver with npm: Debian's
# packages when the machine has neither of its own.
command -v node >/dev/null 2>&1 || PACKAGES="$PACKAGES nodejs"
command -v npm >/dev/null 2>&1 || PACKAGES="$PACKAGES npm"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" = 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  SUDO="sudo"
elif command -v sudo >/dev/null 2>&1 && [ -t 0 ]; then
  SUDO="sudo"
else
  echo "Some packages are missing. Install them with:"
  echo "  sudo apt-get install -y$missing"
  exit 1
fi
$SUDO apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
