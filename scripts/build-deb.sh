#!/bin/sh
# scripts/build-deb.sh OUTDIR: the Debian source and binary packages, built
# by dpkg-buildpackage from a clean copy of this source tree (the files git
# tracks or would track; outside git, all files but build folders) in
# OUTDIR/deb/, so that neither the checkout nor its parent folder gets the
# build's files. The .deb is then copied to OUTDIR; the source package
# (.dsc, .tar.xz), the .changes, .buildinfo, the debug symbols' package and
# the build's log (build.log) stay in OUTDIR/deb/. JOBS: parallel jobs.
set -e
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)
work="$out/deb"
rm -rf "$work"
mkdir -p "$work/zorbelmantiko"
cd "$source_dir"
if git rev-parse --show-toplevel >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' files |
    tar --null -T - -cf - | tar -xf - -C "$work/zorbelmantiko"
else
  tar --exclude='./build*' --exclude='./out' --exclude=node_modules -cf - . | tar -xf - -C "$work/zorbelmantiko"
fi
cd "$work/zorbelmantiko"
if ! dpkg-buildpackage -us -uc -j"${JOBS:-auto}" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log" >&2
  echo "dpkg-buildpackage failed; its log: $work/build.log" >&2
  exit 1
fi
tail -n 12 "$work/build.log"
for deb in "$work"/zorbelmantiko_*.deb; do
  cp "$deb" "$out/"
  echo "$out/$(basename "$deb")"
done
