#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under its own Xvfb, heard on a private PulseAudio null
# sink: the chime chosen in the user's settings, an entry said twice after
# it, and a second entry of the same second that waits its turn (依次播放),
# each heard whole and in that order, and each part a line of the play log.
# Usage: test_chime.sh ANNOUNCER_BINARY
set -euo pipefail
binary="$1"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/xsession.sh"
start_xvfb
start_openbox
private_runtime
start_pulse

program="$work/程序"
make_program_folder "$binary" "$program"
sox -n -r 22050 -c 1 "$program/叮咚.wav" synth 0.5 sine 1320 vol 0.5 2>/dev/null
sox -n -r 22050 -c 1 "$program/a.wav" synth 1 sine 440 vol 0.5 2>/dev/null
sox -n -r 22050 -c 1 "$program/b.wav" synth 1 sine 880 vol 0.5 2>/dev/null
export XDG_CONFIG_HOME="$work/config"
mkdir -p "$XDG_CONFIG_HOME/announcer"
printf '[chime]\non=true\nfile=%s\nforAll=false\n' "$program/叮咚.wav" \
  >"$XDG_CONFIG_HOME/announcer/announcer.ini"

record_sink
mark=$(sink_mark)
start_program "$program/announcer"
app=$started
window=$(window_of "$app")
[[ -n "$window" ]] || fail "the program showed no window"
# The schedule comes while the program runs (the clock reads it at its next
# tick), the rules first; a few seconds ahead, as slow as a start may be.
due=$(date -d '+3 seconds' +%H:%M:%S)
printf '[%s]\na=chime;times:2\nb=queue\n' "$due" >"$program/timer.rules.ini.new"
mv "$program/timer.rules.ini.new" "$program/timer.rules.ini"
printf '[%s]\na=%s\nb=%s\n' "$due" "$program/a.wav" "$program/b.wav" >"$program/timer.ini.new"
mv "$program/timer.ini.new" "$program/timer.ini"
logged "$program" "定时	已播放	$program/b.wav"

# The tones in the order heard, each with how long it sounded.
heard=$(python3 - "$work/sink.raw" "$mark" <<'PY'
import array, math, sys
path, mark = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()[mark - mark % 2:]
samples = array.array("h", data[: len(data) // 2 * 2])
rate, block, tones = 22050, 1102, (1320, 440, 880)
def power(b, f):
    c = 2 * math.cos(2 * math.pi * f / rate)
    s1 = s2 = 0.0
    for x in b:
        s1, s2 = x + c * s1 - s2, s1
    return s1 * s1 + s2 * s2 - c * s1 * s2
runs = []
for i in range(0, len(samples) - block, block):
    b = samples[i:i + block]
    loud = math.sqrt(sum(x * x for x in b) / block) >= 30
    tone = max(tones, key=lambda f: power(b, f)) if loud else 0
    if runs and runs[-1][0] == tone:
        runs[-1][1] += block / rate
    else:
        runs.append([tone, block / rate])
print(" ".join(f"{t}:{s:.1f}" for t, s in runs if t and s >= 0.15))
PY
)
[[ "$heard" == "1320:0.5 440:2.0 880:1.0" ]] || fail "heard $heard, not the chime, a twice and b"
lines=$(cut -f2- "$program"/log/playlog-*.txt)
expected="定时（提示音）	已播放	$program/叮咚.wav
定时	已播放	$program/a.wav
定时（第2遍）	已播放	$program/a.wav
定时	已播放	$program/b.wav"
[[ "$lines" == "$expected" ]] || fail "the play log says: $lines"
close_and_wait "$app" "$window"
echo "test_chime: passed"
