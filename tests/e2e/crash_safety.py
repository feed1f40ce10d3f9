#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kills the real program at random moments while its schedule is edited
through the window, and checks "timer.ini" after every kill.

The program runs on a program folder of its own (DISPLAY is set by the
caller). Each round starts it, reads from its schedule log which rows the
list shows, then adds, saves (in place and to another time) and deletes
entries with the mouse and keyboard until a SIGKILL at a random moment ends
it; a few rounds kill it during start-up. After each kill "timer.ini" is read
with the program's own reader (inifile_dump) and must:
- be well formed in the encoding it started in (every line a section or a
  key, the byte-order mark kept);
- hold every entry whose row the window showed, with the row's path;
- hold nothing else, but for the one edit in flight when the kill came.
Each start must list exactly what the file holds and leave no temporary file
of a killed writer behind. In the end the program folder holds nothing but
the program, "lumo.ini" and "timer.ini", and the home folder it was given
nothing at all.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import threading
import time

TITLE = "^朔岚播报台"
ROW = re.compile(r"announcer\.schedule: Row (added|changed|removed): (.*)")

# Places on the window, in pixels from its client area's top left corner:
# the tab of the schedule page and, on that page, the controls the test uses.
TAB_SCHEDULE = (180, 14)
PAGE = (9, 30)  # the page's top left corner
PATH_EDIT = (492, 178)
BTN_SAVE = (445, 236)
BTN_ADD = (526, 236)
BTN_DELETE = (607, 236)
PICKER_HOURS = (414, 122)
PICKER_SECONDS = (465, 122)
LIST_ROW_X = 60
LIST_HEADER = 25  # height of the list's header
LIST_ROW = 22  # height of one row (the uniform height the 20-pixel icons give)
MAX_ROWS = 12  # rows the test keeps in view

# Schedules the first round starts from, one per encoding: Chinese paths, CRLF.
# Their two times lie hours away from the clock (see far_from_now).
SEED_ENTRIES = [
    (6, "131015:14303045", "/home/前台/语音/欢迎光临.wav"),
    (18, "131015:14313110", "/home/前台/语音/营业结束.mp3"),
    (18, "131016:09121233", "D:\\语音\\请勿吸烟.wav"),
]
ENCODINGS = {
    "UTF-8": (b"", "utf-8"),
    "UTF-8 with BOM": (b"\xef\xbb\xbf", "utf-8"),
    "UTF-16LE": (b"\xff\xfe", "utf-16-le"),
    "UTF-16BE": (b"\xfe\xff", "utf-16-be"),
    "GB18030": (b"", "gb18030"),
}


class Failure(Exception):
    pass


def seconds_of_day(time_text):
    hours, minutes, seconds = (int(part) for part in time_text.split(":"))
    return hours * 3600 + minutes * 60 + seconds


def far_from_now(time_text):
    """Whether an entry at time_text is an hour or more away from the clock, so
    that it cannot come due while the test runs: an entry that plays writes the
    play log into the program folder."""
    now = time.localtime()
    apart = abs(seconds_of_day(time_text) - (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec))
    return min(apart, 86400 - apart) >= 3600


def seed_text():
    now = time.localtime()
    base = now.tm_hour * 3600 + now.tm_min * 60
    entries = sorted(
        (time.strftime("%H:%M:%S", time.gmtime((base + hours * 3600) % 86400)), key, value)
        for hours, key, value in SEED_ENTRIES)
    lines, last = [], None
    for section, key, value in entries:
        if section != last:
            lines.append(f"[{section}]")
            last = section
        lines.append(f"{key}={value}")
    return "".join(line + "\r\n" for line in lines)


def xdotool(*args, check=False):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if check and result.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
    return result.stdout.strip()


class Rows:
    """The schedule list as the program's log tells it: (time, stamp, path)."""

    def __init__(self):
        self.rows = []
        self.events = 0

    def apply(self, kind, rest):
        self.events += 1
        if kind == "added":
            time_text, stamp, path = (rest.split(" ", 2) + [""])[:3]
            self.rows.append((time_text, stamp, path))
            return ("added", None, (time_text, stamp, path))
        if kind == "removed":
            time_text, stamp = rest.split(" ")[:2]
            index = self.find(time_text, stamp)
            old = self.rows.pop(index)
            return ("removed", old, None)
        old_part, new_part = rest.split(" to ", 1)
        time_text, stamp = old_part.split(" ")[:2]
        new_time, new_stamp, path = (new_part.split(" ", 2) + [""])[:3]
        index = self.find(time_text, stamp)
        old = self.rows[index]
        self.rows[index] = (new_time, new_stamp, path)
        return ("changed", old, self.rows[index])

    def find(self, time_text, stamp):
        for i, (t, s, _) in enumerate(self.rows):
            if t == time_text and s == stamp:
                return i
        raise Failure(f"the log names a row it never showed: {time_text} {stamp}")


def read_log(path):
    """The complete lines of the program's log that tell about rows."""
    try:
        with open(path, "rb") as log:
            data = log.read()
    except FileNotFoundError:
        return []
    # A line cut by the kill was not told in full; it does not count.
    complete = data[: data.rfind(b"\n") + 1].decode("utf-8", "replace")
    found = []
    for line in complete.splitlines():
        match = ROW.search(line)
        if match:
            found.append((match.group(1), match.group(2)))
    return found


def replay(path):
    rows = Rows()
    changes = [rows.apply(kind, rest) for kind, rest in read_log(path)]
    return rows, changes


class Program:
    def __init__(self, args, folder):
        self.args = args
        self.folder = folder
        self.timer = os.path.join(folder, "timer.ini")
        self.home = os.path.join(args.work, "home")
        os.makedirs(self.home)

    def start(self, log_path):
        env = dict(os.environ)
        env["QT_LOGGING_RULES"] = "announcer.schedule.debug=true"
        env["LC_ALL"] = "C.UTF-8"
        # A home of its own, to show that the program writes nothing there.
        env["HOME"] = self.home
        for name in ("XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            env.pop(name, None)
        self.log_path = log_path
        self.log = open(log_path, "wb")
        self.process = subprocess.Popen(
            [os.path.join(self.folder, "announcer")],
            cwd="/",
            env=env,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )

    def alive(self):
        return self.process.poll() is None

    def kill(self):
        try:
            os.kill(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    def reap(self):
        code = self.process.wait()
        self.log.close()
        return code

    def window(self, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.alive():
            found = xdotool("search", "--all", "--onlyvisible", "--pid",
                            str(self.process.pid), "--name", TITLE)
            if found:
                return found.splitlines()[0]
            time.sleep(0.05)
        return None

    def temporaries(self):
        return sorted(n for n in os.listdir(self.folder) if n.startswith(".timer.ini.tmp"))

    def entries(self):
        """(section, key, value) of timer.ini in file order, by the program's reader."""
        if not os.path.exists(self.timer):
            return []
        out = subprocess.run([self.args.dump, self.timer], capture_output=True, check=True)
        entries = []
        for section in json.loads(out.stdout):
            for key, value in zip(section["keys"], section["values"]):
                entries.append((section["name"], key, value))
        return entries


def check_well_formed(path, encoding):
    bom, codec = ENCODINGS[encoding]
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(bom):
        raise Failure(f"timer.ini lost its {encoding} byte-order mark: {data[:8]!r}")
    try:
        text = data[len(bom):].decode(codec)
    except UnicodeDecodeError as e:
        raise Failure(f"timer.ini is no longer {encoding}: {e}")
    for line in text.replace("\r\n", "\n").split("\n"):
        if line and not (line.startswith("[") and line.endswith("]")) and "=" not in line:
            raise Failure(f"timer.ini holds a broken line: {line!r}")


def check_after_kill(rows, entries, in_flight):
    """Every shown row is in the file with its path, and the file holds nothing
    else; the edit in flight may have reached the file or not."""
    kind, target, typed = in_flight or (None, None, None)
    in_file = {(s, k): v for s, k, v in entries}
    shown = {(t, s): p for t, s, p in rows}
    problems = []
    touched_row = None
    for (t, s), p in shown.items():
        if in_file.get((t, s)) == p:
            continue
        if (kind in ("save", "move", "delete") and (t, s) == target and touched_row is None
                and in_file.get((t, s)) in (None, typed)):
            touched_row = (t, s)
            continue
        problems.append(f"the window showed [{t}] {s}={p}, the file has {in_file.get((t, s))!r}")
    extra = [(s, k, v) for (s, k), v in in_file.items()
             if (s, k) not in shown or shown[(s, k)] != v]
    for s, k, v in extra:
        if (s, k) in shown and (s, k) == touched_row:
            continue
        if kind in ("add", "move") and v == typed:
            kind = "done"  # one entry of the edit in flight, not more
            continue
        problems.append(f"the file holds [{s}] {k}={v}, which the window never showed")
    if problems:
        raise Failure("; ".join(problems))


class Driver:
    def __init__(self, program, window, rng, timeout):
        self.program = program
        self.window = window
        self.rng = rng
        self.timeout = timeout
        self.count = 0

    def click(self, place):
        return ["mousemove", "--window", self.window, str(place[0]), str(place[1]), "click", "1"]

    def on_page(self, place):
        return (PAGE[0] + place[0], PAGE[1] + place[1])

    def type_path(self, path):
        # xdotool's type takes every word after it for text: it ends a run.
        return [self.click(self.on_page(PATH_EDIT)) + ["key", "ctrl+a", "type", "--delay", "0",
                                                       path]]

    def row(self, index):
        return self.on_page((LIST_ROW_X, LIST_HEADER + index * LIST_ROW + LIST_ROW // 2))

    def open_schedule_page(self):
        xdotool(*self.click(TAB_SCHEDULE))
        # The picker starts at the current time, and an entry added there or
        # a second later comes due while the test runs: it goes twelve hours
        # away (the picker stops at 0 and 23).
        step = "Down" if time.localtime().tm_hour >= 12 else "Up"
        xdotool(*self.click(self.on_page(PICKER_HOURS)), "key", "--repeat", "12", step)

    def next_action(self, rows):
        """One edit: its kind, the row it acts on, the path it types, and the
        runs of xdotool that make it."""
        self.count += 1
        # ASCII: xdotool types other characters through a remapped key, which
        # a busy X server can mix up.
        typed = f"/srv/clips/clip-{self.count}.wav"
        if len(rows) < 2:
            kind = "add"
        elif len(rows) >= MAX_ROWS:
            kind = self.rng.choice(["delete", "save", "move"])
        else:
            kind = self.rng.choice(["add", "add", "save", "move", "delete"])
        if kind == "add":
            return kind, None, typed, self.type_path(typed) + [self.click(self.on_page(BTN_ADD))]
        index = self.rng.randrange(len(rows))
        target = rows[index][:2]
        words = self.click(self.row(index))
        if kind == "delete":
            return kind, target, None, [words + self.click(self.on_page(BTN_DELETE))]
        if kind == "move":
            # The click on the row put its time into the picker; its seconds
            # go one up (or down at 59, where the picker stops).
            step = "Down" if target[0].endswith("59") else "Up"
            words += self.click(self.on_page(PICKER_SECONDS)) + ["key", step]
        return kind, target, typed, [words] + self.type_path(typed) + [
            self.click(self.on_page(BTN_SAVE))]

    def edit_until_killed(self, edits, durations):
        """Makes `edits` edits, then one more with a SIGKILL at a random moment
        of it: between its first click and half as long again as an edit
        takes (durations: the seconds each edit took, kept across rounds). Returns
        the edit in flight at the kill."""
        while True:
            rows, _ = replay(self.program.log_path)
            kind, target, typed, runs = self.next_action(rows.rows)
            in_flight = (kind, target, typed)
            events = rows.events
            killer = None
            if edits == 0:
                typical = statistics.median(durations) if durations else 1.0
                killer = threading.Timer(self.rng.uniform(0.0, typical * 1.5), self.program.kill)
                killer.start()
            begun = time.monotonic()
            for words in runs:
                xdotool(*words)
            deadline = begun + self.timeout
            while True:
                if not self.program.alive():
                    return in_flight
                after, changes = replay(self.program.log_path)
                if after.events > events:
                    self.check_done(in_flight, changes[events:])
                    durations.append(time.monotonic() - begun)
                    break
                if time.monotonic() > deadline:
                    raise Failure(f"the window did not answer the {kind} of {target or typed}")
                time.sleep(0.01)
            if killer is not None:
                # The edit was done before the kill came: wait for it.
                killer.join()
                self.program.process.wait()
                return in_flight
            edits -= 1

    def check_done(self, in_flight, changes):
        kind, target, typed = in_flight
        if len(changes) != 1:
            raise Failure(f"one {kind} changed {len(changes)} rows: {changes}")
        change, old, new = changes[0]
        expected = {"add": "added", "save": "changed", "move": "changed", "delete": "removed"}
        if change != expected[kind]:
            raise Failure(f"a {kind} {change} a row")
        if kind != "add" and old[:2] != target:
            raise Failure(f"a {kind} meant for {target} went to {old[:2]} (the row click missed)")
        if new is not None and new[2] != typed:
            raise Failure(f"a {kind} shows {new[2]!r}, typed {typed!r}")
        if kind == "save" and new[:2] != target:
            raise Failure(f"a save without a new time moved the entry: {old} -> {new}")
        if kind == "move" and new[0] == old[0]:
            raise Failure(f"a save with a new time kept the time: {old} -> {new}")
        if new is not None and not far_from_now(new[0]):
            raise Failure(f"the {kind} put an entry at {new[0]}, which comes due while the test "
                          f"runs (the picker was not moved away from the clock)")


def run(args):
    rng = random.Random(args.seed)
    encoding = list(ENCODINGS)[args.seed % len(ENCODINGS)] if args.encoding is None \
        else args.encoding
    folder = os.path.join(args.work, "程序")
    os.makedirs(folder)
    shutil.copy(args.binary, os.path.join(folder, "announcer"))
    with open(os.path.join(folder, "lumo.ini"), "w", encoding="utf-8") as f:
        f.write("[g]\n")
    bom, codec = ENCODINGS[encoding]
    with open(os.path.join(folder, "timer.ini"), "wb") as f:
        f.write(bom + seed_text().encode(codec))
    print(f"seed {args.seed}, {args.kills} kills, timer.ini in {encoding}", flush=True)

    program = Program(args, folder)
    mid_write = 0
    edits = 0
    durations = []
    for round_number in range(1, args.kills + 1):
        log_path = os.path.join(args.work, f"round-{round_number}.log")
        before = program.entries()
        program.start(log_path)
        during_start = round_number % 8 == 0
        try:
            if during_start:
                time.sleep(rng.uniform(0.0, 1.5))
                in_flight = None
            else:
                window = program.window(args.timeout)
                if window is None:
                    raise Failure("no window appeared")
                rows, _ = replay(log_path)
                shown = [(t, s, p) for t, s, p in rows.rows]
                if shown != before:
                    raise Failure(f"the list shows {shown}, the file holds {before}")
                if program.temporaries():
                    raise Failure(f"a killed writer's file is left: {program.temporaries()}")
                driver = Driver(program, window, rng, args.timeout)
                driver.open_schedule_page()
                in_flight = driver.edit_until_killed(rng.randrange(4), durations)
                edits += driver.count
        finally:
            program.kill()
            code = program.reap()
        if code != -signal.SIGKILL:
            raise Failure(f"round {round_number}: the program ended with {code}, not by the kill")
        if program.temporaries():
            mid_write += 1
        rows, _ = replay(log_path)
        try:
            if os.path.exists(program.timer):
                check_well_formed(program.timer, encoding)
            check_after_kill(rows.rows if not during_start else before, program.entries(),
                             in_flight)
        except Failure as e:
            raise Failure(f"round {round_number}, killed during {in_flight}: {e}")
    # The last kill may have come while a write was between its temporary
    # file and the rename: the next start removes that file.
    if program.temporaries():
        program.start(os.path.join(args.work, "final.log"))
        try:
            if program.window(args.timeout) is None:
                raise Failure("no window appeared after the last kill")
        finally:
            program.kill()
            program.reap()
        if program.temporaries():
            raise Failure(f"a start left a killed writer's file: {program.temporaries()}")
    # Nothing was written but the schedule: no other file in the program
    # folder, none in the home folder.
    left = sorted(os.listdir(folder))
    if left != ["announcer", "lumo.ini", "timer.ini"]:
        raise Failure(f"the program folder holds {left}")
    written = [os.path.join(top, name) for top, dirs, files in os.walk(program.home)
               for name in dirs + files]
    if written:
        raise Failure(f"the program wrote into its home folder: {written}")
    print(f"{args.kills} kills after {edits} edits, {mid_write} of them while a write was "
          f"between its temporary file and the rename; timer.ini held every row shown",
          flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kills", type=int, default=30)
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--encoding", choices=list(ENCODINGS), default=None)
    parser.add_argument("--timeout", type=float, default=20.0)
    args = parser.parse_args()
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1 << 30)
    try:
        run(args)
    except Failure as e:
        print(f"FAIL (seed {args.seed}): {e}", file=sys.stderr, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
