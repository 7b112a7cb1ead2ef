#pragma once
// The fixture of the record JSON form tests: reads a text as a record and writes it back, with
// the process time zone pinned for the whole suite, and the two tables its tests are made of
// (what a text reads as, and which conversion error it raises).
#include "records/records.h"
#include "runtime/errors.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx::test {

class RecordForms : public testing::Test {
public:
  // Reads the text as a T and writes the result back; "nil" when reading gave nothing. Public,
  // because the tables name it by address (kRewrite<T>).
  template <class T> std::string Rewrite(std::string_view text) const {
    std::unique_ptr<T> object = FromJson<T>(converter_, text);
    return object ? ToJson(converter_, object.get()) : "nil";
  }

  using Rewriter = std::string (RecordForms::*)(std::string_view) const;

  struct ReadCase {
    const char* what;
    Rewriter rewrite;
    std::string input;
    std::string expected; // the record read, written back; "same" for the input itself
  };

  struct ErrorCase {
    const char* what;
    Rewriter rewrite;
    std::string input;
    std::string message; // of the EConvertError that reading raises
  };

  void ExpectRewrites(std::span<const ReadCase> cases) const {
    for (const ReadCase& test : cases) {
      SCOPED_TRACE(std::string(test.what) + ": " + test.input);
      EXPECT_EQ((this->*test.rewrite)(test.input),
                test.expected == "same" ? test.input : test.expected);
    }
  }
  void ExpectRewrites(std::initializer_list<ReadCase> cases) const {
    ExpectRewrites(std::span(cases.begin(), cases.size()));
  }

  void ExpectErrors(std::span<const ErrorCase> cases) const {
    for (const ErrorCase& test : cases) {
      SCOPED_TRACE(test.what);
      try {
        (this->*test.rewrite)(test.input);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& error) {
        EXPECT_EQ(error.what(), test.message);
      }
    }
  }

protected:
  // Date-times are read as local time and written as UTC; each suite pins its zone.
  static void PinTimeZone(const char* zone) { zone_.emplace(zone); }
  static void TearDownTestSuite() { zone_.reset(); }

  TJsonConverter converter_;

private:
  static inline std::optional<ScopedTimeZone> zone_;
};

template <class T> constexpr RecordForms::Rewriter kRewrite = &RecordForms::Rewrite<T>;

} // namespace vx::test
