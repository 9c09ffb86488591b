#!/bin/sh
# scripts/install-deps.sh [GROUP...]: installs the Debian packages that a
# group of targets needs, if any is missing. Without a GROUP: all of them.
#   build    make build, make play, make install: the compiler, CMake, SDL2,
#            libpng, CLI11 and the console fonts the character set comes from
#   package  make package: build, with debhelper, dpkg-buildpackage and the
#            GoogleTest that the package build runs its unit tests with
#   test     make test, test-asan, test-tsan: package, with GoogleTest, the
#            window test's Xvfb, the validators and lintian
#   web      make web, serve-web, test-web: emscripten, node, Chromium and Firefox
#   fuzz     make fuzz: build, with clang and its libFuzzer runtime
#   all      every group (CI)
set -e
BUILD="g++ cmake make pkgconf libsdl2-dev libpng-dev zlib1g-dev libcli11-dev console-setup-linux"
PACKAGE="build-essential debhelper dpkg-dev libx11-dev libgtest-dev"
TEST="libgtest-dev libbenchmark-dev xvfb xdotool openbox desktop-file-utils appstream man-db lintian librsvg2-bin"
WEB="emscripten chromium firefox-esr"
FUZZ="clang libclang-rt-14-dev"
# The browser test runs on node and fetches its driver with npm: Debian's
# packages when the machine has neither of its own.
command -v node >/dev/null 2>&1 || WEB="$WEB nodejs"
command -v npm >/dev/null 2>&1 || WEB="$WEB npm"

[ $# -eq 0 ] && set -- all
PACKAGES=""
for group in "$@"; do
  case "$group" in
    build) PACKAGES="$PACKAGES $BUILD" ;;
    package) PACKAGES="$PACKAGES $BUILD $PACKAGE" ;;
    test) PACKAGES="$PACKAGES $BUILD $PACKAGE $TEST" ;;
    web) PACKAGES="$PACKAGES $WEB" ;;
    fuzz) PACKAGES="$PACKAGES $BUILD $FUZZ" ;;
    all) PACKAGES="$PACKAGES $BUILD $PACKAGE $TEST $WEB $FUZZ" ;;
    *) echo "$0: no group '$group' (build, package, test, web, fuzz, all)" >&2; exit 2 ;;
  esac
done

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    case " $missing " in *" $p "*) ;; *) missing="$missing $p" ;; esac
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
