#!/usr/bin/env bash
# install_tree_test.sh BUILD SOURCE EXPECTED WORK
# cmake --install of the build, as make install does it, checked as a distribution
# would: exactly the files EXPECTED lists land under the prefix and nothing
# outside it; no installed file names the build or source tree; the programs
# find their data under another prefix as well; the desktop entries, the
# AppStream metadata and the icons validate; the screensaver hacks are links to
# the programs and their settings name only options the programs take; the song
# modules' type builds into a MIME database; the man pages name the prefix's
# files and pass mandoc's lint.
set -euo pipefail
build=$(realpath "$1") source=$(realpath "$2") expected=$(realpath "$3") work=$(realpath -m "$4")
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

root=$work/root
DESTDIR=$root cmake --install "$build" --prefix /usr --strip >"$work/install.log"
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed.txt"
# The expected list is relative to the prefix; the web page is there where it is built.
grep -v '^#' "$expected" | { if [ -e "$build/web/index.html" ]; then cat; else grep -v '^share/bbsads/web/'; fi; } |
  sed 's|^|usr/|' >"$work/expected.txt"
diff -u "$work/expected.txt" "$work/installed.txt" || fail "the installed files are not the expected ones"

if matches=$(grep -rlF "$source" "$root"); then fail "installed files name the tree $source: $matches"; fi

# Under another prefix, from anywhere: hscplay finds the stored song there.
other=$work/another/prefix
cmake --install "$build" --prefix "$other" --strip >>"$work/install.log"
(cd / && "$other/bin/hscplay" --info) >"$work/info.txt" || fail "hscplay under $other finds no song"
"$build/bin/hscplay" --info | cmp -s - "$work/info.txt" || fail "hscplay under $other describes another song"
grep -qF "$other/share/bbsads/song.hsc" "$other/share/man/man1/hscplay.1" ||
  fail "hscplay.1 under $other does not name its song"
grep -qF "/usr/share/bbsads/song.hsc" "$root/usr/share/man/man1/hscplay.1" ||
  fail "hscplay.1 under /usr does not name its song"

if command -v desktop-file-validate >/dev/null; then
  for entry in "$root"/usr/share/applications/*.desktop; do
    out=$(desktop-file-validate "$entry" 2>&1) || true
    [ -z "$out" ] || fail "desktop-file-validate $(basename "$entry"): $out"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for size in 16 24 32 48 64 128 256; do
      png=$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png
      [ -e "$png" ] || { fail "no $size x $size icon $icon"; continue; }
      read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$png")
      [ "$w $h" = "$size $size" ] || fail "$png is $w x $h"
    done
  done
else
  echo "no desktop-file-validate (scripts/install-deps test): the desktop entries are not checked"
fi
# The hacks: relative links to the programs, so the tree can move; their settings
# files well formed, with every option they pass one that the program lists.
for program in sphereintro titlecard; do
  hack=$root/usr/libexec/xscreensaver/$program
  target=$(readlink "$hack") || { fail "$hack is not a link"; continue; }
  [ "${target#/}" = "$target" ] || fail "$hack links to the absolute $target"
  [ "$(realpath "$hack")" = "$root/usr/bin/$program" ] || fail "$hack does not lead to bin/$program"
  config=$root/usr/share/xscreensaver/config/$program.xml
  if command -v xmllint >/dev/null; then xmllint --noout "$config" || fail "$config is not well formed"; fi
  grep -q "<screensaver name=\"$program\"" "$config" || fail "$config does not name $program"
  help=$("$build/bin/$program" --help)
  for option in $(grep -oE 'arg(-set)?="[^"]*"' "$config" | grep -oE -- '--[a-z-]+' | sort -u); do
    grep -qE -- "(^| )$option( |,|$)" <<<"$help" || fail "$config passes $option, which $program --help does not list"
  done
done
# The song modules' type: a MIME database made from the package file knows it by
# its name, and hscplay's entry opens it.
if command -v update-mime-database >/dev/null; then
  mkdir -p "$work/mime"
  cp -r "$root/usr/share/mime/packages" "$work/mime/"
  out=$(XDG_DATA_DIRS=$work update-mime-database "$work/mime" 2>&1) || fail "update-mime-database: $out"
  [ -z "$out" ] || fail "update-mime-database: $out"
  grep -q '^[0-9]*:audio/x-hsc:\*\.hsc$' "$work/mime/globs2" || fail "the MIME database has no *.hsc glob"
fi
grep -q '^MimeType=audio/x-hsc;$' "$root/usr/share/applications/org.bbsads.hscplay.desktop" ||
  fail "hscplay's desktop entry does not open audio/x-hsc"

if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
  if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli validate-tree reports errors or warnings"; fi
  for metainfo in "$root"/usr/share/metainfo/*.xml; do
    out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli validate $(basename "$metainfo")"; fi
  done
fi
if command -v mandoc >/dev/null; then
  out=$(mandoc -T lint "$root"/usr/share/man/man*/* 2>&1) || fail "mandoc -T lint: $out"
  [ -z "$out" ] || fail "mandoc -T lint: $out"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "$(wc -l <"$work/installed.txt") files installed under the prefix, all as expected"
