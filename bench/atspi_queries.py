#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Times what a screen reader asks of a list over AT-SPI, call by call.

  atspi_queries.py APP-NAME [RUNS]

Finds the application APP-NAME on the accessibility bus, walks its tree to
its first list, and times, RUNS times each, the list's child count, the
list of its children (what a screen reader's or an explorer's walk asks),
one child, and the list's state. Every call is answered on the program's
GUI thread, so its round trip is the time that thread is kept from the
window. Prints one line per query: median and worst, in milliseconds."""
import os
import statistics
import sys
import time

import dbus

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))
from atspi import ACC, a11y_bus, find_app  # noqa: E402

ROLE_LIST = 31


def find_list(bus, app_bus, path, depth=0):
    obj = bus.get_object(app_bus, path)
    if int(obj.GetRole(dbus_interface=ACC)) == ROLE_LIST:
        return obj
    if depth > 10:
        return None
    for _, child in obj.GetChildren(dbus_interface=ACC):
        found = find_list(bus, app_bus, child, depth + 1)
        if found is not None:
            return found
    return None


def timed(call, runs):
    times = []
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = call()
        times.append((time.perf_counter() - start) * 1000)
    return times, result


def main():
    name = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bus = a11y_bus()
    app_bus, path = find_app(bus, name)
    lst = None
    deadline = time.time() + 30
    while lst is None and time.time() < deadline:
        lst = find_list(bus, app_bus, path)
        if lst is None:
            time.sleep(0.2)
    if lst is None:
        sys.exit('atspi_queries: the application shows no list')
    queries = [
        ('child count', lambda: int(lst.Get(ACC, 'ChildCount', dbus_interface=dbus.PROPERTIES_IFACE))),
        ('children', lambda: len(lst.GetChildren(dbus_interface=ACC, timeout=600))),
        ('child 0', lambda: lst.GetChildAtIndex(0, dbus_interface=ACC)[1]),
        ('state', lambda: list(lst.GetState(dbus_interface=ACC))),
    ]
    for label, call in queries:
        times, result = timed(call, runs)
        shown = result if isinstance(result, int) else ''
        print(f'{label:12s} median {statistics.median(times):9.1f} ms  worst {max(times):9.1f} ms  {shown}')


main()
