#!/usr/bin/env python3
"""Writes a synthetic record schema the size of the whole data model, for the scale check.

Seven files (one per subsystem) with 1,150 record and list classes and 4,796 members in the
proportions of the real model: optional and required values of every type, nested records
(some of their own class), record lists, string lists, constructor-made lists and records
without members. Members only use types of their own or an earlier file. Deterministic.
"""

import argparse
import os
import random

FILES = 7
RECORDS = 1011  # plus 138 record lists and the string list: 1,150 classes
LISTS = 138
EMPTY_RECORDS = 68
OPTIONAL, REQUIRED, NESTED_RECORDS, RECORD_LISTS, STRING_LISTS, ALWAYS = 4081, 50, 354, 198, 113, 7
SELF_TYPED = 3
VALUE_TYPES = ["string"] * 12 + ["Boolean"] * 3 + ["Integer"] * 2 + ["Int64", "Double", "Double",
                                                                       "datetime", "datetime", "bytes"]


def build(seed=1150):
    rng = random.Random(seed)
    # Records spread evenly over the files; record i lives in file file_of[i].
    file_of = [i * FILES // RECORDS for i in range(RECORDS)]
    records = [f"TSynthetic{i:04d}Dto" for i in range(RECORDS)]
    listed = sorted(rng.sample(range(RECORDS), LISTS))
    lists = {records[i] + "List": i for i in listed}  # list name -> item record index

    # Member slots: every non-empty record gets at least one member, the rest at random.
    empty = set(rng.sample(range(RECORDS), EMPTY_RECORDS))
    filled = [i for i in range(RECORDS) if i not in empty]
    kinds = (["optional"] * OPTIONAL + ["required"] * REQUIRED + ["record"] * NESTED_RECORDS +
             ["list"] * RECORD_LISTS + ["strings"] * STRING_LISTS)
    rng.shuffle(kinds)
    owners = filled + [rng.choice(filled) for _ in range(len(kinds) - len(filled))]
    members = {i: [] for i in range(RECORDS)}
    for owner, kind in zip(owners, kinds):
        members[owner].append(kind)

    def earlier(owner, candidates):
        pool = [c for c in candidates if file_of[c] <= file_of[owner]]
        return rng.choice(pool) if pool else None

    list_items = sorted(lists.items(), key=lambda item: item[1])
    self_typed = set(rng.sample([i for i in filled if "record" in members[i]], SELF_TYPED))
    always_left = ALWAYS
    schema = [[] for _ in range(FILES)]
    for i in range(RECORDS):
        lines = [f"record {records[i]}"]
        for n, kind in enumerate(members[i]):
            prop = f"Member{n:02d}"
            if kind in ("optional", "required"):
                type_, presence = rng.choice(VALUE_TYPES), kind
            elif kind == "strings":
                type_, presence = "TApiStringList", "nested"
            elif kind == "record":
                target = i if i in self_typed else earlier(i, range(RECORDS))
                self_typed.discard(i)
                type_, presence = records[target], "nested"
            else:
                item = earlier(i, [index for _, index in list_items])
                if item is None:
                    type_, presence = "TApiStringList", "nested"
                else:
                    type_, presence = records[item] + "List", "nested"
            if type_.endswith("List") and always_left and rng.random() < 0.05:
                presence, always_left = "always", always_left - 1
            lines.append(f"  {prop[0].lower() + prop[1:]} {prop} {type_} {presence}")
        schema[file_of[i]].append("\n".join(lines))
    for name, index in list_items:
        schema[file_of[index]].append(f"list {name} {records[index]}")
    schema[0].insert(0, "list TApiStringList string")
    return schema


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for n, blocks in enumerate(build(), 1):
        path = os.path.join(args.out, f"0{n}-synthetic.schema")
        text = "# Synthetic full-size schema for the scale check.\n\n" + "\n\n".join(blocks) + "\n"
        with open(path, "w", encoding="utf-8") as stream:
            stream.write(text)


if __name__ == "__main__":
    main()
