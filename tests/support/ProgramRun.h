#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvane::test {

struct ProgramResult {
    int status = -1;     // exit status, or -1 when the program did not end normally
    std::string output;  // standard output and error, interleaved
};

// Runs a program to its end with `environment` ("NAME=value") added to the
// test's own environment, in place of the test's values of those names.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {});

// Starts a program as RunProgram does and leaves it running, its standard output
// dropped and its standard error in `errors` where one is named; its process
// id, or -1.
pid_t StartProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment = {},
                   const std::filesystem::path& errors = {});

}  // namespace orvane::test
