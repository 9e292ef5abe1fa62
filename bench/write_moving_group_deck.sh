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
source "$(dirname "$0")/moving_group_deck_parts.sh"
{
  moving_group_deck_head "GROUP OF $piles PILES IN MOVING CLAY" \
    "BENCHMARK DECK: $n X $n FIXED PILES, SOIL MOVING $movement IN" "$piles" "$down" "$sideways"
  for i in $(seq 0 $((n - 1))); do
    for j in $(seq 0 $((n - 1))); do
      echo "2 2 1 0 1 1 0 0 0 0"
      echo "0 0 1 1 1 1 1"
      echo "0 $((6 * i - 3 * (n - 1))) $((6 * j - 3 * (n - 1))) 0 90 0 0"
    done
  done
  moving_group_deck_tail "$layer" "$props" "$movement" "$deep"
}
