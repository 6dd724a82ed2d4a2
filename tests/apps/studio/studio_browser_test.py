#!/usr/bin/env python3
"""Lumin Studio in a real headless browser: open the page, click the widgets
switch and read back both new pictures, press and hold the style tiles,
switch the style to light, drop an artwork and a file that is no image, and
stop the studio from the page. Screenshots of the page, light and dark, go
to the folder given with --screenshots.

    studio_browser_test.py LUMIN_TOOL DEVICE_ROOT SCENE [--screenshots DIR]

Exits with 77 (skipped) when chromium, chromedriver or python3-selenium is
missing."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import studio_browser as sb  # noqa: E402

sb.ensure_debian_python()


def picture(driver, name):
    """The PNG the page shows for `name`, fetched as the page fetched it."""
    source = driver.find_element("id", name).get_attribute("src")
    data = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        fetch(arguments[0]).then((r) => r.arrayBuffer()).then((b) => {
          let text = '';
          for (const byte of new Uint8Array(b)) text += String.fromCharCode(byte);
          done(btoa(text));
        });""", source)
    import base64
    return sb.read_png(base64.b64decode(data))


def changed_pixels(before, after, step=3):
    """Where the pictures differ: (before, after) colours, sampled."""
    _, height, rows_before = before
    width, _, rows_after = after
    found = []
    for y in range(0, min(height, len(rows_after)), step):
        a, b = rows_before[y], rows_after[y]
        for x in range(0, width, step):
            i = x * 4
            if a[i:i + 3] != b[i:i + 3]:
                found.append((a[i:i + 3], b[i:i + 3]))
    return found


def mean(colours):
    return [sum(c[k] for c in colours) / len(colours) for k in range(3)]


def distance(a, b):
    return sum((a[k] - b[k]) ** 2 for k in range(3)) ** 0.5


def press(driver, update, name, hold):
    """A finger on the settings picture at the named place: the mouse pressed
    there, held for `hold` seconds, and let go."""
    from selenium.webdriver.common.action_chains import ActionChains
    image = driver.find_element("id", "settings")
    x, y = sb.place(update, name)
    # Offsets count from the element's middle; the picture is shown at one
    # CSS pixel a point.
    size = image.size
    chain = ActionChains(driver).move_to_element_with_offset(
        image, int(x - size["width"] / 2), int(y - size["height"] / 2)).click_and_hold()
    if hold:
        chain = chain.pause(hold)
    chain.release().perform()


def newer(driver, side, version, holds=lambda report: True):
    """The first update showing a picture of `side` newer than `version`,
    loaded on the page, whose report `holds`."""
    def check():
        update = sb.latest(driver)
        if update and update[side]["picture"] > version and update[side]["report"] and \
                holds(update[side]["report"]):
            shown = driver.find_element("id", side).get_attribute("data-version")
            if shown and int(shown) == update[side]["picture"] and driver.execute_script(
                    "const i = document.getElementById(arguments[0]);"
                    "return i.complete && i.naturalWidth > 0;", side):
                return update
        return None
    try:
        return sb.wait_for(side + " after version %d" % version, check)
    except AssertionError:
        print("the page's latest update:", sb.latest(driver), file=sys.stderr)
        raise


def tinted(colour):
    return colour is not None and colour["alpha"] > 0


def row(report, id_):
    return next(r for r in report["rows"] if r["id"] == id_)


def drop(driver, name, data, kind):
    """A file dropped onto the page, as the browser hands it to the page."""
    import base64
    driver.execute_script("""
        const bytes = Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0));
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], arguments[0], {type: arguments[2]}));
        document.dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true,
                                                      cancelable: true}));""",
                          name, base64.b64encode(data).decode(), kind)


def main():
    arguments = sys.argv[1:]
    screenshots = None
    if "--screenshots" in arguments:
        at = arguments.index("--screenshots")
        screenshots = arguments[at + 1]
        del arguments[at:at + 2]
    tool, device_root, scene = arguments
    missing = sb.browser_missing()
    if missing:
        print("skipped: " + missing)
        return sb.SKIP

    with sb.Studio(tool, device_root, scene) as studio:
        driver = sb.open_browser()
        try:
            driver.get(studio.address)
            first = sb.wait_for("both pictures", lambda: (lambda u: u if u and u["lockscreen"][
                "picture"] and u["settings"]["picture"] else None)(sb.latest(driver)))
            newer(driver, "settings", 0)
            first = newer(driver, "lockscreen", 0)
            assert not tinted(first["lockscreen"]["report"]["widgets"][0]["background"])
            if screenshots:
                driver.save_screenshot(os.path.join(screenshots, "studio-dark.png"))

            # Click the widgets switch: it shows on, and the widgets take a tint.
            lock_before = picture(driver, "lockscreen")
            press(driver, first, "colorizeWidgetsSwitch", 0)
            update = newer(driver, "settings", first["settings"]["picture"],
                           lambda r: row(r, "colorizeWidgetsSwitch")["value"] is True)
            update = newer(driver, "lockscreen", first["lockscreen"]["picture"],
                           lambda r: tinted(r["widgets"][0]["background"]))
            assert "colorizeWidgets = 1" in studio.settings(), studio.settings()
            tint = update["lockscreen"]["report"]["widgets"][0]["background"]
            tint = [tint[k] * 255 for k in ("red", "green", "blue")]
            changed = changed_pixels(lock_before, picture(driver, "lockscreen"))
            assert changed, "the lock-screen picture did not change"
            before, after = mean([c[0] for c in changed]), mean([c[1] for c in changed])
            assert distance(after, tint) < distance(before, tint), (before, after, tint)

            # Nothing playing; the now-playing platter's tint on; then an
            # artwork dropped onto the page tints it.
            from selenium.webdriver.support.ui import Select
            for choice in ("0", "none"):  # the scene's own artwork, then nothing
                lock_version = update["lockscreen"]["picture"]
                Select(driver.find_element("id", "track")).select_by_value(choice)
                update = newer(driver, "lockscreen", lock_version)
            press(driver, update, "colorizeCoverSheetItemSwitch", 0)
            update = newer(driver, "settings", update["settings"]["picture"],
                           lambda r: row(r, "colorizeCoverSheetItemSwitch")["value"] is True)
            lock_version = sb.wait_for("the lock screen after the switch", lambda: (
                lambda u: u["lockscreen"]["picture"] if "colorizeCoverSheetItem = 1" in
                studio.settings() else None)(sb.latest(driver)))
            artwork = os.path.join(os.path.dirname(scene), "art", "cover.png")
            with open(artwork, "rb") as f:
                drop(driver, "cover.png", f.read(), "image/png")
            update = newer(driver, "lockscreen", lock_version,
                           lambda r: r["media"] is not None and tinted(r["media"]["material"]))

            # Hold the coloured tile, then the plain one: the platters lose their tints.
            materials = [n["material"] for n in update["lockscreen"]["report"]["notifications"]]
            press(driver, update, "appearanceStylePicker#2", 0.3)
            update = newer(driver, "settings", update["settings"]["picture"],
                           lambda r: r["picker"][1]["chosen"])
            lock_version = update["lockscreen"]["picture"]
            press(driver, update, "appearanceStylePicker#1", 0.3)
            update = newer(driver, "settings", update["settings"]["picture"],
                           lambda r: r["picker"][0]["chosen"])
            update = newer(driver, "lockscreen", lock_version,
                           lambda r: [n["material"] for n in r["notifications"]] != materials)
            assert not any(tinted(n["material"]) for n in update["lockscreen"]["report"][
                "notifications"]), update["lockscreen"]["report"]

            # Light style, on both pictures.
            versions = (update["lockscreen"]["picture"], update["settings"]["picture"])
            driver.find_element("css selector", "input[name=style][value=light]").click()
            update = newer(driver, "lockscreen", versions[0], lambda r: r["style"] == "light")
            update = newer(driver, "settings", versions[1], lambda r: r["style"] == "light")
            if screenshots:
                driver.save_screenshot(os.path.join(screenshots, "studio-light.png"))

            # A file that is no image is refused, with a message on the page.
            drop(driver, "notes.png", b"these are notes, not an image", "image/png")
            sb.wait_for("the refusal", lambda: "refused" in driver.find_element(
                "id", "message").text)

            # The page's stop ends the studio.
            driver.find_element("id", "stop").click()
            studio.process.wait(timeout=60)
            assert studio.process.returncode == 0, studio.error_text()
        finally:
            driver.quit()
    print("studio in the browser: switch, tiles, style, drops and stop all seen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
