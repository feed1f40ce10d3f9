#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The first speech preview of the installed program as a user starts it:
a fresh process of the real program, its window shown, the speech tab
clicked, then 试听 clicked (XTest, as a mouse does) at a set moment after the
window showed; ms from that click to the first sound on the sound server's
default sink (its monitor recorded with parec at 5 ms), then for two later
previews of the same process. Each case runs RUNS fresh starts; medians.

The cases: the click right away (while the engine modules may still be
loading, after the first paint), after 0.3 s and after 3 s; each with the
page cache warm and cold (espeak-ng's data, its library and the program's
folder dropped from the cache with posix_fadvise, as after a reboot); and
without the sound file module, where libmpv loads right after the first
paint beside the speech module.

Usage: speech_preview_window.py PROGRAM RUNS [CASES] (bench/speech_preview_window.sh
sets up the X display, the window manager and the sound server); CASES, a
text, runs only the cases whose name holds it ("no sound", "cold")."""
import ctypes
import ctypes.util
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

TAB = (340, 16)  # 自定义语音合成, in the window
PREVIEW = (508, 291)  # 试听
LOUD = 300  # a sample above this is sound


class Monitor:
    """Records the default sink's monitor; the moment sound first arrives
    after arming."""

    def __init__(self):
        sink = subprocess.run(["pactl", "get-default-sink"], capture_output=True,
                              text=True, check=True).stdout.strip()
        self.parec = subprocess.Popen(
            ["parec", "--raw", "--latency-msec=5", "--format=s16le", "--rate=22050",
             "--channels=1", "-d", sink + ".monitor"], stdout=subprocess.PIPE)
        self.lock = threading.Lock()
        self.armed = False
        self.heard = None
        self.last_loud = 0.0
        threading.Thread(target=self._read, daemon=True).start()
        # A null sink settles into the recorder's short latency only once the
        # block it renders ahead is done (see speech_preview.cpp).
        time.sleep(2.5)

    def _read(self):
        while True:
            block = self.parec.stdout.read(64)
            if len(block) < 64:
                return
            now = time.monotonic()
            if max(abs(v) for v in struct.unpack("<32h", block)) < LOUD:
                continue
            with self.lock:
                self.last_loud = now
                if self.armed and self.heard is None:
                    self.heard = now

    def arm_after_quiet(self, quiet=0.3):
        while True:
            with self.lock:
                if time.monotonic() - self.last_loud > quiet:
                    self.armed, self.heard = True, None
                    return
            time.sleep(0.01)

    def first_sound(self, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                if self.heard is not None:
                    self.armed = False
                    return self.heard
            time.sleep(0.002)
        return None

    def close(self):
        self.parec.terminate()
        self.parec.wait()


class Pointer:
    """Clicks through XTest, so the moment of the click is known here."""

    def __init__(self):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.xtst = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xtst"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.display = ctypes.c_void_p(self.x11.XOpenDisplay(None))
        if not self.display:
            sys.exit("speech_preview_window.py: no X display")

    def click(self, window, x, y):
        """Moves onto window's point (x, y), presses and releases; the time of
        the release, when a button acts."""
        subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)], check=True)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XFlush(self.display)
        time.sleep(0.02)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XFlush(self.display)
        self.x11.XSync(self.display, 0)
        return time.monotonic()


def drop_from_cache(paths):
    for root in paths:
        walk = os.walk(root) if os.path.isdir(root) else [(os.path.dirname(root), [],
                                                           [os.path.basename(root)])]
        for folder, _, names in walk:
            for name in names:
                try:
                    fd = os.open(os.path.join(folder, name), os.O_RDONLY)
                except OSError:
                    continue
                os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
                os.close(fd)


def window_of(pid, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid),
                                "--name", "^朔岚播报台"], capture_output=True, text=True).stdout
        if found.split():
            return found.split()[0]
        time.sleep(0.01)
    return None


def one_start(program, monitor, pointer, delay, cold, data_home):
    """A fresh start; the first preview's ms and the later previews' ms."""
    folder = os.path.dirname(os.path.realpath(program))
    if cold:
        drop_from_cache([folder, "/usr/lib/x86_64-linux-gnu/espeak-ng-data",
                         "/usr/lib/x86_64-linux-gnu/libespeak-ng.so.1",
                         "/usr/lib/x86_64-linux-gnu/libsndfile.so.1",
                         "/usr/lib/x86_64-linux-gnu/libsoxr.so.0"])
    env = dict(os.environ, XDG_DATA_HOME=data_home)
    app = subprocess.Popen([program], cwd="/", env=env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    try:
        window = window_of(app.pid)
        if not window:
            return None, []
        shown = time.monotonic()
        pointer.click(window, *TAB)
        time.sleep(max(0.0, delay - (time.monotonic() - shown)))
        times = []
        for _ in range(3):
            monitor.arm_after_quiet()
            clicked = pointer.click(window, *PREVIEW)
            heard = monitor.first_sound()
            times.append((heard - clicked) * 1000 if heard else -1)
            # The sample lines take a few seconds to say.
            time.sleep(4.5)
        return times[0], times[1:]
    finally:
        app.terminate()
        app.wait()


def main():
    program, runs = sys.argv[1], int(sys.argv[2])
    only = sys.argv[3] if len(sys.argv) > 3 else ""
    monitor, pointer = Monitor(), Pointer()
    without_sound = tempfile.mkdtemp()
    folder = os.path.dirname(os.path.realpath(program))
    # The program's folder without the sound file module (its data beside it
    # is not used: the data folder is the user's, as installed).
    copy = os.path.join(without_sound, "program")
    shutil.copytree(folder, copy, symlinks=True)
    os.remove(os.path.join(copy, "announcer-sound.so"))
    copied = os.path.join(copy, os.path.basename(os.path.realpath(program)))
    cases = [(f"{label}, click {delay:g} s after shown", path, delay, cold)
             for label, path in (("installed", program), ("no sound file module", copied))
             for cold in (False, True) for delay in (0.0, 0.3, 3.0)]
    cases = [c for c in cases if only in f"{c[0]}, {'cold' if c[3] else 'warm'}"]
    print(f"ms from the click on 试听 to the first sound on the server, medians of {runs} starts"
          " (-1: not heard)")
    print(f"{'':48} {'cache':>5} {'first':>7} {'later':>7}  each first")
    data_home = tempfile.mkdtemp()
    try:
        for label, path, delay, cold in cases:
            firsts, laters = [], []
            for _ in range(runs):
                first, later = one_start(path, monitor, pointer, delay, cold, data_home)
                if first is not None:
                    firsts.append(first)
                    laters.extend(later)
            median = lambda v: statistics.median(v) if v else -1
            print(f"{label:48} {'cold' if cold else 'warm':>5} {median(firsts):7.0f}"
                  f" {median(laters):7.0f}  {' '.join(f'{v:.0f}' for v in firsts)}", flush=True)
    finally:
        monitor.close()
        shutil.rmtree(without_sound, ignore_errors=True)
        shutil.rmtree(data_home, ignore_errors=True)


if __name__ == "__main__":
    main()
