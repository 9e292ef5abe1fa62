#!/usr/bin/env bash
# Measures what the cap iteration costs where piles move with their soil:
# the CPU seconds of a 10 x 10 fixed group in dry stiff clay moving 10 in
# against the same group in soft clay moving 1 in (both complete), with
# nothing else on the cap and under 5 kips sideways per pile, and of
# a group past its capacity in moving soil, with how its iterations split
# between the plain iteration and the safeguarded one (from the run log's
# END OF STEP lines), which shows what giving up costs over the plain
# iteration's own ending; and the near-uniform twins of the loaded groups
# (the profile's deep point moving 1 + 1e-4 and 1 + 1e-3 times as far),
# the same problem to an engineer (measured: 0.6 s, as the uniform group,
# since every movement carries the cap; 4.6 s before that, and 291 s before
# the piles were solved against their soil).
#   usage: bench/compare_moving_soil_groups.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name, side, soil, movement, vertical and sideways load per pile (lb),
# movement at the profile's deep point
runs=(
  "soft_10x10_1in_unloaded 10 soft 1 0 0 1"
  "dry_10x10_10in_unloaded 10 dry 10 0 0 10"
  "soft_10x10_1in 10 soft 1 0 5000 1"
  "dry_10x10_10in 10 dry 10 0 5000 10"
  "soft_5x5_past_capacity 5 soft 1 80000 5000 1"
  "dry_5x5_past_capacity 5 dry 10 80000 5000 10"
  "soft_10x10_1in_deep_1e-4 10 soft 1 0 5000 1.0001"
  "dry_10x10_10in_deep_1e-4 10 dry 10 0 5000 10.001"
  "dry_10x10_10in_deep_1e-3 10 dry 10 0 5000 10.01"
)
printf '%-26s %9s %-44s %9s %9s\n' run "cpu s" outcome plain safeguarded
for r in "${runs[@]}"; do
  read -r name side soil movement down sideways deep <<<"$r"
  bash "$root/bench/write_moving_group_deck.sh" "$side" "$soil" "$movement" "$down" "$sideways" "$deep" >"$work/$name.inp"
  /usr/bin/time -f "%U %S" -o "$work/$name.time" "$build/pilecap-run" --threads 1 --quiet "$work/$name.inp" \
    "$work/$name-run" >"$work/$name.out" 2>&1 || true
  cpu=$(tail -1 "$work/$name.time" | awk '{printf "%.2f", $1 + $2}')
  outcome=$(grep -m1 '^load case' "$work/$name.out" | sed 's/^[^:]*: //' | cut -c1-44)
  # Iterations of the plain attempts (those the safeguarded iteration
  # retried, and those it never met) and of the safeguarded retries.
  read -r plain guarded < <(awk '
    /END OF STEP/ {
      n = $6
      if (retry) { guarded += n; retry = 0 } else if ($0 ~ /RETRIED/) { plain += n; retry = 1 } else { plain += n }
    }
    END { print plain + 0, guarded + 0 }' "$work/$name-run/$name.log.txt")
  printf '%-26s %9s %-44s %9s %9s\n' "$name" "$cpu" "$outcome" "$plain" "$guarded"
done
