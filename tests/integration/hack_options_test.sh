#!/usr/bin/env bash
# The description that the daemon's settings app reads, held against the
# program, as the daemon's conventions ask: every option the app can put on
# the command line is one the program takes (it runs and draws with it, and
# ends by the daemon's SIGTERM); each non-default choice changes the run as
# the headless trace shows, and each default leaves it as the settings file
# has it. The daemon's standard options are taken too.
#
#   hack_options_test.sh KORVELLA KORVELLA_RENDER COLOURS_TOOL XML
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

korvella=$1
render=$2
colours=$3
xml=$4
need xmllint xwd

xmllint --noout "$xml" || fail "$xml is not well-formed"
xpath() { xmllint --xpath "$1" "$xml"; }

# What the app can pass: arg-set and arg-unset as written, and each number's
# arg at its low end, its default and its high end.
choices=()
defaults=()
while IFS= read -r line; do
  [ -n "$line" ] && choices+=("$line")
done < <(xpath '//@arg-set | //@arg-unset' | sed -n 's/^ *arg-[a-z]*="\(.*\)"$/\1/p')
numbers=$(xpath 'count(//number)')
for ((i = 1; i <= numbers; i++)); do
  arg=$(xpath "string((//number)[$i]/@arg)")
  [[ "$arg" == *%* ]] || fail "number $i has no % in its arg '$arg'"
  for end in low high; do
    choices+=("${arg/\%/$(xpath "string((//number)[$i]/@$end)")}")
  done
  defaults+=("${arg/\%/$(xpath "string((//number)[$i]/@default)")}")
done
[ ${#choices[@]} -ge 4 ] || fail "the description offers only ${#choices[@]} choices: ${choices[*]}"
echo "choices: ${choices[*]}; defaults: ${defaults[*]}"

scratch=$(make_scratch)
mkdir -p "$scratch/config"

# The headless trace's first line: the settings and what they choose.
start_line() {
  # shellcheck disable=SC2086 # a choice is split into its words, as the app's command line is
  "$render" --size 64x48 --frames 1 --config "$scratch/config" --trace - $1 | head -n1 |
    sed 's/"terrain".*//'
}
baseline=$(start_line "") || fail "korvella-render does not run"
for choice in "${choices[@]}"; do
  [ "$choice" = --fps ] && continue  # the rate text, not a setting
  line=$(start_line "$choice") || fail "korvella-render refuses '$choice'"
  [ "$line" != "$baseline" ] || fail "'$choice' does not change the run: $line"
done
for choice in "${defaults[@]}"; do
  [ "$(start_line "$choice")" = "$baseline" ] || fail "the default '$choice' is not the settings file's default"
done
# A menu's options choose different levels, the one without an argument the file's.
for ((i = 1; i <= $(xpath 'count(//select)'); i++)); do
  seen=$(for ((k = 1; k <= $(xpath "count((//select)[$i]/option)"); k++)); do
    start_line "$(xpath "string((//select)[$i]/option[$k]/@arg-set)")"
  done | sort | uniq -d)
  [ -z "$seen" ] || fail "two options of menu $i choose the same: $seen"
done

# The real program under the daemon's kind of start, with each choice and
# with the daemon's standard options.
start_xvfb "$scratch" 320x240
runs=("${choices[@]}" "${defaults[@]}" "-fps -delay 20000 -visual default -install -window")
for choice in "${runs[@]}"; do
  # shellcheck disable=SC2086
  XDG_CONFIG_HOME="$scratch/config" "$korvella" --root $choice 2>"$scratch/stderr" &
  pid=$!
  cleanup_pids+=("$pid")
  drawn() {
    alive "$pid" || return 0
    local stats
    stats=$(xwd -root -silent | "$colours") || return 1
    [ "$(coloured_of "$stats")" -ge 5 ]
  }
  wait_until 120 drawn || fail "nothing drawn with '$choice' within 120 s"
  alive "$pid" || fail "korvella ended with '$choice': $(cat "$scratch/stderr")"
  kill -TERM "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" -eq 143 ] || fail "with '$choice' korvella ended with status $status, not by SIGTERM: $(cat "$scratch/stderr")"
  [ ! -s "$scratch/stderr" ] || fail "with '$choice' korvella said: $(cat "$scratch/stderr")"
  [ ! -e "$scratch/config/korvella" ] || fail "'$choice' wrote the settings file"
  echo "ok: $choice"
done
echo "PASS"
