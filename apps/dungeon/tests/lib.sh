# Shared by the scripts that run the built game: sourced after setting game=$1 and scratch=$2.
# A fresh scratch folder for the run.
rm -rf "$scratch"
mkdir -p "$scratch"

# fail REASON: the reason, the end of the run's log and its output, then exit 1.
fail() {
  echo "FAILED: $1"
  tail -40 "$scratch/err"
  cat "$scratch/out"
  exit 1
}

# help_lists OPTION: the game's --help names the option.
help_lists() {
  "$game" --help >"$scratch/help" || fail "--help"
  grep -q -- "$1" "$scratch/help" || fail "--help does not list $1"
}
