// The program started in-process on the headless screen over one log, for
// the in-process benchmarks; and the logs that the benchmarks run on.
#pragma once

#include <string>
#include <vector>

namespace velna::bench {

// Texts that no generated log holds, one ASCII and one Shift-JIS; the
// table's grep baselines count the same texts in the same files.
constexpr char kAbsentText[] = "ZQXJ";
constexpr char kAbsentSjisText[] = "\x97\xca\x8e\x71\x8c\x76\x8e\x5a";  // 量子計算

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
