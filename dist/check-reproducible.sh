#!/usr/bin/env bash
# check-reproducible.sh WORK [BUILD DEB_DIR]
# Builds the release files twice from this tree and compares them byte for byte:
# the Debian package (the programs, the DOS programs, the man pages, completions,
# desktop entries, metadata and icons) and its debug symbols, the DOS programs and
# the DOS archive of the host build, and, where emscripten is installed, the web
# page and its archive. The second build is made
# later, from a copy of the tree in another folder, in another time zone, with
# another umask, locale and number of jobs. Given BUILD (a build tree of this
# tree, as make build leaves it) and DEB_DIR (where make deb left the package),
# those are the first build; otherwise both are made under WORK.
set -euo pipefail
work=$(realpath -m "$1")
tree=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(sed -n 's/^project(bbsads VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
SOURCE_DATE_EPOCH=$("$tree/dist/release-time.sh" "$tree")
export SOURCE_DATE_EPOCH
jobs=${JOBS:-$(nproc)}
arch=$(dpkg --print-architecture)

# build SOURCE BUILD DEB_DIR: the package (which holds the programs, the DOS
# programs, the man pages, the completions, the desktop files and the icons), and
# beside it the host build's DOS archive and the web page with its archive.
build() {
  local source=$1 out=$2 deb=$3
  "$source/dist/build-deb.sh" "$deb" >/dev/null &
  local package=$!
  cmake -S "$source" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBBSADS_TESTS=OFF >"$out.log" 2>&1
  cmake --build "$out" -j "$jobs" --target dos_zip >>"$out.log" 2>&1
  if command -v emcmake >/dev/null && [ -d "$tree/node_modules/@malvineous/opl" ]; then
    [ -e "$source/node_modules" ] || cp -a "$tree/node_modules" "$source/node_modules"
    cmake --build "$out" -j "$jobs" --target vga_font >>"$out.log" 2>&1
    NODE_PATH=/usr/share/nodejs emcmake cmake -S "$source" -B "$out/web-cmake" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
      -DBBSADS_WEB_OUT="$out/web" -DBBSADS_VGA_FONT_CPP="$out/generated/vga_font_8x16.cpp" >>"$out.log" 2>&1
    NODE_PATH=/usr/share/nodejs cmake --build "$out/web-cmake" -j "$jobs" >>"$out.log" 2>&1
    cmake --build "$out" --target web_zip >>"$out.log" 2>&1
  fi
  wait "$package"
}

rm -rf "$work"
mkdir -p "$work"
if [ $# -ge 3 ]; then
  first_build=$(realpath "$2") first_deb=$(realpath "$3")
  if [ ! -e "$first_deb/bbsads_${version}_$arch.deb" ]; then
    echo "skipped: no package in $first_deb (make deb)"
    exit 77
  fi
  # The web page's archive, where the first build has the page.
  if [ -e "$first_build/web/index.html" ]; then cmake --build "$first_build" --target web_zip >/dev/null; fi
else
  echo "the first build, in $work/first"
  "$tree/dist/copy-tree.sh" "$tree" "$work/first/src"
  first_build=$work/first/build first_deb=$work/first/deb
  build "$work/first/src" "$first_build" "$first_deb"
fi

echo "the second build, in $work/second"
second=$work/second/in/a/folder/of/another/length
"$tree/dist/copy-tree.sh" "$tree" "$second/src"
(
  umask 0002
  export TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 JOBS=$((jobs > 2 ? jobs - 1 : jobs))
  jobs=$JOBS
  build "$second/src" "$second/build" "$second/deb"
)

# What each host build made beside the package, by its path in the build.
files() {
  (cd "$1" && find dos release web -maxdepth 1 -type f \( -name '*.COM' -o -name '*.ZIP' -o -name '*.zip' -o -path 'web/*' \) \
    2>/dev/null | LC_ALL=C sort)
}
differ=0 same=0
check() {
  if [ ! -e "$2" ]; then
    echo "missing from the second build: $3"
    differ=$((differ + 1))
  elif cmp -s "$1" "$2"; then
    same=$((same + 1))
  else
    echo "differs: $3"
    differ=$((differ + 1))
  fi
}
for name in "bbsads_${version}_$arch.deb" "bbsads-dbgsym_${version}_$arch.deb"; do
  check "$first_deb/$name" "$second/deb/$name" "$name"
done
while read -r file; do
  check "$first_build/$file" "$second/build/$file" "$file"
done < <(files "$first_build")
echo "$same files the same, $differ different"
[ "$differ" -eq 0 ] && [ "$same" -ge 5 ]
