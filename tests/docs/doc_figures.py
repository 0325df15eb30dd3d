"""The figures that the pages quote are those of the build: the configurations and their limit table
entries, frame sizes and codes, the version, the shipped library sizes, the size of a large report
page and the headline benchmark ratios of bench/RESULTS.md."""

import glob
import json
import os
import re
import shutil
import subprocess
import sys

from doc_pages import FAULT_PAGE, line_of, problem

SKIPPED = 77  # the status that CTest reports as a skipped test
README = "README.md"


class Quotes:
    """Finds where a page quotes a figure and compares it with the true one; each miss is a problem."""

    def __init__(self, pages, problems):
        self.pages = {page.path: page for page in pages}
        self.problems = problems

    def find(self, page, pattern, what, flags=0):
        """The groups of the place that quotes the figure, and its line; None when no place does.
        A blank of the pattern also matches a line break."""
        text = self.pages[page].text
        found = re.search(pattern.replace(" ", r"\s+"), text, flags)
        if not found:
            problem(self.problems, page, 1, f"no longer quotes {what} as the doc test expects (/{pattern}/): "
                    "update tests/docs with the page")
            return None, 0
        return found.groups(), line_of(text, found.start())

    def compare(self, page, line, what, shown, true, by="the build gives"):
        if str(shown) != str(true):
            problem(self.problems, page, line, f"{what}: the page says {shown}, {by} {true}")


def run_qrv(arguments, *words):
    return subprocess.run([arguments.qrv, *words], capture_output=True, text=True, check=True).stdout


def pairs_of_readme(readme):
    """The table under "| ECU | Vehicles |": each ECU with its vehicles."""
    start = readme.find("| ECU | Vehicles |")
    pairs = {}
    for row in readme[start:].splitlines()[2:] if start >= 0 else []:
        if not row.startswith("|"):
            break
        cells = [cell.strip() for cell in row.strip("|").split("|")]
        pairs[cells[0]] = cells[1].split()
    return pairs


def configuration_figures(quotes, arguments):
    table = run_qrv(arguments, "configs").splitlines()
    pairs = int(next(line for line in table if "engine/vehicle pairs" in line).split()[0])
    vehicles = {}
    for row in table[1:]:
        fields = row.split()
        if len(fields) > 2 and not row.startswith(str(pairs)):
            vehicles.setdefault(fields[0], []).append(fields[1])
    groups, line = quotes.find(README, r"Supported are (\d+) engine/vehicle pairs", "the pairs")
    if groups:
        quotes.compare(README, line, "engine/vehicle pairs", groups[0], pairs)
    if pairs_of_readme(quotes.pages[README].text) != vehicles:
        problem(quotes.problems, README, line, "the table of pairs is not what `qrv configs` prints: "
                + "; ".join(f"{ecu}: {' '.join(names)}" for ecu, names in vehicles.items()))

    # Each test of the table's header, explained with its first example frame for its limits.
    calibrations, entries, limits = {}, {}, {}
    frames = os.path.join(arguments.source, "examples", "frames")
    for test in table[0].split()[2:]:
        frame = sorted(glob.glob(os.path.join(frames, f"{test}-[0-9]*.hex")))[0]
        rows = [line.split() for line in run_qrv(arguments, "configs", test).splitlines()]
        calibrations[test] = f"{min(row[2] for row in rows)} to {max(row[2] for row in rows)}"
        explained = run_qrv(arguments, "explain", test, "--ecu", rows[0][0], "--vehicle", rows[0][1],
                            "--cal", rows[0][2], "--hex-file", frame, "--format", "json")
        limits[test] = " ".join(f"{value:g}" for value in json.loads(explained)["limits"].values())
        entries[test] = len(rows) * len(json.loads(explained)["limits"])

    groups, line = quotes.find(README, r'references "(\d+)" to "(\d+)" \(compression and run-up\) '
                               r'or "(\d+)" to "(\d+)" \(high-pressure\)', "the calibrations")
    if groups:
        for test, (first, last) in (("comp", groups[0:2]), ("runup", groups[0:2]), ("hp", groups[2:4])):
            quotes.compare(README, line, f"calibrations of {test}", f"{first} to {last}", calibrations[test])
    groups, line = quotes.find(README, r"entries \((\d+), (\d+) and (\d+) today", "the limit table entries")
    if groups:
        for test, shown in zip(entries, groups):
            quotes.compare(README, line, f"limit table entries of {test} (configurations × parameters)",
                           shown, entries[test])
    for test, pattern in (("comp", r"strictly between −(\d+) and (\d+)"), ("runup", r"judged against −(\d+) … (\d+)")):
        groups, line = quotes.find(README, pattern, f"the limits of {test}")
        if groups:
            quotes.compare(README, line, f"limits of {test}", f"-{groups[0]} {groups[1]}", limits[test])


def header_figures(quotes, arguments):
    header = open(os.path.join(arguments.source, "include", "qrv", "qrv.h"), encoding="utf-8").read()
    defines = {name: int(value) for name, value in re.findall(r"^#define (QRV_\w+) (\d+)", header, re.M)}
    sizes = [str(defines[f"QRV_{name}_FRAME_SIZE"]) for name in ("COMPRESSION", "HIGH_PRESSURE", "RUN_UP")]
    groups, line = quotes.find(README, r"(\d+) \(compression\), (\d+) \(high-pressure\), (\d+) \(run-up\)",
                               "the frame sizes")
    if groups:
        quotes.compare(README, line, "frame sizes", " ".join(groups), " ".join(sizes))
    for export, size in zip(("CompTestII", "HighPressureTest", "RunUpTest"), sizes):
        groups, line = quotes.find(README, rf"`fnGetCodeForQRV{export}`, (\d+) bytes\)", f"the {export} frame size")
        if groups:
            quotes.compare(README, line, f"frame size of fnGetCodeForQRV{export}", groups[0], size)
    groups, line = quotes.find(FAULT_PAGE, r"frame size \((\d+), (\d+), (\d+) bytes\)", "the frame sizes")
    if groups:
        quotes.compare(FAULT_PAGE, line, "frame sizes", " ".join(groups), " ".join(sizes))
    for page in quotes.pages.values():
        for row in re.finditer(r"^\| (\d+) \(0x([0-9a-f]+)\) \| `(QRV_\w+)` \|", page.text, re.M):
            line = line_of(page.text, row.start())
            code, hexadecimal, name = int(row.group(1)), int(row.group(2), 16), row.group(3)
            if hexadecimal != code:
                problem(quotes.problems, page.path, line, f"{code} is not 0x{row.group(2)}")
            if defines.get(name) != code:
                problem(quotes.problems, page.path, line, f"{name} is {defines.get(name)} in qrv.h, not {code}")


def version_figures(quotes, arguments):
    version = arguments.version
    for page in quotes.pages.values():
        places = [(r"(?<![\w.])v?(\d+\.\d+\.\d+\.\d+)(?![\w.]*\d)", "version", version),
                  (r"find_package\(QRV (\d+\.\d+) ", "version of find_package", ".".join(version.split(".")[:2])),
                  (r'(\d+) bytes are\s+needed for "v[\d.]+"', "bytes for the version text", len("v" + version) + 1)]
        for pattern, what, true in places:
            for found in re.finditer(pattern, page.text):
                quotes.compare(page.path, line_of(page.text, found.start()), what, found.group(1), true)


def shipped_size(arguments):
    """The size of the library as the install step ships it: stripped, with its debug link."""
    work = os.path.join(arguments.work, "shipped")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    name = os.path.basename(arguments.library)
    shutil.copy(arguments.library, work)
    for step in (["--only-keep-debug", name, name + ".debug"], ["--strip-unneeded", name],
                 [f"--add-gnu-debuglink={name}.debug", name]):
        subprocess.run([arguments.objcopy, *step], cwd=work, check=True)
    return os.path.getsize(os.path.join(work, name))


def limit_table_size(arguments):
    """The bytes of the constant limit tables: the symbols of every LimitImage."""
    symbols = subprocess.run([arguments.nm, "-S", "-C", arguments.library], capture_output=True, text=True,
                             check=True).stdout.splitlines()
    return sum(int(line.split()[1], 16) for line in symbols if "LimitImage<" in line and len(line.split()) > 3)


def near_kib(shown, size):
    """A size quoted in KiB is true when it is within one KiB of the size."""
    return abs(int(shown) - size / 1024) <= 1


def size_figures(quotes, arguments):
    page = "docs/packaging.md"
    groups, line = quotes.find(page, r"`QRV_vc80.dll` about (\d+) KiB in the win32 package, about (\d+) KiB in "
                               r"the win64 package, `QRV_vc80.so` about (\d+) KiB in the Linux package, of which "
                               r"the constant limit tables of every supported configuration take some (\d+) KiB",
                               "the library sizes")
    if not groups:
        return
    size = shipped_size(arguments)
    shown = groups[{"win32": 0, "win64": 1, "linux": 2}[arguments.build]]
    if not near_kib(shown, size):
        problem(quotes.problems, page, line, f"the {arguments.build} library as shipped: the page says about "
                f"{shown} KiB, the build ships {size:,} bytes ({size / 1024:.0f} KiB)")
    if arguments.nm:
        tables = limit_table_size(arguments)
        if not near_kib(groups[3], tables):
            problem(quotes.problems, page, line, f"the limit tables: the page says some {groups[3]} KiB, the "
                    f"library's LimitImage tables take {tables:,} bytes ({tables / 1024:.0f} KiB)")


def table_rows(text, heading):
    """The cells of each row of the first table under the heading."""
    section = text[text.index(heading):]
    section = section[:section.find("\n### ", 1)] if "\n### " in section[1:] else section
    return [[cell.strip() for cell in line.strip("|").split("|")] for line in section.splitlines()
            if line.startswith("| ") and not line.startswith("| measure")]


def bench_figures(quotes):
    results = quotes.pages["bench/RESULTS.md"].text
    native = table_rows(results, "### native build")
    ratios = lambda prefix: [float(row[3].rstrip("x")) for row in native if row[0].startswith(prefix)]
    exports, engine, threads = ratios("fnGetCode"), ratios("engine "), ratios("threads at level 4: 8 vs 1")
    replay = [float(row[3].rstrip("x")) for row in table_rows(results, "### Replay")]
    true = (f"{min(exports):.2f}x–{max(exports):.2f}x, {max(engine):.2f}x, {threads[0]:.2f}x, "
            f"{min(replay):.2f}x–{max(replay):.2f}x")
    groups, line = quotes.find(README, r"every export (\S+x–\S+x) its floor.*?the engine ≤ (\S+x).*?eight threads "
                               r"(\S+x) one.*?a replay (\S+x–\S+x) its calls", "the headline benchmark ratios", re.S)
    if groups:
        quotes.compare(README, line, "headline ratios of the native benchmark run", ", ".join(groups), true,
                       by="bench/RESULTS.md says")
    page_figures(quotes, results)


def page_figures(quotes, results):
    """The report page's sizes, times and memory that the README and docs/replay.md quote."""
    rows = {row[0]: row for row in table_rows(results, "### The report page")}
    if "100,000" not in rows or "1,000,000" not in rows:
        problem(quotes.problems, "bench/RESULTS.md", 1, "no table of the report page for 100,000 and 1,000,000 calls")
        return
    true = ", ".join(rows[calls][column] for calls in ("100,000", "1,000,000") for column in (1, 3, 6))
    figure, size, seconds = r"([0-9,]+ MB)", r"([0-9.]+ MB)", r"([0-9.]+ s)"
    for page, pattern in (
            (README, rf"A replay page of 100,000 calls \({size}\) is usable {seconds} after it is opened in headless "
                     rf"Chromium, the renderer at {figure} at its peak; one of 1,000,000 calls \({size}\) after "
                     rf"{seconds}, at {figure}"),
            ("docs/replay.md", rf"A replay page of 100,000 calls \({size}\) is usable, its table drawn and a filter "
                               rf"applied, {seconds} after it is opened in headless Chromium, with the renderer's "
                               rf"memory at {figure} at its peak \(the target: 3 s and 500 MB\); one of 1,000,000 "
                               rf"calls \({size}\) in {seconds}, with {figure}")):
        groups, line = quotes.find(page, pattern, "the report page's figures")
        if groups:
            quotes.compare(page, line, "the report page's size, time to usable and renderer memory, for 100,000 "
                           "and 1,000,000 calls", ", ".join(groups), true, by="bench/RESULTS.md says")


def check_figures(source, pages, arguments):
    problems = []
    quotes = Quotes(pages, problems)
    if arguments.qrv:
        configuration_figures(quotes, arguments)
        header_figures(quotes, arguments)
        version_figures(quotes, arguments)
        bench_figures(quotes)
    size_figures(quotes, arguments)
    return problems, f"the figures of the {arguments.build} build"


def check_page_size(source, pages, arguments):
    problems = []
    quotes = Quotes(pages, problems)
    page = "docs/replay.md"
    if not os.path.exists(arguments.page) or os.path.getmtime(arguments.page) < os.path.getmtime(arguments.qrv):
        print(f"{arguments.page} is missing or older than qrv: run browser.report_page_100000_calls first")
        sys.exit(SKIPPED)
    # The page names the batch file: the size quoted is that of a batch file named large.csv.
    batch = os.path.join(os.path.dirname(arguments.page), "large.csv")
    content = open(arguments.page, "rb").read()
    size = len(content) - content.count(batch.encode()) * (len(batch) - len("large.csv"))
    groups, line = quotes.find(page, r"A batch of 100,000 rows gives a page of about ([0-9.]+) MB \(the browser "
                               r"test's: .*? from a file named `large.csv`", "the size of a page of 100,000 rows",
                               re.S)
    if groups and groups[0] != f"{size / 1e6:.1f}":
        problem(problems, page, line, "the page of 100,000 rows (browser.report_page_100000_calls): the page says "
                f"about {groups[0]} MB, the build makes {size:,} bytes (about {size / 1e6:.1f} MB)")
    return problems, "the page of 100,000 rows"
