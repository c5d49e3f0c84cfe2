#!/usr/bin/env bash
# Runs N headless races (default 500) over seeds, frame times and tracks, JOBS at a time (default 2),
# and reports crashes, scenes that failed to load, non-finite numbers, stuck cars and races that did
# not end:
#
#   scripts/soak.sh [N] [JOBS]
#
# Race i runs track i mod 4 (Level1, Hairpins, Hills, TestOval: each track's own race scene, or
# Level1's scene with its track file swapped where it has none), frame time (i / 4) mod 4 (1/30, 1/60, 1/100, 1/144 s) and seed i + 1, with the
# autopilot driving the player's car and a 300 s race limit. The simulator is build/release's unless
# SIM names another (an asan build's, say). Exits 1 when any race had a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
races=${1:-500}
jobs=${2:-2}
case "$races$jobs" in *[!0-9]*) echo "usage: scripts/soak.sh [N] [JOBS]" >&2; exit 2 ;; esac
sim=${SIM:-build/release/src/app/ironlap-sim}
if [ -z "${SIM:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs" --target ironlap-sim >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ironlap-soak-XXXXXX")
trap 'rm -rf "$work"' EXIT
# An asset folder of the game's own assets plus one race scene per track.
mkdir -p "$work/assets/scenes" "$work/results"
for entry in assets/*; do
  [ "$(basename "$entry")" = scenes ] || ln -s "$PWD/$entry" "$work/assets/$(basename "$entry")"
done
for scene in assets/scenes/*.json; do ln -s "$PWD/$scene" "$work/assets/scenes/"; done
tracks=(Level1 Hairpins Hills TestOval)
for track in "${tracks[@]}"; do
  if [ -f "assets/scenes/$track.json" ]; then
    ln -s "$PWD/assets/scenes/$track.json" "$work/assets/scenes/Soak$track.json"
  else
    sed "s#tracks/Level1.track.json#tracks/$track.track.json#" assets/scenes/Level1.json \
      > "$work/assets/scenes/Soak$track.json"
  fi
done

frame_times=(0.0333333333333 0.0166666666667 0.01 0.00694444444444)
export IRONLAP_ASSETS="$work/assets" SIM_BIN="$sim" WORK="$work"
start=$(date +%s.%N)
for ((i = 0; i < races; i++)); do
  echo "$i Soak${tracks[i % 4]} ${frame_times[(i / 4) % 4]} $((i + 1))"
done | xargs -P "$jobs" -L 1 bash -c '
  out="$WORK/results/$0"
  status=0
  timeout 600 "$SIM_BIN" --scene "$1" --frame-time "$2" --seed "$3" --race-limit 300 --json --quiet \
    > "$out.json" 2> "$out.err" || status=$?
  echo "$1 $2 $3 $status" > "$out.run"'
end=$(date +%s.%N)

python3 - "$work/results" "$races" "$start" "$end" <<'PY'
import json, math, os, sys
folder, races, start, end = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
faults = {"crash": [], "load": [], "nonfinite": [], "stuck": [], "unended": []}
per_track = {}
numeric = ("top_speed_kmh", "avg_speed_kmh", "off_road_s", "race_time_s")
for i in range(races):
    scene, frame_time, seed, status = open(f"{folder}/{i}.run").read().split()
    status = int(status)
    name = f"{scene} seed {seed} frame time {float(frame_time):.4f}"
    err = open(f"{folder}/{i}.err").read()
    if status >= 124 or "Sanitizer" in err or "runtime error" in err:
        faults["crash"].append(f"{name}: status {status}")
        continue
    if status != 0:
        faults["load"].append(f"{name}: status {status}: {err.strip().splitlines()[-1] if err.strip() else ''}")
        continue
    text = open(f"{folder}/{i}.json").read()
    try:
        run = json.loads(text, parse_constant=lambda c: float("nan"))
    except ValueError as e:
        faults["nonfinite"].append(f"{name}: not valid JSON ({e})")
        continue
    values = [run["run"]["game_seconds"]] + [c[k] for c in run["cars"] for k in numeric]
    values += [c["finish_time_s"] for c in run["cars"] if c["finished"]]
    if any(v is None or not math.isfinite(v) for v in values):
        faults["nonfinite"].append(name)
    track = per_track.setdefault(scene, {"races": 0, "times": [], "off_road": 0.0})
    track["races"] += 1
    unfinished = [c["nickname"] for c in run["cars"] if not c["finished"]]
    if not run["cars"]:
        faults["unended"].append(f"{name}: no race in the scene")
    elif unfinished:
        faults["unended"].append(f"{name}: {', '.join(unfinished)} still racing at the limit")
    for c in run["cars"]:
        if c["avg_speed_kmh"] is not None and c["avg_speed_kmh"] < 20:
            faults["stuck"].append(f"{name}: {c['nickname']} averaged {c['avg_speed_kmh']} km/h")
        if c["finished"]:
            track["times"].append(c["finish_time_s"])
        track["off_road"] += c["off_road_s"] or 0
print(f"{races} races in {end - start:.1f} s wall")
for scene, t in sorted(per_track.items()):
    times = sorted(t["times"])
    if times:
        print(f"  {scene}: {t['races']} races, {len(times)} finishes, finish times {times[0]:.1f}-{times[-1]:.1f} s "
              f"(median {times[len(times) // 2]:.1f}), {t['off_road'] / max(1, len(times)):.2f} s off the road per car")
    else:
        print(f"  {scene}: {t['races']} races, no finish")
labels = {"crash": "crashes", "load": "scenes that failed to load", "nonfinite": "non-finite values",
          "stuck": "stuck cars", "unended": "races that did not end"}
for key, label in labels.items():
    print(f"{label}: {len(faults[key])}")
    for line in faults[key][:10]:
        print(f"    {line}")
sys.exit(1 if any(faults.values()) else 0)
PY
