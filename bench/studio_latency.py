#!/usr/bin/env python3
"""The delay from a click on the studio's settings picture to the new
lock-screen picture shown on the page, measured in a real headless browser
(Debian's chromium, chromium-driver and python3-selenium; scripts/setup.sh
--browser installs them).

    bench/studio_latency.py [--clicks N] [--build DIR]

starts `lumin studio` on the example scene over a copy of the build's device
root, opens the page, and N times (default 20) clicks the "Colorize Widgets"
switch, timing in the page from the click to the moment the lock-screen
picture showing the change has loaded. The path measured is the whole one:
the touch relayed to the Settings stand-in, the settings file written and
the reload signal posted, the SpringBoard stand-in re-tinting, drawing and
encoding its picture, the studio seeing the file and pushing the event, and
the browser fetching and decoding the PNG. Prints every delay, the median and
the slowest."""

import argparse
import os
import statistics
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)
sys.path.insert(0, os.path.join(root, "tests", "apps", "studio"))
import studio_browser as sb  # noqa: E402

sb.ensure_debian_python()

CLICK = """
const [x, y, wantTinted, done] = arguments;
const settings = document.getElementById('settings');
const lock = document.getElementById('lockscreen');
const before = Number(lock.dataset.version || 0);
const box = settings.getBoundingClientRect();
const scale = box.width / (settings.naturalWidth / 3);
const at = {clientX: box.left + x * scale, clientY: box.top + y * scale, bubbles: true,
            pointerId: 7, button: 0, isPrimary: true};
function tinted() {
  const update = window.luminStudio.latest;
  const colour = update && update.lockscreen.report && update.lockscreen.report.widgets[0].background;
  return !!colour && colour.alpha > 0;
}
const start = performance.now();
// Looked at every 2 ms rather than on the picture's load event alone, so
// that a load landing between two clicks is not missed.
function check() {
  if (Number(lock.dataset.version || 0) > before && lock.complete && lock.naturalWidth > 0 &&
      tinted() === wantTinted) {
    done(performance.now() - start);
  } else {
    setTimeout(check, 2);
  }
}
setTimeout(check, 2);
settings.dispatchEvent(new PointerEvent('pointerdown', at));
settings.dispatchEvent(new PointerEvent('pointerup', at));
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--clicks", type=int, default=20)
    parser.add_argument("--build", default=os.path.join(root, "build"))
    args = parser.parse_args()
    missing = sb.browser_missing()
    if missing:
        sys.exit("studio_latency: " + missing)
    scene = os.path.join(root, "scenes", "example", "scene.json")
    with sb.Studio(os.path.join(args.build, "bin", "lumin"),
                   os.path.join(args.build, "device"), scene) as studio:
        driver = sb.open_browser()
        driver.set_script_timeout(60)
        try:
            driver.get(studio.address)
            update = sb.wait_for("both pictures", lambda: (lambda u: u if u and u["lockscreen"][
                "picture"] and u["settings"]["picture"] and u["lockscreen"]["report"] else None)(
                    sb.latest(driver)))
            x, y = sb.place(update, "colorizeWidgetsSwitch")
            delays = []
            for click in range(args.clicks):
                want = click % 2 == 0  # on, off, on, ...
                delays.append(driver.execute_async_script(CLICK, x, y, want))
                print("click %2d: %6.1f ms" % (click + 1, delays[-1]))
        finally:
            driver.quit()
    print("median %.1f ms, slowest %.1f ms over %d clicks"
          % (statistics.median(delays), max(delays), len(delays)))


if __name__ == "__main__":
    main()
