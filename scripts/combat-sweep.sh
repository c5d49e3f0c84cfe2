#!/usr/bin/env bash
# Races whole headless races with combat and sums them up per scene and frame time: how many ended
# with all six cars across the line, the slowest finish, cars destroyed and respawns by cause, the
# longest time a started car spent below 5 km/h (its respawn time is 2 s), the highest a car's
# centre rose above the start grid, and any non-finite number in a report.
#   bash scripts/combat-sweep.sh build/release [SEEDS] [SCENES] [FRAME_TIMES]
#   (defaults: 50 seeds; Level1 Hills Hairpins; 1/30 1/60 1/144)
set -euo pipefail
build=${1:-build/release}
seeds=${2:-50}
scenes=${3:-Level1 Hills Hairpins}
frame_times=${4:-0.0333333333333 0.0166666666667 0.00694444444444}
sim="$build/src/app/ironlap-sim"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=()
for scene in $scenes; do
  for ft in $frame_times; do
    for seed in $(seq 1 "$seeds"); do
      jobs+=("$scene $ft $seed")
    done
  done
done
printf '%s\n' "${jobs[@]}" | xargs -P "${SWEEP_JOBS:-5}" -L 1 bash -c '
  out="'"$work"'/$0-$1-$2"
  "'"$sim"'" --scene "$0" --seed "$2" --frame-time "$1" --json --quiet --trace "$out.csv" > "$out.json" 2>/dev/null || true'
python3 - "$work" <<'PY'
import csv, glob, json, math, os, sys
from collections import defaultdict
work = sys.argv[1]
rows = defaultdict(list)
for path in sorted(glob.glob(os.path.join(work, '*.json'))):
    scene, ft, seed = os.path.basename(path)[:-5].rsplit('-', 2)
    raw = open(path).read()
    if not raw.strip():
        rows[(scene, ft)].append({'failed': True}); continue
    report = json.loads(raw)
    cars = report['cars']
    nonfinite = 'null' in raw.replace('"finish_order": null', '').replace('"finish_time_s": null', '')
    finish = {c['nickname']: c['finish_time_s'] for c in cars}
    slow, slow_since, start_y, top, go = {}, {}, {}, 0.0, None
    with open(path[:-5] + '.csv') as f:
        for r in csv.DictReader(f):
            car, t, y, v = r['car'], float(r['time']), float(r['y']), float(r['speed_kmh'])
            start_y.setdefault(car, y)
            top = max(top, y - start_y[car])
            if go is None and v > 1:
                go = t  # "GO!": the first car moves
            done = finish.get(car) is not None and go is not None and t > go + finish[car]
            if go is not None and t > go + 3 and not done and v < 5:
                slow_since.setdefault(car, t)
                slow[car] = max(slow.get(car, 0), t - slow_since[car])
            else:
                slow_since.pop(car, None)
    rows[(scene, ft)].append({
        'failed': False, 'all': all(c['finished'] for c in cars),
        'last': max((c['finish_time_s'] or 0) for c in cars),
        'destroyed': sum(c.get('times_destroyed', 0) for c in cars),
        'stuck': sum(c.get('respawns', {}).get('stuck', 0) for c in cars),
        'overturned': sum(c.get('respawns', {}).get('overturned', 0) for c in cars),
        'slow': max(slow.values(), default=0), 'rise': top, 'nonfinite': nonfinite})
print('scene     frame   races  all six  slowest s  destroyed/race  stuck  overturned  longest <5 km/h s  highest rise m  non-finite')
for (scene, ft), rs in sorted(rows.items()):
    ok = [r for r in rs if not r['failed']]
    n = len(ok)
    print('%-9s 1/%-5.0f %5d  %7d  %9.1f  %14.2f  %5d  %10d  %17.1f  %14.2f  %10d' % (
        scene, 1 / float(ft), len(rs), sum(r['all'] for r in ok), max(r['last'] for r in ok),
        sum(r['destroyed'] for r in ok) / max(n, 1), sum(r['stuck'] for r in ok),
        sum(r['overturned'] for r in ok), max(r['slow'] for r in ok), max(r['rise'] for r in ok),
        sum(r['nonfinite'] for r in ok)))
PY
