#!/usr/bin/env bash
# Start-up and memory of the tray application, the figures people compare break timers by:
#   - milliseconds from exec to the icon docked in the tray and the settings window mapped,
#   - resident memory (VmRSS) once started and after a stretch of idling.
# It runs `dozel` on a private Xvfb desktop with Openbox and trayer (an XEmbed tray), a private
# session bus and a fresh home, so nothing of yours is read or changed.
#
#   bench/tray-startup.sh [dozel executable] [idle seconds]
#
# Defaults: the optimised build (build/bench/src/shell/dozel, else build/release/...) and 600 s.
# Run a build without sanitizers: ASan's shadow memory would be counted as resident memory.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dozel="${1:-}"
if [[ -z "$dozel" ]]; then
  for candidate in "$root/build/bench/src/shell/dozel" "$root/build/release/src/shell/dozel"; do
    [[ -x "$candidate" ]] && dozel="$candidate" && break
  done
fi
[[ -x "$dozel" ]] || { echo "no dozel executable; build the bench or release preset first" >&2; exit 1; }
idle="${2:-600}"

work="$(mktemp -d)"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work"/{home,config,data,cache,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
       XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" DOZEL_LANGUAGE=en
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 2>/dev/null &
pids+=($!)
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"

dbus-daemon --session --nofork --print-address=4 4> "$work/bus" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/bus" ]] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/bus")"

openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
trayer --edge top --align right --widthtype request >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do xwininfo -root -tree | grep -q '"panel"' && break; sleep 0.05; done
sleep 0.5

now_ms() { date +%s%3N; }
docked() { xwininfo -root -tree | awk '/"panel"/ {p = 1} p && /\("dozel" "Dozel"\)/ {f = 1} END {exit !f}'; }
settings_mapped() {
  local id
  id="$(xwininfo -root -tree | awk '/"Dozel": \("dozel" "Dozel"\)  656x536/ {print $1; exit}')"
  [[ -n "$id" ]] && xwininfo -id "$id" | grep -q IsViewable
}
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

start="$(now_ms)"
"$dozel" &
app=$!
pids+=("$app")
tray_ms="" window_ms=""
for _ in $(seq 3000); do
  [[ -z "$tray_ms" ]] && docked && tray_ms=$(($(now_ms) - start))
  [[ -z "$window_ms" ]] && settings_mapped && window_ms=$(($(now_ms) - start))
  [[ -n "$tray_ms" && -n "$window_ms" ]] && break
  sleep 0.01
done
[[ -n "$tray_ms" && -n "$window_ms" ]] || { echo "dozel did not come up within 30 s" >&2; exit 1; }

sleep 2
started_rss="$(rss_kib "$app")"
sleep "$idle"
idle_rss="$(rss_kib "$app")"

echo "start-up: tray icon docked after ${tray_ms} ms, settings window mapped after ${window_ms} ms"
echo "memory:   ${started_rss} KiB resident after start-up, ${idle_rss} KiB after ${idle} s idle"
