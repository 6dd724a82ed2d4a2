#!/usr/bin/env python3
"""Start-up of the light tools, as paired ratios of whole processes.

Times, in pairs whose order alternates, and prints the median of the paired
ratios (and each side's median):
  - `lumin colour ICON` against ImageMagick's `convert ICON -scale 1x1! txt:-`
    (skipped without ImageMagick);
  - `lumin notifyutil -p NAME` against `/bin/true`;
and the peak memory of `lumin colour --method 2` on a 3000 × 3000 JPEG (made
with convert), next to the size of one full-size RGBA buffer.

    bench/light_tools.py [--build build] [--rounds 41]
"""

import argparse
import os
import pathlib
import resource
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
ICON = ROOT / "scenes" / "example" / "icons" / "messages.png"


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def paired(name, a, b, rounds):
    timed(a)
    timed(b)
    ours, theirs, ratios = [], [], []
    for round_ in range(rounds):
        if round_ % 2 == 0:
            x, y = timed(a), timed(b)
        else:
            y, x = timed(b), timed(a)
        ours.append(x)
        theirs.append(y)
        ratios.append(x / y)
    print(f"{name}: ratio {statistics.median(ratios):.2f} "
          f"({statistics.median(ours) * 1e3:.2f} ms against {statistics.median(theirs) * 1e3:.2f} ms)",
          flush=True)


def peak_kib(command):
    """The peak resident size of one run of the command, in KiB."""
    probe = ("import resource, subprocess, sys\n"
             "subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)\n"
             "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n")
    out = subprocess.run([sys.executable, "-c", probe, *command], check=True,
                         capture_output=True, text=True).stdout
    return int(out.strip())


def imagemagick_convert():
    """ImageMagick's convert program itself: the first on the path that says it
    is ImageMagick and is a compiled program, not a script that starts it (a
    shell script in front of it would add a shell's start to every run)."""
    for folder in os.environ.get("PATH", "").split(os.pathsep):
        candidate = pathlib.Path(folder) / "convert"
        if not candidate.is_file():
            continue
        with open(candidate.resolve(), "rb") as program:
            if program.read(4) != b"\x7fELF":
                continue
        version = subprocess.run([str(candidate), "-version"], capture_output=True, text=True)
        if "ImageMagick" in version.stdout:
            return str(candidate)
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=str(ROOT / "build"))
    parser.add_argument("--rounds", type=int, default=41)
    args = parser.parse_args()
    lumin = pathlib.Path(args.build) / "bin" / "lumin"
    device = pathlib.Path(args.build) / "device"
    convert = imagemagick_convert()
    print(f"convert: {convert or 'none'}")
    if convert:
        paired("lumin colour / convert -scale 1x1!", [str(lumin), "colour", str(ICON)],
               [convert, str(ICON), "-scale", "1x1!", "txt:-"], args.rounds)
    else:
        print("lumin colour / convert: skipped, no convert here")
    paired("lumin notifyutil -p / /bin/true",
           [str(lumin), "notifyutil", "--device-root", str(device), "-p", "bench.light.tools"],
           ["/bin/true"], args.rounds)
    if convert:
        with tempfile.TemporaryDirectory(prefix="lumin-light-") as temporary:
            photo = pathlib.Path(temporary) / "photo.jpg"
            subprocess.run([convert, "-size", "3000x3000", "plasma:red-blue", "-quality", "90",
                            str(photo)], check=True)
            peak = peak_kib([str(lumin), "colour", "--method", "2", str(photo)])
            buffer = 3000 * 3000 * 4 / 1024
            print(f"lumin colour --method 2 on 3000x3000 JPEG: peak {peak / 1024:.1f} MiB "
                  f"(one RGBA buffer is {buffer / 1024:.1f} MiB)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
