#!/usr/bin/env bash
# Measures what runs past the end of their stable branch cost: the CPU
# seconds (user + system, one thread), the cap iterations and the outcome of
# a pinned 2 x 2 of fixed 10 ft pipes in soft clay under three loads past
# the share where the piles lose their sideways stiffness to their axial
# load (0.9 and 1.0 x capacity with 2 % sideways, 0.6 x with 5 %). Run it
# on two builds to compare them. Measured on one machine shared with other
# builds: the build with the stability test by trial differences took 6.8 s
# and 924 iterations on the 2 x 2; the load path took 3.6 to 3.9 s and 615
# iterations, each halving past the end paying its plain and safeguarded
# attempts, every run ending within a step below the end of its branch
# naming the foundation's stability. Measured again on one idle machine:
# 61dd38d 0.56 s and 159 iterations (every case completed, on the branch
# past its end), the build just before the stability test 2.79 s and 472
# (completed too), the load path 3.40 s and 644, and 3.28 s and 621 where
# no whole load is tried once the path's stiffness falls to zero within the
# failed share. Taking a pinned plane's lateral solution for its head's turns
# (the head tangent's four turned solutions of thirteen give the base's
# forces bit for bit) took it from 3.5 to 2.9 s on a busy machine, the same
# 606 iterations and outcome.
# Beside it, the pinned 2 x 2 of 100 ft pipes pushed sideways past the range
# of the model's kinematics (tests/data/group_100ft_pushed_past_range_english.inp,
# its piles closed to 1e-5 and to 1e-2 in): 39.2 s and 1,112 iterations
# where an attempt stood at a balance beyond the range until its watch
# called the stall; 24.0 s and 767 where the attempt ends at that balance,
# both cases ending at 67.19 % (the second at 67.38 % before; steps of
# 0.0005 end at 67.56 % in both); 1,129 iterations (41 s on a busy machine)
# where a share that balanced beyond the range is walked toward below the
# smallest step, the cases ending at 67.58 and 67.38 %.
#   usage: bench/compare_past_limit.sh [BUILD_DIR | PILECAP_RUN]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-$root/build}"
if [[ -d "$target" ]]; then run="$(cd "$target" && pwd)/pilecap-run"; else run="$target"; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The deck: its header, one load case a load past the end of the branch
# (the share of the group's 1,200 kip capacity down, and of that sideways
# along Y), then the group and its soil.
{
  cat <<'DECK'
A PINNED 2 X 2 OF 10 FT PILES IN SOFT CLAY PAST ITS STABILITY LIMIT
ONE DECK OF THE TEAM'S MEASUREMENTS
OPTIONS
1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
PILE CAP
12 12 3 0 0 0
LOAD CASES
3 0 0 0 0
DECK
  for load in "0.9 0.02" "1 0.02" "0.6 0.05"; do
    read -r share sideways <<<"$load"
    awk -v g="$share" -v s="$sideways" 'BEGIN {
      print "0 0 0 1 100 200 100"; print "1E-05 1E-05 0.25 0.01"; print "G " g " S " s
      print "0 0 0 0 0 0 0 0"; print "0 10 1 0 0 0 0 0 0 0 0"; print "0"
      print "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"; print "1"
      printf "%d %d 0 0 0 0 0 0 0\n", 1200000 * g, 1200000 * g * s
      print "0"; print "0"; print "0"; print "0 0 0 0 0 0 0 0"; print "0" }'
  done
  cat <<'DECK'
LOAD COMBINATIONS
0 0 0 0 0
DISTRIBUTED LOAD SETS
0
SOIL MOVEMENT SETS
0
PILE ARRANGEMENT
4
DECK
  # The four pinned heads at (+-3, +-3) ft.
  for y in -3 3; do
    for z in -3 3; do
      printf '1 1 1 0 1 1 0 0 0 0\n0 0 1 1 1 1 1\n0 %d %d 0 90 0 0\n' "$y" "$z"
    done
  done
  cat <<'DECK'
PROPERTY SETS
1
1 1
40 10 1
0 10 1
CROSS SECTIONS
2
1 1 1 0
'PIPE 24X0.5'
24 23 0 0 0 0 0 0
11600000 36.9 2549 2549 0 5.91E+10 0 0 29000000 0 75.4 0 0 0 0
0 0 0.5 0 0 0
'NONE'
1 1 1 0
'PIPE 18X0.5'
18 17 0 0 0 0 0 0
11600000 27.5 1053 1053 0 2.44E+10 0 0 29000000 0 56.5 0 0 0 0
0 0 0.5 0 0 0
'NONE'
SOIL LAYERS
1
1 1
0 80
2 7
50 500 0 100 0 0.01 0.5
50 1000 0 100 0 0.01 0.5
GENERATED LOAD-SETTLEMENT CURVES
0
GENERATED TORQUE-ROTATION CURVES
0
USER LOAD-SETTLEMENT CURVES
1
1 7
-150000 -10
-150000 -1
0 0
150000 0.05
270000 0.25
300000 1
300000 10
USER TORQUE-ROTATION CURVES
1
1 3
-1000000000 -1
0 0
1000000000 1
MOMENT-CURVATURE SETS
0
SECTION MOMENT-CURVATURE CURVES
0
SECTION BILINEAR DATA
0
DECK
} >"$work/pinned_2x2.inp"

cp "$root/tests/data/group_100ft_pushed_past_range_english.inp" "$work/pushed_past_range.inp"
for deck in "$work/pinned_2x2.inp" "$work/pushed_past_range.inp"; do
  name=$(basename "$deck" .inp)
  /usr/bin/time -f "%U %S" -o "$work/$name.time" "$run" --threads 1 --quiet "$deck" "$work/$name-run" >"$work/$name.out" 2>&1 || true
  cpu=$(tail -1 "$work/$name.time" | awk '{printf "%.2f", $1 + $2}')
  iterations=$(grep -c "ITERATION  " "$work/$name-run/$name.log.txt" || true)
  printf '%s: %s s CPU, %d cap iterations\n' "$name" "$cpu" "$iterations"
  grep -E "^load (case|combination)" "$work/$name.out" | sed 's/^/  /'
done
