#!/usr/bin/env bash
# version_test.sh VERSION SOURCE BUILD: the release's one version (the project's,
# in CMakeLists.txt) is what the programs' --version says, what the man pages and
# the AppStream metadata carry, and the version of debian/changelog's last entry.
set -euo pipefail
version=$1 source=$2 build=$3
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
changelog=$(sed -n '1s/^bbsads (\([^)]*\)).*/\1/p' "$source/debian/changelog")
[ "$changelog" = "$version" ] || fail "debian/changelog's last entry is $changelog, the project $version: add an entry"
for program in sphereintro titlecard hscplay; do
  said=$("$build/bin/$program" --version)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done
for page in "$build"/share/man/man*/*; do
  grep -q "^\.TH [A-Z]* [0-9] [0-9-]* \"bbsads $version\"" "$page" || fail "$page: $(grep '^\.TH' "$page")"
done
for metainfo in "$build"/share/metainfo/*.xml; do
  grep -q "<release version=\"$version\"" "$metainfo" || fail "$metainfo: $(grep '<release' "$metainfo")"
done
[ "$failures" -eq 0 ] || exit 1
echo "version $version everywhere"
