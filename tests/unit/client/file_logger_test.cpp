// The log file: folder creation, line format, failures swallowed, whole lines under concurrency.
#include "client/file_logger.h"
#include "platform/charset.h"
#include "platform/process.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <thread>

namespace vx {
namespace {

namespace fs = std::filesystem;

class FileLogger : public testing::Test {
protected:
  void SetUp() override {
    root_ =
        fs::temp_directory_path() / ("vx_logger_" + std::to_string(platform::ProcessId()) + "_" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::vector<std::string> Lines(const fs::path& folder) const {
    std::ifstream in(folder / "vornexaapi.log", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = all.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(all.substr(start, end - start));
    }
    EXPECT_TRUE(all.empty() || all.ends_with("\r\n"));
    return lines;
  }

  fs::path root_;
};

TEST_F(FileLogger, FirstLineCreatesFolderAndFile) {
  const fs::path folder = root_ / "deep" / "logs";
  WriteLogTo(folder, "Merhaba şğıİ");
  WriteLogTo(folder, "second");
  const auto lines = Lines(folder);
  ASSERT_EQ(lines.size(), 2u);
  const std::regex format(R"(\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[PID:(\d+)\] )"
                          R"(\[TID:(\d+)\] (.*))");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(lines[0], match, format)) << lines[0];
  EXPECT_EQ(match[1], std::to_string(platform::ProcessId()));
  EXPECT_EQ(match[2], std::to_string(platform::ThreadId()));
  // In the system's own text encoding: UTF-8 on Linux, the ANSI code page on Windows.
  EXPECT_EQ(match[3], platform::ToSystemText("Merhaba şğıİ"));
  EXPECT_TRUE(lines[1].ends_with("] second"));
}

TEST_F(FileLogger, FileInTheWayIsSwallowed) {
  fs::create_directories(root_);
  std::ofstream(root_ / "logs") << "not a folder";
  EXPECT_NO_THROW(WriteLogTo(root_ / "logs", "lost"));
  EXPECT_TRUE(fs::is_regular_file(root_ / "logs"));
}

TEST_F(FileLogger, ConcurrentLinesStayWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 100;
  const fs::path folder = root_ / "logs";
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) {
        WriteLogTo(folder, "thread " + std::to_string(t) + " line " + std::to_string(i) + " " +
                               std::string(200, static_cast<char>('a' + t)));
      }
    });
  }
  for (auto& thread : threads)
    thread.join();

  const auto lines = Lines(folder);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
  const std::regex whole(
      R"(\[[^\]]+\] \[PID:\d+\] \[TID:\d+\] thread (\d) line (\d+) ([a-h])\3{199})");
  std::set<std::string> seen;
  for (const auto& line : lines) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, whole)) << line;
    EXPECT_EQ(match[3].str()[0], 'a' + std::stoi(match[1]));
    seen.insert(match[1].str() + "/" + match[2].str());
  }
  EXPECT_EQ(seen.size(), lines.size());
}

TEST(WriteLog, WritesBesideTheExecutable) {
  const fs::path log =
      fs::path(platform::ExecutablePath()).parent_path() / "logs" / "vornexaapi.log";
  std::error_code error;
  const auto before = fs::exists(log) ? fs::file_size(log) : 0;
  WriteLog("beside the executable");
  ASSERT_TRUE(fs::exists(log, error));
  EXPECT_GT(fs::file_size(log), before);
}

} // namespace
} // namespace vx
