#!/usr/bin/env bash
# The engine's files are compiled eight to a unit (CMakeLists.txt): within a
# unit their unnamed namespaces are one. Two files of a unit that define a
# constant, a type or a routine of one signature under one name fail to
# compile; two routines of one name and different signatures compile, and a
# call in the later file could take the earlier file's routine by a better
# overload without a word. This check names every routine that two files of
# one unit define under one name in one namespace, one of them unnamed,
# whatever the signatures: such a file goes to the list of files compiled
# on their own (PILECAP_CORE_OWN_UNITS), or a name is changed. It reads the
# units CMake wrote for a configured build.
#   usage: tools/check_unity_names.sh BUILD_DIR
# Exits 1 and names every such routine; 0 where there is none.
set -euo pipefail
build=${1:?usage: tools/check_unity_names.sh BUILD_DIR}
units=("$build"/CMakeFiles/pilecap_core.dir/Unity/unity_*_cxx.cxx)
if [ ! -f "${units[0]}" ]; then
  echo "no units of the engine in $build (configure it first)"
  exit 1
fi

# The routines the files of a unit define at the top of their namespaces,
# one line each: the namespace and name, "anon" for an unnamed namespace's
# (else "named"), and the file. The files are laid out by the formatter: a
# namespace's body starts at column 0, and its end is marked
# "}  // namespace". One pass of awk over the unit's files.
routines() {
  awk '
    FNR == 1 { named = ""; anon = 0; file = FILENAME; sub(/.*\/src\//, "", file) }
    /^namespace [A-Za-z_:]+ \{/ { named = $2; next }
    /^namespace \{/ { anon = 1; next }
    /^}  \/\/ namespace$/ { anon = 0; next }
    /^}  \/\/ namespace [A-Za-z_:]+/ { named = ""; next }
    /^[ \t\/#}]/ || /^$/ { next }
    /^(namespace|struct|class|enum|union|using|typedef|static_assert|template|extern|friend)[ <(]/ { next }
    {
      paren = index($0, "("); equals = index($0, "=")
      if (paren == 0 || (equals > 0 && equals < paren) || $0 ~ /operator/) next
      head = substr($0, 1, paren - 1)
      if (match(head, /[A-Za-z_][A-Za-z0-9_]*$/)) {
        print named "::" substr(head, RSTART, RLENGTH), (anon ? "anon" : "named"), file
      }
    }
  ' "$@" | sort -u
}

bad=0
for unit in "${units[@]}"; do
  # A name two files of the unit define in one namespace, one of them in
  # an unnamed namespace.
  mapfile -t files < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$unit")
  clashes=$(routines "${files[@]}" | awk '
    { key = $1 " " $3; if (!(key in seen)) { seen[key] = 1; files[$1] = files[$1] " " $3; ++n[$1] } }
    $2 == "anon" { anon[$1] = 1 }
    END { for (r in n) if (n[r] > 1 && anon[r]) print r ":" files[r] }')
  if [ -n "$clashes" ]; then
    echo "$(basename "$unit"): routines of one name in two files of the unit:"
    echo "$clashes" | sed 's/^/  /'
    bad=1
  fi
done
exit $bad
