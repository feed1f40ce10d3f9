#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Opens COUNT connections to the local socket at PATH, as another process of
the same user could, sends nothing on them and holds them all until it is
ended. It may have more descriptors than the program it connects to. Prints
"held N" once it has made N connections (fewer when one was refused); a
connection waits for as long as the program takes to accept it.
Usage: holdconnections.py PATH COUNT"""
import resource
import signal
import socket
import sys


def main() -> int:
    path, count = sys.argv[1], int(sys.argv[2])
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (min(hard, max(soft, count + 64)), hard))
    held = []
    for _ in range(count):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.connect(path)
        except OSError as error:
            print(f"refused: {error}", flush=True)
            s.close()
            break
        held.append(s)
    print(f"held {len(held)}", flush=True)
    signal.pause()
    return 0


if __name__ == "__main__":
    sys.exit(main())
