"""Every relative link of the pages leads to a file, and to a heading there when it names one."""

import os
import re

from doc_pages import problem, read_page


def slug(heading):
    """The anchor of a heading, as the usual Markdown renderers make it."""
    text = re.sub(r"[`*_]|\[([^\]]*)\]\([^)]*\)", lambda m: m.group(1) or "", heading.strip()).lower()
    return re.sub(r"[^\w\- ]", "", text).replace(" ", "-")


def anchors(page):
    seen, result = {}, set()
    for _, line in page.prose:
        heading = re.match(r"^#{1,6}\s+(.*)$", line)
        if heading:
            base = slug(heading.group(1))
            count = seen.get(base, 0)
            seen[base] = count + 1
            result.add(base if count == 0 else f"{base}-{count}")
    return result


def check_links(source, pages):
    problems = []
    by_path = {page.path: page for page in pages}
    checked = 0
    for page in pages:
        for number, line in page.prose:
            without_code = re.sub(r"`[^`]*`", "", line)
            for link in re.finditer(r"\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", without_code):
                target = link.group(1)
                if re.match(r"^[a-z]+:", target):
                    continue
                checked += 1
                path, _, anchor = target.partition("#")
                resolved = os.path.normpath(os.path.join(os.path.dirname(page.path), path)) if path else page.path
                if not os.path.exists(os.path.join(source, resolved)):
                    problem(problems, page.path, number, f"the link {target} leads to no file ({resolved})")
                    continue
                if anchor:
                    if not resolved.endswith(".md"):
                        problem(problems, page.path, number,
                                f"the link {target} names a heading in a file that has none")
                        continue
                    linked = by_path.get(resolved) or read_page(source, resolved)
                    if anchor not in anchors(linked):
                        problem(problems, page.path, number,
                                f"the link {target}: {resolved} has no heading #{anchor}")
    return problems, f"{checked} links"
