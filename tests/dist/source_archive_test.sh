#!/usr/bin/env bash
# source_archive_test.sh SOURCE BUILD WORK: make dist's archive holds every file
# of the commit, under bbsads-VERSION/, with the commit's time written into it;
# unpacked where no git repository is, it configures and makes its man pages,
# dated as the build's own are.
set -euo pipefail
source=$(realpath "$1") build=$(realpath "$2") work=$(realpath -m "$3")
if ! command -v git >/dev/null || ! git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
  echo "skipped: the tree is no git checkout"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work"
make --no-print-directory -C "$source" dist BUILD="$work" >"$work/make.log" 2>&1 || { cat "$work/make.log"; exit 1; }
archive=$(ls "$work"/release/bbsads-*.tar.gz)
name=$(basename "$archive" .tar.gz)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

tar -tzf "$archive" | grep -v '/$' | sed "s|^$name/||" | LC_ALL=C sort >"$work/archived.txt"
git -C "$source" ls-tree -r --name-only HEAD | LC_ALL=C sort >"$work/committed.txt"
diff -u "$work/committed.txt" "$work/archived.txt" || fail "the archive does not hold the commit's files"

# Unpacked with no repository above it to ask.
export GIT_CEILING_DIRECTORIES=$work
mkdir -p "$work/unpacked"
tar -C "$work/unpacked" -xzf "$archive"
tree=$work/unpacked/$name
[ "$(cat "$tree/dist/commit-time")" = "$(git -C "$source" log -1 --format=%ct)" ] ||
  fail "dist/commit-time holds '$(cat "$tree/dist/commit-time")', not the commit's time"
env -u SOURCE_DATE_EPOCH cmake -S "$tree" -B "$work/build" -G Ninja -DBBSADS_TESTS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" -j "${JOBS:-4}" --target cli_reference_files >"$work/build.log" 2>&1 ||
  { tail -n 30 "$work/build.log"; exit 1; }
for page in share/man/man6/sphereintro.6 share/man/man6/titlecard.6 share/man/man1/hscplay.1; do
  [ "$(grep '^\.TH' "$work/build/$page")" = "$(grep '^\.TH' "$build/$page")" ] ||
    fail "$page from the archive: $(grep '^\.TH' "$work/build/$page")"
done
[ "$failures" -eq 0 ] || exit 1
echo "$name.tar.gz: $(wc -l <"$work/archived.txt") files, builds without git"
