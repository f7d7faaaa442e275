#!/usr/bin/env python3
"""Shows the stand-in game server's page in real Chromium on the X display
in $DISPLAY (a virtual desktop with a window manager: run it through
browser-check.sh) and checks it the way the assistant sees it: the page
area's pixels against the server's own picture, and XTest clicks arriving at
the right page pixels (at 100 % and at 110 % zoom).

    DISPLAY=:N tools/scripts/browser_check.py BUILD_DIR [--keep DIR]

Needs chromium, xdotool, x11-apps (xwd) and x11-utils (xwininfo). The server
and the browser it starts are stopped by their PIDs at the end. Prints what
it saw; exit status 0 when every check passed.
"""
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

PAGE_W, PAGE_H = 848, 600
PLAY = (355 + 48, 300 + 90)    # welcome origin + centre of the PLAY button
SPIN = (505 + 60, 520 + 16)    # slot origin + centre of SPIN
LINES = (505 - 206, 520 + 19)  # slot origin + centre of LINES

failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what)
    if not ok:
        failures.append(what)


def png_rgb(data):
    """RGB rows of an 8-bit RGB or RGBA PNG without interlacing (the server's
    pictures), and its chunk types (a run of IDAT chunks listed once)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, idat, chunks = 8, b"", []
    while at < len(data):
        n = struct.unpack(">I", data[at:at + 4])[0]
        kind = data[at + 4:at + 8].decode()
        if not (kind == "IDAT" and chunks and chunks[-1] == "IDAT"):
            chunks.append(kind)
        if kind == "IHDR":
            w, h, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data[at + 8:at + 21])
            assert depth == 8 and colour in (2, 6) and interlace == 0, "not 8-bit RGB(A)"
        elif kind == "IDAT":
            idat += data[at + 8:at + 8 + n]
        at += 12 + n
    bpp = 3 if colour == 2 else 4
    stride = w * bpp
    raw = zlib.decompress(idat)
    rows, prior = [], bytearray(stride)
    for y in range(h):
        kind = raw[y * (stride + 1)]
        cur = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        if kind == 1:
            for i in range(bpp, stride):
                cur[i] = (cur[i] + cur[i - bpp]) & 0xFF
        elif kind == 2:
            cur = bytearray((a + b) & 0xFF for a, b in zip(cur, prior))
        elif kind == 3:
            for i in range(stride):
                cur[i] = (cur[i] + ((cur[i - bpp] if i >= bpp else 0) + prior[i]) // 2) & 0xFF
        elif kind == 4:
            for i in range(stride):
                a = cur[i - bpp] if i >= bpp else 0
                b, c = prior[i], (prior[i - bpp] if i >= bpp else 0)
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        else:
            assert kind == 0, "filter type %d" % kind
        prior = cur
        rows.append(bytes(cur) if bpp == 3 else bytes(b for i in range(0, stride, 4) for b in cur[i:i + 3]))
    return w, h, rows, chunks


def xwd_region(path, left, top, w, h):
    """RGB rows of a region of an `xwd -root` dump (32 bits per pixel, ZPixmap)."""
    data = open(path, "rb").read()
    hdr = struct.unpack(">25I", data[:100])
    header_size, pix_w, pix_h = hdr[0], hdr[4], hdr[5]
    bits_per_pixel, bytes_per_line, ncolors = hdr[11], hdr[12], hdr[19]
    byte_order = hdr[7]
    assert bits_per_pixel == 32
    start = header_size + ncolors * 12
    rows = []
    for y in range(top, top + h):
        line = data[start + y * bytes_per_line:start + (y + 1) * bytes_per_line]
        out = bytearray()
        for x in range(left, left + w):
            p = line[x * 4:x * 4 + 4]
            # red mask ff0000: BGRA bytes in LSB-first order
            b, g, r = (p[0], p[1], p[2]) if byte_order == 0 else (p[3], p[2], p[1])
            out += bytes((r, g, b))
        rows.append(bytes(out))
    return rows


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = sys.argv[1]
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    work = tempfile.mkdtemp(prefix="grunzel-browser-")
    procs = []

    def start(args, **kw):
        p = subprocess.Popen(args, **kw)
        procs.append(p)
        return p

    try:
        env = dict(os.environ)
        if not env.get("DISPLAY"):
            print("no DISPLAY: run tools/scripts/browser-check.sh")
            return 2
        server = start([os.path.join(build, "standin/server/grunzel-server"), "--seed", "5",
                        "--log", os.path.join(work, "server.log")], stdout=subprocess.PIPE, text=True)
        line = server.stdout.readline().strip()
        port = int(re.match(r"listening on 127\.0\.0\.1:(\d+)", line).group(1))
        base = "http://127.0.0.1:%d/games/grunzel" % port
        print("server: " + line + ", display " + env["DISPLAY"])

        def get(path):
            with urllib.request.urlopen(base + path, timeout=10) as r:
                return r.read(), r.headers

        def state():
            return json.loads(get("/state")[0])

        profile = os.path.join(work, "profile")
        os.makedirs(profile)
        t0 = time.time()
        start(["chromium", "--no-sandbox", "--test-type", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile, "--force-device-scale-factor=1", "--window-position=60,40",
               "--window-size=900,700", "--app=" + base + "?tab=teens"],
              env=dict(env, TMPDIR=profile), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        # The page has loaded its first picture when the server has sent one;
        # wait for a visible Chromium window of about the size asked for.
        wid = None
        for _ in range(200):
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "Chromium"], env=env,
                                 capture_output=True, text=True).stdout.split()
            for w in out:
                info = subprocess.run(["xwininfo", "-id", w], env=env, capture_output=True, text=True).stdout
                width = int(re.search(r"Width: (\d+)", info).group(1))
                if width > 400:
                    wid = w
            if wid:
                break
            time.sleep(0.05)
        check(wid is not None, "Chromium --app window shown")
        if not wid:
            return 1
        time.sleep(2.0)
        print("window %s after %.1f s" % (wid, time.time() - t0))
        info = subprocess.run(["xwininfo", "-id", wid], env=env, capture_output=True, text=True).stdout
        left = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        top = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        cw = int(re.search(r"Width: (\d+)", info).group(1))
        ch = int(re.search(r"Height: (\d+)", info).group(1))
        print("client area at %d,%d size %dx%d" % (left, top, cw, ch))

        def shot(name):
            path = os.path.join(work, name + ".xwd")
            with open(path, "wb") as f:
                subprocess.run(["xwd", "-root", "-silent"], env=env, stdout=f, check=True)
            return path

        def compare(name, patience=10.0):
            """The page area against the server's picture of the same version,
            looked at again until they agree or `patience` seconds pass (a
            busy machine paints late)."""
            end = time.time() + patience
            while True:
                v0 = state()["version"]
                png, headers = get("/frame.png")
                path = shot(name)
                v1 = state()["version"]
                w, h, frame, chunks = png_rgb(png)
                seen = xwd_region(path, left, top, w, h)
                diff = [(x, y) for y in range(h) for x in range(w)
                        if seen[y][3 * x:3 * x + 3] != frame[y][3 * x:3 * x + 3]]
                if (v0 == v1 == int(headers["X-Grunzel-Version"]) and not diff) or time.time() > end:
                    break
                time.sleep(0.3)
            check(chunks == ["IHDR", "IDAT", "IEND"], name + ": untagged PNG " + str(chunks))
            check(not diff, "%s: %d of %d page pixels differ from the game's picture (version %d)" %
                  (name, len(diff), w * h, v1))
            if diff:
                x, y = diff[0]
                print("   first difference at page %d,%d: screen %s game %s" %
                      (x, y, seen[y][3 * x:3 * x + 3].hex(), frame[y][3 * x:3 * x + 3].hex()))

        def click(page, zoom=1.0):
            x, y = left + round(page[0] * zoom), top + round(page[1] * zoom)
            subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"], env=env, check=True)

        def last_click():
            log = json.loads(get("/log")[0])
            return log[-1] if log else None

        compare("welcome")
        click(PLAY)
        time.sleep(0.5)
        c = last_click()
        check(c is not None and (c["x"], c["y"]) == PLAY and c["acted"],
              "click on PLAY arrived at page %s: %s" % (PLAY, c))
        check(state()["screen"] == "slot", "the game went to the slot machine")
        compare("slot")

        click(SPIN)
        t_spin = time.time()
        time.sleep(0.6)
        s = state()
        check(s["spinning"], "the reels turn after a click on SPIN")
        compare("turning")
        time.sleep(max(0.0, 3.2 + 0.8 - (time.time() - t_spin)))
        s = state()
        check(not s["spinning"], "the reels stopped after 3.2 s (tokens %d, last result %d)" %
              (s["tokens"], s["lastResult"]))
        compare("stopped")

        # 110 %: page pixels are CSS pixels; the server still gets game pixels.
        subprocess.run(["xdotool", "key", "--window", wid, "ctrl+plus"], env=env, check=True)
        time.sleep(2.5)  # the zoom bubble goes away
        lines_before = state()["lines"]
        click(LINES, zoom=1.1)
        time.sleep(0.5)
        c = last_click()
        check(c is not None and abs(c["x"] - LINES[0]) <= 1 and abs(c["y"] - LINES[1]) <= 1,
              "at 110 %% a click on LINES arrived at page %s: %s" % (LINES, c))
        check(state()["lines"] != lines_before, "LINES stepped at 110 %")
        subprocess.run(["xdotool", "key", "--window", wid, "ctrl+0"], env=env, check=True)
        time.sleep(2.5)
        compare("back at 100 %")
        if keep:
            os.makedirs(keep, exist_ok=True)
            for f in os.listdir(work):
                if f.endswith(".xwd") or f.endswith(".log"):
                    shutil.copy(os.path.join(work, f), keep)
        print(open(os.path.join(work, "server.log")).read().rstrip())
    finally:
        for p in reversed(procs):
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
