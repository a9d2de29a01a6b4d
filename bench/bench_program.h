// The program started in-process on the headless screen over one log, for
// the in-process benchmarks; and the logs that the benchmarks run on.
#pragma once

#include <string>
#include <vector>

namespace velna::bench {

// A text that no generated log holds; the table's grep baselines count the
// same text in the same files.
constexpr char kAbsentText[] = "ZQXJ";

// The generated logs, smallest first (from the command line).
const std::vector<std::string>& Logs();
void SetLogs(std::vector<std::string> logs);

// A fresh platform and program with `log` indexed and listed; message boxes
// are answered at once.
void StartProgramOn(const std::string& log);
void StopProgram();

// The message with the most bytes before the next message: the long one.
int LongestMessage();

}  // namespace velna::bench
