#!/usr/bin/env python3
"""Measures how real browsers draw the stand-in game's page on a scaled
display: for each display scale and each of the browser's zoom steps below
100 %, the page area is captured and compared with the game's own picture
(the server's frame.png).

    DISPLAY=:N tools/scripts/scale_measure.py BUILD_DIR [--browser chromium|firefox]
                                              [--scales 1.25,1.5,1.75,2] [--steps 6] [--keep DIR]
                                              [--canvas page|device]

Run it through scale-measure.sh (a 3840 x 2160 virtual desktop of its own).
For every (scale, zoom) it prints the page's scale as drawn (measured at
the canvas's right edge), and how far
the page, sampled back at the centre of each game pixel, is from the game's
picture: the share of pixels equal, within 25 and within 80 per channel.
A row "exact" is a zoom at which the page is the game's picture pixel for
pixel (the product of display scale and zoom is 1 as the browser rounds it).
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_check import png_rgb  # noqa: E402

PAGE_W, PAGE_H = 848, 600
BACKGROUND = bytes((0x0A, 0x2E, 0x40))  # the page's own background beside the canvas
CHROMIUM_ZOOMS = [1.0, 0.9, 0.8, 0.75, 2 / 3, 0.5, 1 / 3, 0.25]  # its Ctrl+minus steps
FIREFOX_ZOOMS = [1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.3]  # Ctrl+minus steps of Firefox ESR 153, measured


def xwd_rgb(path):
    """Width, height and RGB rows of an `xwd -id` dump (32 bits per pixel)."""
    import struct
    data = open(path, "rb").read()
    hdr = struct.unpack(">25I", data[:100])
    header_size, w, h = hdr[0], hdr[4], hdr[5]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = hdr[7], hdr[11], hdr[12], hdr[19]
    assert bits_per_pixel == 32
    start = header_size + ncolors * 12
    rows = []
    for y in range(h):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + 4 * w]
        if byte_order == 0:
            out = bytearray(3 * w)
            out[0::3], out[1::3], out[2::3] = line[2::4], line[1::4], line[0::4]
        else:
            out = bytearray(3 * w)
            out[0::3], out[1::3], out[2::3] = line[1::4], line[2::4], line[3::4]
        rows.append(bytes(out))
    return w, h, rows


def drawn_scale(w, h, rows):
    """The page's scale as drawn: where the page's background starts on the
    canvas's right of a row in its middle (the canvas has no column of that
    colour at its right edge), over the game's width."""
    y = min(h - 1, 300)
    row = rows[y]
    x = w
    while x > 0 and row[3 * (x - 1):3 * x] == BACKGROUND:
        x -= 1
    return x / PAGE_W


def sample_back(rows, w, h, frame, scale):
    """Counts of game pixels whose sample from the page (the device pixel
    under the game pixel's centre) is equal, within 25, within 80."""
    equal = near = close = total = 0
    for y in range(PAGE_H):
        dy = int((y + 0.5) * scale)
        if dy >= h:
            break
        seen, want = rows[dy], frame[y]
        for x in range(PAGE_W):
            dx = int((x + 0.5) * scale)
            if dx >= w:
                break
            total += 1
            a, b = seen[3 * dx:3 * dx + 3], want[3 * x:3 * x + 3]
            if a == b:
                equal += 1
                near += 1
                close += 1
                continue
            d = max(abs(a[0] - b[0]), abs(a[1] - b[1]), abs(a[2] - b[2]))
            near += d <= 25
            close += d <= 80
    return equal, near, close, total


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    args = sys.argv[2:]

    def opt(name, default):
        return args[args.index(name) + 1] if name in args else default

    browser = opt("--browser", "chromium")
    scales = [float(s) for s in opt("--scales", "1.25,1.5,1.75,2").split(",")]
    steps = int(opt("--steps", "6"))
    keep = opt("--keep", None)
    canvas = opt("--canvas", "page")  # how the page draws the game (grunzel-server --canvas)
    env = dict(os.environ)
    if not env.get("DISPLAY"):
        print("no DISPLAY: run tools/scripts/scale-measure.sh")
        return 2
    work = tempfile.mkdtemp(prefix="grunzel-scale-")
    procs = []

    def start(cmd, **kw):
        p = subprocess.Popen(cmd, **kw)
        procs.append(p)
        return p

    def stop(p):
        if p.poll() is None:
            p.send_signal(signal.SIGTERM)
            try:
                p.wait(timeout=5)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()

    def run(*cmd):
        return subprocess.run(cmd, env=env, capture_output=True, text=True).stdout

    try:
        server = start([os.path.join(build, "standin/server/grunzel-server"), "--seed", "5",
                        "--canvas", canvas],
                       stdout=subprocess.PIPE, text=True)
        port = int(re.match(r"listening on 127\.0\.0\.1:(\d+)", server.stdout.readline()).group(1))
        base = "http://127.0.0.1:%d/games/grunzel" % port
        with urllib.request.urlopen(base + "/frame.png", timeout=10) as r:
            _, _, frame, _ = png_rgb(r.read())
        print("%s, game picture %dx%d, canvas %s" % (browser, PAGE_W, PAGE_H, canvas))
        print("%-6s %-6s %-8s %-7s %-7s %-7s %s" % ("scale", "zoom", "drawn", "equal", "<=25", "<=80", ""))
        for scale in scales:
            profile = os.path.join(work, "%s-%g" % (browser, scale))
            # browser.sh, run, becomes the browser: stopping it stops the browser.
            p = start(["bash", os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser.sh"), browser,
                       base, profile, "0,0", "900,640", "%g" % scale],
                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            cls, zooms = ("Chromium", CHROMIUM_ZOOMS) if browser == "chromium" else ("firefox", FIREFOX_ZOOMS)
            wid = None
            for _ in range(300):
                for w in run("xdotool", "search", "--onlyvisible", "--class", cls).split():
                    info = run("xwininfo", "-id", w)
                    m = re.search(r"Width: (\d+)", info)
                    if m and int(m.group(1)) > 400:
                        wid = w
                if wid:
                    break
                time.sleep(0.1)
            if not wid:
                print("%-6g no window" % scale)
                stop(p)
                continue
            time.sleep(4.0)
            run("xdotool", "windowactivate", "--sync", wid)
            for k in range(min(steps, len(zooms))):
                if k > 0:
                    run("xdotool", "key", "ctrl+minus")
                time.sleep(3.0)  # Chromium's zoom bubble goes away
                shot = os.path.join(work, "%s-%g-%d.xwd" % (browser, scale, k))
                with open(shot, "wb") as f:
                    subprocess.run(["xwd", "-id", wid, "-silent"], env=env, stdout=f, check=True)
                w, h, rows = xwd_rgb(shot)
                eff = scale * zooms[k]
                if browser == "firefox":
                    # Firefox draws at a whole number of its 60 units per CSS pixel per device pixel.
                    eff = 60.0 / round(60.0 / eff)
                drawn = drawn_scale(w, h, rows)
                equal, near, close, total = sample_back(rows, w, h, frame, eff)
                pct = (lambda n: "%.2f%%" % (100.0 * n / total)) if total else (lambda n: "-")
                print("%-6g %-6s %-8.4f %-7s %-7s %-7s %s" % (scale, "%d%%" % round(100 * zooms[k]), drawn,
                                                             pct(equal), pct(near), pct(close),
                                                             "exact" if total and equal == total else ""))
                sys.stdout.flush()
            stop(p)
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in os.listdir(work):
                if f.endswith(".xwd"):
                    shutil.copy(os.path.join(work, f), keep)
    finally:
        for p in reversed(procs):
            stop(p)
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
