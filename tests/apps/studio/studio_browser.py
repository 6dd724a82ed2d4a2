"""Lumin Studio in a real headless browser: start `lumin studio` on a fresh
copy of a device root, open its page in Debian's chromium through
chromium-driver and Selenium, and read the pictures it shows.

Shared by the browser test and the latency benchmark. Python's standard
library and python3-selenium only."""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SKIP = 77  # ctest's skip status


def ensure_debian_python():
    """python3-selenium is installed for Debian's own Python: run there when
    the Python on PATH lacks it."""
    try:
        import selenium  # noqa: F401
        return
    except ImportError:
        pass
    system = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(system) and os.path.exists(system):
        os.execv(system, [system] + sys.argv)


def browser_missing():
    """Why the browser cannot run here, or None."""
    for program in ("chromium", "chromedriver"):
        if shutil.which(program) is None:
            return program + " is not installed (scripts/setup.sh --browser installs it)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed (scripts/setup.sh --browser installs it)"
    return None


class Studio:
    """`lumin studio` on port 0 over a copy of the device root; stopped and
    its folders removed on exit."""

    def __init__(self, tool, device_root, scene):
        self.folder = tempfile.mkdtemp(prefix="lumin-studio-test-")
        self.root = os.path.join(self.folder, "device")
        shutil.copytree(device_root, self.root, symlinks=True)
        # Lumin's defaults, whatever the copied root held.
        settings = os.path.join(self.root, "var/mobile/Library/Preferences/diva.norvale.luminprefs.plist")
        if os.path.exists(settings):
            os.remove(settings)
        self.errors = open(os.path.join(self.folder, "studio.err"), "w+")
        self.process = subprocess.Popen(
            [tool, "studio", "--device-root", self.root, "--scene", scene, "--port", "0"],
            stdout=subprocess.PIPE, stderr=self.errors, text=True)
        line = self.process.stdout.readline()
        found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
        if not found:
            self.close()
            raise RuntimeError("the studio printed no address: " + line + self.error_text())
        self.port = int(found.group(1))
        self.address = "http://127.0.0.1:%d/" % self.port

    def error_text(self):
        self.errors.flush()
        self.errors.seek(0)
        return self.errors.read()

    def settings(self):
        return subprocess.run(
            [os.path.join(os.path.dirname(self.process.args[0]), "lumin"), "defaults",
             "--device-root", self.root, "read", "diva.norvale.luminprefs"],
            capture_output=True, text=True).stdout

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGINT)
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.errors.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


def open_browser(width=1400, height=1000):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def wait_for(what, holds, timeout=60.0):
    """Polls until `holds()` answers something true; that answer. A bound on
    waiting, not a speed goal."""
    deadline = time.monotonic() + timeout
    while True:
        answer = holds()
        if answer:
            return answer
        if time.monotonic() > deadline:
            raise AssertionError("waited in vain for " + what)
        time.sleep(0.05)


def latest(driver):
    return driver.execute_script("return window.luminStudio && window.luminStudio.latest;")


def place(update, name):
    """The middle of a named place of the settings page, in points."""
    for each in update["settings"]["report"].get("places", []):
        if each["name"] == name:
            x, y, w, h = each["frame"]
            return x + w / 2, y + h / 2
    raise AssertionError("the settings page shows no " + name)


def read_png(data):
    """Width, height and RGBA rows of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at, idat, width = 8, b"", 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "an 8-bit RGB(A) PNG"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for i in range(stride if kind != 0 else 0):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row) if channels == 4 else bytes(
            b for i in range(width) for b in (*row[i * 3:i * 3 + 3], 255)))
        previous = row
    return width, height, rows
