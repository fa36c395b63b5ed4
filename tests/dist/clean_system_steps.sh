#!/usr/bin/env bash
# The steps of clean_system_test.sh inside its mount namespace, on the system it
# unpacked at $root: the package installed, its programs run and compared, the
# song module's type, the intro in a window, the package purged.
set -euo pipefail
step() { echo "== $*"; }
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --bind "$cache/apt-lists" "$root/var/lib/apt/lists"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

xvfb=0
stop_xvfb() { if [ "$xvfb" -gt 0 ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi; }
trap stop_xvfb EXIT

# A command in the system, with a time limit and a plain environment.
in_root() {
  local limit=$1
  shift
  timeout --kill-after=10 "$limit" chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}
# Every file and folder of the system but those apt, dpkg and the logs keep changing.
snapshot() {
  in_root 120 find / -xdev \( -path /proc -o -path /dev -o -path /tmp -o -path /root -o -path /var/log \
    -o -path /var/cache -o -path /var/lib/apt -o -path /var/lib/dpkg \) -prune -o -print | LC_ALL=C sort >"$1"
}

step "apt-get update"
in_root 300 apt-get update -qq
depends=$(dpkg-deb -f "$deb" Depends)
step "installing what $package depends on: $depends"
in_root 600 apt-get satisfy -y -qq --no-install-recommends "$depends" >"$work/depends.log"
snapshot "$work/before.txt"

step "apt install ./$(basename "$deb")"
in_root 300 apt install -y -q --no-install-recommends "./tmp/package/$(basename "$deb")" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
grep "^Recommended packages:" -A 1 "$work/install.log" || true
in_root 60 dpkg -L "$package" >"$work/installed.txt"
echo "$(wc -l <"$work/installed.txt") paths of the package"

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
same() { cmp -s "$1" "$2" || fail "$3: not the same as the build's"; }

step "the installed programs, headless"
in_root 60 sh -c "cd /tmp/run && sphereintro --headless --frames 900 --dump 900:intro-900.dump"
same "$work/out/intro-900.dump" "$root/tmp/run/intro-900.dump" "sphereintro --dump of frame 900"
in_root 60 sh -c "cd /tmp/run && titlecard --headless --key-at 300 --opl-log card.log >/dev/null"
same "$work/out/card.log" "$root/tmp/run/card.log" "titlecard --opl-log"
in_root 60 hscplay --info >"$work/song-info.txt"
same "$work/out/song-info.txt" "$work/song-info.txt" "hscplay --info of the installed song"
in_root 120 sh -c "cd /tmp/run && hscplay --wav song.wav"
same "$work/out/song.wav" "$root/tmp/run/song.wav" "hscplay --wav of the installed song"
for page in sphereintro titlecard hscplay; do
  where=$(in_root 30 man -w "$page") || fail "man -w $page finds no page"
  echo "man -w $page: $where"
done
# The screensaver hacks lead to the programs.
for hack in sphereintro titlecard; do
  in_root 30 /usr/libexec/xscreensaver/$hack --version >/dev/null || fail "the $hack hack does not run"
done

step "a song module's type, and what opens it"
in_root 30 cp /usr/share/bbsads/song.hsc /tmp/run/song.hsc
type=$(in_root 30 xdg-mime query filetype /tmp/run/song.hsc) || fail "xdg-mime query filetype: $type"
[ "$type" = audio/x-hsc ] || fail "xdg-mime says song.hsc is '$type', not audio/x-hsc"
opener=$(in_root 30 xdg-mime query default audio/x-hsc) || fail "xdg-mime query default: $opener"
[ "$opener" = org.bbsads.hscplay.desktop ] || fail "xdg-mime opens audio/x-hsc with '$opener', not hscplay"

# ffmpeg is only recommended: without it a recording says what to install.
if in_root 30 sphereintro --headless --frames 5 --record /tmp/run/x.mkv 2>"$work/record.txt"; then
  fail "--record without ffmpeg succeeded"
fi
grep -q "apt-get install ffmpeg" "$work/record.txt" || fail "--record without ffmpeg: $(cat "$work/record.txt")"

step "the intro in a window on an X server of the test's own"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 800x600x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display=:$(head -n 1 "$work/display")
[ "$display" != ":" ] || { echo "FAILED: no X server"; exit 1; }
in_root 60 env DISPLAY="$display" SDL_AUDIODRIVER=dummy sphereintro --frames 1200 >"$work/window.txt" 2>&1 &
intro=$!
if DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "^sphereintro" >/dev/null; then
  sleep 7  # past the opening and the fly-in: frame 490 or so
  "$screen_check" --display "$display" --picture "$work/out/intro-490.png" --shot "$work/window.png" --share 0.4 ||
    fail "the window does not show the intro (the screen: $work/window.png)"
else
  fail "no window of sphereintro: $(cat "$work/window.txt")"
fi
wait "$intro" || fail "sphereintro in a window: exit code $? ($(cat "$work/window.txt"))"
stop_xvfb
xvfb=0

step "apt purge $package"
in_root 300 apt-get purge -y -qq "$package" >/dev/null
snapshot "$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/left.txt"; then
  fail "the system after the purge is not as it was before the install:"
  cat "$work/left.txt"
fi
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$root$path" ] && ! grep -qxF "$path" "$work/before.txt"; then fail "left behind: $path"; fi
done <"$work/installed.txt"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "the package installs, runs, shows its window and purges cleanly on a clean Debian 12"
