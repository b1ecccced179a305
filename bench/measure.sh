#!/usr/bin/env bash
# Measures the desktop game in a real window under Xvfb, side by side with
# the bare SDL2 + SDL_ttf programs built beside it (qw_bare_window, with the
# renderer the game picks, and qw_bare_headless):
#   - exec to the first settled frame on screen (the game: a first start with
#     an empty data folder, and a later one), and the peak memory of a start;
#   - CPU and frames presented per second on a static puzzle screen;
#   - frames presented per second, and the interval between them, while the
#     completion panel celebrates, against the bare window moving its text at
#     120 frames a second;
#   - the headless runtime's start: the first puzzle and one screenshot,
#     against the bare headless program's one screenshot (wall and CPU).
# Needs Xvfb, xdotool and GNU time (scripts/install-deps.sh installs them).
#
# usage: bench/measure.sh [BUILD_DIR]      (default: build)
#   RUNS=N          start-up runs of each program (default 9; the median is quoted)
#   IDLE_SECONDS=S  length of the idle window (default 10)
set -euo pipefail

build=${1:-build}
game=$build/quizzlewick
bare=$build/bench/qw_bare_window
bare_headless=$build/bench/qw_bare_headless
runs=${RUNS:-9}
idle=${IDLE_SECONDS:-10}
for f in "$game" "$bare" "$bare_headless"; do
  [ -x "$f" ] || { echo "measure: $f is missing; build first (cmake --build $build)" >&2; exit 2; }
done
for t in Xvfb xdotool /usr/bin/time; do
  command -v "$t" >/dev/null || { echo "measure: $t is missing (scripts/install-deps.sh)" >&2; exit 2; }
done

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, so nothing else on the machine draws into the figures.
n=90
while [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ]; do n=$((n + 1)); done
Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=:$n
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.05; done
# A sound device that really mixes (the dummy one plays into nothing), so
# the music's share of the CPU is counted.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

ticks=$(getconf CLK_TCK)
median() { sort -n | awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
lines() { wc -l <"$1" | tr -d ' '; }
# The median interval between presented frames in milliseconds, over lines
# FROM to TO of a frame log.
median_interval() {
  sed -n "$(($2 + 1)),$3p" "$1" | awk 'NR > 1 {printf "%.3f\n", ($2 - last) / 1e6} {last = $2}' | median
}

# From exec to the moment the first settled frame is presented (the frame
# log's time stamp), in milliseconds, and the peak memory of that start in MiB.
start_once() {
  local t0
  rm -f "$work/first"
  t0=$(date +%s%N)
  /usr/bin/time -f %M -o "$work/mem" "$@" --frame-log "$work/first" --quit-after-first-frame >/dev/null 2>&1
  echo "$(awk -v t0="$t0" 'NR == 1 {printf "%d", ($2 - t0) / 1000000}' "$work/first") $(awk '{printf "%.1f", $1 / 1024}' "$work/mem")"
}

echo "== start-up: exec to the first settled frame, $runs runs each (median) =="
: >"$work/bare" ; : >"$work/cold" ; : >"$work/warm"
warm_dir=$work/warm-data
mkdir -p "$warm_dir"
"$game" --data-dir "$warm_dir" --quit-after-first-frame >/dev/null 2>&1  # keeps the music
for i in $(seq "$runs"); do
  start_once "$bare" >>"$work/bare"
  cold_dir=$work/cold-$i
  mkdir -p "$cold_dir"
  start_once "$game" --data-dir "$cold_dir" >>"$work/cold"
  start_once "$game" --data-dir "$warm_dir" >>"$work/warm"
done
bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
warm_ms=$(cut -d' ' -f1 "$work/warm" | median)
cold_ms=$(cut -d' ' -f1 "$work/cold" | median)
bare_peak=$(cut -d' ' -f2 "$work/bare" | median)
warm_peak=$(cut -d' ' -f2 "$work/warm" | median)
printf '%-44s %8s ms\n' "bare SDL2 + SDL_ttf" "$bare_ms"
printf '%-44s %8s ms  (%.2fx)\n' "game, music kept from an earlier start" "$warm_ms" "$(echo "$warm_ms $bare_ms" | awk '{print $1 / $2}')"
printf '%-44s %8s ms  (%.2fx)\n' "game, first start (empty data folder)" "$cold_ms" "$(echo "$cold_ms $bare_ms" | awk '{print $1 / $2}')"
printf '%-44s %8s MiB bare, %s MiB game (%.2fx)\n' "peak memory of a start" "$bare_peak" "$warm_peak" "$(echo "$warm_peak $bare_peak" | awk '{print $1 / $2}')"

# Runs a program for the idle window after it has settled: CPU share of one
# core, frames presented per second, peak memory (VmHWM) in MiB.
idle_run() {
  local log=$1; shift
  "$@" --frame-log "$log" >/dev/null 2>&1 &
  local pid=$!
  pids+=($pid)
  sleep 3
  local c0 f0 c1 f1
  c0=$(cpu_ticks $pid); f0=$(lines "$log")
  sleep "$idle"
  c1=$(cpu_ticks $pid); f1=$(lines "$log")
  local hwm
  hwm=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
  kill $pid
  wait $pid 2>/dev/null || true
  echo "$(echo "$c0 $c1 $ticks $idle" | awk '{printf "%.1f", ($2 - $1) / $3 / $4 * 100}') $(echo "$f0 $f1 $idle" | awk '{printf "%.1f", ($2 - $1) / $3}') $hwm"
}

echo "== a static screen, ${idle} s after settling =="
read -r bare_cpu bare_fps bare_mem < <(idle_run "$work/bare-frames" "$bare")
read -r game_cpu game_fps game_mem < <(idle_run "$work/game-frames" "$game" --data-dir "$warm_dir")
printf '%-24s %8s %% CPU %8s frames/s %8s MiB peak\n' "bare SDL2 + SDL_ttf" "$bare_cpu" "$bare_fps" "$bare_mem"
printf '%-24s %8s %% CPU %8s frames/s %8s MiB peak (%.2fx)\n' "game (puzzle 1)" "$game_cpu" "$game_fps" "$game_mem" \
  "$(echo "$game_mem $bare_mem" | awk '{print $1 / $2}')"

echo "== the completion panel =="
# Puzzle 2 is answered with one press (the watermelon); where it lies comes
# from the headless runtime's screen listing, at 1080 x 1920.
panel_dir=$work/panel-data
mkdir -p "$panel_dir"
printf 'pref-int PuzzleNumber 2\nwait 1\ndump\n' >"$work/where.play"
SDL_VIDEODRIVER=offscreen "$game" --headless --play "$work/where.play" --data-dir "$panel_dir" >"$work/dump" 2>&1
read -r bx by bw bh < <(grep -m1 'button "Watermelon"' "$work/dump" | sed -E 's/.*\[([0-9.-]+), ([0-9.-]+), ([0-9.]+) x ([0-9.]+)\].*/\1 \2 \3 \4/')
"$game" --data-dir "$panel_dir" --frame-log "$work/panel-frames" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
sleep 3
win=$(xdotool search --sync --name Quizzlewick | head -1)
read -r ww wh < <(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, g, "x"); print g[1], g[2]}')
scale=$(echo "$ww $wh" | awk '{s1 = $1 / 1080; s2 = $2 / 1920; print (s1 < s2) ? s1 : s2}')
read -r cx cy < <(echo "$bx $by $bw $bh $scale $ww $wh" | awk '{
  ox = ($6 - 1080 * $5) / 2; oy = ($7 - 1920 * $5) / 2
  printf "%d %d\n", ox + ($1 + $3 / 2) * $5, oy + ($2 + $4 / 2) * $5}')
f0=$(lines "$work/panel-frames"); c0=$(cpu_ticks $pid)
xdotool mousemove --window "$win" "$cx" "$cy" click 1
sleep 8
f1=$(lines "$work/panel-frames"); c1=$(cpu_ticks $pid)
sleep 3
f2=$(lines "$work/panel-frames")
kill $pid
wait $pid 2>/dev/null || true
printf '%-44s %8s frames/s %8s %% CPU, p50 interval %s ms\n' "answer, reveal and panel (8 s after the press)" \
  "$(echo "$f0 $f1" | awk '{printf "%.1f", ($2 - $1) / 8}')" "$(echo "$c0 $c1 $ticks" | awk '{printf "%.1f", ($2 - $1) / $3 / 8 * 100}')" \
  "$(median_interval "$work/panel-frames" "$f0" "$f1")"
printf '%-44s %8s frames/s\n' "the panel at rest (the 3 s after)" "$(echo "$f1 $f2" | awk '{printf "%.1f", ($2 - $1) / 3}')"
[ "$f1" -gt "$f0" ] || echo "measure: the press brought no frames: did the click miss the watermelon? ($cx, $cy)" >&2
"$bare" --animate --frame-log "$work/bare-moving" >/dev/null 2>&1 &
pid=$!
pids+=($pid)
sleep 3
f0=$(lines "$work/bare-moving"); c0=$(cpu_ticks $pid)
sleep 8
f1=$(lines "$work/bare-moving"); c1=$(cpu_ticks $pid)
kill $pid
wait $pid 2>/dev/null || true
printf '%-44s %8s frames/s %8s %% CPU, p50 interval %s ms\n' "bare window moving its text (paced to 120)" \
  "$(echo "$f0 $f1" | awk '{printf "%.1f", ($2 - $1) / 8}')" "$(echo "$c0 $c1 $ticks" | awk '{printf "%.1f", ($2 - $1) / $3 / 8 * 100}')" \
  "$(median_interval "$work/bare-moving" "$f0" "$f1")"

echo "== headless: the first puzzle and one screenshot, $runs runs each (median) =="
printf 'wait 0.2\nscreenshot first\n' >"$work/shot.play"
mkdir -p "$work/shots"
: >"$work/hl-game" ; : >"$work/hl-bare"
# Wall, user + system CPU in seconds, peak MiB.
timed() { /usr/bin/time -f '%e %U %S %M' -o "$work/t" "$@" >/dev/null 2>&1; awk '{printf "%s %.2f %.1f\n", $1, $2 + $3, $4 / 1024}' "$work/t"; }
for i in $(seq "$runs"); do
  SDL_VIDEODRIVER=offscreen timed "$game" --headless --play "$work/shot.play" --screenshots "$work/shots" >>"$work/hl-game"
  timed "$bare_headless" "$work/shots/bare.png" >>"$work/hl-bare"
done
for who in game bare; do
  read -r wall cpu mem < <(echo "$(cut -d' ' -f1 "$work/hl-$who" | median) $(cut -d' ' -f2 "$work/hl-$who" | median) $(cut -d' ' -f3 "$work/hl-$who" | median)")
  printf '%-44s wall %6s s  CPU %6s s  %6s MiB peak\n' "$who" "$wall" "$cpu" "$mem"
done
