# What the measuring scripts share (scripts/measure, measure-wayland,
# measure-wine, measure-desktops and flood), sourced by each: a scratch
# directory and the programs started, both gone when the script ends; an
# Xvfb of the script's own; and the figures read from /proc (CPU time,
# resident memory) and their medians.
# The sourcing script runs under `set -euo pipefail`.

work="$(mktemp -d)"
chmod 700 "$work"
started=()  # every program started in the background, stopped on exit

fail() {
  echo "${0##*/}: $*" >&2
  exit 2
}

# need TOOL...: fails unless each is installed.
need() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test)"
  done
}

# Where to press the menu item "ひたすらモード" on the 640 × 480 picture: the
# middle of its band, from the game's layout table (scripts/menu_point.cpp).
need c++
c++ -std=c++20 -I "$here/../src" "$here/menu_point.cpp" -o "$work/menu_point" || fail "scripts/menu_point.cpp did not build"
read -r endless_item_x endless_item_y < <("$work/menu_point" 0)
readonly endless_item_x endless_item_y

# started_now: keeps $! among the programs stopped on exit.
started_now() { started+=("$!"); }

# stop PID...: stops each program, reaps it and lets it go from those
# stopped on exit; $stopped_status is the exit status of the last of them.
stop() {
  local p q kept
  for p; do
    kill "$p" 2>/dev/null || true
    stopped_status=0
    wait "$p" 2>/dev/null || stopped_status=$?
    kept=()
    for q in "${started[@]}"; do [ "$q" = "$p" ] || kept+=("$q"); done
    started=("${kept[@]}")
  done
}

# The last program started is stopped first, the X server last.
cleanup() {
  local i
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do stop "${started[i]}"; done
  rm -rf "$work"
}
trap 'cleanup || true' EXIT

# wait_for_words FILE: waits up to 5 s for a program started in the
# background to write its first words into FILE; fails if none came.
wait_for_words() {
  for _ in $(seq 100); do
    [ -s "$1" ] && return 0
    sleep 0.05
  done
  return 1
}

# start_xvfb WIDTHxHEIGHTxDEPTH: starts an Xvfb on a free display, which the
# server picks and says, and points DISPLAY at it. The file the number comes
# in is emptied first: the redirection below empties it only once the
# background shell runs, and a number left by an earlier server would be
# read as the new one's.
start_xvfb() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  started_now
  wait_for_words "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  start_session_bus
}

# start_session_bus: a session bus of the script's own, as a desktop session
# has, so that the programs measured find one at once. Without it libdbus
# would start one for the X server, which would count in the start-up
# measured and outlive the script.
start_session_bus() {
  need dbus-daemon
  rm -f "$work/bus"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/bus" 2>"$work/bus.log" &
  started_now
  wait_for_words "$work/bus" || fail "the session bus did not start: $(cat "$work/bus.log")"
  DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/bus")"
  export DBUS_SESSION_BUS_ADDRESS
}

# cpu_ns PID: CPU time of every thread of the process so far, ns, from the
# scheduler.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ sum += $1 } END { printf "%d\n", sum }'; }

# idle_cpu_percent PID...: percent of one core each process used over the
# same $idle_seconds, one figure per line.
idle_cpu_percent() {
  local p t0 t1 before=() after=()
  t0="$EPOCHREALTIME"
  for p; do before+=("$(cpu_ns "$p")"); done
  sleep "$idle_seconds"
  for p; do after+=("$(cpu_ns "$p")"); done
  t1="$EPOCHREALTIME"
  paste <(printf '%s\n' "${before[@]}") <(printf '%s\n' "${after[@]}") |
    awk -v t0="$t0" -v t1="$t1" '{ printf "%.3f\n", ($2 - $1) / 1e7 / (t1 - t0) }'
}

# rss_mib PID: the process's resident memory, MiB.
rss_mib() { awk '/^VmRSS:/ { printf "%.1f\n", $2 / 1024 }' "/proc/$1/status"; }

# median FILE: the median of the numbers in $work/FILE, one a line.
median() { sort -g "$work/$1" | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
