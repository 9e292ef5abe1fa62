#!/usr/bin/env bash
# Measures what battered groups in uniformly moving soil cost: the CPU
# seconds (user + system, one thread) of a pinned 2 x 2 group battered 10
# degrees outward in sand and a pinned 3 x 3 one in soft clay, the soil
# moving 0.01, 0.1, 1 and 10 in, with nothing on the cap, under a small
# head load (10 kips down and 1 kip sideways per pile) and under a larger
# one (40 kips down and 5 kips sideways per pile), with each run's
# outcome and its cap iterations split between the plain iteration and the
# safeguarded one (from the run log's END OF STEP lines). Run it on two
# builds to compare them. Measured (the instruction counts by callgrind):
# at 61dd38d the runs of 10 in take 4 steps of 7 to 9 iterations; since
# every movement carries the cap, the cap of piles battered apart is carried
# by the movement itself, and at 10 in the plain iteration from there
# balances at a state the answer rule refuses (outside the model's range:
# the 2 x 2 under 40 kips a pile with its cap turned 0.75 rad), stalls
# there, is retried by the safeguarded one and the step is cut back. At the
# same answer, the 2 x 2 in sand under 40 kips takes 197 iterations against
# 33, 20,812 pile solves against 1,752, 13.8e9 instructions against 0.47e9
# and 1.1 s against 0.07 s; the 3 x 3 in soft clay under 10 kips 179
# iterations against 30, 33,077 pile solves against 3,531 and 3.4 s against
# 0.35 s. The other runs take about as many iterations as before or fewer
# (the 3 x 3 of 0.01 in under 40 kips 18 against 16). The 3 x 3 of 10 in
# under 40 kips a pile ends short in bearing in both builds (at 65.62 %
# then, 62.50 % now; 7.6 s against 3.5 s). Since a plain attempt from such
# a carry that reaches a state outside the range is tried again uncarried
# (and such a state no longer tightens the pile closure), the bench takes
# 6.1 s against 24.3 s before and 8.2 s at 61dd38d on one machine, the
# 2 x 2 under 40 kips 35 iterations, every outcome as before but the 3 x 3
# of 10 in under 40 kips at 65.62 % again.
#   usage: bench/compare_battered_groups.sh [BUILD_DIR | PILECAP_RUN]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-$root/build}"
if [[ -d "$target" ]]; then run="$(cd "$target" && pwd)/pilecap-run"; else run="$target"; fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# group side, soil, and the load per pile (lb) down and sideways
groups=("2 sand" "3 soft")
loads=("0 0" "10000 1000" "40000 5000")
movements=(0.01 0.1 1 10)
printf '%-26s %9s %-44s %9s %9s\n' run "cpu s" outcome plain safeguarded
total=0
for g in "${groups[@]}"; do
  read -r side soil <<<"$g"
  for l in "${loads[@]}"; do
    read -r down sideways <<<"$l"
    for movement in "${movements[@]}"; do
      name="${side}x${side}_${soil}_${movement}in"
      [[ "$down" == 0 ]] || name="${name}_$((down / 1000))k"
      bash "$root/bench/write_battered_group_deck.sh" "$side" "$soil" "$movement" "$down" "$sideways" >"$work/$name.inp"
      /usr/bin/time -f "%U %S" -o "$work/$name.time" "$run" --threads 1 --quiet "$work/$name.inp" \
        "$work/$name-run" >"$work/$name.out" 2>&1 || true
      cpu=$(tail -1 "$work/$name.time" | awk '{printf "%.2f", $1 + $2}')
      total=$(awk -v a="$total" -v b="$cpu" 'BEGIN { printf "%.2f", a + b }')
      outcome=$({ grep -m1 "^load case" "$work/$name.out" || tail -1 "$work/$name.out"; } | sed "s/^[^:]*: //" | cut -c1-44)
      # Iterations of the plain attempts (those the safeguarded iteration
      # retried, and those it never met) and of the safeguarded retries.
      read -r plain guarded < <(awk '
        /END OF STEP/ {
          n = $6
          if (retry) { guarded += n; retry = 0 } else if ($0 ~ /RETRIED/) { plain += n; retry = 1 } else { plain += n }
        }
        END { print plain + 0, guarded + 0 }' "$work/$name-run/$name.log.txt" 2>/dev/null || echo "0 0")
      printf '%-26s %9s %-44s %9s %9s\n' "$name" "$cpu" "$outcome" "$plain" "$guarded"
    done
  done
done
printf '%-26s %9s\n' total "$total"
