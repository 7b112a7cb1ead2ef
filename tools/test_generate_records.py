"""Self-tests of the record generator: every schema error stops with "<file>:<line>: <reason>"."""

import contextlib
import io
import os
import re
import tempfile
import unittest

import generate_records

CORE = """\
record TJwtToken
  accessToken AccessToken string optional
  expiration Expiration datetime optional

list TApiStringList string
"""


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def run_generator(self, *schemas, options=()):
        """Writes the schema texts as 01-a.schema, 02-b.schema, ...; returns (exit code, stderr)."""
        paths = []
        for n, text in enumerate(schemas, 1):
            path = os.path.join(self.folder.name, f"0{n}-{'abcdefg'[n - 1]}.schema")
            with open(path, "w", encoding="utf-8") as stream:
                stream.write(text)
            paths.append(path)
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            code = generate_records.main(["--out", os.path.join(self.folder.name, "out"),
                                          *options] + paths)
        return code, errors.getvalue().strip()

    def output(self, name):
        with open(os.path.join(self.folder.name, "out", "records", name), encoding="utf-8") as f:
            return f.read()

    def test_schema_errors_name_file_and_line(self):
        cases = [
            ("unknown type", CORE + "record TA\n  x X TNothing nested\n",
             "7: unknown type 'TNothing'"),
            ("duplicate member", CORE + "record TA\n  x X string optional\n  x X Integer optional\n",
             "8: duplicate member 'X'"),
            ("setter name taken by another member",
             CORE + "record TA\n  x X string optional\n  setX SetX string optional\n",
             "8: duplicate member 'SetX'"),
            ("duplicate record", CORE + "record TJwtToken\n",
             "6: duplicate type 'TJwtToken' (first declared at "),
            ("key rule", CORE + "record TA\n  Name Name string optional\n",
             "7: key 'Name' does not follow the key rule (expected 'name')"),
            ("key rule keeps the rest of the name",
             CORE + "record TA\n  eirsaliye EIrsaliye string optional\n",
             "7: key 'eirsaliye' does not follow the key rule (expected 'eIrsaliye')"),
            ("nested on a value type", CORE + "record TA\n  x X string nested\n",
             "7: presence 'nested' is not allowed for value type 'string'"),
            ("optional on a record type", CORE + "record TA\n  t T TJwtToken optional\n",
             "7: presence 'optional' is not allowed for record type 'TJwtToken'"),
            ("always on a record type", CORE + "record TA\n  t T TJwtToken always\n",
             "7: presence 'always' is not allowed for record type 'TJwtToken'"),
            ("unknown presence", CORE + "record TA\n  x X string sometimes\n",
             "7: unknown presence 'sometimes'"),
            ("member outside a record", CORE + "  x X string optional\n",
             "6: member line outside a record"),
            ("short member line", CORE + "record TA\n  x X string\n",
             "7: a member line needs"),
            ("list of an unknown item", CORE + "list TAList TA\n", "6: unknown type 'TA'"),
            ("list of a list", CORE + "list TBList TApiStringList\n",
             "6: list item 'TApiStringList' is not a record"),
            ("bad identifier", CORE + "record T-A\n", "6: type name 'T-A' is not a valid"),
            ("C++ keyword as property", CORE + "record TA\n  delete delete string optional\n",
             "7: property 'delete' is not a valid identifier"),
            ("operator word as property", CORE + "record TA\n  not not string optional\n",
             "7: property 'not' is not a valid identifier"),
            ("unknown record option", CORE + "record TA method=TB\n",
             "6: unknown record option 'method=TB'"),
            ("taken converter method names", CORE + "record TA methods=TJwtToken\n",
             "6: converter methods 'TJwtToken' already belong to 'TJwtToken'"),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                code, errors = self.run_generator(text)
                self.assertEqual(code, 1)
                self.assertIn(f"01-a.schema:{expected}", errors)

    def test_duplicate_type_in_a_later_file(self):
        code, errors = self.run_generator(CORE, "\nlist TApiStringList string\n")
        self.assertEqual(code, 1)
        self.assertRegex(errors, r"02-b\.schema:2: duplicate type 'TApiStringList' \(first "
                                 r"declared at .*01-a\.schema:5\)$")

    def test_types_of_a_later_file_are_refused(self):
        code, errors = self.run_generator(CORE + "record TA\n  b B TB nested\n",
                                          "record TB\n  a A TA nested\n")
        self.assertEqual(code, 1)
        self.assertRegex(errors, r"01-a\.schema:7: type 'TB' is declared in a later file "
                                 r"\(02-b\.schema\)$")

    def test_own_file_in_any_order_earlier_files_and_self(self):
        code, errors = self.run_generator(
            CORE,
            "record TA\n  b B TBList nested\n  self Self TA nested\n  t T TJwtToken nested\n"
            "  s S TApiStringList always\n\nrecord TB\n\nlist TBList TB\n")
        self.assertEqual((code, errors), (0, ""))

    def test_methods_option_renames_the_converter_methods(self):
        code, _ = self.run_generator(CORE + "record TPlain methods=TDotlessı\n  x X bytes optional\n")
        self.assertEqual(code, 0)
        converter = self.output("json_converter.h")
        self.assertIn("std::unique_ptr<TPlain> TDotlessıFromJson(std::string_view Source) const;",
                      converter)
        self.assertIn("json::ValuePtr stringListToJsonValue(const TApiStringList* Source) const;",
                      converter)
        self.assertIn("VX_RECORD_TYPE(TPlain, TDotlessı)", self.output("types.inc"))

    def test_keys_are_data_never_identifiers(self):
        """Keys that are C++ operator words or differ only in case reach the code only as text."""
        words = ("not", "and", "xor", "compl", "or_eq")
        members = "".join(f"  {w} {w[0].upper() + w[1:]} string optional\n" for w in words)
        code, errors = self.run_generator(
            CORE + "record TA\n" + members + "  ePosta EPosta string optional\n"
            "  eposta Eposta string optional\n")
        self.assertEqual((code, errors), (0, ""))
        source = self.output("schema_01_a.cpp")
        for key in words + ("ePosta", "eposta"):
            self.assertEqual(source.count(f'{{"{key}", MemberKind::String'), 1, key)
        header = self.output("schema_01_a.h")
        self.assertIn("const std::string& Not() const noexcept", header)
        self.assertIn("bool EpostaHasValue() const noexcept", header)
        # Outside string literals and comments, no operator word is left in the generated code.
        for name in ("schema_01_a.h", "schema_01_a.cpp", "json_converter.h", "types.inc"):
            code_only = re.sub(r'"(?:[^"\\]|\\.)*"|//[^\n]*', "", self.output(name))
            found = set(re.findall(r"\b(?:" + "|".join(words) + r")\b", code_only))
            self.assertEqual(found, set(), name)

    def test_a_const_record_hands_out_const_children(self):
        code, _ = self.run_generator(CORE + "record TA\n  b B TB nested\n\nrecord TB\n")
        self.assertEqual(code, 0)
        header = self.output("schema_01_a.h")
        self.assertIn("  const TB* B() const noexcept { return B_.get(); }\n"
                      "  TB* B() noexcept { return B_.get(); }\n", header)

    def test_output_lines_fit_the_column_limit(self):
        # Names long enough that every generated shape needs breaking: inline bodies, return
        # types, base classes, constructor initializers and member table rows.
        record = "TIntegrationVeryLongGeneratedRecordNameForTheLineLimitCheck"
        code, errors = self.run_generator(
            CORE + f"record {record}\n"
            "  someRatherLongPropertyNameNumberOne SomeRatherLongPropertyNameNumberOne string "
            "optional\n"
            f"  items Items {record}ItemList always\n"
            f"  next Next {record} nested\n\n"
            f"record {record}Item\n  note Note string optional\n\n"
            f"list {record}ItemList {record}Item\n")
        self.assertEqual((code, errors), (0, ""))
        # A definition whose qualified name alone passes the limit cannot be broken.
        unbreakable = re.compile(r"^(\w+)::~?\1\(\)( = default;)?$")
        for name in sorted(os.listdir(os.path.join(self.folder.name, "out", "records"))):
            for number, line in enumerate(self.output(name).split("\n"), 1):
                if not unbreakable.match(line):
                    self.assertLessEqual(len(line), 100, f"{name}:{number}: {line}")
        header = self.output("schema_01_a.h")
        self.assertIn(f"  void SetSomeRatherLongPropertyNameNumberOne(std::string value) {{\n"
                      f"    SomeRatherLongPropertyNameNumberOne_ = std::move(value);\n"
                      f"    SomeRatherLongPropertyNameNumberOneHasValue_ = true;\n  }}\n", header)
        self.assertIn(f"class {record}ItemList\n    : public ObjectList<{record}Item> {{\n",
                      header)
        self.assertIn(f"{record}::{record}()\n    : Items_(new {record}ItemList()) {{}}\n",
                      self.output("schema_01_a.cpp"))

    def test_types_are_spread_evenly_over_the_listed_sources(self):
        # Seven types at three per source: three sources of 3, 2 and 2; a file within the limit
        # keeps its one source.
        text = CORE + "".join(f"record T{c}\n\n" for c in "ABCDE")
        options = ("--types-per-source", "3")
        listing = io.StringIO()
        with contextlib.redirect_stdout(listing):
            self.run_generator(text, "record TZ\n", options=options + ("--list-sources",))
        names = ["schema_01_a_0.cpp", "schema_01_a_1.cpp", "schema_01_a_2.cpp", "schema_02_b.cpp"]
        self.assertEqual(listing.getvalue().split(), names)
        self.assertFalse(os.path.exists(os.path.join(self.folder.name, "out")))

        code, _ = self.run_generator(text, "record TZ\n", options=options)
        self.assertEqual(code, 0)
        sources = [self.output(name) for name in names[:3]]
        self.assertEqual([source.count("::kTypeInfo =") for source in sources], [3, 2, 2])
        for name in ("TJwtToken", "TApiStringList", "TA", "TB", "TC", "TD", "TE"):
            self.assertEqual(sum(f"{name}::kTypeInfo =" in source for source in sources), 1, name)
        self.assertIn("TZ::kTypeInfo =", self.output("schema_02_b.cpp"))
        written = sorted(n for n in os.listdir(os.path.join(self.folder.name, "out", "records"))
                         if n.endswith(".cpp"))
        self.assertEqual(written, names)


if __name__ == "__main__":
    unittest.main()
