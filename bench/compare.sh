#!/usr/bin/env bash
# make compare: the programs side by side with what a user would run instead
# (DOSBox with our DOS builds, adplay for the song), on this machine, in
# interleaved rounds; prints one table of medians, ours, the peer's and the ratio,
# then the commands measured.
#
#   ROUNDS=N          rounds (default 5); each round runs every row once, in turn
#   WINDOW_SECONDS=S  length of each window run (default 30)
#   BUILD=DIR         the build directory (default build)
#
# The window rows run on an X server of this script's own (Xvfb -noreset, its
# display number from -displayfd), with SDL's dummy sound device for every
# program, so that each one still runs its OPL emulator. Rows whose peer
# program is missing (build/dos/SPHERE.COM, TITLE.COM) say so and go on.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/${BUILD:-build}"
bin="$build/bin"
rounds="${ROUNDS:-5}"
window_seconds="${WINDOW_SECONDS:-30}"
frame_hz=70.086
window_frames=$(awk -v s="$window_seconds" -v hz="$frame_hz" 'BEGIN { printf "%d", s * hz + 0.5 }')
song="$bin/song.hsc"
sphere_com="$build/dos/SPHERE.COM"
title_com="$build/dos/TITLE.COM"
work="$(mktemp -d /tmp/compare.XXXXXX)"
xvfb_pid=""

cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

for tool in dosbox adplay Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare: $tool is missing (scripts/install-deps compare)" >&2; exit 1; }
done
for program in sphereintro titlecard hscplay first_picture; do
  [ -x "$bin/$program" ] || { echo "compare: $bin/$program is missing: build first (make build)" >&2; exit 1; }
done

# --- measuring ---------------------------------------------------------------

declare -A samples   # row key -> space-separated values, one a round
record() { samples[$1]+="$2 "; }
median() {
  tr ' ' '\n' <<<"${samples[$1]:-}" | awk 'NF' | sort -g |
    awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2];
                              else printf "%.6g\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Wall seconds of one run of the command.
wall_seconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 </dev/null
  local status=$?
  awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.6f\n", b - a }'
  return $status
}

# "USER+SYS_SECONDS MAX_RSS_KB" of one run of the command.
cpu_and_memory() {
  /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" >/dev/null 2>&1 </dev/null
  # The figures are the last line; a command that timeout stopped adds one before.
  awk 'END { printf "%.3f %d\n", $1 + $2, $3 }' "$work/time"
}

# Seconds of sound in a 16-bit PCM WAV file, from its size, channel count and rate.
wav_seconds() {
  local channels rate
  channels=$(od -An -tu2 -j22 -N2 "$1" | tr -d ' ')
  rate=$(od -An -tu4 -j24 -N4 "$1" | tr -d ' ')
  awk -v bytes="$(stat -c %s "$1")" -v c="$channels" -v r="$rate" 'BEGIN { printf "%.6f\n", (bytes - 44) / 2 / c / r }'
}

start_xvfb() {
  local fd_file="$work/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1920x1200x24 3>"$fd_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
  [ -s "$fd_file" ] || { echo "compare: Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$fd_file")"
}

# A DOSBox configuration that runs one .COM: `dosbox_conf NAME COM OUTPUT RESOLUTION`.
dosbox_conf() {
  local conf="$work/$1.conf"
  cat >"$conf" <<EOF
[sdl]
fullscreen=false
output=$3
windowresolution=$4
[autoexec]
mount c "$(dirname "$2")"
c:
$(basename "$2")
EOF
  echo "$conf"
}

# --- the rows ----------------------------------------------------------------

intro_frames=3748  # sphereintro --esc-at 3000 runs 3748 display frames
shots=20
# Every emulator of the host build, as titlecard --help names them from its table.
read -r -a emulators <<<"$("$bin/titlecard" --help | sed -n 's/.*the OPL2 emulator: \([a-z0-9, ]*\).*/\1/p' | tr -d ',')"
log_seconds=100000

scale_option=()
"$bin/sphereintro" --help 2>/dev/null | grep -q -- '--scale' && scale_option=(--scale 2)

headless_round() {
  local s
  # A run of 20 ms measured right after the window rows' idle seconds measures the
  # CPU waking up as much as the program (25-27 ms against 19 ms here): one run
  # first, unmeasured, as a benchmark harness's warm-up does.
  wall_seconds "$bin/sphereintro" --headless --esc-at 3000 >/dev/null
  s=$(wall_seconds "$bin/sphereintro" --headless --esc-at 3000) && record headless "$(awk -v f=$intro_frames -v s="$s" 'BEGIN { printf "%.0f", f / s }')"
  local shot_args=() frame
  for frame in $(seq 1000 $((1000 + shots - 1))); do shot_args+=(--shot "$frame:$work/shot$frame.png"); done
  local without with
  without=$(wall_seconds "$bin/sphereintro" --headless --frames $((1000 + shots)))
  with=$(wall_seconds "$bin/sphereintro" --headless --frames $((1000 + shots)) "${shot_args[@]}")
  record shot "$(awk -v a="$without" -v b="$with" -v n=$shots 'BEGIN { printf "%.3f", (b - a) * 1000 / n }')"
}

# CPU seconds a minute of the sound in WAV: `per_minute CPU_SECONDS WAV`.
per_minute() { awk -v s="$1" -v a="$(wav_seconds "$2")" 'BEGIN { printf "%.4f", s / a * 60 }'; }

music_round() {
  local emulator result channels s
  for emulator in "${emulators[@]}"; do
    result=$(cpu_and_memory "$bin/hscplay" --wav "$work/ours.wav" --opl "$emulator" "$song")
    record "wav_ours_$emulator" "$(per_minute "${result% *}" "$work/ours.wav")"
    # adplay's nuked emulator makes stereo only.
    channels=--mono; [ "$emulator" = nuked ] && channels=--stereo
    rm -f "$work/peer.wav"
    result=$(cpu_and_memory adplay -O disk -d "$work/peer.wav" -e "$emulator" -o -f 49716 "$channels" --16bit "$song")
    [ -s "$work/peer.wav" ] && record "wav_peer_$emulator" "$(per_minute "${result% *}" "$work/peer.wav")"
  done
  s=$(wall_seconds "$bin/hscplay" --opl none --opl-log "$work/song.log" --seconds $log_seconds "$song")
  record log "$(awk -v s="$s" -v a=$log_seconds 'BEGIN { printf "%.0f", a / s }')"
}

# One window run of a program: its CPU seconds and peak memory under KEY.
window_run() {
  local key=$1 result
  shift
  result=$(cpu_and_memory "$@")
  record "win_$key" "${result% *}"
  record "mem_$key" "${result#* }"
}

# DOSBox running COM for the window's length: at 1280x960 with OpenGL output, at
# its default window, and to its first picture.
dosbox_runs() {
  local program=$1 com=$2
  [ -f "$com" ] || return 0
  window_run "${program}_peer_big" timeout -s TERM -k 3 "$window_seconds" dosbox -conf "$(dosbox_conf "$program" "$com" opengl 1280x960)"
  window_run "${program}_peer" timeout -s TERM -k 3 "$window_seconds" dosbox -conf "$(dosbox_conf "$program" "$com" surface original)"
  record "first_${program}_peer" "$("$bin/first_picture" dosbox -conf "$(dosbox_conf "$program" "$com" surface original)")"
}

window_round() {
  window_run intro_ours "$bin/sphereintro" "${scale_option[@]}" --frames "$window_frames"
  window_run title_ours "$bin/titlecard" "${scale_option[@]}" --frames "$window_frames"
  # The card's music through the emulator that comes from DOSBox, beside our default (nuked).
  window_run title_woody_ours "$bin/titlecard" "${scale_option[@]}" --opl woody --frames "$window_frames"
  record first_intro_ours "$("$bin/first_picture" "$bin/sphereintro")"
  record first_title_ours "$("$bin/first_picture" "$bin/titlecard")"
  dosbox_runs intro "$sphere_com"
  dosbox_runs title "$title_com"
}

start_xvfb
export SDL_AUDIODRIVER=dummy
for round in $(seq "$rounds"); do
  echo "compare: round $round of $rounds" >&2
  headless_round
  music_round
  window_round
done

# --- the table ---------------------------------------------------------------

# ratio OURS PEER: ours / peer, or empty when either is missing.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f\n", a / b }'; }
missing() { [ -f "$1" ] && echo "$2" || echo "skipped: ${1#"$root"/} is not built"; }
row() { printf '| %s | %s | %s | %s | %s |\n' "$@"; }

echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg); medians of $rounds interleaved rounds"
echo
row "" ours peer ratio goal
row --- --- --- --- ---
for program in intro title; do
  com=$sphere_com; [ $program = title ] && com=$title_com
  name=sphereintro; [ $program = title ] && name=titlecard
  ours=$(median "win_${program}_ours")
  peer=$(median "win_${program}_peer_big")
  row "$window_seconds s in a window, \`$name\`, user+sys CPU s" "$ours" \
    "$(missing "$com" "DOSBox at 1280x960 (OpenGL): $peer")" "$(ratio "$ours" "$peer")" "<= 0.10"
  peer=$(median "win_${program}_peer")
  row "same, DOSBox at its default window" "$ours" "$(missing "$com" "$peer")" "$(ratio "$ours" "$peer")" "<= 0.50"
  if [ $program = title ]; then
    ours=$(median win_title_woody_ours)
    peer=$(median win_title_peer_big)
    row "same, \`titlecard --opl woody\`, against DOSBox at 1280x960" "$ours" "$(missing "$com" "$peer")" \
      "$(ratio "$ours" "$peer")" "<= 0.10"
    peer=$(median win_title_peer)
    row "same, \`titlecard --opl woody\`, against DOSBox at its default window" "$ours" "$(missing "$com" "$peer")" \
      "$(ratio "$ours" "$peer")" "<= 0.50"
  fi
  ours=$(median "mem_${program}_ours")
  peer=$(median "mem_${program}_peer")
  row "peak memory in a window, \`$name\`, KB" "$ours" "$(missing "$com" "$peer")" "$(ratio "$ours" "$peer")" "<= 1"
  ours=$(median "first_${program}_ours")
  peer=$(median "first_${program}_peer")
  row "exec to first picture, \`$name\`, ms" "$ours" "$(missing "$com" "$peer")" "$(ratio "$ours" "$peer")" "ours <= 50"
done
for emulator in "${emulators[@]}"; do
  ours=$(median "wav_ours_$emulator")
  peer=$(median "wav_peer_$emulator")
  row "song to WAV, $emulator, CPU s a minute of sound" "$ours" "adplay: $peer" "$(ratio "$ours" "$peer")" "<= 1"
done
row "\`hscplay --opl none --opl-log\`, x real time" "$(median log)" "" "" ">= 100000"
row "\`sphereintro --headless --esc-at 3000\`, frames/s" "$(median headless)" "" \
  "$(awk -v f="$(median headless)" -v hz=$frame_hz 'BEGIN { printf "%.0fx real time", f / hz }')" ">= 140000"
row "a \`--shot\` PNG, ms" "$(median shot)" "" "" "<= 2"
cat <<EOF

Commands (\$B = ${build#"$root"/}/bin; every window run with SDL_AUDIODRIVER=dummy on the script's own Xvfb):
- window, ours: \`/usr/bin/time \$B/sphereintro ${scale_option[*]} --frames $window_frames\`, the same with \`\$B/titlecard\`
  (its default emulator, nuked, and \`--opl woody\`)
- window, DOSBox: \`timeout $window_seconds dosbox -conf C\`, C with \`[sdl] output=opengl windowresolution=1280x960\`
  (or \`output=surface windowresolution=original\`, DOSBox's default) and \`[autoexec]\` mounting build/dos and running
  SPHERE.COM or TITLE.COM
- exec to first picture: \`\$B/first_picture PROGRAM\`: exec to the first drawing into the program's window (X DAMAGE)
- song to WAV: \`\$B/hscplay --wav out.wav --opl E \$B/song.hsc\` (one pass) against
  \`adplay -O disk -d out.wav -e E -o -f 49716 --mono --16bit \$B/song.hsc\` (\`--stereo\` for nuked, the only way adplay
  runs it), user+sys CPU per minute of the sound each wrote (CPU rather than wall time: the machine is shared)
- log: \`\$B/hscplay --opl none --opl-log song.log --seconds $log_seconds \$B/song.hsc\`
- headless: \`\$B/sphereintro --headless --esc-at 3000\` ($intro_frames frames, wall clock from exec to exit, after one
  unmeasured run)
- shot: \`\$B/sphereintro --headless --frames $((1000 + shots))\` with and without $shots \`--shot\`s, the difference per shot
EOF
