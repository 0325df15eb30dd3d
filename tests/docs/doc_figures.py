"""The figures that the pages quote are those of the build: the configurations and their limit table
entries, frame sizes and codes, the version, the shipped library sizes, the size of a large report
page and the headline benchmark ratios of bench/RESULTS.md."""

import json
import os
import re
import shutil
import subprocess
import sys

from doc_pages import FAULT_PAGE, line_of, problem


SKIPPED = 77  # the status that CTest reports as a skipped test


def quoted(pages, page_path, pattern, problems, what, flags=0):
    """The groups of the one place where page_path quotes a figure, with its line; None when absent."""
    page = next(p for p in pages if p.path == page_path)
    found = re.search(pattern, page.text, flags)
    if not found:
        problem(problems, page_path, 1, f"no longer quotes {what} as the doc test expects "
                f"(/{pattern}/): update tests/docs/check_docs.py with the page")
        return None, 0
    return found.groups(), line_of(page.text, found.start())


def compare(problems, page, line, what, shown, true, by="the build gives"):
    if str(shown) != str(true):
        problem(problems, page, line, f"{what}: the page says {shown}, {by} {true}")


def run_qrv(arguments, *words):
    return subprocess.run([arguments.qrv, *words], capture_output=True, text=True, check=True).stdout


def configuration_figures(pages, arguments, problems):
    table = run_qrv(arguments, "configs").splitlines()
    pairs_line = next(line for line in table if "engine/vehicle pairs" in line)
    pairs = int(pairs_line.split()[0])
    vehicles = {}
    for row in table[1:]:
        fields = row.split()
        if len(fields) > 2 and not row.startswith(str(pairs)):
            vehicles.setdefault(fields[0], []).append(fields[1])
    groups, line = quoted(pages, "README.md", r"Supported are (\d+) engine/vehicle pairs", problems, "the pairs")
    if groups:
        compare(problems, "README.md", line, "engine/vehicle pairs", groups[0], pairs)
    readme = next(p for p in pages if p.path == "README.md")
    shown = {m.group(1): m.group(2).split() for m in re.finditer(r"^\| (KR\w+) \| ([A-Z0-9 ]+) \|$", readme.text, re.M)}
    if shown != vehicles:
        problem(problems, "README.md", line, f"the table of pairs is not what `qrv configs` prints: "
                + "; ".join(f"{ecu}: {' '.join(v)}" for ecu, v in vehicles.items()))

    calibrations, entries = {}, {}
    frames = {"comp": "comp-16-all-within.hex", "hp": "hp-16-all-on-their-limits.hex", "runup": "runup-16-all-equal.hex"}
    limits = {}
    for test, frame in frames.items():
        rows = [line.split() for line in run_qrv(arguments, "configs", test).splitlines()]
        calibrations[test] = sorted({row[2] for row in rows})
        explained = run_qrv(arguments, "explain", test, "--ecu", rows[0][0], "--vehicle", rows[0][1], "--cal",
                            rows[0][2], "--hex-file", os.path.join(arguments.source, "examples", "frames", frame),
                            "--format", "json")
        limits[test] = json.loads(explained)["limits"]
        entries[test] = len(rows) * len(limits[test])
    groups, line = quoted(pages, "README.md",
                          r'references "(\d+)" to "(\d+)" \(compression and run-up\) or "(\d+)" to "(\d+)"\s+\(high-pressure\)',
                          problems, "the calibrations")
    if groups:
        for test, (first, last) in (("comp", groups[0:2]), ("runup", groups[0:2]), ("hp", groups[2:4])):
            compare(problems, "README.md", line, f"calibrations of {test}", f"{first} to {last}",
                    f"{calibrations[test][0]} to {calibrations[test][-1]}")
    groups, line = quoted(pages, "README.md", r"entries \((\d+), (\d+) and\s+(\d+) today", problems, "the limit table entries")
    if groups:
        for test, shown in zip(("comp", "hp", "runup"), groups):
            compare(problems, "README.md", line, f"limit table entries of {test} (configurations × parameters)",
                    shown, entries[test])
    groups, line = quoted(pages, "README.md", r"strictly between −(\d+) and (\d+)", problems, "the compression limits")
    if groups:
        compare(problems, "README.md", line, "compression limits", f"-{groups[0]} {groups[1]}",
                " ".join(f"{v:g}" for v in limits["comp"].values()))
    groups, line = quoted(pages, "README.md", r"judged against −(\d+) … (\d+)", problems, "the run-up limits")
    if groups:
        compare(problems, "README.md", line, "run-up limits", f"-{groups[0]} {groups[1]}",
                " ".join(f"{v:g}" for v in limits["runup"].values()))


def header_figures(pages, arguments, problems):
    header = open(os.path.join(arguments.source, "include", "qrv", "qrv.h"), encoding="utf-8").read()
    defines = {name: int(value) for name, value in re.findall(r"^#define (QRV_\w+) (\d+)", header, re.M)}
    sizes = [defines["QRV_COMPRESSION_FRAME_SIZE"], defines["QRV_HIGH_PRESSURE_FRAME_SIZE"], defines["QRV_RUN_UP_FRAME_SIZE"]]
    groups, line = quoted(pages, "README.md", r"(\d+) \(compression\), (\d+) \(high-pressure\), (\d+) \(run-up\)",
                          problems, "the frame sizes")
    if groups:
        compare(problems, "README.md", line, "frame sizes", " ".join(groups), " ".join(map(str, sizes)))
    for export, size in zip(("CompTestII", "HighPressureTest", "RunUpTest"), sizes):
        groups, line = quoted(pages, "README.md", rf"`fnGetCodeForQRV{export}`, (\d+) bytes\)", problems, f"the {export} frame size")
        if groups:
            compare(problems, "README.md", line, f"frame size of fnGetCodeForQRV{export}", groups[0], size)
    groups, line = quoted(pages, FAULT_PAGE, r"frame size \((\d+), (\d+), (\d+) bytes\)", problems, "the frame sizes")
    if groups:
        compare(problems, FAULT_PAGE, line, "frame sizes", " ".join(groups), " ".join(map(str, sizes)))
    for page in pages:
        for row in re.finditer(r"^\| (\d+) \(0x([0-9a-f]+)\) \| `(QRV_\w+)` \|", page.text, re.M):
            line = line_of(page.text, row.start())
            if int(row.group(2), 16) != int(row.group(1)):
                problem(problems, page.path, line, f"{row.group(1)} is not 0x{row.group(2)}")
            if defines.get(row.group(3)) != int(row.group(1)):
                problem(problems, page.path, line, f"{row.group(3)} is {defines.get(row.group(3))} in qrv.h, not {row.group(1)}")


def version_figures(pages, arguments, problems):
    version = arguments.version
    for page in pages:
        for found in re.finditer(r"(?<![\w.])v?(\d+\.\d+\.\d+\.\d+)(?![\w.]*\d)", page.text):
            compare(problems, page.path, line_of(page.text, found.start()), "version", found.group(1), version)
        for found in re.finditer(r"find_package\(QRV (\d+\.\d+) ", page.text):
            compare(problems, page.path, line_of(page.text, found.start()), "version of find_package",
                    found.group(1), ".".join(version.split(".")[:2]))
        for found in re.finditer(r'(\d+) bytes are\s+needed for "(v[\d.]+)"', page.text):
            compare(problems, page.path, line_of(page.text, found.start()), "bytes for the version text",
                    found.group(1), len("v" + version) + 1)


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


def near_kib(shown, size):
    """A size quoted in KiB is true when it is within one KiB of the size."""
    return abs(int(shown) - size / 1024) <= 1


def size_figures(pages, arguments, problems):
    page = "docs/packaging.md"
    groups, line = quoted(pages, page, r"`QRV_vc80.dll` about (\d+) KiB in the win32 package, about\s+(\d+) KiB in the "
                          r"win64 package, `QRV_vc80.so` about (\d+) KiB in the Linux package, of which the\s+constant "
                          r"limit tables of every supported configuration take some (\d+) KiB", problems, "the library sizes")
    if not groups:
        return
    size = shipped_size(arguments)
    shown = groups[{"win32": 0, "win64": 1, "linux": 2}[arguments.build]]
    if not near_kib(shown, size):
        problem(problems, page, line, f"the {arguments.build} library as shipped: the page says about {shown} KiB, "
                f"the build ships {size:,} bytes ({size / 1024:.0f} KiB)")
    if arguments.nm:
        symbols = subprocess.run([arguments.nm, "-S", "-C", arguments.library], capture_output=True, text=True,
                                 check=True).stdout
        tables = sum(int(line.split()[1], 16) for line in symbols.splitlines() if "LimitImage<" in line and
                     len(line.split()) > 3)
        if not near_kib(groups[3], tables):
            problem(problems, page, line, f"the limit tables: the page says some {groups[3]} KiB, the library's "
                    f"LimitImage tables take {tables:,} bytes ({tables / 1024:.0f} KiB)")


def bench_figures(pages, problems):
    results = next(p for p in pages if p.path == "bench/RESULTS.md").text
    native = results[results.index("### native build"):]
    native = native[:native.index("\n### ", 1)]
    rows = [[cell.strip() for cell in line.strip("|").split("|")] for line in native.splitlines() if line.startswith("| ")]
    ratio = lambda row: float(row[3].rstrip("x"))
    exports = [ratio(r) for r in rows if r[0].startswith("fnGetCode")]
    engine = [ratio(r) for r in rows if r[0].startswith("engine ")]
    threads = [ratio(r) for r in rows if r[0] == "threads at level 4: 8 vs 1"]
    replay_table = results[results.index("### Replay"):]
    replay = [float(line.split("|")[4].strip().rstrip("x")) for line in replay_table.splitlines() if line.startswith("| replay")]
    true = f"{min(exports):.2f}x–{max(exports):.2f}x, {max(engine):.2f}x, {threads[0]:.2f}x, {min(replay):.2f}x–{max(replay):.2f}x"
    groups, line = quoted(pages, "README.md", r"every export (\S+x–\S+x) its floor.*?the engine ≤ (\S+x).*?eight threads "
                          r"(\S+x) one.*?a replay (\S+x–\S+x) its calls", problems, "the headline benchmark ratios", re.S)
    if groups:
        compare(problems, "README.md", line, "headline ratios of the native benchmark run", ", ".join(groups), true,
                by="bench/RESULTS.md says")


def check_figures(source, pages, arguments):
    problems = []
    if arguments.qrv:
        configuration_figures(pages, arguments, problems)
        header_figures(pages, arguments, problems)
        version_figures(pages, arguments, problems)
        bench_figures(pages, problems)
    size_figures(pages, arguments, problems)
    return problems, f"the figures of the {arguments.build} build"


def check_page_size(source, pages, arguments):
    problems = []
    page = "docs/replay.md"
    if not os.path.exists(arguments.page) or os.path.getmtime(arguments.page) < os.path.getmtime(arguments.qrv):
        print(f"{arguments.page} is missing or older than qrv: run tools.html_report_100000_calls first")
        sys.exit(SKIPPED)
    # Each row names the batch file: the size quoted is that of a batch file named large.csv.
    batch = os.path.join(os.path.dirname(arguments.page), "large.csv")
    content = open(arguments.page, "rb").read()
    size = len(content) - content.count(batch.encode()) * (len(batch) - len("large.csv"))
    groups, line = quoted(pages, page, r"a batch of 100,000 rows gives a page of about (\d+) MB\s+\(from a file named `large.csv`",
                          problems, "the size of a page of 100,000 rows")
    if groups and int(groups[0]) != round(size / 1e6):
        problem(problems, page, line, f"page of 100,000 rows (tools.html_report_100000_calls): the page says about "
                f"{groups[0]} MB, the build makes {size:,} bytes (about {round(size / 1e6)} MB)")
    return problems, "the page of 100,000 rows"
