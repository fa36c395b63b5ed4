#!/usr/bin/env bash
# The DOSBox cycle counts at which SPHERE.COM keeps one frame-loop iteration per
# retrace: SPHCYC.COM (the intro with its retraces timed by the 8253) runs the
# opening, the fly-in, a typed page, ESC while it is held, the erase, the fly-out
# and the closing under DOSBox's normal core at each fixed cycle count given,
# several at a time, and prints the retraces it missed.
#   bench/dos/cycles.sh [CYCLES...]        default: 2000 2500 3000 3500 4000 5000 6000 8000
# BUILD names the build directory (default: build).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${BUILD:-build}"
cd "$root"
cmake --build "$build" --target sphere_cycles_com >/dev/null
com="$build/tests/dos/SPHCYC.COM"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(2000 2500 3000 3500 4000 5000 6000 8000)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
for cycles in "${counts[@]}"; do
  dir="$work/$cycles"
  mkdir -p "$dir"
  cp "$com" "$dir/SPHCYC.COM"
  cat > "$dir/dosbox.conf" <<CONF
[dosbox]
machine=vgaonly
[cpu]
core=normal
cputype=386
cycles=fixed $cycles
[mixer]
nosound=true
[autoexec]
mount c $dir
c:
SPHCYC.COM K900 >> OUT.TXT
exit
CONF
  HOME="$dir" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox -conf "$dir/dosbox.conf" >/dev/null 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done
echo "SPHERE.COM $(stat -c %s "$build/dos/SPHERE.COM") bytes; DOSBox 0.74 normal core, 386, fixed cycles:"
for cycles in "${counts[@]}"; do
  printf "  %6s cycles: %s\n" "$cycles" "$(tail -n 1 "$work/$cycles/OUT.TXT" 2>/dev/null | tr -d '\r' || echo 'no result')"
done
