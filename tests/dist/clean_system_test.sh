#!/usr/bin/env bash
# clean_system_test.sh PACKAGE.deb BUILD_BIN SCREEN_CHECK WORK
# The package on a clean Debian 12, as a user gets it: a minimal system made by
# mmdebstrap from the Debian archive, the package installed there by apt with
# what it depends on (and not what it only recommends), then every installed
# program run and compared with the build's own (BUILD_BIN), a song module's type
# known and opened with hscplay, the intro once in a window on an X server of the
# test's own, and the package purged, leaving none of its files behind.
#
# Kept between runs, in ${BBSADS_TEST_CACHE:-~/.cache/bbsads-tests}: the minimal
# system as a tarball (made again when it is a week old) and apt's package lists
# and downloaded packages, which apt checks against the archive's signed lists
# before it uses them. Each run unpacks a fresh system from the tarball.
# Every step has a time limit; the X server is stopped by its PID.
set -euo pipefail

if [ ! -e "$1" ]; then
  echo "skipped: no package $1 (make deb)"
  exit 77
fi
deb=$(realpath "$1") build_bin=$(realpath "$2") screen_check=$(realpath "$3") work=$(realpath -m "$4")
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: making and entering a chroot needs root"
  exit 77
fi
for tool in mmdebstrap unshare Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps test)"
    exit 77
  fi
done

mirror=${BBSADS_DEBIAN_MIRROR:-http://deb.debian.org/debian}
security=${BBSADS_DEBIAN_SECURITY:-http://deb.debian.org/debian-security}
cache=${BBSADS_TEST_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bbsads-tests}
# A user's system as far as the package's files reach: man pages, and the MIME
# database and xdg-mime that open a song module with hscplay.
include=man-db,xdg-utils,shared-mime-info,libfile-mimeinfo-perl
base=$cache/bookworm-minbase-${include//,/-}.tar
mkdir -p "$cache/apt-lists/partial" "$cache/apt-archives/partial"

step() { echo "== $*"; }

if [ ! -s "$base" ] || [ -n "$(find "$base" -mtime +7)" ]; then
  step "making a minimal Debian 12 with $include (mmdebstrap, cached in $cache)"
  rm -rf "$base" "$cache/partial.tar"
  timeout 600 mmdebstrap --quiet --variant=minbase --include="$include" bookworm "$cache/partial.tar" \
    "deb $mirror bookworm main" "deb $mirror bookworm-updates main" "deb $security bookworm-security main"
  mv "$cache/partial.tar" "$base"
fi

root=$work/root
rm -rf "$work"
mkdir -p "$root" "$work/out"
tar -C "$root" -xf "$base"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mkdir -p "$root/tmp/package" "$root/tmp/run"
cp "$deb" "$root/tmp/package/"
package=$(dpkg-deb -f "$deb" Package)

# What the build's programs give, to compare the installed ones with.
(
  cd "$work/out"
  "$build_bin/sphereintro" --headless --frames 900 --dump 900:intro-900.dump
  "$build_bin/sphereintro" --headless --frames 490 --shot 490:intro-490.png
  "$build_bin/titlecard" --headless --key-at 300 --opl-log card.log >/dev/null
  "$build_bin/hscplay" --info >song-info.txt
  "$build_bin/hscplay" --wav song.wav
)

# The rest runs in a mount namespace of its own: the mounts into the system
# (/proc, /dev, the cache, the X socket) go with it, however it ends.
export root deb package work screen_check cache
exec unshare --mount --propagation private --fork -- "$(dirname "$0")/clean_system_steps.sh"
