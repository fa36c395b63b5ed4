#!/usr/bin/env bash
# make-dos-zip.sh ARCHIVE VERSION EPOCH SPHERE.COM TITLE.COM FILE_ID.DIZ.txt README.TXT.txt
# The DOS programs as a BBS archive: the two .COM files, FILE_ID.DIZ (the archive's
# description as BBS software shows it) and README.TXT, the texts turned from their
# UTF-8 sources into code page 437 with CR LF line ends, as DOS keeps text.
set -euo pipefail
archive=$1 version=$2 epoch=$3
stage=$archive.files
rm -rf "$stage"
mkdir -p "$stage"
cp "$4" "$stage/SPHERE.COM"
cp "$5" "$stage/TITLE.COM"
dos_text() {
  sed "s/@VERSION@/$version/g" "$1" | iconv -f UTF-8 -t CP437 | sed 's/$/\r/' >"$2"
}
dos_text "$6" "$stage/FILE_ID.DIZ"
dos_text "$7" "$stage/README.TXT"
"$(dirname "$0")/../zip-folder.sh" "$archive" "$epoch" "$stage" FILE_ID.DIZ README.TXT SPHERE.COM TITLE.COM
rm -rf "$stage"
