#!/usr/bin/env bash
# CPU time of whole runs of the flexible-cap example (examples/flexible_cap.inp)
# with its plate meshed long one way and the other: 201 x 6 elements (201
# along the cap's length) and 6 x 201 (or the pair given in MESHES), ROUNDS
# runs each, taking turns so that a busy machine slows both alike. Prints the
# best user + system CPU time of each mesh, their ratio, whether both runs
# completed and the largest difference between their pile-top reactions
# (the summary's table in global axes) against the largest reaction. The
# frontal solver takes the elements across the short side of either mesh,
# so the ratio should stay near 1 (at most 1.5).
#   usage: bench/compare_plate_turned_meshes.sh BUILD [ROUNDS] [MESHES]
#   e.g.:  bench/compare_plate_turned_meshes.sh build 3 "201x6 6x201"
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
rounds="${2:-3}"
meshes="${3:-201x6 6x201}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

example_line="0 0 6 6 3.6E6 0.2"
declare -A best=() outcome=()
for round in $(seq 1 "$rounds"); do
  for mesh in $meshes; do
    d1="${mesh%x*}"
    d2="${mesh#*x}"
    deck="$work/plate_$mesh.inp"
    sed "s/^$example_line\$/0 0 $d1 $d2 3.6E6 0.2/" "$root/examples/flexible_cap.inp" > "$deck"
    grep -q "^0 0 $d1 $d2 3.6E6 0.2\$" "$deck" || { echo "the example's plate line has changed" >&2; exit 1; }
    out="$work/out_$mesh"
    rm -rf "$out"
    mkdir -p "$out"
    /usr/bin/time -f "%U %S" -o "$work/time.txt" "$build/pilecap-run" --quiet "$deck" "$out" > /dev/null \
      && outcome[$mesh]="completed" || outcome[$mesh]="did not complete"
    read -r user system < "$work/time.txt"
    cpu="$(echo "$user + $system" | bc -l)"
    if [ -z "${best[$mesh]:-}" ] || [ "$(echo "$cpu < ${best[$mesh]}" | bc -l)" = 1 ]; then
      best[$mesh]="$cpu"
    fi
  done
done

# The pile-top reactions of a run in global axes (the summary's first table
# of them): the six numbers after the pile number, pile by pile.
reactions() {
  awk '/PILE TOP REACTIONS/ && !seen {table = 1; seen = 1; next} table && /MINIMUM/ {table = 0}
       table && NF == 7 && $1 ~ /^[0-9]+$/ { for (k = 2; k <= 7; ++k) print $k }' "$1"/*.summary.txt
}

first=""
for mesh in $meshes; do
  echo "plate $mesh: ${best[$mesh]} s CPU, ${outcome[$mesh]}"
  [ -z "$first" ] && first="$mesh"
done
for mesh in $meshes; do
  [ "$mesh" = "$first" ] && continue
  ratio="$(printf "%.2f" "$(echo "${best[$first]} / ${best[$mesh]}" | bc -l)")"
  difference="$(paste <(reactions "$work/out_$first") <(reactions "$work/out_$mesh") | awk '
    { d = $1 - $2; if (d < 0) d = -d; if (d > worst) worst = d
      for (k = 1; k <= 2; ++k) { a = $k; if (a < 0) a = -a; if (a > largest) largest = a } }
    END { if (NR == 0) print "no reactions to compare"; else printf "%.3g of the largest reaction", worst / largest }')"
  echo "$first over $mesh: CPU ratio $ratio; pile-top reactions differ by $difference"
done
