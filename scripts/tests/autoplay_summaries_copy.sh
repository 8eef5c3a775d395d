#!/bin/sh
# The autoplay summaries play the build as it was when they started: a stand-in game whose first
# run changes its source tree's assets (as a merge during the runs would) gives the same line in
# every run, read from the assets it was started with.
# usage: autoplay_summaries_copy.sh SUMMARIES_SCRIPT
set -u
script=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/source/assets" "$tree/build/bin"
echo before >"$tree/source/assets/marker"
echo "CMAKE_HOME_DIRECTORY:INTERNAL=$tree/source" >"$tree/build/CMakeCache.txt"
# The stand-in reads its assets from --assets, else from the source tree, as the game does.
cat >"$tree/build/bin/dungeon" <<GAME
#!/bin/sh
assets=$tree/source/assets
while [ \$# -gt 0 ]; do
  if [ "\$1" = --assets ]; then assets=\$2; fi
  shift
done
echo "assets: \$(cat "\$assets/marker")"
echo after >"$tree/source/assets/marker"
GAME
chmod +x "$tree/build/bin/dungeon"
sh "$script" "$tree/build/bin/dungeon" "$tree/out" 1 floors 2>"$tree/errors" || {
  cat "$tree/errors"
  exit 1
}
runs=$(ls "$tree/out" | wc -l)
if [ "$runs" -ne 48 ]; then
  echo "expected 48 summaries, got $runs"
  exit 1
fi
for f in "$tree/out"/*; do
  if [ "$(head -n 1 "$f")" != "assets: before" ]; then
    echo "$(basename "$f") played another build's assets: $(head -n 1 "$f")"
    exit 1
  fi
done
echo "48 summaries, all of the build as it was at the start"
