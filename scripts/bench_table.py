#!/usr/bin/env python3
"""Prints the benchmark results in a folder (one Google Benchmark JSON file per program) as a
Markdown table, each library figure beside its peer's figure from the same run.

Run: python3 scripts/bench_table.py build/default/bench-results
"""
import json
import os
import sys

# (program, what is measured, library benchmark, peer benchmark, peer): the pairs to set side
# by side. A benchmark of a program that no pair names gets a row of its own without a peer.
PAIRS = [
    ("json_bench", "JSON text to tree (10 MB)", "BM_OurParse", "BM_RapidJsonDocumentParse",
     "RapidJSON Document"),
    ("json_bench", "JSON text handed over, parsed in place (10 MB)", "BM_OurParseOwned",
     "BM_RapidJsonDocumentParseInsitu", "RapidJSON Document, in place"),
    ("json_bench", "JSON tree to text (10 MB)", "BM_OurWrite", "BM_RapidJsonWriter",
     "RapidJSON Writer"),
    ("records_bench", "record read and write", "BM_RecordsReadWrite", "BM_RapidJsonParseWrite",
     "RapidJSON parse + write"),
    ("document_bench", "read and write one 1,000-line invoice", "BM_InvoiceReadWrite",
     "BM_RapidJsonParseWrite", "RapidJSON parse + write"),
    ("invoice_bench", "OutboxInvoice_GetFiltered call (10,000 invoices)", "LibraryCall/10000",
     "PlainLibcurlRapidJson/10000", "plain libcurl + RapidJSON"),
    ("invoice_bench", "OutboxInvoice_GetFiltered call (3 invoices)", "LibraryCall/3",
     "PlainLibcurlRapidJson/3", "plain libcurl + RapidJSON"),
    ("http_bench", "call, 10 MB gzip answer", "Library/gzip_10MB", "Plain/gzip_10MB",
     "plain libcurl + RapidJSON"),
    ("http_bench", "call, 2 KB answer over http", "Library/http_2KB", "Plain/http_2KB",
     "plain libcurl + RapidJSON"),
    ("http_bench", "call, 2 KB answer over https", "Library/https_2KB", "Plain/https_2KB",
     "plain libcurl + RapidJSON"),
]


def figure(value):
    """Three significant digits without an exponent."""
    return f"{value:.0f}" if value >= 100 else f"{value:.3g}"


def load(folder):
    runs = {}
    for file in sorted(os.listdir(folder)):
        if not file.endswith(".json"):
            continue
        with open(os.path.join(folder, file), encoding="utf-8") as f:
            data = json.load(f)
        program = file[:-len(".json")]
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration" and b.get("aggregate_name") != "mean":
                continue
            name = b["name"]
            if b.get("aggregate_name") == "mean":
                name = name[:-len("_mean")]
            name = name.split("/real_time")[0]
            runs[(program, name)] = f"{figure(b['real_time'])} {b['time_unit']}"
    return runs


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/default/bench-results"
    runs = load(folder)
    print("| Program | Measures | Library | Peer | Peer's figure |")
    print("|---|---|---|---|---|")
    used = set()
    for program, what, ours, theirs, peer in PAIRS:
        if (program, ours) not in runs:
            continue
        used |= {(program, ours), (program, theirs)}
        print(f"| {program} | {what} | {runs[(program, ours)]} | {peer} | "
              f"{runs.get((program, theirs), 'not run')} |")
    for (program, name), figure in sorted(runs.items()):
        if (program, name) not in used:
            print(f"| {program} | {name} | {figure} | none | |")


if __name__ == "__main__":
    main()
