#!/bin/sh
# language_setting.sh RUN_REPLAY GAME SCRIPT OUT RUSSIAN ENGLISH
# A Language= line in the settings file against the desktop's locale: the game runs SCRIPT (its
# first screen, captured as "menu") with a settings file holding the line, under a locale, and
# the capture must be byte for byte the Russian one (RUSSIAN) or the English one (ENGLISH) the
# plain runs made. The save the game makes on leaving must keep the player's line.
set -u
run_replay=$1 game=$2 script=$3 out=$4 russian=$5 english=$6
failed=0
check() {  # <Language= value> <locale> <russian|english>
  dir=$out/${1:-empty}-$2
  rm -rf "$dir"
  mkdir -p "$dir/config/gobblegate"
  settings=$dir/config/gobblegate/settings.ini
  printf '# mine\nLanguage=%s\n' "$1" >"$settings"
  XDG_CONFIG_HOME=$dir/config REPLAY_LOCALE=$2 "$run_replay" "$game" "$script" "$dir/run" \
    >"$dir/output.txt" 2>&1
  code=$?
  case $3 in
    russian) expected=$russian ;;
    *) expected=$english ;;
  esac
  if [ "$code" -eq 0 ] && cmp -s "$dir/run/menu.png" "$expected"; then
    echo "Language=$1 under $2: $3"
  else
    echo "Language=$1 under $2: exit $code, expected the $3 screen ($expected)"
    failed=1
  fi
  if ! grep -q '^fullscreen=' "$settings" || ! grep -qx "Language=$1" "$settings"; then
    echo "  the save lost the player's Language=$1 line:"
    sed 's/^/    /' "$settings"
    failed=1
  fi
}
check ru en_US.UTF-8 russian
check en C english
check en ru_RU.UTF-8 english
check English ru_RU.UTF-8 english
# An empty value, or one the game does not know, follows the desktop.
check '' ru_RU.UTF-8 russian
check '' en_US.UTF-8 english
check de en_US.UTF-8 english
check de C russian
exit $failed
