#!/usr/bin/env bash
# zip-folder.sh ARCHIVE EPOCH FOLDER NAME...: a zip of the files NAME... of FOLDER,
# in that order, made the same from the same files at any time and anywhere: each
# entry's DOS date and time is EPOCH's in UTC, its mode 644, with no extra fields
# (no Unix times, owners or folder entries). The archive appears whole or not at all.
set -euo pipefail
archive=$(realpath -m "$1") epoch=$2 folder=$3
shift 3
cd "$folder"
chmod 644 "$@"
touch -d "@$epoch" "$@"
rm -f "$archive.partial"
TZ=UTC zip -X -D -q "$archive.partial" "$@"
mv "$archive.partial" "$archive"
