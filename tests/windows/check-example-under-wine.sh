#!/usr/bin/env bash
# Unzips the Windows .zip into a folder of its own, runs its
# examples\run-example.cmd under wine on each shipped example, as a Windows
# user would from that folder, and checks that it writes the same files,
# byte for byte, as examples/run-example.sh writes on Linux; and that its
# serigen.ps1, made at build time by serigen built for the build machine,
# is what serigen.exe prints.
#   bash tests/windows/check-example-under-wine.sh build/mingw/serigen-<version>-win64.zip
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d)
kept=()
clean_up() {
  WINEPREFIX="$work/wine" "$wineserver" -k > /dev/null 2>&1 || true
  WINEPREFIX="$work/wine" "$wineserver" -w > /dev/null 2>&1 || true
  rm -rf "$work" "${kept[@]}"
}
trap clean_up EXIT
mkdir "$work/serigen"
(cd "$work/serigen" && cmake -E tar xf "$zip")
export WINEPREFIX="$work/wine" WINEDEBUG=-all
# The first run in a new prefix makes it and says so.
"$wine" cmd /c ver > /dev/null 2>&1

(cd "$work/serigen" && "$wine" serigen.exe --completions powershell < /dev/null) | cmp - "$work/serigen/serigen.ps1"
echo "serigen.ps1 in the .zip: what serigen.exe --completions powershell prints"

# The folder the last line of an example run names: "... is kept: DIR (remove ...".
kept_directory() { sed -n 's/^== the working directory is kept: \(.*\) (remove it with.*$/\1/p' | tr -d '\r'; }

for example in gr10k_monthly.answers gr10k_monthly.toml; do
  status=0
  (cd "$work/serigen" && "$wine" cmd /c "examples\\run-example.cmd examples\\$example" < /dev/null > "$work/windows.out" 2>&1) ||
    status=$?
  windows=$("$wine" winepath -u "$(kept_directory < "$work/windows.out")" 2> /dev/null)
  [ "$status" = 0 ] && [ -d "$windows/event" ] || {
    cat "$work/windows.out"
    echo "run-example.cmd $example under wine: exit status $status, no working directory"
    exit 1
  }
  bash "$root/examples/run-example.sh" "$root/examples/$example" > "$work/linux.out" 2>&1
  linux=$(kept_directory < "$work/linux.out")
  kept+=("$linux")
  diff -r "$linux" "$windows"
  echo "run-example.cmd $example under wine: the same files as run-example.sh on Linux ($(cd "$linux" && find . -type f | wc -l) files)"
done

# A reader that goes away (head) ends serigen.exe as a closed pipe ends
# serigen on Linux: a mode that only prints quietly (status 2 there, for
# want of a signal), a run that writes files with its one line and status 2.
series=(--designation=na --events=2000 --months=1 "--start=2010 01 01 00" --report-step=1 --snow=n --disaggregate=n
  --evaporation=n --reservoir-inflow=n --wetland=n --diversions=n --lake-evaporation=n --ice=n --basin=gr10k)
for mode in --missing --yes; do
  rm -rf "$work/piped" && mkdir -p "$work/piped/event"
  status=$(cd "$work/piped" && set +e +o pipefail &&
    "$wine" "$work/serigen/serigen.exe" "${series[@]}" "$mode" < /dev/null 2> "$work/piped.err" | head -n 1 > /dev/null &&
    echo "${PIPESTATUS[0]}")
  said=$(tr -d '\r' < "$work/piped.err")
  expected=""
  [ "$mode" = --yes ] && expected="serigen: write error (unit 6, file console output): Broken pipe"
  [ "$status" = 2 ] && [ "$said" = "$expected" ] || {
    echo "serigen.exe $mode into a closed pipe: status $status, said \"$said\"; expected status 2, \"$expected\""
    exit 1
  }
done
echo "serigen.exe into a closed pipe: --missing ends quietly, a run that writes says so"
