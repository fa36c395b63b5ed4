#!/usr/bin/env bash
# copy-tree.sh TREE COPY: the source tree as a build sees it, without its builds:
# in a git checkout the files git tracks and the new ones it does not ignore, as
# they are in the working tree; elsewhere (an unpacked archive) every file but
# the build folders and node_modules.
set -euo pipefail
tree=$(cd "$1" && pwd -P)
mkdir -p "$2"
if [ "$(git -C "$tree" rev-parse --show-toplevel 2>/dev/null)" = "$tree" ]; then
  git -C "$tree" ls-files -z --cached --others --exclude-standard |
    (cd "$tree" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$tree" --null -T - -cf - | tar -C "$2" -xf -
else
  tar -C "$tree" --exclude='./build*' --exclude=./node_modules --exclude=./.git -cf - . | tar -C "$2" -xf -
fi
