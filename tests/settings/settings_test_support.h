// A temporary folder for the files the settings tests write.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trevalk::testing {

// Each test gets its own folder under the system temporary directory, named by process id and test
// name, so concurrent runs and separate tests never share files.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("trevalk-settings-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same process id and test name.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::error_code error;
        // Some tests make the folder read-only, so owner permission is restored before removal;
        // the error_code forms keep teardown from throwing.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
        std::filesystem::remove_all(folder, error);
    }
    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    void WriteFile(const std::string& name, const std::string& bytes) const {
        // Binary mode writes line ends such as "\r\n" byte for byte.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string ReadFile(const std::string& name) const {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder;
};

}  // namespace trevalk::testing
