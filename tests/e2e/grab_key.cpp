// SPDX-License-Identifier: GPL-3.0-or-later
// Another X client that holds a key: grabs the key named on the command line
// ("ctrl+alt+h": modifiers and a letter) on the root window with and without
// the lock keys' masks, says "grabbed" and waits until it is killed.
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    std::string chord = argv[1];
    std::uint16_t modifiers = 0;
    for (std::size_t plus; (plus = chord.find('+')) != std::string::npos;
         chord.erase(0, plus + 1)) {
        const std::string modifier = chord.substr(0, plus);
        modifiers |= modifier == "ctrl"    ? XCB_MOD_MASK_CONTROL
                     : modifier == "alt"   ? XCB_MOD_MASK_1
                     : modifier == "shift" ? XCB_MOD_MASK_SHIFT
                                           : XCB_MOD_MASK_4;
    }
    if (chord.size() != 1)
        return 2;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, xcb_keysym_t(chord[0]));
    if (!codes)
        return 1;
    for (const int lock : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2),
                           int(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)}) {
        xcb_generic_error_t* error = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, std::uint16_t(modifiers | lock), codes[0],
                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (error)
            return 1;
    }
    std::free(codes);
    std::puts("grabbed");
    std::fflush(stdout);
    for (;;)
        pause();
}
