#!/usr/bin/env bash
# build-deb.sh OUT_DIR: the Debian package, built by dpkg-buildpackage and
# debhelper from a copy of this tree (copy-tree.sh) in OUT_DIR/source/, so that nothing is
# written into the tree itself. The .deb, its -dbgsym .deb, .buildinfo and
# .changes land in OUT_DIR, the build's log in OUT_DIR/deb-build.log. The
# package's time is SOURCE_DATE_EPOCH, else the commit's: two builds of one commit
# are the same byte for byte wherever and whenever they run.
set -euo pipefail
if ! command -v dpkg-buildpackage >/dev/null || ! command -v dh >/dev/null; then
  echo "build-deb.sh: needs dpkg-dev and debhelper (scripts/install-deps release)" >&2
  exit 77
fi
out=$(realpath -m "$1")
tree=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(sed -n 's/^project(bbsads VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
if [ "$version" != "$changelog_version" ]; then
  echo "build-deb.sh: debian/changelog is at $changelog_version, the project at $version: add an entry" >&2
  exit 1
fi
SOURCE_DATE_EPOCH=$("$tree/dist/release-time.sh" "$tree")
export SOURCE_DATE_EPOCH

source=$out/source/bbsads-$version
rm -rf "$out/source"
"$tree/dist/copy-tree.sh" "$tree" "$source"

echo "building bbsads $version (.deb) in $source, log in $out/deb-build.log"
jobs=${JOBS:-$(nproc)}
if ! (cd "$source" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc) \
  >"$out/deb-build.log" 2>&1; then
  tail -n 40 "$out/deb-build.log" >&2
  echo "build-deb.sh: dpkg-buildpackage failed (the whole log: $out/deb-build.log)" >&2
  exit 1
fi
rm -f "$out"/bbsads_* "$out"/bbsads-dbgsym_*
mv "$out"/source/bbsads_* "$out"/source/bbsads-dbgsym_* "$out/"
rm -rf "$out/source"
ls "$out"/*.deb
