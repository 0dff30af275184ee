#!/usr/bin/env bash
# check_catalogue_test.sh CHECK FIXTURES: check-catalogue passes a catalogue that matches its
# sources and fails, naming the text, on one with a text left untranslated or kept after its
# source is gone.
set -uo pipefail
check=$1 dir=$2
failed=0
expect() {  # want-status want-text args...
  local want=$1 text=$2
  shift 2
  local out status
  out=$("$check" "$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || ! grep -qF -- "$text" <<<"$out"; then
    echo "FAIL: check-catalogue $* -> status $status (wanted $want), output:"
    echo "$out"
    failed=1
  fi
}
expect 0 "every marked text has its English" "$dir/en.po" "$dir/complete.cpp"
expect 1 "Пауза" "$dir/en.po" "$dir/complete.cpp" "$dir/untranslated.cpp"
expect 1 "Вы действительно хотите выйти из игры?" "$dir/en.po" "$dir/music_only.cpp"
exit $failed
