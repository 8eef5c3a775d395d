# Sourced by the autoplay scripts: copies GAME (the program, the libraries it loads from its build
# and the assets it reads: ASSETS, by default the assets folder of the source tree the build was
# configured from) into DIR and sets frozen_game, frozen_lib and frozen_assets to the copy. Each
# run is a new process that would otherwise load whatever the build folder and the source tree
# hold when it starts, so a rebuild or a merge there during the runs would mix two builds.
# usage: . scripts/freeze_game.sh; freeze_game GAME DIR || exit 1
freeze_game() {
  fg_game=$1 fg_dir=$2
  fg_build=$(cd "$(dirname "$fg_game")/.." && pwd) || return 1
  fg_assets=${ASSETS:-$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$fg_build/CMakeCache.txt" 2>/dev/null)/assets}
  if [ ! -d "$fg_assets" ]; then
    echo "$(basename "$0"): no assets folder at $fg_assets (give ASSETS=DIR)" >&2
    return 1
  fi
  mkdir -p "$fg_dir/lib" || return 1
  cp "$fg_game" "$fg_dir/" || return 1
  cp -R "$fg_assets" "$fg_dir/assets" || return 1
  # The libraries the program finds in its build (not the system's).
  ldd "$fg_game" 2>/dev/null | awk -v b="$fg_build" 'index($3, b) == 1 { print $3 }' | while read -r fg_lib; do
    cp "$fg_lib" "$fg_dir/lib/" || exit 1
  done || return 1
  frozen_game="$fg_dir/$(basename "$fg_game")"
  frozen_lib="$fg_dir/lib"
  frozen_assets="$fg_dir/assets"
}
