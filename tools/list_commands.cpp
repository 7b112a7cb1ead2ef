// Prints the commands of the generic call as a Markdown table (command, envelope "method",
// request record, response record), straight from the table of areas, for the README.
// Fails when a row cannot name its record types.
#include "handlers/areas.h"

#include <cstdio>

int main() {
  std::printf("| Command | Envelope \"method\" | Parameters (request record) | Answer under "
              "\"response\" (response record) |\n|---|---|---|---|\n");
  int unnamed = 0;
  for (const vx::CommandArea& area : vx::CommandAreas()) {
    for (const vx::CommandRow& row : area.rows) {
      const vx::CommandTypes types = row.run.Types();
      if (types.request.empty() || types.response.empty()) {
        std::fprintf(stderr, "%s: the row's runner names no record types\n", row.name);
        ++unnamed;
      }
      std::printf("| `%s` | `%s` | `%.*s` | `%.*s` |\n", row.name, row.method,
                  static_cast<int>(types.request.size()), types.request.data(),
                  static_cast<int>(types.response.size()), types.response.data());
    }
  }
  return unnamed == 0 ? 0 : 1;
}
