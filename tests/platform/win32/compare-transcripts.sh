#!/usr/bin/env bash
# Plays each gesture script twice on a fresh copy of the same starting repository, once plainly and once
# with the given options (the add-in in another process: --addin-process "timeout 120 wine …/orvex_addin_host.exe"),
# and compares the exit codes and the transcripts line for line, line ends aside. Prints one line per script
# and, for a difference, the first line that differs (<none> past the end); the exit code is the number of
# scripts that differ.
# Usage: compare-transcripts.sh ORVEX FIXTURE WORK_DIR SCRIPT... -- OPTION...
#   ORVEX     the Linux program
#   FIXTURE   the repository every run starts from (what `orvex repo import` reads)
#   WORK_DIR  a folder of its own (emptied first)
#   ORVEX_COMPARE_TIMEOUT  seconds per run (default 300)
set -uo pipefail
if [ $# -lt 4 ]; then
  echo "usage: compare-transcripts.sh ORVEX FIXTURE WORK_DIR SCRIPT... -- OPTION..." >&2
  exit 2
fi
orvex=$1 fixture=$2 work=$3
shift 3
scripts=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  scripts+=("$1")
  shift
done
[ $# -gt 0 ] && shift
options=("$@")
limit=${ORVEX_COMPARE_TIMEOUT:-300}

rm -rf "$work"
mkdir -p "$work"
if ! "$orvex" repo import "$fixture" "$work/start.qeax" >"$work/import.log" 2>&1; then
  echo "FAILED: the starting repository could not be made from $fixture: $(cat "$work/import.log")"
  exit 1
fi

# Plays a script on a fresh copy (always the same file name, so that paths compare too); the transcript
# without carriage returns in $work/NAME.out, standard error in NAME.err, the exit code in NAME.code.
play() {
  local name=$1 script=$2
  shift 2
  cp "$work/start.qeax" "$work/copia.qeax"
  local rc=0
  timeout "$limit" "$orvex" run "$@" "$work/copia.qeax" "$script" >"$work/$name.raw" 2>"$work/$name.err" || rc=$?
  tr -d '\r' <"$work/$name.raw" >"$work/$name.out"
  echo "$rc" >"$work/$name.code"
}

# Line N of a file, or <none> past its end.
lineOf() {
  awk -v n="$2" 'NR == n { print; found = 1; exit } END { if (!found) print "<none>" }' "$1"
}

differ=0
for script in "${scripts[@]}"; do
  base=$(basename "$script" .orvexs)
  play "$base.plain" "$script"
  play "$base.other" "$script" "${options[@]}"
  plain_code=$(cat "$work/$base.plain.code") other_code=$(cat "$work/$base.other.code")
  lines=$(wc -l <"$work/$base.plain.out")
  # The first line that differs, with its number (a missing line shows as <none>).
  first=$(awk 'NR == FNR { a[FNR] = $0; n = FNR; next }
               { m = FNR; if (!(FNR in a) || a[FNR] != $0) { print FNR; found = 1; exit } }
               END { if (!found && n > m) print m + 1 }' "$work/$base.plain.out" "$work/$base.other.out")
  if [ -z "$first" ] && [ "$plain_code" = "$other_code" ] && [ "$lines" -gt 0 ]; then
    echo "same: $base ($lines lines, exit $plain_code)"
    continue
  fi
  differ=$((differ + 1))
  if [ "$lines" -eq 0 ]; then
    echo "DIFFERENT: $base: the plain run wrote no transcript (exit $plain_code):" \
      "$(head -c 400 "$work/$base.plain.err")"
  elif [ -n "$first" ]; then
    echo "DIFFERENT: $base, line $first:"
    echo "  plain: $(lineOf "$work/$base.plain.out" "$first")"
    echo "  other: $(lineOf "$work/$base.other.out" "$first")"
  else
    echo "DIFFERENT: $base: exit $plain_code plainly, $other_code with ${options[*]}"
  fi
  if [ -s "$work/$base.other.err" ]; then
    echo "  its standard error: $(head -c 800 "$work/$base.other.err")"
  fi
done
exit "$differ"
