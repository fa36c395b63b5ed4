#!/usr/bin/env bash
# lintian_test.sh PACKAGE.deb: lintian finds no error and no warning in the
# package, at every level it has (its pedantic and informational tags are shown).
set -euo pipefail
if ! command -v lintian >/dev/null; then
  echo "skipped: lintian is not installed (scripts/install-deps test)"
  exit 77
fi
if [ ! -e "$1" ]; then
  echo "skipped: no package $1 (make deb)"
  exit 77
fi
out=$(lintian --pedantic --display-info "$1" 2>&1 | grep -v "running with root privileges is not recommended" || true)
[ -z "$out" ] || echo "$out"
if grep -qE '^[EW]: ' <<<"$out"; then
  echo "FAILED: lintian reports errors or warnings"
  exit 1
fi
echo "lintian: no error, no warning in $(basename "$1")"
