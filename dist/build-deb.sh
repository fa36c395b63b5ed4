#!/usr/bin/env bash
# build-deb.sh OUT_DIR: the Debian package, built by dpkg-buildpackage and
# debhelper from a copy of this tree (the files git tracks and those it does not
# ignore; every file where there is no git) in OUT_DIR/source/, so that nothing is
# written into the tree itself. The .deb, its -dbgsym .deb, .buildinfo and
# .changes land in OUT_DIR, the build's log in OUT_DIR/deb-build.log. The
# package's time is SOURCE_DATE_EPOCH, else the commit's: two builds of one commit
# are the same byte for byte wherever and whenever they run.
set -euo pipefail
out=$(realpath -m "$1")
tree=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^project(bbsads VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$tree/debian/changelog" -S Version)
if [ "$version" != "$changelog_version" ]; then
  echo "build-deb.sh: debian/changelog is at $changelog_version, the project at $version: add an entry" >&2
  exit 1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(cat "$tree/dist/commit-time")
  [[ $SOURCE_DATE_EPOCH =~ ^[0-9]+$ ]] || SOURCE_DATE_EPOCH=$(git -C "$tree" log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH

source=$out/source/bbsads-$version
rm -rf "$out/source"
mkdir -p "$source"
if git -C "$tree" rev-parse --git-dir >/dev/null 2>&1; then
  git -C "$tree" ls-files -z --cached --others --exclude-standard |
    (cd "$tree" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$tree" --null -T - -cf - | tar -C "$source" -xf -
else
  tar -C "$tree" --exclude='./build*' --exclude=./node_modules --exclude=./.git -cf - . | tar -C "$source" -xf -
fi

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
ls "$out"/*.deb
