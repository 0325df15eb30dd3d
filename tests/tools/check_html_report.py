#!/usr/bin/env python3
"""The HTML report of qrv opened in a real browser: headless Chromium loads the page from a file
with the network off; its DOM must hold the expected rows and charts, a screenshot of it must not
be blank, and the page must name nothing outside itself.

  check_html_report.py small WORKDIR GOLDEN_LOG OUTDIR CHROMIUM -- <qrv>
      the replay of the golden log, and of a copy with one code changed by hand
  check_html_report.py large WORKDIR FRAMES_CSV OUTDIR CHROMIUM -- <qrv>
      a batch of 100,000 rows: the page loads, with every row
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zlib

EXTERNAL = re.compile(r"""(<script|<link|<img|<iframe|@import|url\(|\bsrc=|href="(?!#))""", re.IGNORECASE)


def chromium(browser, outdir, *arguments, timeout=600):
    profile = os.path.join(outdir, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    os.makedirs(profile)
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--host-resolver-rules=MAP * ~NOTFOUND", "--window-size=1500,1100"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    done = subprocess.run([browser] + flags + list(arguments), capture_output=True, timeout=timeout)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def qrv(command, workdir, *arguments):
    done = subprocess.run(command + list(arguments), cwd=workdir, capture_output=True, timeout=600)
    return done.returncode


def png_pixels(path):
    """The RGB pixels of an 8-bit RGB or RGBA PNG, as (width, height, rows of bytes)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    position, idat, width, height, channels = 8, b"", 0, 0, 0
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError(f"PNG of depth {depth}, colour type {colour}")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 0xFF
            elif kind == 2:
                row[x] = (row[x] + up) & 0xFF
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 0xFF
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append(bytes(row))
        previous = row
    return width, height, channels, rows


def screenshot_problems(path):
    width, height, channels, rows = png_pixels(path)
    colours, inked = set(), 0
    for row in rows[::4]:
        for x in range(0, width * channels, channels * 4):
            pixel = row[x:x + 3]
            colours.add(pixel)
            inked += pixel != b"\xff\xff\xff"
    samples = len(rows[::4]) * len(range(0, width * channels, channels * 4))
    if len(colours) < 4 or inked < samples // 100:
        return [f"screenshot {path} looks blank: {len(colours)} colours, {inked} of {samples} samples not white"]
    return []


def page_problems(page):
    html = open(page, encoding="utf-8").read()
    found = EXTERNAL.findall(html)
    return [f"{page} refers to something outside itself: {found[:5]}"] if found else []


def test_count(workdir, command):
    """How many tests the build's qrv knows: the columns of `qrv configs` after ECU and vehicle."""
    table = subprocess.run(command + ["configs"], cwd=workdir, capture_output=True, text=True, check=True).stdout
    return len(table.splitlines()[0].split()) - 2


def check_dom(dom, what, rows, charts, differing, tests):
    problems = []
    every = dom[dom.find('id="every-call"'):]
    counted = len(re.findall(r'<tr class="call[ "]', every))
    if counted != rows:
        problems.append(f"{what}: {counted} rows in the table of every call, expected {rows}")
    if len(re.findall(r'<svg[^>]*class="code-chart"', dom)) != tests:
        problems.append(f"{what}: not one code chart per test ({tests} tests)")
    drawn = len(re.findall(r'<svg[^>]*class="values-chart"', dom))
    if drawn != charts:
        problems.append(f"{what}: {drawn} value charts, expected {charts}")
    shown = len(re.findall(r'<tr class="call different"', dom[:dom.find('id="every-call"')]))
    if shown != differing:
        problems.append(f"{what}: {shown} rows among the calls whose code differs, expected {differing}")
    return problems


def small(workdir, golden, outdir, browser, command):
    problems = []
    changed = os.path.join(outdir, "changed_log.txt")
    content = open(os.path.join(workdir, golden), "rb").read()
    content = content.replace(b"ReturnValue : 0x11", b"ReturnValue : 0x12", 1)
    open(changed, "wb").write(content)
    # The golden log: two calls out of limits (17) with a chart; 14 calls in all.
    # The changed copy: the same, and the changed call first, among those whose code differs.
    for what, log, status, charts, differing in (("golden", golden, 0, 2, 0), ("changed", changed, 7, 2, 1)):
        page = os.path.join(outdir, what + ".html")
        if qrv(command, workdir, "replay", "--html", page, log) != status:
            problems.append(f"{what}: qrv replay did not end with status {status}")
            continue
        problems += page_problems(page)
        status_dom, dom = chromium(browser, outdir, "--dump-dom", "file://" + page)
        if status_dom != 0 or "</html>" not in dom:
            problems.append(f"{what}: the browser did not load the page (status {status_dom})")
            continue
        problems += check_dom(dom, what, 14, charts, differing, test_count(workdir, command))
        if 'data-code="17" data-count="2"' not in dom:
            problems.append(f"{what}: the compression chart does not count two calls of code 17")
        shot = os.path.join(outdir, what + ".png")
        chromium(browser, outdir, "--screenshot=" + shot, "file://" + page)
        problems += screenshot_problems(shot) if os.path.exists(shot) else [f"{what}: no screenshot"]
    return problems


def large(workdir, frames, outdir, browser, command):
    rows = [line for line in open(frames, encoding="utf-8").read().splitlines()
            if line and not line.startswith(("#", "test"))]
    batch = os.path.join(outdir, "large.csv")
    with open(batch, "w", encoding="utf-8") as out:
        out.write("test,ecu,vehicle,cal,frame\n")
        for index in range(100000):
            out.write(rows[index % len(rows)] + "\n")
    page = os.path.join(outdir, "large.html")
    with open(os.devnull, "wb") as null:
        if subprocess.run(command + ["batch", "--html", page, batch], cwd=workdir, stdout=null,
                          timeout=600).returncode != 0:
            return ["qrv batch of 100000 rows failed"]
    problems = page_problems(page)
    status, dom = chromium(browser, outdir, "--dump-dom", "file://" + page, timeout=900)
    if status != 0 or "</html>" not in dom:
        return problems + [f"the browser did not load the page of 100000 rows (status {status})"]
    problems += check_dom(dom, "large", 100000, 500, 0, test_count(workdir, command))
    if "left out for that limit" not in dom:
        problems.append("large: the page does not say how many charts it left out")
    print(f"page of 100000 calls: {os.path.getsize(page)} bytes")
    return problems


def main():
    separator = sys.argv.index("--")
    mode, workdir, source, outdir, browser = sys.argv[1:separator]
    command = sys.argv[separator + 1:]
    os.makedirs(outdir, exist_ok=True)
    problems = (small if mode == "small" else large)(workdir, source, outdir, browser, command)
    for problem in problems:
        print(problem)
    print(f"html report ({mode}): " + ("fine" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
