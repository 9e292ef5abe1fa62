#!/usr/bin/env bash
# Writes to standard output the deck of an N x N group (N 2 or 3) of pinned
# 24 in pipe piles 40 ft long, 6 ft apart, battered 10 degrees outward (the
# corner piles along their diagonal, the side piles away from the middle, the
# middle pile of a 3 x 3 vertical), in one layer of sand or soft clay whose
# soil moves uniformly by MOVEMENT inches along Y, under a vertical load per
# pile of DOWN lb and a sideways load per pile of SIDEWAYS lb along Y; the
# piles stand on load-settlement lines of 1e5 lb/in reaching 0.5 in. One
# case, a quarter of the load a step.
#   usage: bench/write_battered_group_deck.sh N sand|soft MOVEMENT [DOWN [SIDEWAYS]]
set -euo pipefail
n="$1" soil="$2" movement="$3" down="${4:-0}" sideways="${5:-0}"
case "$soil" in
  sand) layer="1 4"; props="60 0 35 0 0 0 0" ;;
  soft) layer="1 1"; props="50 500 0 0 0 0.01 0.5" ;;
  *) echo "usage: $0 2|3 sand|soft MOVEMENT [DOWN [SIDEWAYS]]" >&2; exit 2 ;;
esac
case "$n" in
  2 | 3) ;;
  *) echo "usage: $0 2|3 sand|soft MOVEMENT [DOWN [SIDEWAYS]]" >&2; exit 2 ;;
esac
piles=$((n * n))
source "$(dirname "$0")/moving_group_deck_parts.sh"
# The lean in plan (ALPHA) of the pile at signs (sy, sz) of its head's Y and
# Z: 0 leans toward +Y, 90 toward +Z, 180 toward -Y, 270 toward -Z.
alpha() {
  case "$1 $2" in
    "1 1") echo 45 ;; "1 0") echo 0 ;; "1 -1") echo -45 ;;
    "0 1") echo 90 ;; "0 -1") echo 270 ;;
    "-1 1") echo 135 ;; "-1 0") echo 180 ;; "-1 -1") echo -135 ;;
  esac
}
sign() { if (($1 > 0)); then echo 1; elif (($1 < 0)); then echo -1; else echo 0; fi; }
{
  moving_group_deck_head "PINNED $n X $n BATTERED OUTWARD IN MOVING SOIL" \
    "BENCHMARK DECK: $soil, SOIL MOVING $movement IN" "$piles" "$down" "$sideways"
  for i in $(seq 0 $((n - 1))); do
    for j in $(seq 0 $((n - 1))); do
      y=$((6 * i - 3 * (n - 1))) z=$((6 * j - 3 * (n - 1)))
      sy=$(sign "$y") sz=$(sign "$z")
      if ((sy == 0 && sz == 0)); then a=0 beta=90; else a=$(alpha "$sy" "$sz") beta=80; fi
      echo "1 1 1 0 1 1 0 0 0 0"
      echo "0 0 1 1 1 1 1"
      echo "0 $y $z $a $beta 0 0"
    done
  done
  moving_group_deck_tail "$layer" "$props" "$movement" "$movement"
}
