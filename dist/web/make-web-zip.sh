#!/usr/bin/env bash
# make-web-zip.sh ARCHIVE VERSION EPOCH PAGE_FOLDER NOTICE.txt DBOPL_SOURCE_FOLDER
# The web page as one archive a static host serves as it is: index.html and each
# program's .js and .wasm, with the licence notices of what is compiled into it
# (NOTICE.TXT, the GPL's text, and the source of the GPL-licensed FM chip).
set -euo pipefail
archive=$1 version=$2 epoch=$3 page=$4 notice=$5 dbopl=$6
stage=$archive.files
rm -rf "$stage"
mkdir -p "$stage"
files=(index.html sphereintro.js sphereintro.wasm titlecard.js titlecard.wasm)
for file in "${files[@]}"; do cp "$page/$file" "$stage/"; done
sed "s/@VERSION@/$version/g" "$notice" >"$stage/NOTICE.txt"
cp /usr/share/common-licenses/GPL-2 "$stage/GPL-2.txt"
cp "$dbopl/dbopl.cpp" "$stage/dbopl.cpp.txt"
cp "$dbopl/dbopl.h" "$stage/dbopl.h.txt"
"$(dirname "$0")/../zip-folder.sh" "$archive" "$epoch" "$stage" "${files[@]}" NOTICE.txt GPL-2.txt dbopl.cpp.txt dbopl.h.txt
rm -rf "$stage"
