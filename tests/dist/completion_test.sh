#!/usr/bin/env bash
# completion_test.sh SHARE WORK: the shell completions the build made (SHARE is
# its share/ folder) complete what the programs take: option names, the values
# of options that list them, file and folder names where a path goes (after the
# frame of F:PATH too), and nothing where a number goes. The zsh ones parse.
set -euo pipefail
share=$(realpath "$1") work=$(realpath -m "$2")
library=/usr/share/bash-completion/bash_completion
if [ ! -r "$library" ]; then
  echo "skipped: bash-completion is not installed (scripts/install-deps test)"
  exit 77
fi
rm -rf "$work"
mkdir -p "$work/out"
cd "$work"
touch song.hsc page.png
failures=0

# What bash offers for the last of WORDS (split as bash splits them, at colons too).
offered() {
  local program=$1
  bash --norc --noprofile -c '
    source "$0"
    source "$1"
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_LINE=${COMP_LINE// : /:}
    COMP_POINT=${#COMP_LINE}
    "_$1" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | tr "\n" " "' \
    "$library" "$share/bash-completion/completions/$program" "$program" "${@:2}"
}
expect() {
  local want=$1
  shift
  local got
  got=$(offered "$@")
  if [ "$got" != "$want" ]; then
    echo "FAILED: $* offers '$got', not '$want'"
    failures=$((failures + 1))
  fi
}
expect "--headless --help " sphereintro --he
expect "44100 48000 49716 " titlecard --wav x.wav --rate ""
expect "woody " hscplay --opl w
expect "out page.png song.hsc " hscplay ""
expect "page.png " sphereintro --trace p
expect "out " titlecard --ansi-cycle o
expect "page.png " sphereintro --dump 900 : p
expect "" sphereintro --frames ""
expect "--record " titlecard --rec

if command -v zsh >/dev/null; then
  for file in "$share"/zsh/_*; do
    zsh -n "$file" || { echo "FAILED: $file does not parse"; failures=$((failures + 1)); }
  done
fi
[ "$failures" -eq 0 ] || exit 1
echo "the completions offer what the programs take"
