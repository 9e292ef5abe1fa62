#!/usr/bin/env bash
# The folders of src/ form a ladder: a file may include headers of its own
# folder and of the folders below it, never of a folder above. The ladder is
# written once, here, lowest floor first; the README's Layout section says it
# in words. Exits 1 and names every include that climbs.
set -euo pipefail
cd "$(dirname "$0")/.."

LADDER=(base model input soil transfer pile group echo summary results capstiffness plate cap analysis run)

declare -A floor
for i in "${!LADDER[@]}"; do floor[${LADDER[$i]}]=$i; done

bad=0
for dir in src/*/; do
  name=$(basename "$dir")
  if [ -z "${floor[$name]+x}" ]; then
    echo "src/$name/ is not on the ladder (tools/check_layers.sh)"
    bad=1
  fi
done
# One pass of awk over every include (a process for each of some thousand
# includes took most of CI's layer stage): the floor of a file's folder
# against the floor of the folder it includes from.
climbs=$( (grep -nH -E '^#include "[a-z_]+/' src/*/* 2>/dev/null || true) |
  awk -v ladder="${LADDER[*]}" '
    BEGIN { n = split(ladder, names, " "); for (i = 1; i <= n; ++i) floor[names[i]] = i }
    {
      split($0, path, "/"); name = path[2]
      text = $0; sub(/^[^:]*:[0-9]+:/, "", text)
      target = text; sub(/^#include "/, "", target); sub(/\/.*/, "", target)
      if ((name in floor) && (target in floor) && floor[target] > floor[name]) {
        where = $0; sub(/:#include.*/, "", where)
        printf "%s: %s includes %s, a higher floor: %s\n", where, name, target, text
      }
    }')
if [ -n "$climbs" ]; then
  echo "$climbs"
  bad=1
fi
if [ "$bad" -ne 0 ]; then
  echo "Includes climb the ladder: ${LADDER[*]}"
  exit 1
fi
echo "layers: every include stays on its floor or goes down (${LADDER[*]})"
