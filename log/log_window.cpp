// The log window's block reads and its search for line beginnings.
#include "log/log_window.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velna {

namespace {

// The first i in [from, to) with bytes[i - 1] == LF and bytes[i] == first;
// `to` when there is none. bytes[from - 1] must be readable, and up to 31
// bytes past `to` (their results are dropped).
std::size_t PortableNextBeginning(const char* bytes, std::size_t from, std::size_t to, char first) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  using Words16 = std::uint64_t __attribute__((vector_size(16)));
  for (std::size_t at = from; at < to; at += 16) {
    Bytes16 here;
    Bytes16 before;
    std::memcpy(&here, bytes + at, sizeof here);
    std::memcpy(&before, bytes + at - 1, sizeof before);
    const auto words = reinterpret_cast<Words16>((before == '\n') & (here == first) & 1);
    for (int half = 0; half < 2; ++half) {
      if (words[half] != 0) {
        const std::size_t lane = static_cast<std::size_t>(__builtin_ctzll(words[half])) / 8;
        return std::min(to, at + 8 * half + lane);
      }
    }
  }
  return to;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) std::size_t WideNextBeginning(const char* bytes, std::size_t from,
                                                              std::size_t to, char first) {
  const __m256i lf = _mm256_set1_epi8('\n');
  const __m256i wanted = _mm256_set1_epi8(first);
  for (std::size_t at = from; at < to; at += 32) {
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at - 1));
    const auto bits = static_cast<std::uint32_t>(_mm256_movemask_epi8(
        _mm256_and_si256(_mm256_cmpeq_epi8(before, lf), _mm256_cmpeq_epi8(here, wanted))));
    if (bits != 0) return std::min(to, at + static_cast<std::size_t>(__builtin_ctz(bits)));
  }
  return to;
}

const bool kWide = WideVectorsAvailable();
#endif

std::size_t NextBeginning(const char* bytes, std::size_t from, std::size_t to, char first) {
#if defined(__x86_64__)
  if (kWide) return WideNextBeginning(bytes, from, to, first);
#endif
  return PortableNextBeginning(bytes, from, to, first);
}

}  // namespace

bool WideVectorsAvailable() {
  return IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != FALSE;
}

bool Cover(LogWindow& window, std::int64_t at, std::int64_t reach) {
  if (at >= window.start && (window.at_file_end || at + reach <= window.end)) return true;
  // The block starts at a multiple of 64 bytes: the system copies it out of
  // its cache fastest when the file offset and the buffer agree so.
  const std::int64_t start = at - at % LogWindow::kAlignment;
  const UINT got = ReadLog(window.log, start, window.bytes, static_cast<UINT>(window.block_size));
  if (got == LREAD_ERROR) return false;
  window.start = start;
  window.end = start + got;
  window.at_file_end = got < window.block_size;
  return true;
}

std::int64_t NextLineStartingWith(LogWindow& window, std::int64_t from, char first) {
  std::int64_t at = from;
  for (;;) {
    if (!Cover(window, at - 1)) return -1;
    const auto held = static_cast<std::size_t>(window.end - window.start);
    const auto begin = static_cast<std::size_t>(at - window.start);
    if (begin >= held) return window.end;
    const std::size_t found = NextBeginning(window.bytes, begin, held, first);
    if (found < held) return window.start + static_cast<std::int64_t>(found);
    if (window.at_file_end) return window.end;
    at = window.end;
  }
}

}  // namespace velna
