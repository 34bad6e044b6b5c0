"""A private X server with a window manager, and a viewer's window read back
from it as any client sees it drawn: what bench/brivex-latency times side by
side. Xlib through ctypes, so that the benchmark needs no module to build.

Reading back costs the X server time it would otherwise spend on the viewer's
drawing, and a large window more than a small one; so a reading is made only
when the server reports that the window was drawn on (the DAMAGE extension),
and a change is timed from when that reading began, not from when it ended.
"""
import ctypes
import os
import select
import subprocess
import sys
import time


class TXImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class TXWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("window_class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class TXEvent(ctypes.Structure):
    # XEvent is a union of 24 longs; only its type is read here.
    _fields_ = [("type", ctypes.c_int), ("pad", ctypes.c_long * 24)]


def _declare(x, name, result, arguments):
    function = getattr(x, name)
    function.restype = result
    function.argtypes = arguments


def _xlib():
    x = ctypes.CDLL("libX11.so.6")
    p, u, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    _declare(x, "XOpenDisplay", p, [ctypes.c_char_p])
    _declare(x, "XCloseDisplay", i, [p])
    _declare(x, "XDefaultRootWindow", u, [p])
    _declare(x, "XConnectionNumber", i, [p])
    _declare(x, "XQueryTree", i, [p, u, ctypes.POINTER(u), ctypes.POINTER(u), ctypes.POINTER(ctypes.POINTER(u)),
                                   ctypes.POINTER(ctypes.c_uint)])
    _declare(x, "XGetWindowAttributes", i, [p, u, ctypes.POINTER(TXWindowAttributes)])
    _declare(x, "XGetImage", ctypes.POINTER(TXImage), [p, u, i, i, ctypes.c_uint, ctypes.c_uint, u, i])
    _declare(x, "XDestroyImage", i, [ctypes.POINTER(TXImage)])
    _declare(x, "XFree", i, [p])
    _declare(x, "XInternAtom", u, [p, ctypes.c_char_p, i])
    _declare(x, "XGetWindowProperty", i, [p, u, u, ctypes.c_long, ctypes.c_long, i, u, ctypes.POINTER(u),
                                           ctypes.POINTER(i), ctypes.POINTER(u), ctypes.POINTER(u),
                                           ctypes.POINTER(p)])
    _declare(x, "XCreateSimpleWindow", u, [p, u, i, i, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, u, u])
    _declare(x, "XMapWindow", i, [p, u])
    _declare(x, "XDestroyWindow", i, [p, u])
    _declare(x, "XFlush", i, [p])
    _declare(x, "XSync", i, [p, i])
    _declare(x, "XPending", i, [p])
    _declare(x, "XNextEvent", i, [p, ctypes.POINTER(TXEvent)])
    _declare(x, "XSetErrorHandler", p, [_X_ERROR_HANDLER])
    return x


# Xlib's own handler ends the process on any error, leaving the server and the
# viewers running; the errors met here (a window, and its damage, gone with
# the viewer that closed it) are answered where they matter.
_X_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
_IGNORE_X_ERRORS = _X_ERROR_HANDLER(lambda display, error: 0)


def _xdamage():
    damage = ctypes.CDLL("libXdamage.so.1")
    p, u, i = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
    _declare(damage, "XDamageQueryExtension", i, [p, ctypes.POINTER(i), ctypes.POINTER(i)])
    _declare(damage, "XDamageCreate", u, [p, u, i])
    _declare(damage, "XDamageDestroy", None, [p, u])
    _declare(damage, "XDamageSubtract", None, [p, u, u, u])
    return damage


class TDesktop:
    """Xvfb and openbox on a free display, ended by process id. With `size`,
    openbox gives every normal window that inner size when it maps it, so that
    two viewers are measured at the same size from their first frame."""

    def __init__(self, scratch, size=None):
        # Room around the window for openbox's frame: a window reaching past
        # the screen cannot be read back whole.
        width, height = (max(1280, size[0] + 100), max(1024, size[1] + 100)) if size else (1280, 1024)
        screen = f"{width}x{height}x24"
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["/usr/bin/Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
                                        "-nolisten", "tcp", "-noreset"], executable="/usr/bin/Xvfb",
                                       pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        ready = select.select([read_end], [], [], 30)[0]
        while ready and not number.endswith(b"\n"):
            chunk = os.read(read_end, 64)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.endswith(b"\n"):
            self.server.kill()
            self.server.wait()
            sys.exit("Xvfb did not start")
        self.display = ":" + number.decode().strip()
        self.manager = None
        config = os.path.join(scratch, "openbox-rc.xml")
        with open("/etc/xdg/openbox/rc.xml", encoding="utf-8") as defaults:
            rc = defaults.read()
        rule = "" if size is None else (
            '<application class="*" type="normal"><position force="yes"><x>0</x><y>0</y></position>'
            f'<size><width>{size[0]}</width><height>{size[1]}</height></size></application>')
        rc = rc.replace("</applications>", rule + "</applications>", 1) if "</applications>" in rc else \
            rc.replace("</openbox_config>", f"<applications>{rule}</applications></openbox_config>", 1)
        with open(config, "w", encoding="utf-8") as out:
            out.write(rc)
        self.manager = subprocess.Popen(["/usr/bin/openbox", "--sm-disable", "--config-file", config],
                                        executable="/usr/bin/openbox", stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, DISPLAY=self.display,
                                                 XDG_CONFIG_HOME=os.path.join(scratch, "openbox-config")))
        self.screen = TScreenPixels(self.display)
        self.screen.wait_for_window_manager()

    def end(self):
        self.screen.close()
        for process in (self.manager, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class TScreenPixels:
    """A viewer's window as the X server holds it."""

    IS_VIEWABLE = 2
    Z_PIXMAP = 2
    ALL_PLANES = ctypes.c_ulong(-1).value
    REPORT_NON_EMPTY = 3
    ANY_PROPERTY_TYPE = 0

    def __init__(self, display):
        self.x = _xlib()
        self.x.XSetErrorHandler(_IGNORE_X_ERRORS)
        self.display = self.x.XOpenDisplay(display.encode())
        if not self.display:
            sys.exit(f"cannot open the display {display}")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.fd = self.x.XConnectionNumber(self.display)
        self.damage_library = _xdamage()
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not self.damage_library.XDamageQueryExtension(self.display, ctypes.byref(event_base),
                                                         ctypes.byref(error_base)):
            sys.exit(f"the X server on {display} has no DAMAGE extension")
        self.damage_notify = event_base.value  # XDamageNotify is the extension's first event
        self.window, self.size, self.damage = None, None, None
        self.grab_ms = []

    def close(self):
        self.unwatch()
        self.x.XCloseDisplay(self.display)

    def _windows(self, property_name):
        atom = self.x.XInternAtom(self.display, property_name, 0)
        kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        if self.x.XGetWindowProperty(self.display, self.root, atom, 0, 4096, 0, self.ANY_PROPERTY_TYPE,
                                     ctypes.byref(kind), ctypes.byref(format_), ctypes.byref(count),
                                     ctypes.byref(after), ctypes.byref(data)) != 0 or not data:
            return []
        windows = list(ctypes.cast(data, ctypes.POINTER(ctypes.c_ulong))[:count.value]) if format_.value == 32 else []
        self.x.XFree(data)
        return windows

    def wait_for_window_manager(self, timeout=30):
        # openbox announces itself before it manages windows, and a window
        # mapped in between stays unmapped: ready once it has taken on ours.
        probe = self.x.XCreateSimpleWindow(self.display, self.root, 0, 0, 1, 1, 0, 0, 0)
        self.x.XMapWindow(self.display, probe)
        self.x.XFlush(self.display)
        deadline = time.perf_counter() + timeout
        while probe not in self._windows(b"_NET_CLIENT_LIST"):
            if time.perf_counter() > deadline:
                sys.exit("openbox did not start")
            time.sleep(0.01)
        self.x.XDestroyWindow(self.display, probe)
        self.x.XSync(self.display, 0)
        while self._windows(b"_NET_CLIENT_LIST") and time.perf_counter() < deadline:
            time.sleep(0.005)

    def _attributes(self, window):
        attributes = TXWindowAttributes()
        if not self.x.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return None
        return attributes

    def find_window(self, timeout=30):
        """The largest window the window manager shows: the viewer's, being alone there."""
        deadline = time.perf_counter() + timeout
        while True:
            best = (0, None, None)
            for window in self._windows(b"_NET_CLIENT_LIST"):
                attributes = self._attributes(window)
                if attributes and attributes.map_state == self.IS_VIEWABLE and \
                        attributes.width * attributes.height > best[0]:
                    best = (attributes.width * attributes.height, window, (attributes.width, attributes.height))
            if best[1] is not None:
                break
            if time.perf_counter() > deadline:
                sys.exit("no viewer window on the screen")
            time.sleep(0.01)
        self.unwatch()
        _, self.window, self.size = best
        self.damage = self.damage_library.XDamageCreate(self.display, self.window, self.REPORT_NON_EMPTY)
        self.x.XSync(self.display, 0)
        return self.size

    def unwatch(self):
        if self.damage:
            self.damage_library.XDamageDestroy(self.display, self.damage)
            self.x.XSync(self.display, 0)
            self.damage = None

    def grab(self):
        began = time.perf_counter()
        image = self.x.XGetImage(self.display, self.window, 0, 0, self.size[0], self.size[1], self.ALL_PLANES,
                                 self.Z_PIXMAP)
        if not image:
            sys.exit("the viewer's window could not be read back")
        pixels = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * image.contents.height)
        self.x.XDestroyImage(image)
        self.grab_ms.append((time.perf_counter() - began) * 1000)
        return pixels

    def _drawn_on(self, deadline):
        """Waits until the server reports drawing on the window, then asks it
        to report the next; false at the deadline."""
        seen = False
        while True:
            while self.x.XPending(self.display):
                event = TXEvent()
                self.x.XNextEvent(self.display, ctypes.byref(event))
                seen = seen or event.type == self.damage_notify
            if seen:
                self.damage_library.XDamageSubtract(self.display, self.damage, 0, 0)
                self.x.XFlush(self.display)
                return True
            left = deadline - time.perf_counter()
            if left <= 0:
                return False
            select.select([self.fd], [], [], left)

    def forget_drawing(self):
        """Drops what was drawn before the request about to be timed."""
        self.x.XSync(self.display, 0)
        self._drawn_on(time.perf_counter())
        self.damage_library.XDamageSubtract(self.display, self.damage, 0, 0)
        self.x.XSync(self.display, 0)
        self._drawn_on(time.perf_counter())

    def settled(self, timeout=10, quiet=0.3):
        """The window's pixels once nothing has been drawn on it for `quiet`
        seconds; none if it goes on changing for `timeout` seconds."""
        deadline = time.perf_counter() + timeout
        while self._drawn_on(min(deadline, time.perf_counter() + quiet)):
            if time.perf_counter() > deadline:
                return None
        return self.grab()

    def differing_pixels(self, pixels, settled, limit):
        """How many pixels of `pixels` differ from `settled`, counted up to
        just past `limit`; rows are compared whole first, so that a window that
        differs only in a few rows costs little."""
        stride = len(settled) // self.size[1]
        count = 0
        for row in range(0, len(settled), stride):
            ours, theirs = pixels[row:row + stride], settled[row:row + stride]
            if ours != theirs:
                count += sum(ours[x:x + 4] != theirs[x:x + 4] for x in range(0, stride, 4))
                if count > limit:
                    break
        return count

    def wait_for(self, pixels, timeout=30, poll=False, nearly=0.0005):
        """When the window first held `pixels` but for a share `nearly` of
        them (a scroll bar's thumb, say, still to move), and when it held them
        all: the starts of the readings that found them; none if it did not
        within `timeout` seconds. With `poll`, reads the window over and over
        instead of when it is drawn on."""
        deadline = time.perf_counter() + timeout
        limit = int(nearly * self.size[0] * self.size[1])
        near = None
        while True:
            if poll:
                time.sleep(0.0002)
            elif not self._drawn_on(deadline):
                return None
            began = time.perf_counter()
            now = self.grab()
            if now == pixels:
                return near or began, began
            if near is None and self.differing_pixels(now, pixels, limit) <= limit:
                near = began
            if time.perf_counter() > deadline:
                return None
