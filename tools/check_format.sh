#!/usr/bin/env bash
# The house formatter's layout (.clang-format) of the C and C++ files a
# change touches: those that differ from the merge base with main, or, on
# main itself, from the previous commit. Where git cannot name such a base (a
# shallow clone that holds neither, a tree outside git) every C and C++ file
# is checked, as every one is formatted. Exits 1 and names each file the
# formatter would change.
#   tools/check_format.sh [BASE]   (a commit to compare with instead)
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "format: clang-format is not installed"; exit 1; }
pattern='\.(c|h|cpp|hpp)$'

base="${1:-}"
if [ -z "$base" ] && git rev-parse --git-dir >/dev/null 2>&1; then
  for main in origin/main main; do
    if git rev-parse -q --verify "$main^{commit}" >/dev/null; then
      base=$(git merge-base HEAD "$main" 2>/dev/null || true)
      break
    fi
  done
  # On main itself the change is the last commit.
  if [ -n "$base" ] && [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse -q --verify "HEAD~1^{commit}" 2>/dev/null || true)
  fi
fi

files=()
if [ -n "$base" ]; then
  while IFS= read -r file; do
    [ -f "$file" ] && files+=("$file")
  done < <(git diff --name-only --diff-filter=ACMR "$base" -- | grep -E "$pattern" || true)
  what="changed since ${base:0:12}"
elif git rev-parse --git-dir >/dev/null 2>&1; then
  while IFS= read -r file; do files+=("$file"); done < <(git ls-files | grep -E "$pattern" || true)
  what="all (no base to compare with)"
else
  while IFS= read -r file; do files+=("$file"); done < <(find src include tools tests bench -type f | grep -E "$pattern" | sort)
  what="all (not a git tree)"
fi

# The files are checked on every processor, eight to a formatter (a change
# that touches every test file checked one a process took most of CI's
# format stage); each file the formatter would change is named.
bad=""
# shellcheck disable=SC2016  # the inner shell expands its own arguments
[ ${#files[@]} -eq 0 ] || bad=$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 8 -P "$(nproc)" sh -c '
  for file; do
    clang-format --dry-run --Werror "$file" >/dev/null 2>&1 ||
      echo "format: $file is not laid out as .clang-format says (clang-format -i $file)"
  done' sh)
if [ -n "$bad" ]; then
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} C/C++ files checked, $what"
