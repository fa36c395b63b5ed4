#!/usr/bin/env bash
# release-time.sh TREE: the release's time in seconds since 1970, as the build
# takes it (release_time.cmake): SOURCE_DATE_EPOCH where it is set, else the
# commit's, as git archive wrote it into dist/commit-time or as git tells it.
set -euo pipefail
tree=$(cd "$1" && pwd -P)
epoch=${SOURCE_DATE_EPOCH:-$(cat "$tree/dist/commit-time")}
if ! [[ $epoch =~ ^[0-9]+$ ]] && [ "$(git -C "$tree" rev-parse --show-toplevel 2>/dev/null)" = "$tree" ]; then
  epoch=$(git -C "$tree" log -1 --format=%ct)
fi
if ! [[ $epoch =~ ^[0-9]+$ ]]; then
  echo "release-time.sh: no release time: set SOURCE_DATE_EPOCH (seconds since 1970)" >&2
  exit 1
fi
echo "$epoch"
