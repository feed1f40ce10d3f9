# SPDX-License-Identifier: GPL-3.0-or-later
"""What the AT-SPI helpers share (the end-to-end tests' and the
benchmarks'): the accessibility bus of the D-Bus session, and an application
on it found by name."""
import os
import sys
import time

import dbus

ACC = 'org.a11y.atspi.Accessible'


def a11y_bus():
    session = dbus.SessionBus()
    address = session.get_object('org.a11y.Bus', '/org/a11y/bus').GetAddress(
        dbus_interface='org.a11y.Bus')
    return dbus.bus.BusConnection(address)


def find_app(bus, name, timeout=30):
    """The application's bus name and object path, waiting up to timeout
    seconds for it; ends the program with a message when it did not come."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        root = bus.get_object('org.a11y.atspi.Registry', '/org/a11y/atspi/accessible/root')
        for app_bus, path in root.GetChildren(dbus_interface=ACC):
            try:
                obj = bus.get_object(app_bus, path)
                if str(obj.Get(ACC, 'Name', dbus_interface=dbus.PROPERTIES_IFACE)) == name:
                    return app_bus, path
            except dbus.DBusException:
                pass
        time.sleep(0.2)
    sys.exit(f'{os.path.basename(sys.argv[0])}: no application {name} on the accessibility bus')
