"""Every block of the pages is marked, each marker is one the test knows, and the blocks said to be
files are those files; the fault table links the tests that prove its rows."""

import os
import re

from doc_pages import FAULT_PAGE, problem


# Languages of blocks that a reader would paste or save: each needs a marker.
RUNNABLE_LANGUAGES = {"sh", "bash", "shell", "console", "c", "cpp", "c++", "cmake", "ini", "bat", "cmd",
                      "powershell", "ps1", "python", "py"}


def non_comment_lines(text, comment_starts):
    return [line.rstrip() for line in text.splitlines()
            if line.strip() and not line.lstrip().startswith(comment_starts)]


def statements(text):
    """CMake text without comments, its blanks made one."""
    return " ".join(re.sub(r"#.*", "", text).split())


def check_same_as(source, block, path, problems):
    full = os.path.join(source, path)
    if not os.path.exists(full):
        problem(problems, block.page, block.line, f"the block is said to be {path}, which does not exist")
        return
    file_lines = non_comment_lines(open(full, encoding="utf-8").read(), (";", "#"))
    if non_comment_lines(block.text, (";", "#")) != file_lines:
        problem(problems, block.page, block.line, f"the block is not {path} (its lines other than comments differ)")


def check_like(source, block, argument, problems):
    path, _, renames = argument.partition(" with ")
    full = os.path.join(source, path)
    if not os.path.exists(full):
        problem(problems, block.page, block.line, f"the block is said to stand in {path}, which does not exist")
        return
    shown = statements(block.text)
    for rename in renames.split():
        name, _, there = rename.partition("=")
        shown = re.sub(rf"(?<![\w.]){re.escape(name)}(?![\w])", there, shown)
    if shown not in statements(open(full, encoding="utf-8").read()):
        problem(problems, block.page, block.line, f"the block's statements do not stand in {path}: {shown}")


def check_fault_rows(source, page, problems):
    """Every row of the fault table links the test file that proves it, and the tests it names are there."""
    rows = 0
    for number, line in page.prose:
        if not line.startswith("|") or re.match(r"^\|[-| ]+\|$", line) or line.startswith("| Fault |"):
            continue
        rows += 1
        files = [os.path.normpath(os.path.join(os.path.dirname(page.path), target))
                 for target in re.findall(r"\]\(([^)#\s]+)", line.split("|")[-2])]
        files = [f for f in files if f.startswith("tests" + os.sep) and os.path.isfile(os.path.join(source, f))]
        if not files:
            problem(problems, page.path, number, "the fault's row links no test file in tests/")
            continue
        sources = "".join(open(os.path.join(source, f), encoding="utf-8").read() for f in files)
        for suite, name in re.findall(r"`(\w+)\.(\w+)`", line.split("|")[-2]):
            if not re.search(rf"TEST\w*\(\s*{suite}\s*,\s*{name}\s*\)", sources):
                problem(problems, page.path, number, f"the test {suite}.{name} is in none of {', '.join(files)}")
    return rows


MARKER_FORMS = [r"sh [\w-]+", r"c( (linux|windows))+ (loads|links)", r"prints", r"same as \S+",
                r"like \S+( with( \S+=\S+)+)?"]


def check_blocks(source, pages):
    problems = []
    marked = 0
    for page in pages:
        previous_tested = None
        for block in page.blocks:
            if not block.language:
                problem(problems, page.path, block.line,
                        "a block without a language: name it (```text for output)")
                continue
            kind, _, argument = block.marker.partition(":")
            argument = argument.strip()
            if block.marker and kind not in ("test", "not tested"):
                kind = ""
            if kind == "not tested":
                marked += 1
                if not argument:
                    problem(problems, page.path, block.line, "<!-- not tested: --> without its reason")
                continue
            if kind != "test":
                if block.language in RUNNABLE_LANGUAGES:
                    problem(problems, page.path, block.line,
                            f"a ```{block.language} block with neither <!-- test: ... --> nor "
                            "<!-- not tested: REASON --> before it")
                continue
            marked += 1
            if not any(re.fullmatch(form, argument) for form in MARKER_FORMS):
                problem(problems, page.path, block.line, f"unknown marker <!-- test: {argument} -->")
            elif argument == "prints":
                if block.language != "text" or previous_tested is None:
                    problem(problems, page.path, block.line,
                            "<!-- test: prints --> marks a ```text block after a tested sh or c block")
            elif argument.startswith("same as "):
                check_same_as(source, block, argument[len("same as "):], problems)
            elif argument.startswith("like "):
                check_like(source, block, argument[len("like "):], problems)
            elif argument.startswith("sh ") and block.language != "sh":
                problem(problems, page.path, block.line, "<!-- test: sh --> marks a ```sh block")
            elif argument.startswith("c ") and block.language != "c":
                problem(problems, page.path, block.line, "<!-- test: c --> marks a ```c block")
            previous_tested = block if argument.startswith(("sh ", "c ")) else previous_tested
        if page.path == FAULT_PAGE:
            rows = check_fault_rows(source, page, problems)
            if rows == 0:
                problem(problems, page.path, 1, "no fault table found")
    return problems, f"{marked} marked blocks"
