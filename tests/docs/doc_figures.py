"""The figures that the pages quote are those of the build: the lists of the tests, each test's
calibrations, rule, frame size and fields and its table of codes (the engine's description of the test, by `qrv codes`, and
the comments of qrv.h), the version, the shipped library sizes, the size of a large report page and
the headline benchmark ratios of bench/RESULTS.md."""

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


def described_tests(arguments):
    """The engine's description of each test, as `qrv codes --format json` gives it."""
    return [json.loads(line) for line in run_qrv(arguments, "codes", "--format", "json").splitlines()]


def listed(words):
    """"a, b and c" of the words."""
    return words[0] if len(words) == 1 else ", ".join(words[:-1]) + " and " + words[-1]


def normal(text):
    """A text as the pages may wrap and type it: blanks collapsed, the typographic minus as "-"."""
    return re.sub(r"\s+", " ", text.replace("−", "-")).strip()


def configuration_figures(quotes, arguments, tests):
    """Each test's calibrations as the page names them, and each test's rule with its limits."""
    readme = quotes.pages[README].text
    titles = {test["title"]: test for test in tests}
    groups, line = quotes.find(README, r'a calibration reference of the test: (.*?)\. The pairs', "the calibrations", re.S)
    if groups:
        named = set()
        for first, last, which in re.findall(r'"(\d+)" to "(\d+)" \(([^)]*)\)', groups[0]):
            for title in re.split(r" and |, ", normal(which)):
                named.add(title)
                test = titles.get(title)
                if test is None:
                    problem(quotes.problems, README, line, f"the calibrations of {title}: no test has that title")
                    continue
                true = f'{min(test["calibrations"])} to {max(test["calibrations"])}'
                quotes.compare(README, line, f"calibrations of {title}", f"{first} to {last}", true)
        for title in titles.keys() - named:
            problem(quotes.problems, README, line, f"the calibrations of the {title} test are not named")
    # The rule of each test in its own words, the limits of its first judged value in place of
    # "{min}" and "{max}" (qrv codes).
    for test in tests:
        rule = test["rule"]
        first = test["judged"][0]
        for place, limit in (("{min}", first["min_limit"]), ("{max}", first["max_limit"])):
            if limit is not None:
                rule = rule.replace(place, str(test["limits"][limit]))
        if normal(rule) not in normal(readme):
            problem(quotes.problems, README, 1, f"the rule of the {test['title']} test is not quoted: \"{rule}\"")


NUMBER_WORDS = ["no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]


def version_ordinal(source):
    """The ordinal of fnGetVersion, which no test's export takes."""
    text = open(os.path.join(source, "src", "engine_tests", "engine_test_list.h"), encoding="utf-8").read()
    return int(re.search(r"^#define QRV_VERSION_EXPORT_ORDINAL (\d+)", text, re.M).group(1))


def test_lists(quotes, arguments, tests):
    """Every place that lists the tests or the exports lists them all, as the build has them."""
    titles = [test["title"] for test in tests]
    commands = [test["test"] for test in tests]
    exports = sorted([(test["ordinal"], test["title"]) for test in tests] +
                     [(version_ordinal(arguments.source), "version")])
    count = len(exports)
    places = [
        # (pattern, what, the list as the build has it); the pattern's group is the page's list.
        (r"\b(\w+ engine tests are served: [^.]*)\.", "the tests served",
         f"{NUMBER_WORDS[len(tests)].capitalize()} engine tests are served: "
         + listed([f"the **{title}** test" for title in titles])),
        (r"`TEST` is ((?:`[a-z0-9]+`, )*`[a-z0-9]+`(?: or `[a-z0-9]+`)?)", "the names of the tests",
         ", ".join(f"`{command}`" for command in commands[:-1]) + f" or `{commands[-1]}`"),
        (r"`--test ([a-z0-9]+(?:\|[a-z0-9]+)*)`", "the names of the tests", "|".join(commands)),
        (r"\b(1 [a-z-]+(?:, \d+ [a-z-]+)+)\.", "the exports by ordinal",
         ", ".join(f"{ordinal} {title}" for ordinal, title in exports)),
        (r"\b(\w+ names at ordinals \d+–\d+)", "the exports' ordinals",
         f"{NUMBER_WORDS[count]} names at ordinals 1–{exports[-1][0]}"),
    ]
    for page in quotes.pages.values():
        for pattern, what, true in places:
            for found in re.finditer(pattern.replace(" ", r"\s+"), page.text):
                shown = normal(found.group(1))
                if what == "the exports by ordinal" and " version" not in shown:
                    continue
                if shown.lower() != true.lower():
                    problem(quotes.problems, page.path, line_of(page.text, found.start()),
                            f"{what}: the page says \"{shown}\", the build has \"{true}\"")
    # The level of each test's parameter error, as the table of bad input gives them.
    groups, line = quotes.find(README, r"the export's \"Param Error\" message \(([^)]*)\)", "the levels of the "
                               "parameter errors")
    if groups:
        shown = {}
        for part in groups[0].split("; "):
            which, _, level = part.rpartition(" at ")
            for title in re.split(r" and |, ", which):
                shown[title] = level
        true = {test["title"]: test["parameter_error_level"] for test in tests}
        if shown != true:
            problem(quotes.problems, README, line, f"the levels of the parameter errors: the page says {shown}, "
                    f"the build has {true}")


def header_defines(source):
    header = open(os.path.join(source, "include", "qrv", "qrv.h"), encoding="utf-8").read()
    return header, {name: int(value) for name, value in re.findall(r"^#define (QRV_\w+) (\d+)", header, re.M)}


def header_comment_of(header, name):
    """The comment of a constant of qrv.h: on its line, or the comment just before its line."""
    found = re.search(rf"^(?:/\*((?:(?!\*/).)*)\*/\n)?#define {name} \d+(?:[ \t]*/\*(.*?)\*/)?", header, re.M | re.S)
    if not found:
        return None, 1
    comment = re.sub(r"\n\s*\*(?!/)", " ", found.group(2) or found.group(1) or "")
    return normal(comment).rstrip("."), line_of(header, found.start())


def code_table_after(text, start):
    """The rows (code, name, meaning) of the first table of codes after start, and its line."""
    head = text.find("| Code | Name | Meaning |", start)
    if head < 0:
        return [], 0
    rows = []
    for row in text[head:].splitlines()[2:]:
        found = re.match(r"^\| (\d+) \(0x([0-9a-f]+)\) \| `(QRV_\w+)` \| (.*) \|$", row)
        if not found:
            break
        rows.append((int(found.group(1)), found.group(3), normal(found.group(4))))
    return rows, line_of(text, head)


def field_pairs(cell):
    """The "NAME OFFSET" pairs of a cell of the table of fields."""
    return [(name, int(offset)) for name, offset in re.findall(r"([A-Za-z][\w]*(?: byte)?) (\d+)", cell)]


def header_figures(quotes, arguments, tests):
    header, defines = header_defines(arguments.source)
    readme = quotes.pages[README].text
    sizes = [str(test["frame_size"]) for test in tests]
    for test in tests:
        if defines.get(test["frame_size_name"]) != test["frame_size"]:
            problem(quotes.problems, README, 1, f"{test['frame_size_name']} is {defines.get(test['frame_size_name'])} "
                    f"in qrv.h, the {test['title']} test's frame has {test['frame_size']} bytes")
    groups, line = quotes.find(README, r"must be exactly the test's frame size: (.*?)\.\n", "the frame sizes", re.S)
    if groups:
        shown = {title: size for size, title in re.findall(r"(\d+) \(([a-z -]+)\)", normal(groups[0]))}
        true = {test["title"]: str(test["frame_size"]) for test in tests}
        if shown != true:
            problem(quotes.problems, README, line, f"frame sizes: the page says {shown}, the build gives {true}")
    groups, line = quotes.find(FAULT_PAGE, r"frame size \((\d+(?:, \d+)*) bytes\)", "the frame sizes")
    for size in groups[0].split(", ") if groups else []:
        if size not in sizes:
            problem(quotes.problems, FAULT_PAGE, line, f"frame sizes: {size} is the frame size of no test ({sizes})")

    # Each test's table of codes: under the paragraph that names its export and frame size, its
    # codes in the order of its description, with their constants and meanings; and qrv.h's
    # comment of each constant says the same meaning.
    for test in tests:
        where = readme.find(f"(`{test['export']}`, {test['frame_size']} bytes)")
        if where < 0:
            problem(quotes.problems, README, 1, f"no paragraph names the {test['title']} test as "
                    f"(`{test['export']}`, {test['frame_size']} bytes) above its table of codes")
            continue
        rows, line = code_table_after(readme, where)
        true = [(code["code"], code["name"], normal(code["meaning"])) for code in test["codes"]]
        if rows != true:
            problem(quotes.problems, README, line, f"the codes of the {test['title']} test are not its description's "
                    "(`qrv codes " + test["test"] + "`): its table should be\n" +
                    "\n".join(f"| {code} (0x{code:02x}) | `{name}` | {meaning} |" for code, name, meaning in true))
        for code in test["codes"]:
            comment, at = header_comment_of(header, code["name"])
            if defines.get(code["name"]) != code["code"]:
                problem(quotes.problems, "include/qrv/qrv.h", at, f"{code['name']} is not {code['code']}")
            elif comment is not None and comment.lower() != normal(code["meaning"]).rstrip(".").lower():
                problem(quotes.problems, "include/qrv/qrv.h", at, f"the comment of {code['name']} is "
                        f"\"{comment}\", its meaning \"{code['meaning']}\" (its description: "
                        f"qrv codes {test['test']})")
    # The table of fields: each test's row gives the offsets of its description's fields.
    for test in tests:
        found = re.search(rf"^\| {re.escape(test['title'])} \| ([^|]*) \| ([^|]*) \|$", readme, re.M)
        if not found:
            problem(quotes.problems, README, 1, f"the table of fields has no row of the {test['title']} test")
            continue
        line = line_of(readme, found.start())
        true = [(field["name"], field["offset"]) for field in test["fields"]]
        if sorted(field_pairs(found.group(1))) != sorted(true):
            problem(quotes.problems, README, line, f"the fields of the {test['title']} test are "
                    + ", ".join(f"{name} {offset}" for name, offset in true))
        quotes.compare(README, line, f"scaling of the {test['title']} test", found.group(2).strip(), test["scaling"])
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
    """A size quoted as "about" or "some" so many KiB is true within one KiB or 5 % of the size,
    whichever is more: a few configurations more do not make it stale, a test more does."""
    return abs(int(shown) - size / 1024) <= max(1, 0.05 * size / 1024)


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
        tests = described_tests(arguments)
        test_lists(quotes, arguments, tests)
        configuration_figures(quotes, arguments, tests)
        header_figures(quotes, arguments, tests)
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
