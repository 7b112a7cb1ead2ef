"""Self-tests of the layering check over small made-up trees."""

import contextlib
import io
import os
import tempfile
import unittest

import check_layers


class LayeringTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def tree(self, files):
        """Writes {relative path: text} under the folder; returns the breaches found."""
        for relative, text in files.items():
            path = os.path.join(self.folder.name, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as stream:
                stream.write(text)
        return check_layers.check_tree(self.folder.name)

    def test_includes_from_own_and_used_layers_pass(self):
        self.assertEqual(self.tree({
            "library/exports.cpp": '#include "vornexa/vornexa_api.h"\n#include "handlers/x.h"\n',
            "handlers/x.h": '#include "client/y.h"\n#include "handlers/z.h"\n#include <string>\n',
            "client/y.h": '#include "records/records.h"\n',
            "records/r.cpp": '  #  include "runtime/json/value.h"\n',
            "runtime/v.cpp": '#include "platform/http_transport.h"\n#include <zlib.h>\n',
            "platform/posix/c.cpp": '#include <curl/curl.h>\n#include <unistd.h>\n',
        }), [])

    def test_each_include_from_above_is_named_with_its_line(self):
        self.assertEqual(self.tree({
            "runtime/a.h": '#include <string>\n#include "client/api_client.h"\n',
            "platform/posix/b.cpp": '#include "runtime/errors.h"\n',
            "records/c.inc": '#include "handlers/areas.h"\n',
        }), [
            "platform/posix/b.cpp:1: platform includes runtime/errors.h from runtime, a layer "
            "above it",
            "runtime/a.h:2: runtime includes client/api_client.h from client, a layer above it",
            "records/c.inc:1: records includes handlers/areas.h from handlers, a layer above it",
        ])

    def test_a_layer_skips_another_only_where_the_table_says(self):
        self.assertEqual(self.tree({
            "handlers/settings.cpp": '#include "client/a.h"\n#include "platform/environment.h"\n',
            "client/settings.cpp": '#include "platform/environment.h"\n',
            "records/e.cpp": '#include "platform/time_zone.h"\n',
            "library/exports.cpp": '#include "records/records.h"\n#include "runtime/a.h"\n',
        }), [
            "records/e.cpp:1: records includes platform/time_zone.h from platform, a layer it "
            "does not use (it uses: runtime)",
            "handlers/settings.cpp:2: handlers includes platform/environment.h from platform, a "
            "layer it does not use (it uses: client, records, runtime)",
            "library/exports.cpp:1: library includes records/records.h from records, a layer it "
            "does not use (it uses: handlers, client, runtime)",
        ])

    def test_the_table_names_only_layers_below(self):
        self.assertEqual(sorted(check_layers.USES), sorted(check_layers.LAYERS))
        for layer, used in check_layers.USES.items():
            rank = check_layers.LAYERS.index(layer)
            for lower in used:
                with self.subTest(layer=layer, uses=lower):
                    self.assertLess(check_layers.LAYERS.index(lower), rank)

    def test_platform_and_public_headers_stay_in_their_layers(self):
        problems = self.tree({
            "runtime/t.cpp": "#include <curl/curl.h>\n#include <iconv.h>\n",
            "client/w.cpp": "#include <Windows.h>\n",
            "handlers/h.cpp": '#include "vornexa/vornexa_api.h"\n',
        })
        self.assertEqual(len(problems), 4)
        self.assertIn("runtime/t.cpp:1: runtime includes the platform header curl/curl.h; only "
                      "platform does", problems)
        self.assertIn("runtime/t.cpp:2: runtime includes the platform header iconv.h; only "
                      "platform does", problems)
        self.assertIn("client/w.cpp:1: client includes the platform header Windows.h; only "
                      "platform does", problems)
        self.assertIn("handlers/h.cpp:1: handlers includes the public header "
                      "vornexa/vornexa_api.h; only library does", problems)

    def test_the_command_line_exit_status(self):
        self.tree({"runtime/a.h": '#include "client/x.h"\n'})
        out, err = io.StringIO(), io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
            self.assertEqual(check_layers.main(["check_layers.py", self.folder.name]), 1)
            self.assertEqual(check_layers.main(["check_layers.py", "/no/such/folder"]), 2)
        self.assertIn("runtime/a.h:1: runtime includes client/x.h", out.getvalue())
        self.assertIn("usage:", err.getvalue())


if __name__ == "__main__":
    unittest.main()
