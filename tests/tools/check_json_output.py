#!/usr/bin/env python3
"""--format json of qrv parses and holds the values of the CSV: replay and batch give one JSON
object per row with the CSV's fields (numbers as numbers, null for an empty field, lists for the
CSV's blank-separated words, texts as they are where the CSV guards them against spreadsheets),
run and explain one object with the code.

  check_json_output.py WORKDIR GOLDEN_LOG FRAMES_CSV HEX_FILE -- <emulator...> <qrv>
"""
import csv
import io
import json
import subprocess
import sys

NUMBERS = {"line", "size", "code_then", "code_now", "code"}
LISTS = {"uncertain"}


def as_csv_text(text):
    """A text as the CSV writes it: a leading apostrophe where a spreadsheet would see a formula."""
    return "'" + text if text[:1] in ("=", "+", "-", "@", "\t", "\r") else text


def run(qrv, workdir, *arguments):
    done = subprocess.run(qrv + list(arguments), cwd=workdir, capture_output=True, timeout=300)
    return done.returncode, done.stdout.decode("utf-8")


def csv_rows(text):
    rows = list(csv.reader(io.StringIO(text.replace("\r\n", "\n"))))
    return rows[0], rows[1:]


def json_rows(text):
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def same_values(header, csv_row, record, where):
    problems = []
    if list(record.keys()) != header:
        problems.append(f"{where}: fields {list(record.keys())}, the CSV has {header}")
        return problems
    for name, text in zip(header, csv_row):
        value = record[name]
        if name in NUMBERS:
            expected = int(text) if text != "" else None
            if value != expected or isinstance(value, bool):
                problems.append(f"{where}: {name} is {value!r}, the CSV has {text!r}")
        elif name in LISTS:
            if value != text.split():
                problems.append(f"{where}: {name} is {value!r}, the CSV has {text!r}")
        elif as_csv_text(value if value is not None else "") != text:
            problems.append(f"{where}: {name} is {value!r}, the CSV has {text!r}")
    return problems


def compare(qrv, workdir, arguments, what):
    status_csv, text_csv = run(qrv, workdir, *arguments)
    status_json, text_json = run(qrv, workdir, *arguments, "--format", "json")
    problems = []
    if status_csv != status_json:
        problems.append(f"{what}: exit status {status_json} with json, {status_csv} with csv")
    header, rows = csv_rows(text_csv)
    records = json_rows(text_json)
    if len(rows) != len(records) or not rows:
        problems.append(f"{what}: {len(records)} JSON objects for {len(rows)} CSV rows")
    for index, (row, record) in enumerate(zip(rows, records)):
        problems += same_values(header, row, record, f"{what} row {index + 1}")
    return problems


def main():
    separator = sys.argv.index("--")
    workdir, golden, frames, hex_file = sys.argv[1:separator]
    qrv = sys.argv[separator + 1:]
    problems = compare(qrv, workdir, ["replay", golden], "replay")
    problems += compare(qrv, workdir, ["batch", frames], "batch")

    configuration = ["--ecu", "KR5M", "--vehicle", "P12", "--cal", "01", "--hex-file", hex_file]
    _, text = run(qrv, workdir, "run", "comp", *configuration)
    code = int(text.split()[0])
    _, text = run(qrv, workdir, "run", "comp", *configuration, "--format", "json")
    record = json.loads(text)
    if record.get("code") != code or record.get("test") != "comp" or len(record.get("frame", "").split()) != 44:
        problems.append(f"run: {record}, the text gives code {code}")
    _, text = run(qrv, workdir, "explain", "comp", *configuration, "--format", "json")
    record = json.loads(text)
    values = record.get("values", [])
    if record.get("code") != code or record.get("engine_code") != code or record.get("agreement") != "same":
        problems.append(f"explain: codes {record.get('code')}, {record.get('engine_code')}, expected {code}")
    if len(values) != 4 or not all(isinstance(v["value"], float) and isinstance(v["within"], bool) for v in values):
        problems.append(f"explain: values {values}")
    if record.get("limits") != {"DeviTotLimCx_Min_CA": -7, "DeviTotLimCx_Max_CA": 100}:
        problems.append(f"explain: limits {record.get('limits')}")

    for problem in problems:
        print(problem)
    print("json output: " + ("fine" if not problems else f"{len(problems)} problems"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
