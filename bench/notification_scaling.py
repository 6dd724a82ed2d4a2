#!/usr/bin/env python3
"""Lumin's cost against the number of notifications on the lock screen.

Runs the SpringBoard stand-in on scenes of 10, 100, 1,000 and 4,000
notifications (the example scene's apps and icons, repeated), with Lumin
injected and without it, as whole processes in pairs whose order alternates,
and prints per size the median times, the median of the paired ratios and
the cost per notification of each curve.

With --instructions it counts the instructions of one run a side under
callgrind instead, which a busy machine does not disturb.

With --before LUMIN (the `lumin` tool of an earlier build) it instead checks
that the reports and pictures of the example scene and of a 100-notification
scene, and the report of a 1,000-notification scene (too tall for a picture),
are byte for byte what that build writes.

    bench/notification_scaling.py [--build build] [--rounds 7] [--sizes 10,100,1000,4000]
    bench/notification_scaling.py --instructions [--build build]
    bench/notification_scaling.py --before OTHER/build/bin/lumin
"""

import argparse
import filecmp
import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
EXAMPLE = ROOT / "scenes" / "example"


def write_scene(folder, count):
    """The example scene with its notifications repeated up to `count`."""
    example = json.loads((EXAMPLE / "scene.json").read_text())
    base = example["notifications"]
    scene = dict(example)
    scene["notifications"] = [
        dict(base[i % len(base)], title=f"{base[i % len(base)]['title']} {i}") for i in range(count)
    ]
    for name in ("icons", "art", "wallpaper.png"):
        target = folder / name
        if not target.exists():
            target.symlink_to(EXAMPLE / name)
    path = folder / f"scene-{count}.json"
    path.write_text(json.dumps(scene))
    return path


def bare_device(folder):
    """A device root with nothing injected."""
    device = folder / "bare-device"
    (device / "Library/MobileSubstrate/DynamicLibraries").mkdir(parents=True, exist_ok=True)
    (device / "var/mobile/Library/Preferences").mkdir(parents=True, exist_ok=True)
    if not (device / "User").exists():
        (device / "User").symlink_to("var/mobile")
    return device


def run(lumin, device, scene, extra=()):
    command = [str(lumin), "springboard", "--device-root", str(device), "--scene", str(scene),
               "--report", os.devnull, *extra]
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def instructions(lumin, device, scene):
    """Instructions the stand-in runs (callgrind; the same on every run)."""
    springboard = lumin.parent / "lumin-springboard"
    out = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null",
                          str(springboard), "--device-root", str(device), "--scene", str(scene),
                          "--report", os.devnull],
                         check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    for line in out.stderr.splitlines():
        if "Collected :" in line:
            return int(line.split(":")[-1].strip())
    raise RuntimeError("callgrind reported no count")


def instruction_scaling(args, folder):
    lumin = pathlib.Path(args.build) / "bin" / "lumin"
    with_lumin = pathlib.Path(args.build) / "device"
    without = bare_device(folder)
    print(f"{'notifications':>13} {'with (Minstr)':>13} {'without (Minstr)':>16} {'ratio':>6} "
          f"{'Lumin kinstr/n':>14}")
    for count in args.sizes:
        scene = write_scene(folder, count)
        a = instructions(lumin, with_lumin, scene)
        b = instructions(lumin, without, scene)
        print(f"{count:>13} {a / 1e6:>13.1f} {b / 1e6:>16.1f} {a / b:>6.3f} "
              f"{(a - b) / count / 1e3:>14.1f}", flush=True)


def scaling(args, folder):
    lumin = pathlib.Path(args.build) / "bin" / "lumin"
    with_lumin = pathlib.Path(args.build) / "device"
    without = bare_device(folder)
    print(f"{'notifications':>13} {'with (ms)':>10} {'without (ms)':>12} {'ratio':>6} "
          f"{'with µs/n':>10} {'without µs/n':>12} {'Lumin µs/n':>10}")
    for count in args.sizes:
        scene = write_scene(folder, count)
        run(lumin, with_lumin, scene)  # warm the caches
        withs, withouts, ratios = [], [], []
        for round_ in range(args.rounds):
            if round_ % 2 == 0:
                a = run(lumin, with_lumin, scene)
                b = run(lumin, without, scene)
            else:
                b = run(lumin, without, scene)
                a = run(lumin, with_lumin, scene)
            withs.append(a)
            withouts.append(b)
            ratios.append(a / b)
        w = statistics.median(withs)
        wo = statistics.median(withouts)
        print(f"{count:>13} {w * 1e3:>10.1f} {wo * 1e3:>12.1f} {statistics.median(ratios):>6.3f} "
              f"{w * 1e6 / count:>10.1f} {wo * 1e6 / count:>12.1f} {(w - wo) * 1e6 / count:>10.1f}",
              flush=True)


def compare(args, folder):
    after = pathlib.Path(args.build) / "bin" / "lumin"
    before = pathlib.Path(args.before)
    same = True
    # A page of 1,000 notifications is taller than a picture can be (32,767
    # pixels), so its report is compared, and the pictures of 100.
    scenes = ((EXAMPLE / "scene.json", True), (write_scene(folder, 100), True),
              (write_scene(folder, 1000), False))
    for scene, drawn in scenes:
        outputs = {}
        for name, lumin in (("before", before), ("after", after)):
            report = folder / f"{scene.stem}-{name}.json"
            picture = folder / f"{scene.stem}-{name}.png"
            # Each build's own device root, with its own Lumin.
            device = lumin.parent.parent / "device"
            command = [str(lumin), "springboard", "--device-root", str(device), "--scene",
                       str(scene), "--report", str(report)]
            if drawn:
                command += ["--render", str(picture)]
            subprocess.run(command, check=True, stderr=subprocess.DEVNULL)
            outputs[name] = (report, picture)
        for kind, index in (("report", 0), ("picture", 1)) if drawn else (("report", 0),):
            equal = filecmp.cmp(outputs["before"][index], outputs["after"][index], shallow=False)
            same = same and equal
            print(f"{scene.name} {kind}: {'identical' if equal else 'DIFFERENT'}")
    return same


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--sizes", type=lambda s: [int(x) for x in s.split(",")],
                        default=[10, 100, 1000, 4000])
    parser.add_argument("--before", help="an earlier build's lumin tool to compare outputs with")
    parser.add_argument("--instructions", action="store_true",
                        help="count instructions under callgrind instead of timing (one run a "
                             "side; steady where a shared machine makes times noisy)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="lumin-scaling-") as temporary:
        folder = pathlib.Path(temporary)
        if args.before:
            return 0 if compare(args, folder) else 1
        if args.instructions:
            instruction_scaling(args, folder)
        else:
            scaling(args, folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
