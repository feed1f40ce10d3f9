#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints what a screen reader finds of an application over AT-SPI: one line
per object, "ROLE<TAB>NAME", the objects of every window in tree order.
Lists, tables and trees are printed without their items.
Usage: accessibletree.py APP-NAME [SECONDS]
Waits up to SECONDS (10 by default) for the application to appear."""
import sys

import dbus

from atspi import ACC, a11y_bus, find_app

PROPS = dbus.PROPERTIES_IFACE
ITEM_HOLDERS = {'list', 'list box', 'table', 'tree', 'tree table'}


def walk(bus, app_bus, path, depth=0):
    obj = bus.get_object(app_bus, path)
    role = str(obj.GetRoleName(dbus_interface=ACC))
    name = str(obj.Get(ACC, 'Name', dbus_interface=PROPS))
    print(f'{role}\t{name}', flush=True)
    if role in ITEM_HOLDERS or depth > 30:
        return
    for _, child in obj.GetChildren(dbus_interface=ACC):
        walk(bus, app_bus, child, depth + 1)


def main():
    name = sys.argv[1]
    timeout = float(sys.argv[2]) if len(sys.argv) > 2 else 10
    bus = a11y_bus()
    app_bus, path = find_app(bus, name, timeout)
    walk(bus, app_bus, path)


if __name__ == '__main__':
    main()
