#!/usr/bin/env python3
"""How long a settings change takes to reach the live picture.

Starts the SpringBoard stand-in in live mode on the example scene (with a
copy of the build's device root), then, 50 times over, switches a setting
that changes the picture with `lumin defaults write`, signals it with
`lumin notifyutil -p`, and times from the write until the `--render` file is
replaced. Prints the median and the slowest change, and with --before LUMIN
(an earlier build's tool) the same for it, runs of the two alternating.

    bench/live_latency.py [--build build] [--changes 50] [--before OTHER/build/bin/lumin]
"""

import argparse
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "scenes" / "example" / "scene.json"
DOMAIN = "diva.norvale.luminprefs"


class LiveStandIn:
    def __init__(self, lumin, device, folder):
        self.lumin = lumin
        self.device = device
        self.picture = folder / "live.png"
        self.process = subprocess.Popen(
            [str(lumin), "springboard", "--live", "--device-root", str(device), "--scene",
             str(SCENE), "--render", str(self.picture), "--report", str(folder / "live.json")],
            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.process.stdin.write(b"render\n")
        self.process.stdin.flush()
        self.wait_for_picture(None, timeout=60)

    def identity(self):
        try:
            status = os.stat(self.picture)
            return (status.st_ino, status.st_mtime_ns)
        except FileNotFoundError:
            return None

    def wait_for_picture(self, previous, timeout=10):
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            current = self.identity()
            if current is not None and current != previous:
                return current
            time.sleep(0.0002)
        raise RuntimeError("the picture was not replaced in time")

    def change(self, value):
        """Seconds from the settings write until a new picture is on disk."""
        previous = self.identity()
        start = time.perf_counter()
        subprocess.run([str(self.lumin), "defaults", "--device-root", str(self.device), "write",
                        DOMAIN, "colorizeWidgets", "-bool", value], check=True)
        subprocess.run([str(self.lumin), "notifyutil", "--device-root", str(self.device), "-p",
                        DOMAIN + ".reload"], check=True)
        self.wait_for_picture(previous)
        elapsed = time.perf_counter() - start
        # Let any later rewrite of the same change land before the next one.
        time.sleep(0.05)
        return elapsed

    def stop(self):
        try:
            self.process.stdin.write(b"quit\n")
            self.process.stdin.close()
            self.process.wait(timeout=10)
        except (BrokenPipeError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--changes", type=int, default=50)
    parser.add_argument("--before", help="an earlier build's lumin tool, timed alternately")
    args = parser.parse_args()
    tools = {"this build": pathlib.Path(args.build) / "bin" / "lumin"}
    if args.before:
        tools["before"] = pathlib.Path(args.before)
    with tempfile.TemporaryDirectory(prefix="lumin-live-") as temporary:
        folder = pathlib.Path(temporary)
        sessions = {}
        for name, lumin in tools.items():
            own = folder / name.replace(" ", "-")
            own.mkdir()
            device = own / "device"
            # Each build's own device root, with its own Lumin.
            shutil.copytree(lumin.parent.parent / "device", device, symlinks=True)
            sessions[name] = LiveStandIn(lumin, device, own)
        times = {name: [] for name in tools}
        try:
            for i in range(args.changes):
                value = "true" if i % 2 == 0 else "false"
                order = list(sessions.items())
                if i % 2:
                    order.reverse()
                for name, session in order:
                    times[name].append(session.change(value))
        finally:
            for session in sessions.values():
                session.stop()
    for name, samples in times.items():
        print(f"{name}: median {statistics.median(samples) * 1e3:.1f} ms, "
              f"slowest {max(samples) * 1e3:.1f} ms over {len(samples)} changes")
    return 0


if __name__ == "__main__":
    sys.exit(main())
