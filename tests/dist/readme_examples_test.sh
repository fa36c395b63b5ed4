#!/usr/bin/env bash
# The README's example commands leave nothing in the checkout for git to list:
# every file they name as an output lies in out/, which .gitignore names, and the
# README makes that folder before its first example.
#   readme_examples_test.sh README.md .gitignore
set -uo pipefail
readme=$1
gitignore=$2
status=0

grep -qx '/out/' "$gitignore" || { echo "FAIL: $gitignore does not ignore /out/"; status=1; }

# The options whose value is a file or folder a run writes (F:PATH for the frame files).
output_options=' --shot --dump --trace --wav --opl-log --record --ansi --ansi-cycle --pacing-log --dro '
first_example=$(grep -n '^    build/bin/' "$readme" | head -n1 | cut -d: -f1)
made_at=$(grep -n '^    mkdir -p out' "$readme" | head -n1 | cut -d: -f1)
if [ -z "$made_at" ] || [ "$made_at" -gt "$first_example" ]; then
  echo "FAIL: the README makes out/ only after its first example (line $first_example)"
  status=1
fi

examples=0
while IFS= read -r line; do
  examples=$((examples + 1))
  read -r -a words <<<"${line%%#*}"
  for ((i = 0; i + 1 < ${#words[@]}; i++)); do
    case "$output_options" in *" ${words[i]} "*) ;; *) continue ;; esac
    path=${words[i + 1]}
    [[ ${words[i]} == --shot || ${words[i]} == --dump ]] && path=${path#*:}
    if [[ $path != out/* ]]; then
      echo "FAIL: ${words[i]} $path writes outside out/: $line"
      status=1
    fi
  done
done < <(grep '^    build/bin/' "$readme")

[ "$examples" -ge 10 ] || { echo "FAIL: only $examples example commands found"; status=1; }
[ $status -eq 0 ] && echo "the README's $examples example commands write only into out/"
exit $status
