#!/usr/bin/env bash
# Start-up, memory and CPU of the tray application beside its floor, the figures people compare
# break timers by. The floor is bench/bare_tray: a bare Qt tray icon and one window. Both run on
# one private Xvfb desktop (1920 x 1080, Openbox, trayer as an XEmbed tray), with a private
# session bus and a fresh home, so nothing of yours is read or changed. Figures:
#   - milliseconds from exec to the icon docked in the tray and the settings window mapped,
#   - resident memory (VmRSS) after start-up, after opening and closing the settings and animal
#     windows (and what of it is anonymous, file-backed and shared with the X server), during
#     each break and after each of N rounds of demo breaks,
#   - CPU (of one core, the program plus the X server) while the settings window and the animal
#     window are open with their previews animating, between breaks with the tray only, and
#     during the demo breaks (the default pack, no compositor).
# Each figure is printed beside the floor's and with the ratio.
#
#   bench/tray-startup.sh [dozel executable] [rounds] [bare_tray executable]
#
# Defaults: the optimised build (build/bench/..., else build/release/...), 3 rounds; each CPU
# figure is taken over BENCH_SECONDS (default 20) seconds; the resident memory with the windows
# closed BENCH_SETTLE (default 32) seconds after they closed. A round of demo breaks is about 33 s.
# Run a build without sanitizers: ASan's shadow memory would be counted as resident memory.
# BENCH_ANIMAL=photo makes the animal a photo with its cutout shown (BENCH_PHOTO, by default
# bench/data/cutout/chelsea.jpg, cut out by the executable's own --remove-background), put in
# the fresh home's selection file; demo mode stores nothing, so the demo timings go into the
# stored settings instead. BENCH_SMAPS=DIR keeps /proc/PID/smaps of both programs, taken with the
# windows closed, as DIR/dozel.smaps and DIR/floor.smaps, for a per-mapping comparison.
#
# Resident with the windows opened and closed, beside the floor's 29.7 MiB, one loaded machine,
# the program before closed windows were deleted and after (with the ground's tile dropped, one
# bit a pixel kept for the pack's hit test and the language menu sized without the CJK face):
#   before 72.2 MiB (24.2 anonymous, 45.1 file-backed, 2.8 shared), the same after 3 rounds;
#   after  54.1 MiB (12.7 anonymous, 41.4 file-backed, 0.0 shared), the same after 3 rounds.
# What stayed file-backed beyond the floor was mostly libraries linked for work that comes later
# or never: OpenCV and its LAPACK for the cutout (3.4 MiB), GIO for the reduce-motion setting
# (2.5), libheif and its codecs (1.8), libzip with libcrypto (1.7), Qt Multimedia with the
# audio libraries (1.4), Qt Network with Kerberos (1.0). They are run-time modules now, opened
# when a feature first needs one; side by side, three runs of each build alternating, 2 rounds,
# floor 29.6-29.7 MiB (3.2 anonymous, 25.1-25.2 file-backed, 1.3 shared):
#   before 53.6-53.9 MiB (12.5-12.8 anonymous, 41.0-41.2 file-backed), the same after 2 rounds;
#   after  43.6-43.8 MiB (10.5-10.6 anonymous, 33.1-33.2 file-backed), the same after 2 rounds.
# This desktop has no desktop portal, so the reduce-motion setting still opens the GSettings
# module and GIO with dconf stays mapped (2.1 MiB of the figure); with a portal it never is.
# The settings window mapped, in alternating pairs (before / after, the floor's beside each):
# 336 / 333 ms (105 / 75), 329 / 428 (72 / 123), 393 / 698 (121 / 141): no change beyond what
# the machine's load moves.
# Of the rest beyond the floor (smaps), the heap holds the pack's frames as PNG (about 3.4 MiB,
# normalised at zlib level 2), and `dozel` itself maps 2.1 MiB.
# The animal's pictures are now held only while a window or a break shows them: the built-in and
# catalog pack caches are emptied, a photo, its cutout and an imported pack keep only their PNGs
# and archive, and the break's animal is made again three seconds before it (36-37 ms: the
# default pack, 4 ms of it on the GUI thread; a 1024-pixel photo; model_bench animalMadeAgain).
# Side by side, three runs of each build alternating, 2 rounds, the windows closed after the
# settle, floor 29.6-29.8 MiB (3.2 anonymous, 25.0-25.2 file-backed), file-backed 32.8-33.7 in
# both builds; MiB with the windows closed (of it anonymous), then after 2 rounds:
#   the animal                          before                      after
#   default pack                        43.1 (9.9-10.1), 43.4-43.5  39.4-39.7 (6.5-6.6), 39.8-40.1
#   photo and cutout, 400 x 266         42.4-42.6 (8.9), 43.1-43.3  40.6-40.7 (6.9), 41.3
#   photo and cutout, 1024 x 681 (two   53.6-53.7 (20.6), 54.5-55.0 40.8-40.9 (7.7), 41.6-41.7
#     runs; chelsea.jpg scaled to 1600 wide as BENCH_PHOTO)
# With the GSettings reader a program of its own as well (main after both): the default pack
# 36.2 MiB, 36.3 after each of 8 rounds; the 1024-pixel photo 37.6, 38.5 after 18 of 20 rounds
# and 38.9-39.1 after the other two (read 3 s after the break, before all is given back): no
# growth.
# Made three seconds before the break, the pack left what its loading decoded and freed in the
# allocator until the break ended: the break's peak rose from 71.6 MiB (the pack held from
# start-up) to 73.7-75.0, 37-39 MiB above the lower idle figure. Given back as the break begins,
# before its own pictures are made: 67.5 MiB, 30.6 above idle (one run each, 2 rounds).
# The photo user's record held the JPEG's own bytes, so every start decoded a JPEG and mapped
# libjpeg (0.5 MiB), which a user's stored PNG never does; it holds a PNG now. Windows closed /
# after 2-3 rounds: chelsea.jpg 36.7-36.9 / 37.5-37.6 MiB; scaled to 1600 wide (shown at 1024)
# 38.0 / 38.8. What the rounds add is the pool threads that made the animal just before the
# break, still idle-alive 3 s after a demo break of 20 s; after a real break they have ended.
# Opening the windows, RelWithDebInfo, two alternating pairs on a quiet machine (load under 0.3),
# before (the branch point) / after, the floor's beside each, milliseconds:
#   settings window mapped at start-up  312-321 (106-124)  /  215-270 (111-133)
#   settings window from the tray       first 129-162, again 232-238  /  142-181, 176-208 (129-141)
#   animal window, catalog window       126-138 in both builds, the floor's 129-141
#   resident with the windows closed    36.0-36.2 MiB  /  36.3 MiB (anonymous 6.0 / 6.0-6.1)
# Before, start-up spent 70-120 ms decoding and normalising the default pack on the main thread
# for its departure length alone, 17-25 ms registering fonts (most of it loading each file as a
# raw font), 26-30 ms decoding the 1024-pixel ground and scaling it to the 512-pixel tile (again
# at every window opened with none open), and about 25 ms rendering and sending the 512-pixel
# application icon (for the tray's own embedded window, then twice per window). Now the pack is
# made on worker threads while the window is built, the fonts' names and weights are read from
# their tables, and the tile is read ready-scaled; the icon is as it was.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
dozel="${1:-}"
if [[ -z "$dozel" ]]; then
  for candidate in "$root/build/bench/src/shell/dozel" "$root/build/release/src/shell/dozel"; do
    [[ -x "$candidate" ]] && dozel="$candidate" && break
  done
fi
[[ -x "$dozel" ]] || { echo "no dozel executable; build the bench or release preset first" >&2; exit 1; }
rounds="${2:-3}"
floor="${3:-$root/build/bench/bench/bare_tray}"
[[ -x "$floor" ]] || { echo "no bare_tray executable; build the bench preset first" >&2; exit 1; }
seconds="${BENCH_SECONDS:-20}"
settle="${BENCH_SETTLE:-32}"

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
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 2>/dev/null &
server=$!
pids+=("$server")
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
rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
# Of the resident memory: anonymous (heap, pictures) and file-backed (libraries, fonts, touched
# pages only) kilobytes, and shared memory (window backing stores the X server shares).
rss_parts() { awk '/^Rss(Anon|File|Shmem):/ {printf "%s ", $2} END {print ""}' "/proc/$1/status"; }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hz="$(getconf CLK_TCK)"
# The window id of a top-level client of the program class, by title pattern and size.
window_id() { xwininfo -root -tree | awk -v class="(\"$1\"" -v pattern="$2" \
  'index($0, class) && $0 ~ pattern {print $1; exit}'; }
viewable() { [[ -n "$1" ]] && xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
docked() { xwininfo -root -tree | awk -v class="(\"$1\"" '/"panel"/ {p = 1} p && index($0, class) {f = 1} END {exit !f}'; }
until_true() { # deadline in hundredths of a second, then the condition
  local deadline=$1; shift
  for _ in $(seq "$deadline"); do "$@" && return 0; sleep 0.01; done
  return 1
}
# The middle of a program's icon in the tray, in root coordinates.
icon_at() { xwininfo -root -tree | awk -v class="(\"$1\"" \
  '/"panel"/ {p = 1} p && index($0, class) {split($NF, at, "+"); print at[2] + 10, at[3] + 10; exit}'; }
# Milliseconds from a command (a click) to a condition (a window mapped): opened_ms condition command...
opened_ms() {
  local condition=$1 from; shift
  from=$(now_ms)
  "$@"
  until_true 1000 "$condition" || { echo "no window within 10 s of: $*" >&2; exit 1; }
  echo $(($(now_ms) - from))
}
# Percent of one core used by the program and by the X server over `seconds`.
cpu_over() {
  local app=$1 a0 x0 a1 x1
  a0=$(ticks "$app"); x0=$(ticks "$server")
  sleep "$seconds"
  a1=$(ticks "$app"); x1=$(ticks "$server")
  awk -v a=$((a1 - a0)) -v x=$((x1 - x0)) -v hz="$hz" -v s="$seconds" \
    'BEGIN {printf "%.2f %.2f\n", 100 * a / hz / s, 100 * (a + x) / hz / s}'
}

# --- The floor ---
start="$(now_ms)"
"$floor" &
bare=$!
pids+=("$bare")
bare_class="$(basename "$floor")"
window_up() { viewable "$(window_id "$bare_class" '656x536')"; }
until_true 3000 docked "$bare_class" && floor_tray_ms=$(($(now_ms) - start))
until_true 3000 window_up && floor_window_ms=$(($(now_ms) - start))
sleep 2
floor_rss="$(rss_kib "$bare")"
[[ -n "${BENCH_SMAPS:-}" ]] && cat "/proc/$bare/smaps" > "$BENCH_SMAPS/floor.smaps"
read -r floor_anon floor_file floor_shmem < <(rss_parts "$bare")
read -r floor_cpu floor_cpu_x < <(cpu_over "$bare")
# Opened from the tray: closed (by the window manager's Alt+F4), then a click on the icon makes a
# window anew and shows it; twice.
floor_window() { window_id "$bare_class" '656x536'; }
floor_closed() { ! window_up; }
read -r floor_icon_x floor_icon_y < <(icon_at "$bare_class")
floor_opened=()
for _ in 1 2; do
  xdotool windowactivate --sync "$(floor_window)" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  until_true 500 floor_closed || { echo "the floor's window did not close" >&2; exit 1; }
  sleep 1
  floor_opened+=("$(opened_ms window_up xdotool mousemove "$floor_icon_x" "$floor_icon_y" click 1)")
done
kill "$bare"
wait "$bare" 2>/dev/null || true

# --- Dozel, in demo timings (10 s focus, 20 s break) so that rounds come quickly ---
animal="${BENCH_ANIMAL:-pack}"
mode=(--demo)
if [[ "$animal" == photo ]]; then
  photo="${BENCH_PHOTO:-$root/bench/data/cutout/chelsea.jpg}"
  "$dozel" --remove-background "$photo" "$work/cutout.png" >/dev/null
  # The record holds a PNG, as an import stores it: JPEG bytes there would be decoded at every
  # start and map libjpeg (0.5 MiB), which a user's later sessions never do. The cutout has the
  # decoded photo's size, so it is accepted.
  convert "$photo" -auto-orient -strip "$work/photo.png"
  mkdir -p "$XDG_DATA_HOME/Dozel" "$XDG_CONFIG_HOME/Dozel"
  python3 - "$work/photo.png" "$work/cutout.png" "$XDG_DATA_HOME/Dozel/animal.json" <<'EOF'
import base64, json, sys
def read(path):
    with open(path, 'rb') as file:
        return base64.b64encode(file.read()).decode()
with open(sys.argv[3], 'w') as out:
    json.dump({'png': read(sys.argv[1]), 'cutoutPNG': read(sys.argv[2]), 'useCutout': True}, out)
EOF
  printf '%s\n' '[General]' \
    'dozel.settings.v1="@ByteArray({\"workSeconds\":10,\"breakSeconds\":20,\"autoRestart\":false,\"completeBreak\":false,\"soundEnabled\":true})"' \
    > "$XDG_CONFIG_HOME/Dozel/Dozel.ini"
  mode=()
fi
class="$(basename "$dozel")"
settings_id() { window_id "$class" '"Dozel": .* 656x536'; }
animal_id() { window_id "$class" '560x700'; }
catalog_id() { window_id "$class" '520x470'; }
break_id() { window_id "$class" 'Break'; }
settings_up() { viewable "$(settings_id)"; }
animal_up() { viewable "$(animal_id)"; }
catalog_up() { viewable "$(catalog_id)"; }
in_break() { viewable "$(break_id)"; }
not_in_break() { ! in_break; }
windows_gone() { ! settings_up && ! animal_up && ! catalog_up; }
# Ctrl+H hides every Dozel window; keys go to the focused window.
hide_windows() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  xdotool key --clearmodifiers ctrl+h
  until_true 500 windows_gone
}
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

start="$(now_ms)"
"$dozel" "${mode[@]}" &
app=$!
pids+=("$app")
until_true 3000 docked "$class" && tray_ms=$(($(now_ms) - start))
until_true 3000 settings_up && window_ms=$(($(now_ms) - start))
[[ -n "${tray_ms:-}" && -n "${window_ms:-}" ]] || { echo "dozel did not come up within 30 s" >&2; exit 1; }
sleep 2
started_rss="$(rss_kib "$app")"
read -r settings_cpu settings_cpu_x < <(cpu_over "$app")

# "Animal & Photos…" below the settings window's start button.
animal_first_ms=$(opened_ms animal_up click_in "$(settings_id)" 103 511)
sleep 1
read -r animal_cpu animal_cpu_x < <(cpu_over "$app")
hide_windows "$(animal_id)"
# Between breaks is minutes to hours: measured once the thread pool's idle threads, which end 30 s
# after their last task (the windows' previews load on them), are gone.
sleep "$settle"
closed_rss="$(rss_kib "$app")"
[[ -n "${BENCH_SMAPS:-}" ]] && cat "/proc/$app/smaps" > "$BENCH_SMAPS/dozel.smaps"
read -r closed_anon closed_file closed_shmem < <(rss_parts "$app")
read -r tray_cpu tray_cpu_x < <(cpu_over "$app")

# Rounds: the tray icon brings the settings window back; auto-start on, start focus, hide.
read -r icon_x icon_y < <(icon_at "$class")
tray_click() { xdotool mousemove "$icon_x" "$icon_y" click 1; }
settings_first_ms=$(opened_ms settings_up tray_click)
click_in "$(settings_id)" 601 206
sleep 0.3
xdotool key --clearmodifiers Return
hide_windows "$(settings_id)"
break_peak=0 break_ms=0 break_app=0 break_x=0
round_rss=()
for ((round = 1; round <= rounds; round++)); do
  until_true 3000 in_break || { echo "no break in round $round" >&2; exit 1; }
  break_from=$(now_ms); app_from=$(ticks "$app"); x_from=$(ticks "$server")
  while in_break; do
    rss="$(rss_kib "$app")"
    ((rss > break_peak)) && break_peak=$rss
    sleep 0.5
  done
  break_ms=$((break_ms + $(now_ms) - break_from))
  break_app=$((break_app + $(ticks "$app") - app_from))
  break_x=$((break_x + $(ticks "$server") - x_from))
  sleep 3
  round_rss+=("$(rss_kib "$app")")
done

# The windows opened again, each after the last was closed and what it showed let go (a second
# after it closed), as a person opens them between breaks; the catalog (the "+" after the chips)
# for the first time and again. The round is paused first (Enter, the window's default action),
# so that no break, whose panel covers the tray, comes in between.
reopen() { sleep 2; opened_ms settings_up tray_click; }
settings_again_ms=$(reopen)
xdotool windowactivate --sync "$(settings_id)" 2>/dev/null || xdotool windowfocus --sync "$(settings_id)"
xdotool key --clearmodifiers Return
sleep 0.5
animal_again_ms=$(opened_ms animal_up click_in "$(settings_id)" 103 511)
hide_windows "$(animal_id)"
reopen >/dev/null
catalog_first_ms=$(opened_ms catalog_up click_in "$(settings_id)" 205 414)
hide_windows "$(catalog_id)"
reopen >/dev/null
catalog_again_ms=$(opened_ms catalog_up click_in "$(settings_id)" 205 414)
hide_windows "$(catalog_id)"

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
mib() { awk -v k="$1" 'BEGIN {printf "%.1f MiB", k / 1024}'; }
row() { printf '%-44s %14s %14s %8s\n' "$1" "$2" "$3" "$4"; }
row "figure (the animal: $animal)" "dozel" "floor" "ratio"
row "tray icon docked" "${tray_ms} ms" "${floor_tray_ms} ms" "$(ratio "$tray_ms" "$floor_tray_ms")"
row "settings window mapped" "${window_ms} ms" "${floor_window_ms} ms" "$(ratio "$window_ms" "$floor_window_ms")"
row "settings window from the tray, first" "${settings_first_ms} ms" "${floor_opened[0]} ms" "$(ratio "$settings_first_ms" "${floor_opened[0]}")"
row "settings window from the tray, again" "${settings_again_ms} ms" "${floor_opened[1]} ms" "$(ratio "$settings_again_ms" "${floor_opened[1]}")"
row "animal window, first" "${animal_first_ms} ms" "${floor_opened[0]} ms" "$(ratio "$animal_first_ms" "${floor_opened[0]}")"
row "animal window, again" "${animal_again_ms} ms" "${floor_opened[1]} ms" "$(ratio "$animal_again_ms" "${floor_opened[1]}")"
row "catalog window, first" "${catalog_first_ms} ms" "${floor_opened[0]} ms" "$(ratio "$catalog_first_ms" "${floor_opened[0]}")"
row "catalog window, again" "${catalog_again_ms} ms" "${floor_opened[1]} ms" "$(ratio "$catalog_again_ms" "${floor_opened[1]}")"
row "resident after start-up (window open)" "$(mib "$started_rss")" "$(mib "$floor_rss")" "$(ratio "$started_rss" "$floor_rss")"
row "resident, windows opened then closed" "$(mib "$closed_rss")" "$(mib "$floor_rss")" "$(ratio "$closed_rss" "$floor_rss")"
row "  of it anonymous" "$(mib "$closed_anon")" "$(mib "$floor_anon")" "$(ratio "$closed_anon" "$floor_anon")"
row "  of it file-backed" "$(mib "$closed_file")" "$(mib "$floor_file")" "$(ratio "$closed_file" "$floor_file")"
row "  of it shared with the X server" "$(mib "$closed_shmem")" "$(mib "$floor_shmem")" "-"
for ((round = 1; round <= rounds; round++)); do
  rss="${round_rss[round - 1]}"
  row "resident after round $round" "$(mib "$rss")" "$(mib "$floor_rss")" "$(ratio "$rss" "$floor_rss")"
done
row "resident peak during breaks" "$(mib "$break_peak")" "$(mib "$closed_rss") idle" "+$(mib $((break_peak - closed_rss)))"
row "CPU %, settings window open (app)" "$settings_cpu" "$floor_cpu" "$(ratio "$settings_cpu" "$floor_cpu")"
row "CPU %, settings window open (app + X)" "$settings_cpu_x" "$floor_cpu_x" "$(ratio "$settings_cpu_x" "$floor_cpu_x")"
row "CPU %, animal window open (app)" "$animal_cpu" "$floor_cpu" "$(ratio "$animal_cpu" "$floor_cpu")"
row "CPU %, animal window open (app + X)" "$animal_cpu_x" "$floor_cpu_x" "$(ratio "$animal_cpu_x" "$floor_cpu_x")"
row "CPU %, tray only (app)" "$tray_cpu" "$floor_cpu" "$(ratio "$tray_cpu" "$floor_cpu")"
row "CPU %, tray only (app + X)" "$tray_cpu_x" "$floor_cpu_x" "$(ratio "$tray_cpu_x" "$floor_cpu_x")"
percent() { awk -v t="$1" -v hz="$hz" -v ms="$break_ms" 'BEGIN {printf "%.2f", 100 * t / hz / (ms / 1000)}'; }
row "CPU %, during the breaks (app)" "$(percent "$break_app")" "-" "-"
row "CPU %, during the breaks (app + X)" "$(percent $((break_app + break_x)))" "-" "-"
echo "(break floors: bench/desktop-break-load, the bare panel)"
echo "(CPU over ${seconds} s each, percent of one core; the floor's window stays open)"
echo "(a window opened: from the click to the window mapped; the floor's is made anew at a click on its icon)"
