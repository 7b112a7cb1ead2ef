#!/usr/bin/env python3
"""Generates the record classes, their member tables and TJsonConverter from schema files.

Schema format (one file per subsystem, processed in name order):

    # comment
    record <Class> [methods=<Name>]
      <json key> <Property> <type> <presence>
      ...
    list <ListClass> <ItemClass or string>

Types: string, Boolean, Integer, Int64, Double, datetime, bytes, or a record or list class of
the same file or of an earlier one. Presence: optional | required (value types), nested (record
and list types), always (list types, created empty by the constructor). methods= renames the
converter methods of a record. A schema error stops with "<file>:<line>: <reason>".

Outputs, under <out>/records/: records.h (the include for users), json_converter.h, types.inc (one
VX_RECORD_TYPE(Class, MethodPrefix) line per type), and per schema file <stem>.h and its
definitions in <stem>.cpp, or in <stem>_0.cpp, <stem>_1.cpp, ... when the file has more types than
--types-per-source: the types are spread evenly, so that the sources compile in parallel and none
of them alone takes long or much memory. --list-sources prints the names of the sources and writes
nothing (the build asks for them when it is configured). The output is laid out for reading: house layout, lines
within 100 columns (see fit), and a nested record or list is read through a const accessor on a
const record and a mutable one on a mutable record.
"""

import argparse
import os
import re
import sys
from dataclasses import dataclass, field

VALUE_TYPES = {
    # schema type: (C++ type, default initializer, engine kind, passed by const reference)
    "string": ("std::string", "", "String", True),
    "Boolean": ("bool", " = false", "Boolean", False),
    "Integer": ("std::int32_t", " = 0", "Integer", False),
    "Int64": ("std::int64_t", " = 0", "Int64", False),
    "Double": ("double", " = 0", "Double", False),
    "datetime": ("DateTime", " = 0", "DateTime", False),
    "bytes": ("Bytes", "", "Bytes", True),
}
PRESENCES = ("optional", "required", "nested", "always")
STRING_LIST_METHODS = "stringList"

CPP_KEYWORDS = set(
    """alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
    char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue
    co_await co_return co_yield decltype default delete do double dynamic_cast else enum explicit
    export extern false float for friend goto if inline int long mutable namespace new noexcept
    not not_eq nullptr operator or or_eq private protected public register reinterpret_cast
    requires return short signed sizeof static static_assert static_cast struct switch template
    this thread_local throw true try typedef typeid typename union unsigned using virtual void
    volatile wchar_t while xor xor_eq""".split())


class SchemaError(Exception):
    pass


@dataclass
class Member:
    key: str
    prop: str
    type: str
    presence: str
    line: int


@dataclass
class Type:
    name: str
    kind: str  # "record" | "list"
    file: "SchemaFile"
    line: int
    methods: str = ""
    item: str = ""  # lists
    members: list = field(default_factory=list)  # records


@dataclass
class SchemaFile:
    path: str
    index: int
    types: list = field(default_factory=list)

    @property
    def stem(self):
        base = os.path.splitext(os.path.basename(self.path))[0]
        return "schema_" + re.sub(r"\W", "_", base)


def fail(path, line, reason):
    raise SchemaError(f"{path}:{line}: {reason}")


def check_identifier(path, line, name, what):
    if not name.isidentifier() or name in CPP_KEYWORDS:
        fail(path, line, f"{what} '{name}' is not a valid identifier")


def parse_file(path, index):
    schema = SchemaFile(path, index)
    current = None
    with open(path, encoding="utf-8") as stream:
        for number, raw in enumerate(stream, 1):
            text = raw.split("#", 1)[0].rstrip()
            if not text.strip():
                continue
            words = text.split()
            if text[0].isspace():
                if current is None or current.kind != "record":
                    fail(path, number, "member line outside a record")
                if len(words) != 4:
                    fail(path, number, "a member line needs: <json key> <Property> <type> <presence>")
                current.members.append(Member(*words, number))
                continue
            if words[0] == "record" and len(words) in (2, 3):
                current = Type(words[1], "record", schema, number, methods=words[1])
                if len(words) == 3:
                    option, _, value = words[2].partition("=")
                    if option != "methods" or not value:
                        fail(path, number, f"unknown record option '{words[2]}'")
                    check_identifier(path, number, value, "method name")
                    current.methods = value
            elif words[0] == "list" and len(words) == 3:
                current = Type(words[1], "list", schema, number, item=words[2])
                current.methods = words[1] if words[2] != "string" else STRING_LIST_METHODS
            else:
                fail(path, number, "expected 'record <Class>' or 'list <ListClass> <ItemClass>'")
            check_identifier(path, number, current.name, "type name")
            schema.types.append(current)
    return schema


def resolve(files):
    """Checks every schema rule; returns {type name: Type}."""
    types = {}
    methods = {}
    for schema in files:
        for t in schema.types:
            if t.name in types or t.name in VALUE_TYPES:
                first = types.get(t.name)
                where = f" (first declared at {first.file.path}:{first.line})" if first else ""
                fail(schema.path, t.line, f"duplicate type '{t.name}'{where}")
            if t.methods in methods:
                fail(schema.path, t.line, f"converter methods '{t.methods}' already belong to "
                                          f"'{methods[t.methods].name}'")
            types[t.name] = t
            methods[t.methods] = t

    def lookup(schema, line, name):
        found = types.get(name)
        if found is None:
            fail(schema.path, line, f"unknown type '{name}'")
        if found.file.index > schema.index:
            fail(schema.path, line, f"type '{name}' is declared in a later file "
                                    f"({os.path.basename(found.file.path)})")
        return found

    for schema in files:
        for t in schema.types:
            if t.kind == "list":
                if t.item != "string":
                    item = lookup(schema, t.line, t.item)
                    if item.kind != "record":
                        fail(schema.path, t.line, f"list item '{t.item}' is not a record")
                continue
            seen = {}
            for m in t.members:
                check_identifier(schema.path, m.line, m.prop, "property")
                expected = m.prop[:1].lower() + m.prop[1:]
                if m.key != expected:
                    fail(schema.path, m.line,
                         f"key '{m.key}' does not follow the key rule (expected '{expected}')")
                names = [m.prop, "Set" + m.prop]
                if m.presence == "optional":
                    names += [m.prop + "HasValue", "Set" + m.prop + "HasValue"]
                for name in names:
                    if name in seen or name == t.name:
                        fail(schema.path, m.line, f"duplicate member '{name}'")
                    seen[name] = m
                if m.presence not in PRESENCES:
                    fail(schema.path, m.line, f"unknown presence '{m.presence}'")
                if m.type in VALUE_TYPES:
                    if m.presence not in ("optional", "required"):
                        fail(schema.path, m.line,
                             f"presence '{m.presence}' is not allowed for value type '{m.type}'")
                    continue
                target = lookup(schema, m.line, m.type)
                allowed = ("nested",) if target.kind == "record" else ("nested", "always")
                if m.presence not in allowed:
                    fail(schema.path, m.line,
                         f"presence '{m.presence}' is not allowed for {target.kind} type '{m.type}'")
    return types


# ---------------------------------------------------------------------------------------------
# Code emission

HEADER_NOTE = "// Generated by tools/generate_records.py from {source}. Do not edit.\n"


def cpp_string(text):
    out = []
    for byte in text.encode("utf-8"):
        char = chr(byte)
        if char in '"\\' or byte < 0x20 or byte >= 0x7F:
            out.append(f"\\{byte:03o}")
        else:
            out.append(char)
    return '"' + "".join(out) + '"'


def record_class(t):
    lines = [f"class {t.name} {{", "public:", f"  {t.name}();", f"  ~{t.name}();",
             f"  {t.name}(const {t.name}&) = delete;",
             f"  {t.name}& operator=(const {t.name}&) = delete;"]
    fields, flags = [], []
    for m in t.members:
        p = m.prop
        if m.type in VALUE_TYPES:
            ctype, init, _, by_ref = VALUE_TYPES[m.type]
            get = f"const {ctype}&" if by_ref else ctype
            setter = f"void Set{p}({ctype} value) {{ {p}_ = std::move(value);" if by_ref else \
                     f"void Set{p}({ctype} value) noexcept {{ {p}_ = value;"
            lines.append(f"  {get} {p}() const noexcept {{ return {p}_; }}")
            if m.presence == "optional":
                lines.append(f"  {setter} {p}HasValue_ = true; }}")
                lines.append(f"  bool {p}HasValue() const noexcept {{ return {p}HasValue_; }}")
                lines.append(f"  void Set{p}HasValue(bool value) noexcept {{ {p}HasValue_ = value; }}")
                flags.append(f"  bool {p}HasValue_ = false;")
            else:
                lines.append(f"  {setter} }}")
            fields.append(f"  {ctype} {p}_{init};")
        else:
            # A const record hands out const children; a mutable one, mutable children.
            lines.append(f"  const {m.type}* {p}() const noexcept {{ return {p}_.get(); }}")
            lines.append(f"  {m.type}* {p}() noexcept {{ return {p}_.get(); }}")
            lines.append(f"  void Set{p}(std::unique_ptr<{m.type}> value) noexcept;")
            fields.append(f"  records::Owned<{m.type}> {p}_;")
    if not t.members:
        fields.append("  records::Owned<json::Value> Json_; // the object it was read from, written back as is")
    lines.append("")
    lines.append("  static const records::TypeInfo kTypeInfo;")
    lines.append("")
    lines.append("private:")
    lines.append("  static const records::MemberInfo kMembers[];")
    lines += fields + flags
    lines.append("};")
    return "\n".join(lines)


def list_class(t):
    base = "StringList" if t.item == "string" else f"ObjectList<{t.item}>"
    inherit = "  using StringList::StringList;\n\n" if t.item == "string" else ""
    return (f"class {t.name} : public {base} {{\npublic:\n{inherit}"
            f"  static const records::TypeInfo kTypeInfo;\n}};")


def write_header(schema, previous):
    out = [HEADER_NOTE.format(source=os.path.basename(schema.path)), "#pragma once\n",
           "#include <cstdint>", "#include <memory>", "#include <string>", "#include <utility>\n"]
    if previous:
        out.append(f'#include "records/{previous.stem}.h"')
    else:
        out += ['#include "records/lists.h"', '#include "records/record_engine.h"',
                '#include "runtime/json/value.h"', '#include "runtime/text/datetime.h"',
                '#include "runtime/text/encoding.h"']
    out.append("\nnamespace vx {\n")
    out += [f"class {t.name};" for t in schema.types]
    out.append("")
    for t in schema.types:
        out += [record_class(t) if t.kind == "record" else list_class(t), ""]
    out.append("} // namespace vx")
    return "\n".join(out) + "\n"


def member_row(t, m, types):
    if m.type in VALUE_TYPES:
        kind, nested = VALUE_TYPES[m.type][2], "nullptr"
    else:
        kind, nested = "Object", f"&{m.type}::kTypeInfo"
    presence = m.presence.capitalize()
    flag = f"offsetof({t.name}, {m.prop}HasValue_)" if m.presence == "optional" else "0"
    return (f"    {{{cpp_string(m.key)}, MemberKind::{kind}, Presence::{presence}, "
            f"offsetof({t.name}, {m.prop}_), {flag}, {nested}}},")


def type_definitions(t, types):
    n = t.name
    out = []
    if t.kind == "record":
        always = [m for m in t.members if m.presence == "always"]
        init = ", ".join(f"{m.prop}_(new {m.type}())" for m in always)
        out.append(f"{n}::{n}()" + (f" : {init} {{}}" if init else " = default;"))
        out.append(f"{n}::~{n}() = default;")
        out += [f"void {n}::Set{m.prop}(std::unique_ptr<{m.type}> value) noexcept {{ "
                f"{m.prop}_.reset(value.release()); }}"
                for m in t.members if m.type not in VALUE_TYPES]
        out.append(f"static_assert(std::is_standard_layout_v<{n}>);")
        out.append(f"constinit const records::MemberInfo {n}::kMembers[] = {{")
        if t.members:
            out += [member_row(t, m, types) for m in t.members]
        else:
            out.append(f'    {{"", MemberKind::KeptJson, Presence::Required, offsetof({n}, Json_), '
                       f"0, nullptr}},")
        out.append("};")
        out.append(f"constinit const records::TypeInfo {n}::kTypeInfo =\n"
                   f"    records::RecordType<{n}>({cpp_string(n)}, kMembers);")
    elif t.item == "string":
        out.append(f"constinit const records::TypeInfo {n}::kTypeInfo =\n"
                   f"    records::StringListType<{n}>({cpp_string(n)});")
    else:
        out.append(f"constinit const records::TypeInfo {n}::kTypeInfo =\n"
                   f"    records::RecordListType<{n}>({cpp_string(n)}, {t.item}::kTypeInfo);")
    p = t.methods
    out.append(
        f"json::ValuePtr TJsonConverter::{p}ToJsonValue(const {n}* Source) const {{\n"
        f"  return vx::ToJsonValue(*this, Source);\n}}\n"
        f"std::string TJsonConverter::{p}ToJson(const {n}* Source) const {{\n"
        f"  return vx::ToJson(*this, Source);\n}}\n"
        f"std::unique_ptr<{n}> TJsonConverter::{p}FromJsonValue(const json::Value* Source) const {{\n"
        f"  return vx::FromJsonValue<{n}>(*this, Source);\n}}\n"
        f"std::unique_ptr<{n}> TJsonConverter::{p}FromJson(std::string_view Source) const {{\n"
        f"  return vx::FromJson<{n}>(*this, Source);\n}}")
    return "\n".join(out)


def write_source(schema, chunk, types):
    out = [HEADER_NOTE.format(source=os.path.basename(schema.path)),
           "#include <cstddef>", "#include <memory>", "#include <type_traits>\n",
           f'#include "records/{schema.stem}.h"', '#include "records/json_converter.h"\n',
           "namespace vx {\n", "using records::MemberKind;", "using records::Presence;", ""]
    for t in chunk:
        out += [type_definitions(t, types), ""]
    out.append("} // namespace vx")
    return "\n".join(out) + "\n"


def write_umbrella(files):
    out = [HEADER_NOTE.format(source="the schema files"), "#pragma once",
           "// The record model: record and list classes, and TJsonConverter with four JSON-form",
           "// methods per type.\n"]
    out += [f'#include "records/{s.stem}.h"' for s in files]
    out.append('#include "records/json_converter.h"')
    return "\n".join(out) + "\n"


def write_converter(files):
    """TJsonConverter needs only the names of the types, so its header stays light."""
    out = [HEADER_NOTE.format(source="the schema files"), "#pragma once\n",
           "#include <memory>", "#include <string>", "#include <string_view>\n",
           '#include "runtime/json/custom_json_converter.h"\n', "namespace vx {\n"]
    out += [f"class {t.name};" for schema in files for t in schema.types]
    out += ["", "class TJsonConverter : public TCustomJsonConverter {", "public:",
            "  using TCustomJsonConverter::TCustomJsonConverter;"]
    for schema in files:
        for t in schema.types:
            n, p = t.name, t.methods
            out += ["",
                    f"  json::ValuePtr {p}ToJsonValue(const {n}* Source) const;",
                    f"  std::string {p}ToJson(const {n}* Source) const;",
                    f"  std::unique_ptr<{n}> {p}FromJsonValue(const json::Value* Source) const;",
                    f"  std::unique_ptr<{n}> {p}FromJson(std::string_view Source) const;"]
    out += ["};", "", "} // namespace vx", "", '#include "records/generic_access.h"']
    return "\n".join(out) + "\n"


def write_type_list(files):
    out = [HEADER_NOTE.format(source="the schema files").rstrip(),
           "// X-macro list of every type: VX_RECORD_TYPE(Class, ConverterMethodPrefix)."]
    for schema in files:
        out += [f"VX_RECORD_TYPE({t.name}, {t.methods})" for t in schema.types]
    return "\n".join(out) + "\n"


def chunks(items, count):
    """Splits items into count runs whose lengths differ by one at most."""
    size, extra = divmod(len(items), count)
    starts = [k * size + min(k, extra) for k in range(count + 1)]
    return [items[starts[k]:starts[k + 1]] for k in range(count)]


def source_chunks(schema, types_per_source):
    """{source name: types defined there} for one schema file."""
    count = max(1, -(-len(schema.types) // types_per_source))
    if count == 1:
        return {schema.stem + ".cpp": schema.types}
    return {f"{schema.stem}_{k}.cpp": chunk
            for k, chunk in enumerate(chunks(schema.types, count))}


LINE_LIMIT = 100


def top_level(text):
    """Yields (position, character) for the characters outside brackets and string literals."""
    depth, quoted, k = 0, False, 0
    while k < len(text):
        char = text[k]
        if quoted:
            if char == "\\":
                k += 1
            elif char == '"':
                quoted = False
        elif char == '"':
            quoted = True
        elif char in "([{<":
            depth += 1
        elif char in ")]}>":
            depth -= 1
        elif depth == 0:
            yield k, char
        k += 1


def split_top_level(text):
    """Splits text at the ", " that are outside every bracket and string literal."""
    parts, start = [], 0
    for k, char in top_level(text):
        if char == "," and text[k + 1:k + 2] == " ":
            parts.append(text[start:k + 1])
            start = k + 2
    return parts + [text[start:]]


def pack(first, items, continuation, limit):
    """Puts items after first, as many to a line as fit; further lines start with continuation."""
    out, current = [], first
    for item in items:
        fresh = current in (first, continuation) and not current.endswith(" ")
        joiner = "" if fresh or current.endswith((" ", "(", "{")) else " "
        if len(current) + len(joiner) + len(item) <= limit or current.strip() == "":
            current += joiner + item
        else:
            out.append(current)
            current = continuation + item
    lines = out + [current]
    # A continuation line that is still too long breaks inside its own brackets.
    return lines[:1] + [part for line in lines[1:]
                        for part in (fit(line, limit) if len(line) > limit else [line])]


def top_level_spaces(text):
    """The positions of the spaces outside brackets and string literals."""
    return [k for k, char in top_level(text) if char == " "]


def fit(line, limit=LINE_LIMIT):
    """Lays out one generated line within the limit, much as the repository's .clang-format
    does for these shapes: an inline body goes on lines of its own, a long return type on a
    line of its own, a base class or constructor initializers below the declaration, and a long
    list of arguments or initializers continues below, packed (aligned after an initializer's
    opening brace, indented by four after a parenthesis). A line that cannot be broken is kept
    as it is."""
    if len(line) <= limit:
        return [line]
    indent = line[:len(line) - len(line.lstrip())]
    more = indent + "    "
    body = re.fullmatch(r"(.*\)(?: const)?(?: noexcept)?) \{ (.*;) \}", line)
    if body:
        out = fit(body.group(1) + " {", limit)
        for statement in body.group(2)[:-1].split("; "):
            out += fit(indent + "  " + statement + ";", limit)
        return out + [indent + "}"]
    below = re.fullmatch(r"(\s*class \S+|\s*\S+\(\)) (: .*)", line)
    if below:
        return [below.group(1)] + pack(more, split_top_level(below.group(2)), more + "  ", limit)
    opening = min((k for k in (line.find("(", len(indent)), line.find("{", len(indent)))
                   if k >= 0), default=-1)
    if opening >= 0:
        head, rest = line[:opening + 1], line[opening + 1:]
        spaces = [k for k in top_level_spaces(head) if k >= len(indent)]
        if line[opening] == "(" and spaces and len(head) + len(rest.split(" ")[0]) > limit:
            # Break after the return type; the declarator starts its own line.
            return [line[:spaces[-1]]] + fit(indent + line[spaces[-1] + 1:], limit)
        if rest and not rest.startswith(")"):
            continuation = " " * (opening + 1) if line[opening] == "{" else more
            return pack(head, split_top_level(rest), continuation, limit)
    return break_at_space(line, limit)


def break_at_space(line, limit):
    """Breaks a line at its last space outside brackets that leaves the first part within the
    limit; the rest continues indented by four."""
    indent = line[:len(line) - len(line.lstrip())]
    spaces = [k for k in top_level_spaces(line) if len(indent) < k <= limit]
    if len(line) <= limit or not spaces:
        return [line]
    return [line[:spaces[-1]]] + break_at_space(indent + "    " + line[spaces[-1] + 1:], limit)


def fit_text(text):
    return "\n".join(wrapped for line in text.split("\n") for wrapped in fit(line))


def update(path, text):
    """Writes only changed files so that unchanged outputs do not trigger rebuilds."""
    try:
        with open(path, encoding="utf-8") as stream:
            if stream.read() == text:
                return
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def generate(paths, out_dir, types_per_source, list_only=False):
    files = [parse_file(p, i) for i, p in enumerate(sorted(paths, key=os.path.basename))]
    types = resolve(files)
    if list_only:
        for schema in files:
            for name in source_chunks(schema, types_per_source):
                print(name)
        return
    target = os.path.join(out_dir, "records")
    os.makedirs(target, exist_ok=True)
    outputs = {"records.h": write_umbrella(files), "json_converter.h": write_converter(files),
               "types.inc": write_type_list(files)}
    previous = None
    for schema in files:
        outputs[schema.stem + ".h"] = write_header(schema, previous)
        previous = schema
        for name, chunk in source_chunks(schema, types_per_source).items():
            outputs[name] = write_source(schema, chunk, types)
    for name, text in outputs.items():
        update(os.path.join(target, name), fit_text(text))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="folder that receives records/")
    parser.add_argument("--types-per-source", type=int, default=0,
                        help="most types defined in one source (default: no limit)")
    parser.add_argument("--list-sources", action="store_true",
                        help="print the names of the sources instead of writing anything")
    parser.add_argument("schemas", nargs="+")
    args = parser.parse_args(argv)
    if not args.out and not args.list_sources:
        parser.error("--out is required")
    limit = args.types_per_source if args.types_per_source > 0 else sys.maxsize
    try:
        generate(args.schemas, args.out, limit, args.list_sources)
    except SchemaError as error:
        print(error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
