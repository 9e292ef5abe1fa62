#!/usr/bin/env bash
# Writes to standard output the deck of an N x N group of fixed 24 in pipe
# piles 40 ft long, 6 ft apart, in one clay layer whose soil moves uniformly
# by MOVEMENT inches along Y, under a vertical load per pile of DOWN lb and a
# sideways load per pile of SIDEWAYS lb; the piles stand on load-settlement
# lines of 1e5 lb/in reaching 0.5 in (5e4 lb along the axis). One case, a
# quarter of the load a step.
#   usage: bench/write_moving_group_deck.sh N soft|dry MOVEMENT [DOWN [SIDEWAYS [DEEP]]]
# DEEP is the movement at the profile's deep point (400 ft), by default
# MOVEMENT: a near-uniform twin gives it a hair more.
set -euo pipefail
n="$1" soil="$2" movement="$3" down="${4:-0}" sideways="${5:-0}" deep="${6:-$3}"
case "$soil" in
  soft) layer="1 1"; props="50 500 0 0 0 0.01 0.5" ;;
  dry) layer="1 3"; props="56 2000 0 0 0 0.005 0" ;;
  *) echo "usage: $0 N soft|dry MOVEMENT [DOWN [SIDEWAYS [DEEP]]]" >&2; exit 2 ;;
esac
piles=$((n * n))
flags="1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"
{
  echo "GROUP OF $piles PILES IN MOVING CLAY"
  echo "BENCHMARK DECK: $n X $n FIXED PILES, SOIL MOVING $movement IN"
  echo "OPTIONS"
  echo "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0"
  echo "PILE CAP"
  echo "0 0 0 0 0 0"
  echo "LOAD CASES"
  echo "1 0 0 0 0"
  echo "0 0 1 1 100 200 200"
  echo "1e-06 1e-07 0.25 0.01"
  echo "CASE 1"
  echo "1 0 0 0 0 0 0 0"
  echo "0 1 1.0 0 0 0 0 0 0 0 0"
  echo "0"
  echo "$flags"
  echo "1"
  echo "$((piles * down)) $((piles * sideways)) 0 0 0 0 0 0 0"
  echo "0"
  echo "0"
  echo "0"
  echo "0 0 0 0 0 0 0 0"
  echo "0"
  echo "LOAD COMBINATIONS"
  echo "0 0 0 0 0"
  echo "DISTRIBUTED LOAD SETS"
  echo "0"
  echo "SOIL MOVEMENT SETS"
  echo "0"
  echo "PILE ARRANGEMENT"
  echo "$piles"
  for i in $(seq 0 $((n - 1))); do
    for j in $(seq 0 $((n - 1))); do
      echo "2 2 1 0 1 1 0 0 0 0"
      echo "0 0 1 1 1 1 1"
      echo "0 $((6 * i - 3 * (n - 1))) $((6 * j - 3 * (n - 1))) 0 90 0 0"
    done
  done
  cat <<SECTIONS
PROPERTY SETS
1
1 1
40 40 1
0 40 1
CROSS SECTIONS
1
1 1 1 0
'PIPE'
24 23 0 0 0 0 0 0
11600000 36.9 2549 2549 0 59100000000 0 0 29000000 0 75.4 0 0 0 0
0 0 0 0 0 0
'NONE'
SOIL LAYERS
1
$layer
0 80
2 7
$props
$props
GENERATED LOAD-SETTLEMENT CURVES
0
GENERATED TORQUE-ROTATION CURVES
0
USER LOAD-SETTLEMENT CURVES
1
1 3
-50000 -0.5
0 0
50000 0.5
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
SOIL MOVEMENT PROFILE
2
0 $movement 0
400 $deep 0
SECTIONS
}
