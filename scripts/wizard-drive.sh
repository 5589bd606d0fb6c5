# shellcheck shell=bash disable=SC2034
# Functions that run the installer on a virtual X server and work its windows
# like a user, with xdotool: wait for a window, click its buttons, type keys,
# and keep pictures of the windows. The run script and the end-to-end tests
# source this file (bash).
#
# The installer writes a line to its setup log for each step of the wizard
# ("active page N", "done: 1"); the functions wait for those lines to know
# that a click has taken effect.

WD_LOG=/tmp/tavik/Setup.log
# The caption of the wizard, the progress window and the message boxes.
WD_CAPTION='Application Installer$'
# Where the buttons of the wizard's row sit, relative to the window: the
# wizard is 420 x 470 and its buttons are 75 pixels wide in steps of 85 from
# the right edge (Next, or Install on the last page; then Previous; then
# Cancel), in a row that ends 10 pixels above the bottom edge.
WD_BUTTON_Y=448
WD_NEXT_X=372
WD_CANCEL_X=202
# The distribution dialog's combo box and Ok button.
WD_DISTRO_COMBO=(175 115)
WD_DISTRO_OK=(177 222)
# The setup types of the sample medium, top to bottom, by their mnemonic
# keys (Typical, Complete, Compact, Custom), and where their radio buttons'
# labels sit: four rows, 65 pixels apart.
WD_SETUP_TYPE_KEYS=(t o m u)
WD_SETUP_TYPE_X=100
WD_SETUP_TYPE_Y=150
WD_SETUP_TYPE_STEP=65
# The Cancel button of the progress window (420 x 470, button centred).
WD_PROGRESS_CANCEL=(210 440)

WD_XVFB=""
WD_INSTALLER=""
# The window the last wait found.
WD_WINDOW=""
WD_PICTURES=""
WD_GRAB=""
WD_LOG_START=0
WD_STEP=0

wd_fail() {
  echo "FAILED: $*" >&2
  return 1
}

# Starts Xvfb on a free display and exports DISPLAY. $1: a folder for the
# server's output, which also holds the runtime folder of the Qt programs.
# The server never resets: by default it resets when its last client leaves,
# dropping what the clients left on it and any client still in its
# connection setup, and the driver's xdotool calls come and go while the
# installer connects.
wd_start_xvfb() {
  local work=$1
  # The server writes the display number it picked to descriptor 3.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.out" &
  WD_XVFB=$!
  local _
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { wd_fail "the X server did not start: $(cat "$work/xvfb.out")"; return 1; }
  export DISPLAY=":$(tr -d '\n' <"$work/display")"
  export QT_QPA_PLATFORM=xcb
  # Without one Qt programs make "runtime-<user>" in the temporary folder and
  # leave it there.
  if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    mkdir -m 700 "$work/runtime" && export XDG_RUNTIME_DIR="$work/runtime"
  fi
}

wd_stop_xvfb() {
  if [ -n "$WD_XVFB" ]; then
    kill "$WD_XVFB" 2>/dev/null || true
    wait "$WD_XVFB" 2>/dev/null || true
    WD_XVFB=""
  fi
}

# Where pictures go ($1, a folder; empty for none) and the program that
# takes them ($2).
wd_pictures() {
  WD_PICTURES=$1
  WD_GRAB=$2
  WD_STEP=0
  [ -z "$WD_PICTURES" ] || mkdir -p "$WD_PICTURES"
}

# Keeps a picture of window $1 as "<NN>-$2.png" in the pictures folder,
# after the window had time to paint.
wd_picture() {
  [ -n "$WD_PICTURES" ] || return 0
  sleep 0.7
  WD_STEP=$((WD_STEP + 1))
  local file
  file=$(printf '%s/%02d-%s.png' "$WD_PICTURES" "$WD_STEP" "$2")
  "$WD_GRAB" "$file" "$1" 2>/dev/null && [ -s "$file" ] || { wd_fail "no picture of $2"; return 1; }
}

# Notes how long the setup log is, so later waits look only at what the run
# writes from now on.
wd_mark_log() {
  WD_LOG_START=$( { [ -f "$WD_LOG" ] && wc -l <"$WD_LOG"; } || echo 0)
}

wd_installer_running() {
  [ -n "$WD_INSTALLER" ] && kill -0 "$WD_INSTALLER" 2>/dev/null
}

# The setup log since the mark (all of it, if it was started afresh).
wd_log() {
  [ -f "$WD_LOG" ] || return 0
  if [ "$(wc -l <"$WD_LOG")" -lt "$WD_LOG_START" ]; then
    cat "$WD_LOG"
  else
    tail -n +"$((WD_LOG_START + 1))" "$WD_LOG"
  fi
}

# Waits until the log since the mark holds a line matching the extended
# regular expression $1; at most $2 seconds (default 60).
wd_wait_log() {
  local pattern=$1 limit=${2:-60} _
  for _ in $(seq $((limit * 10))); do
    wd_log | grep -Eq -- "$pattern" && return 0
    wd_installer_running || { wd_fail "the installer ended while waiting for /$pattern/"; return 1; }
    sleep 0.1
  done
  wd_fail "no log line /$pattern/ within $limit seconds"
}

# Finds a visible window whose name matches $1 and that is not among the ids
# in $2 (blank-separated), and keeps its id in WD_WINDOW; waits at most $3
# seconds (default 60).
wd_wait_window() {
  local pattern=$1 known=" ${2:-} " limit=${3:-60} _ id
  for _ in $(seq $((limit * 5))); do
    for id in $(xdotool search --onlyvisible --name "$pattern" 2>/dev/null); do
      case "$known" in
        *" $id "*) ;;
        *) WD_WINDOW=$id; return 0 ;;
      esac
    done
    wd_installer_running || { wd_fail "the installer ended while waiting for a window /$pattern/"; return 1; }
    sleep 0.2
  done
  wd_fail "no window /$pattern/ within $limit seconds"
}

# Clicks the left button at $2,$3 inside window $1.
wd_click() {
  xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Gives window $1 the keyboard and types the keys that follow.
wd_keys() {
  local window=$1
  shift
  xdotool windowfocus --sync "$window" key --clearmodifiers "$@"
}

# Starts the installer $1 with its output in $2; its process id is kept.
# With WD_LOG_DIR set to a folder, the installer runs in a mount namespace of
# its own in which that folder is /tmp/tavik: its setup log is then
# WD_LOG_DIR/Setup.log, and no other installer run on the machine writes into
# it. Where namespaces are not allowed, the log stays the shared one.
# The installer gets every signal at its default action, as a command typed
# in a terminal does, although it runs in the background here (where it
# would inherit SIGINT and SIGQUIT ignored). WD_IGNORE_SIGNAL, a list such as
# HUP or HUP,INT, names signals it starts with ignored, as under nohup, or
# CHLD, as some parents pass it on.
# WD_WRAPPER, a program that runs its arguments, such as setsid (the
# installer then leads a process group of its own, as a command typed in a
# terminal does), goes before the installer; it is one word, a path with
# blanks kept whole. It must run the installer in its own place, so its
# process id stays the one kept.
# WD_CLOSE, a list of standard descriptors such as "0 2", names those the
# installer starts with closed; WD_BLOCK_SIGNAL, a list such as TERM, names
# signals it starts with blocked. These and the ignored signals are applied
# right before the installer, after every program on the way, which would
# change them first: the sh that mounts the log folder (dash on Debian)
# clears its signal mask when it starts mount, both that sh and unshare put
# SIGCHLD back to its default action, and the programs on the way report
# their own failures on the standard descriptors.
wd_start_installer() {
  local signals=(env --default-signal) wrapper=() inner=() start=(env) fd
  [ -z "${WD_WRAPPER:-}" ] || wrapper=("$WD_WRAPPER")
  for fd in ${WD_CLOSE:-}; do
    case "$fd" in
      0 | 1 | 2) ;;
      *) wd_fail "WD_CLOSE names no standard descriptor: $fd"; return 1 ;;
    esac
  done
  # shellcheck disable=SC2016
  [ -z "${WD_CLOSE:-}" ] ||
    inner+=(bash -c 'for fd in $1; do eval "exec $fd>&-"; done; shift; exec "$@"' bash "$WD_CLOSE")
  [ -z "${WD_IGNORE_SIGNAL:-}" ] || start+=("--ignore-signal=$WD_IGNORE_SIGNAL")
  [ -z "${WD_BLOCK_SIGNAL:-}" ] || start+=("--block-signal=$WD_BLOCK_SIGNAL")
  [ "${#start[@]}" = 1 ] || inner+=("${start[@]}")
  if [ -n "${WD_LOG_DIR:-}" ] && unshare --mount --propagation private true 2>/dev/null; then
    mkdir -p /tmp/tavik
    WD_LOG="$WD_LOG_DIR/Setup.log"
    WD_LOG_START=0
    # shellcheck disable=SC2016
    "${signals[@]}" "${wrapper[@]}" unshare --mount --propagation private \
      sh -c 'mount --bind "$1" /tmp/tavik && shift && exec "$@"' sh "$WD_LOG_DIR" "${inner[@]}" "$1" >"$2" 2>&1 &
  else
    "${signals[@]}" "${wrapper[@]}" "${inner[@]}" "$1" >"$2" 2>&1 &
  fi
  WD_INSTALLER=$!
}

# Starts the start-state probe $1 exactly as wd_start_installer starts the
# installer (the same WD_* settings), with its report in $2 and its output in
# $2.out, and waits for it to end with status 0.
wd_run_probe() {
  START_STATE_PROBE_REPORT=$2 wd_start_installer "$1" "$2.out" || return 1
  wd_wait_installer 30 || return 1
  [ "$WD_STATUS" = 0 ] || wd_fail "the probe ended with status $WD_STATUS: $(cat "$2.out")"
}

# Waits for the installer to end (at most $1 seconds, default 60) and keeps
# its exit status in WD_STATUS.
wd_wait_installer() {
  local limit=${1:-60} _
  for _ in $(seq $((limit * 10))); do
    wd_installer_running || break
    sleep 0.1
  done
  if wd_installer_running; then
    wd_fail "the installer did not end within $limit seconds"
    return 1
  fi
  WD_STATUS=0
  wait "$WD_INSTALLER" || WD_STATUS=$?
  WD_INSTALLER=""
}

# Waits until file $1 exists; at most $2 seconds, and only while the
# installer runs.
wd_wait_file() {
  local _
  for _ in $(seq $(($2 * 10))); do
    [ -e "$1" ] && return 0
    wd_installer_running || break
    sleep 0.1
  done
  [ -e "$1" ]
}

# The processes $@ and every process below them.
wd_process_tree() {
  local pid
  for pid; do
    echo "$pid"
    # shellcheck disable=SC2046
    wd_process_tree $(pgrep -P "$pid")
  done
}

# The mask named $2 (SigIgn, SigCgt, SigBlk) of process $1 in
# /proc/<pid>/status (of a thread, with $1 as <pid>/task/<tid>), as a
# number; 0 when it cannot be read.
wd_signal_mask() {
  local mask
  mask=$(sed -n "s/^$2:[[:space:]]*//p" "/proc/$1/status" 2>/dev/null)
  echo $((0x${mask:-0}))
}

# Stops the installer if it still runs: SIGTERM, and when it has not ended
# five seconds later SIGKILL, to it and to every process below it (the
# install child and the package commands), so that nothing of a failed run
# races the clean-up. They are stopped first, so none starts another while
# they are gathered.
wd_stop_installer() {
  if wd_installer_running; then
    kill "$WD_INSTALLER" 2>/dev/null || true
    local _ tree=""
    for _ in $(seq 50); do
      wd_installer_running || break
      sleep 0.1
    done
    if wd_installer_running; then
      for _ in 1 2 3; do
        tree=$(wd_process_tree "$WD_INSTALLER" | sort -u)
        # shellcheck disable=SC2086
        kill -STOP $tree 2>/dev/null
      done
      # shellcheck disable=SC2086
      kill -KILL $tree 2>/dev/null
    fi
    wait "$WD_INSTALLER" 2>/dev/null || true
  fi
  WD_INSTALLER=""
}

# Chooses the distribution in the distribution dialog by the first letter of
# its name ($1, such as D for Debian GNU or R for Red Hat) and presses Ok.
wd_choose_distribution() {
  wd_wait_window '^Distribution Selection$' || return 1
  local dialog=$WD_WINDOW
  wd_click "$dialog" "${WD_DISTRO_COMBO[@]}"
  sleep 0.5
  # The open list takes the keys: the letter moves to the name, Return
  # takes it.
  xdotool key "$1" Return
  wd_picture "$dialog" distribution || return 1
  wd_click "$dialog" "${WD_DISTRO_OK[@]}"
  wd_wait_log '^Distro : ' 10
}

# Clicks the setup type whose mnemonic key is $2 on the setup-type page of
# the wizard $1.
wd_choose_setup_type() {
  local row
  for row in "${!WD_SETUP_TYPE_KEYS[@]}"; do
    if [ "${WD_SETUP_TYPE_KEYS[$row]}" = "$2" ]; then
      wd_click "$1" "$WD_SETUP_TYPE_X" $((WD_SETUP_TYPE_Y + row * WD_SETUP_TYPE_STEP))
      return
    fi
  done
  wd_fail "no setup type with the key $2"
}

# Walks the wizard from its first page to the summary: on each page it keeps
# a picture and presses Next (Accept on the licence page). On the setup-type
# page it chooses the type whose mnemonic key is $1 (such as u for Custom),
# so that the pages after it show. The page names for the pictures follow.
# Keeps the wizard's window id in WD_WIZARD.
wd_walk_wizard() {
  local type_key=$1
  shift
  local page=0 name
  wd_wait_window "$WD_CAPTION" || return 1
  WD_WIZARD=$WD_WINDOW
  local wizard=$WD_WIZARD
  wd_wait_log '^active page 0$' 10 || return 1
  for name in "$@"; do
    if [ "$name" = setup-type ]; then
      # A mnemonic clicks its button only after a short animation, which a
      # loaded machine stretches past the click on Next. A click with the
      # mouse takes effect when the installer reads it, before the click
      # on Next that follows it.
      wd_choose_setup_type "$wizard" "$type_key" || return 1
    fi
    wd_picture "$wizard" "$name" || return 1
    [ "$page" -lt $(($# - 1)) ] || break
    wd_click "$wizard" "$WD_NEXT_X" "$WD_BUTTON_Y"
    page=$((page + 1))
    wd_wait_log "^active page $page\$" 20 || return 1
  done
}

# On the summary page of the wizard: presses Install and waits for the
# progress window; keeps its id in WD_PROGRESS.
wd_press_install() {
  wd_click "$WD_WIZARD" "$WD_NEXT_X" "$WD_BUTTON_Y"
  wd_wait_log '^done: 1$' 20 || return 1
  wd_wait_window "$WD_CAPTION" "$WD_WIZARD" || return 1
  WD_PROGRESS=$WD_WINDOW
  wd_picture "$WD_PROGRESS" progress
}

# Waits for a message box whose caption matches $1 and that is none of the
# windows $2, keeps its picture as $3, and answers it with the keys that
# follow (Return takes the default button). Keeps its id in WD_WINDOW.
wd_answer_box() {
  local caption=$1 known=$2 name=$3
  shift 3
  wd_wait_window "$caption" "$known" 120 || return 1
  local box=$WD_WINDOW
  wd_picture "$box" "$name" || return 1
  wd_keys "$box" "$@"
  WD_WINDOW=$box
}
